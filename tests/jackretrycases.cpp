// Cases that fail on cue under the retry rule of the tests over JACK, with
// the server's xrun reports simulated, for tst_jackretry. Each case prints
// one line per run on the standard output, whatever the test log's output.
#include "device/comhwdfu.h"
#include "tests/support/jackserver.h"
#include "tests/support/pagechecks.h"

#include <QtTest>

#include <cstdio>
#include <map>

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

    // The lines of a unit's trace, in the order of their times.
    using Trace = std::multimap<qint64, QString>;
    static QString traceText(const Trace &lines)
    {
        QString text;
        for (const auto &[ms, line] : lines)
            text += QStringLiteral("%1 %2\n").arg(ms).arg(line);
        return text;
    }
    // A flash of page 0, ended at 20 ms and checked at 21 ms. The first run,
    // under an xrun, adds `firstRun` to the unit's trace, and the tool's log
    // counts `logged` pages sent again in it. The unit confirms the last check
    // 1 ms after it; the next run's flash confirms each page at once.
    void flashPageZero(const Trace &firstRun, int logged)
    {
        const JackRetry::Exchange flash;
        const bool first = run() == 1;
        xruns += first;
        Trace trace{{20, QStringLiteral("recv B1 7F 00")}, {21, QStringLiteral("recv B2 00 7F")}};
        if (first)
            trace.insert(firstRun.begin(), firstRun.end());
        trace.emplace(trace.rbegin()->first + 1, QStringLiteral("sent C6 00 00"));
        QString why;
        QVERIFY2(everyPageConfirmed(flash, traceText(trace), first ? logged : 0, &why),
                 qPrintable(why));
    }
    // A flash whose first run sent page 0 again, `againAfterMs` after its
    // first check, which the unit answered 1 ms after it with `answer` (none:
    // the check was lost on the way); the page sent again was confirmed. The
    // trace marks the xrun `xrunAfterCheckMs` after the check when given.
    void flashUnderXrun(const QString &answer, qint64 againAfterMs, qint64 xrunAfterCheckMs = -1,
                        int logged = 1)
    {
        Trace firstRun;
        if (!answer.isEmpty())
            firstRun.emplace(22, QStringLiteral("sent ") + answer);
        if (xrunAfterCheckMs >= 0)
            firstRun.emplace(21 + xrunAfterCheckMs, QStringLiteral("xrun"));
        const qint64 againMs = 21 + againAfterMs;
        firstRun.emplace(againMs, QStringLiteral("recv B1 7F 00"));
        firstRun.emplace(againMs + 1, QStringLiteral("recv B2 00 7F"));
        flashPageZero(firstRun, logged);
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
    // The xrun came at the check, before the unit confirmed it.
    void acknowledgeAfterXrun() { flashUnderXrun(QStringLiteral("C6 00 00"), fullLimitMs, 0); }
    void checkLostUnderXrun() { flashUnderXrun(QString(), fullLimitMs); }
    // The log does not count the page the tool sent again.
    void pageSentAgainUnloggedUnderXrun() { flashUnderXrun(QString(), fullLimitMs, -1, 0); }
    // The log counts a page sent again that the unit never got again: its
    // one check was confirmed.
    void pageLoggedNotSentAgainUnderXrun() { flashPageZero({}, 1); }
    // The first run lost the check's answer and the re-check's: after the
    // re-check the page went again in full, which the log, counting the
    // failed first check alone, does not count.
    void recheckLostUnderXrun()
    {
        const qint64 recheckMs = 21 + fullLimitMs;
        const qint64 againMs = recheckMs + 1 + fullLimitMs;
        flashPageZero({{recheckMs, QStringLiteral("recv B1 7F 00")},
                       {recheckMs + 1, QStringLiteral("recv B2 00 7F")},
                       {againMs, QStringLiteral("recv B0 00 00")},
                       {againMs + 1, QStringLiteral("recv B1 7F 00")},
                       {againMs + 2, QStringLiteral("recv B2 00 7F")}},
                      1);
    }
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
