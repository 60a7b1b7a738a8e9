// Cases that fail on cue under the retry rule of the tests over JACK, with
// the server's xrun reports simulated, for tst_jackretry. Each case prints
// one line per run on the standard output, whatever the test log's output.
#include "tests/support/jackserver.h"

#include <QtTest>

#include <cstdio>

namespace {
int xruns = 0;
int simulatedXruns()
{
    return xruns;
}
} // namespace

class RetryCases : public QObject
{
    Q_OBJECT

    QMap<QString, int> runs;

    // The run of the current case, from 1.
    int run() const { return runs.value(QString::fromLatin1(QTest::currentTestFunction())); }

private slots:
    void init()
    {
        const QString name = QString::fromLatin1(QTest::currentTestFunction());
        std::printf("run %d of %s\n", ++runs[name], qPrintable(name));
        std::fflush(stdout);
        JackRetry::caseStarts();
    }
    void cleanup() { JackRetry::caseEnds(); }

    // The event came, with a byte other than the one sent.
    void wrongByteUnderXrun()
    {
        const JackRetry::Exchange exchange;
        ++xruns;
        QVERIFY(exchange.eventCame(true));
        QCOMPARE(0x41, 0x40);
    }

    // One event more than was sent came.
    void extraEventUnderXrun()
    {
        const JackRetry::Exchange exchange;
        ++xruns;
        const QList<int> events{0x40, 0x40};
        QVERIFY(exchange.eventCame(!events.isEmpty()));
        QCOMPARE(events.size(), 1);
    }

    // The first run's event is lost in an xrun; the next run's comes.
    void lostUnderXrun()
    {
        const JackRetry::Exchange exchange;
        const bool lost = run() == 1;
        xruns += lost;
        QVERIFY(exchange.eventCame(!lost));
    }

    void lostEveryRunUnderXrun()
    {
        const JackRetry::Exchange exchange;
        ++xruns;
        QVERIFY(exchange.eventCame(false));
    }

    void lostWithoutXrun()
    {
        const JackRetry::Exchange exchange;
        QVERIFY(exchange.eventCame(run() > 1));
    }

    // The xrun came while the case set itself up, before its exchange.
    void lostAfterXrunInSetUp()
    {
        ++xruns;
        const JackRetry::Exchange exchange;
        QVERIFY(exchange.eventCame(run() > 1));
    }

    // A wrong byte failed the case first; the loss that follows is not why.
    void lostAfterWrongByte()
    {
        const JackRetry::Exchange exchange;
        ++xruns;
        [] { QCOMPARE(0x41, 0x40); }();
        QVERIFY(exchange.eventCame(run() > 1));
    }

};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RetryCases test;
    return JackRetry::exec(&test, argc, argv, &simulatedXruns);
}

#include "jackretrycases.moc"
