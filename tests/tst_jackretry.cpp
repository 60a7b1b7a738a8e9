// The retry rule of the tests over JACK: only a lost event, while the server
// reported an xrun during its exchange, runs a case again; the first run's
// options hold for the runs after it.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The retry rule is tested from outside: each case runs in a separate program, and its exit code
// and printed output show whether it passed and how often it ran. Cases that must fail can so be
// tested without failing this test.
class TestJackRetry : public QObject
{
    Q_OBJECT
private slots:
    // A row with one run must not be repeated, whether an xrun was reported or not. Only a rerun
    // that passes turns a lost event into a pass.
    void rule_data()
    {
        QTest::addColumn<QString>("testCase");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("runs");
        // The times a flash's verdict gives; none where the case checks none.
        QTest::addColumn<QString>("verdict");
        QTest::newRow("wrong byte under an xrun") << "wrongByteUnderXrun" << false << 1 << "";
        QTest::newRow("extra event under an xrun") << "extraEventUnderXrun" << false << 1 << "";
        QTest::newRow("lost once under an xrun") << "lostUnderXrun" << true << 2 << "";
        // Reruns are bounded: a case that loses its event in every run fails after the third.
        QTest::newRow("lost every run under an xrun") << "lostEveryRunUnderXrun" << false << 3 << "";
        QTest::newRow("lost without an xrun") << "lostWithoutXrun" << false << 1 << "";
        // An xrun before the exchange excuses nothing, so the loss counts as a failure in the
        // first run.
        QTest::newRow("lost after an xrun of the set-up") << "lostAfterXrunInSetUp" << false << 1
                                                          << "";
        QTest::newRow("lost after a wrong byte") << "lostAfterWrongByte" << false << 1 << "";
        QTest::newRow("page refused under an xrun") << "refusedPageUnderXrun" << false << 1 << "";
        QTest::newRow("wrong answer to a page check under an xrun")
            << "wrongAnswerToCheckUnderXrun" << false << 1 << "";
        // The second time is the first less the third: sent again at 2022 ms, checked at 21 ms,
        // gives 2001 ms.
        const QString times = QStringLiteral("page 0 sent again at %1 ms, %2 ms after its check at "
                                             "%3 ms (acknowledge limit 2000 ms, less 85 ms for "
                                             "delivery); ");
        const QString afterLimit = times.arg(2022).arg(2001).arg(21);
        // The xrun at 47 ms comes 25 ms after the confirmation at 22 ms, inside the 85 ms allowed
        // for delivery, so it can explain the loss.
        const QString lostConfirmation =
            QStringLiteral("the unit's confirmation at 22 ms was lost in an xrun at 47 ms");
        QTest::newRow("page acknowledge lost in an xrun")
            << "acknowledgeLostUnderXrun" << true << 2 << afterLimit + lostConfirmation;
        QTest::newRow("page acknowledge sent 1 ms after its check with no xrun at its time")
            << "acknowledgeNotLostUnderXrun" << false << 1
            << QStringLiteral("the tool sent a page again after a confirmation the transport is "
                              "not shown to have lost: ")
                   + afterLimit
                   + QStringLiteral("the unit confirmed it at 22 ms, with no xrun in the 85 ms "
                                    "after it");
        // An xrun that is over before the confirmation goes out cannot have lost it. The verdict
        // is the same as with no xrun at that time.
        QTest::newRow("page acknowledge sent 1 ms after the xrun")
            << "acknowledgeAfterXrun" << false << 1
            << QStringLiteral("the tool sent a page again after a confirmation the transport is "
                              "not shown to have lost: ")
                   + afterLimit
                   + QStringLiteral("the unit confirmed it at 22 ms, with no xrun in the 85 ms "
                                    "after it");
        // With the check itself lost there is no confirmation to place beside an xrun, and the
        // verdict says so.
        QTest::newRow("page check lost under an xrun")
            << "checkLostUnderXrun" << true << 2
            << afterLimit + QStringLiteral("the unit sent no confirmation");
        // The count in the tool's log must match the unit's trace. This row and the next break the
        // match in either direction, and neither is run again.
        QTest::newRow("page sent again, not counted in the log, under an xrun")
            << "pageSentAgainUnloggedUnderXrun" << false << 1
            << "the tool's log counts 0 page(s) sent again, the unit's trace 1";
        QTest::newRow("page counted in the log, not sent again, under an xrun")
            << "pageLoggedNotSentAgainUnderXrun" << false << 1
            << "the tool's log counts 1 page(s) sent again, the unit's trace 0";
        // Each page sent again is measured from its own check: the second check at 2023 ms plus
        // 2001 ms gives 4024 ms.
        QTest::newRow("page check and re-check lost under an xrun")
            << "recheckLostUnderXrun" << true << 2
            << QStringLiteral("2 page(s) sent again for an acknowledge the transport lost: ")
                   + afterLimit + QStringLiteral("the unit sent no confirmation; ")
                   + times.arg(4024).arg(2001).arg(2023)
                   + QStringLiteral("the unit sent no confirmation");
        QTest::newRow("page sent again 1 ms after its confirmation under an xrun")
            << "confirmationMisreadUnderXrun" << false << 1 << "";
        QTest::newRow("page sent again before the acknowledge limit under an xrun")
            << "pageSentAgainEarlyUnderXrun" << false << 1 << "";
        // The limit less delivery is 2000 - 85 = 1915 ms. At 1600 ms the tool gave up too early,
        // so even a confirmation lost in an xrun does not excuse it.
        QTest::newRow("page sent again 1600 ms after its check, its acknowledge lost")
            << "pageSentAgainBeforeLimitUnderXrun" << false << 1
            << QStringLiteral("the tool sent a page again before its acknowledge limit: ")
                   + times.arg(1621).arg(1600).arg(21) + lostConfirmation;
    }
    void rule()
    {
        QFETCH(QString, testCase);
        QFETCH(bool, passes);
        QFETCH(int, runs);
        QFETCH(QString, verdict);
        QProcess cases;
        cases.start(casesProgram(), {testCase});
        QVERIFY(cases.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(cases.readAllStandardOutput());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(cases.exitStatus(), QProcess::NormalExit);
        QVERIFY2((cases.exitCode() == 0) == passes, qPrintable(out));
        // Each run of the case prints a line of its own.
        static const QRegularExpression runLine(QStringLiteral("^run \\d+ of "),
                                                QRegularExpression::MultilineOption);
        QCOMPARE(out.count(runLine), runs);
        // The last run must carry the expected number, so the runs are counted up and not merely
        // repeated.
        QVERIFY2(out.contains(QStringLiteral("run %1 of %2\n").arg(runs).arg(testCase)),
                 qPrintable(out));
        // The notice comes between runs: two runs print it once, a single run never.
        QCOMPARE(out.count(QStringLiteral("running it again")), runs - 1);
        QVERIFY2(out.contains(verdict), qPrintable(out));
    }

    // The rerun writes its log where the first run did, and limits warnings
    // as the first run did.
    void optionsKept()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("log.txt"));
        // Qt Test takes the log as file name, comma, format. With a file named, the results go
        // there and not to standard output.
        const QStringList options{QStringLiteral("-o"), log + QStringLiteral(",txt"),
                                  QStringLiteral("-maxwarnings"), QStringLiteral("1")};
        QProcess cases;
        cases.start(casesProgram(), options + QStringList{QStringLiteral("lostUnderXrun")});
        QVERIFY(cases.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(cases.readAllStandardOutput());
        QCOMPARE(cases.exitCode(), 0);
        QVERIFY2(out.contains(QStringLiteral("run 2 of lostUnderXrun\n")), qPrintable(out));
        // This banner on standard output would mean that a run had dropped the -o option.
        QVERIFY2(!out.contains(QStringLiteral("Start testing")), qPrintable(out));
        // Qt Test keeps its count of warnings across the runs of a process,
        // so the limit shows only in the command line of the rerun.
        QVERIFY2(out.contains(QStringLiteral(" ") + options.join(QLatin1Char(' '))
                              + QStringLiteral(" lostUnderXrun\n")),
                 qPrintable(out));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        // The first run loses its event, so a pass in the log can only come from the rerun.
        QVERIFY2(text.contains(QStringLiteral("PASS   : RetryCases::lostUnderXrun()")),
                 qPrintable(text));
    }

private:
    static QString casesProgram()
    {
        // The program with the cases has to lie in the same directory as this test's executable.
        return QCoreApplication::applicationDirPath() + QStringLiteral("/jackretrycases");
    }
};

// A core application without a GUI is enough, and applicationDirPath() needs one to exist.
QTEST_GUILESS_MAIN(TestJackRetry)
#include "tst_jackretry.moc"
