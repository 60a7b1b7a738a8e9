// Cases that fail on cue under the retry rule of the tests over JACK, with
// the server's xrun reports simulated, for tst_jackretry. Each case prints
// one line per run on the standard output, whatever the test log's output.
#include "device/comhwdfu.h"
#include "tests/support/jackserver.h"
#include "tests/support/pagechecks.h"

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

    // A flash whose first run sent page 0 again under an xrun, `againAfterMs`
    // after its first check, which the unit answered 1 ms after it with
    // `answer` (none: the check was lost on the way); the page sent again was
    // confirmed. The trace marks the xrun `xrunAfterCheckMs` after the check
    // when given. The next run's flash confirms each page at once.
    void flashUnderXrun(const QString &answer, qint64 againAfterMs, qint64 xrunAfterCheckMs = -1)
    {
        const JackRetry::Exchange flash;
        const bool first = run() == 1;
        xruns += first;
        QString trace = QStringLiteral("20 recv B1 7F 00\n21 recv B2 00 7F\n");
        qint64 confirmedMs = 22;
        if (first) {
            if (!answer.isEmpty())
                trace += QStringLiteral("22 sent %1\n").arg(answer);
            if (xrunAfterCheckMs >= 0)
                trace += QStringLiteral("%1 xrun\n").arg(21 + xrunAfterCheckMs);
            const qint64 againMs = 21 + againAfterMs;
            trace += QStringLiteral("%1 recv B1 7F 00\n%2 recv B2 00 7F\n")
                         .arg(againMs)
                         .arg(againMs + 1);
            confirmedMs = againMs + 2;
        }
        trace += QStringLiteral("%1 sent C6 00 00\n").arg(confirmedMs);
        QString why;
        QVERIFY2(everyPageConfirmed(flash, trace, first ? 1 : 0, &why), qPrintable(why));
    }
    // The tool's wait for an acknowledge ran out.
    static constexpr qint64 fullLimitMs = ComHwDfu::acknowledgeLimitMs + 1;
    // After the check: the xrun of the confirmation's cycle, which the server
    // reports a cycle or so after the confirmation went out.
    static constexpr qint64 xrunAtConfirmationMs = 1 + 25;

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

    void refusedPageUnderXrun() { flashUnderXrun(QStringLiteral("B6 00 03"), fullLimitMs); }
    void wrongAnswerToCheckUnderXrun() { flashUnderXrun(QStringLiteral("C7 00 00"), fullLimitMs); }
    void acknowledgeLostUnderXrun()
    {
        flashUnderXrun(QStringLiteral("C6 00 00"), fullLimitMs, xrunAtConfirmationMs);
    }
    // The confirmation went out well before the xrun: the tool missed it.
    void acknowledgeNotLostUnderXrun()
    {
        flashUnderXrun(QStringLiteral("C6 00 00"), fullLimitMs, 1000);
    }
    void checkLostUnderXrun() { flashUnderXrun(QString(), fullLimitMs); }
    // The tool misread the confirmation and sent the page again at once.
    void confirmationMisreadUnderXrun() { flashUnderXrun(QStringLiteral("C6 00 00"), 2); }
    // The tool gave up on the acknowledge after the read's limit.
    void pageSentAgainEarlyUnderXrun() { flashUnderXrun(QString(), 501); }
    // The tool gave up on the acknowledge before its limit, whose confirmation
    // the xrun did take.
    void pageSentAgainBeforeLimitUnderXrun()
    {
        flashUnderXrun(QStringLiteral("C6 00 00"), 1600, xrunAtConfirmationMs);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RetryCases test;
    return JackRetry::exec(&test, argc, argv, &simulatedXruns);
}

#include "jackretrycases.moc"
