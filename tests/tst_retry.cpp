// "Start Firmware Updater": the unit is told to switch and looked for six
// times, 1.5 s apart, until it shows up under the updater's port names.
#include "tests/tst_connection_helpers.h"

#include <QtTest>

using namespace connection;
using namespace fixture;

namespace {
// The body of the warning only. The box adds "\n\nWarning code: 200" to it, which the test appends
// when it compares.
const QString message200 = QStringLiteral(
    "Cannot connect to the device\n\nIf this is the first time you start the Firmware Updater "
    "on this computer, it is normal. Do not panic.\nPlease wait for the driver to be installed "
    "(it should take less than 1 minute). Please do not disconnect your ZT4Q device.\n\nThen "
    "press F5 to update the ports (after closing this warning) or restart this User interface. "
    "Your YV firmware Updater should now automatically connect to your ZT4Q Raviv Ivez "
    "iduvazure.");

// Time of day of a log line, in ms.
int lineMs(const QString &line)
{
    // Takes the second space-separated field of the line. With no date in it, two results can only
    // be subtracted within the same day.
    const QTime t = QTime::fromString(line.section(QLatin1Char(' '), 1, 1), "hh:mm:ss.zzz");
    return t.msecsSinceStartOfDay();
}
} // namespace

// Each row starts a window on a simulated unit, triggers the switch and then reads the series of
// looks back from the log, where each look leaves one "ZTIn=" line. The counts of lines and of
// message boxes include what the window's own start produced, so both begin at one.
class TestRetry : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetDeviceState();
        // Lines are counted over the whole log, so each row has to begin without one.
        QFile::remove(logFileName());
    }

    void lookForUpdater_data()
    {
        QTest::addColumn<int>("portsBackAfterMs");
        QTest::addColumn<int>("looks");
        // With looks at about 1.5, 3 and 4.5 s, ports that return at 4 s are missed by the second
        // and found by the third.
        QTest::newRow("back after 4 s: found at the third look") << 4000 << 3;
        // Ten minutes is far beyond the 12 s limit below, so no look can succeed.
        QTest::newRow("never back: six looks, then message 200") << 600000 << 6;
    }
    void lookForUpdater()
    {
        QFETCH(int, portsBackAfterMs);
        QFETCH(int, looks);
        UnitFixture unit;
        unit.unit.setPortsBackAfterMs(portsBackAfterMs);
        ModalWatcher watcher;
        writeSession(returningUser());
        MainWindow w;
        QTRY_VERIFY(comZt4q.isConnected() && w.ui->actionLoad_Firmware_2_0->isEnabled());
        // The box of the first connection must be counted before the switch, so that the next one
        // is known to be the second.
        QTRY_COMPARE(watcher.count(), 1);
        QCOMPARE(w.ui->actionLoad_Firmware_2_0->text(), QStringLiteral("Start Firmware Updater"));

        const qint64 start = unit.platform.elapsedMs();
        w.ui->actionLoad_Firmware_2_0->trigger();
        const auto sent = unit.platform.sent();
        QCOMPARE(matching(sent, 0xC4, 126, 0).size(), 1);
        // The list holds everything sent since the start; the time shows that the one match came
        // from the trigger.
        QVERIFY(matching(sent, 0xC4, 126, 0).first().ms >= start);
        QVERIFY(ztOutPort.currentPortName().isEmpty() || comDfu.isConnected());

        const bool found = looks < 6;
        // Six looks 1.5 s apart take about 9 s, which leaves some 3 s to spare.
        QTRY_VERIFY_WITH_TIMEOUT(found ? comDfu.isConnected() : watcher.count() == 2, 12000);
        // Nothing more once found or given up.
        QTest::qWait(1700);
        const QStringList lines = logLines(QStringLiteral("> ZTIn= "));
        // One line from the window's start plus one for each look: 4 or 7. The wait above outlasts
        // one interval, so a surplus look would show here.
        QCOMPARE(lines.size(), 1 + looks);
        // Begins at 2 because the gap between the start's line and the first look depends on the
        // test, not on the series.
        for (int i = 2; i < lines.size(); ++i) {
            const int gap = lineMs(lines[i]) - lineMs(lines[i - 1]);
            QVERIFY2(gap >= 1400 && gap < 2000, qPrintable(QString::number(gap)));
        }
        if (found) {
            QVERIFY(lines.last().contains("ZTIn= YV Firmware Updater | ZTOut= YV Firmware Updater"));
            QVERIFY(!comZt4q.isConnected());
            QCOMPARE(w.ui->tabWidget->count(), 1);
            QCOMPARE(w.ui->tabWidget->widget(0), w.ui->firmwareTab);
            QCOMPARE(w.ui->statusLabel->text(), QStringLiteral("DFU connected"));
            QCOMPARE(w.ui->actionLoad_Firmware_2_0->text(),
                     QStringLiteral("Exit Firmware Updater"));
            QCOMPARE(watcher.count(), 2);
            QCOMPARE(watcher.last().title, QStringLiteral("Device connected"));
        } else {
            QVERIFY(!comDfu.isConnected() && !comZt4q.isConnected());
            QCOMPARE(watcher.last().title, QStringLiteral("Warning"));
            QCOMPARE(watcher.last().text, message200 + QStringLiteral("\n\nWarning code: 200"));
            const QStringList errors = logLines(QStringLiteral("> Err 200 _"));
            QCOMPARE(errors.size(), 1);
            QVERIFY(errors.first().endsWith(" _ Cannot connect to YV Firmware Updater"));
            // The error may only be logged once the last look is over.
            QVERIFY(lineMs(errors.first()) >= lineMs(lines.last()));
        }
    }
};

QTEST_MAIN(TestRetry)
#include "tst_retry.moc"
