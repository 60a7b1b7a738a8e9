// The window in the unit's firmware-updater mode: the bootloader's identity,
// the way back to the normal mode, and the controls and the window while a
// firmware run is under way.
#include "tests/support/testnibbletable.h"
#include "tests/tst_firmware_fixture.h"
#include "update/firmwarecoding.h"

#include <QtTest>

using namespace firmwarefixture;

namespace {
// The cases compare the boxes' texts whole, line breaks included, so a reworded message must be
// changed here as well. Where a box also shows an error or warning code, the comparison adds it.
const QString legacyWarning = QStringLiteral(
    "Legacy Bootloader Version: 1.0\n\nA firmware update has been requested. To obtain your "
    "firmware update (.zt4q file), please contact Yorvelan:\n\nsupport@zt4q.invalid");
const QString legacyRefusal = QStringLiteral(
    "This program was built without the legacy bootloader's coding: no firmware can be sent to "
    "this bootloader (.zt4q file).");
const QString deviceConnected = QStringLiteral(
    "YV Firmware Updater connected\n\nClick on 'Load Firmware file' to update\nOr click on 'Exit "
    "Firmware Updater' to Exit and return to the ZT4Q Interface");
const QString message900 = QStringLiteral(
    "Cannot connect to ZT4Q, please select the ports manually.\n\nPlease ensure ZT4Q Ports are "
    "available.\n\n/!\\ If you just updated the firmware and the ZT4Q is not working anymore, do "
    "not panic:\n- Close this interface, and unplug the ZT4Q.\n- Then press the start button on "
    "the ZT4Q hardware device while plugging the USB. This will force the ZT4Q to start in "
    "Firmware Updater mode.\n- Load your Firmware file again.");
} // namespace

// Each case builds its own UpdaterWindow, whose start already takes the window into the updater
// mode once. Most cases then clear the watcher, note the fake platform's time as a mark, and
// provoke one thing: a port refresh, a click or a direct call. What they compare afterwards is the
// parameter indices requested since the mark, the boxes shown, the log and the state of the
// controls. To act in the middle of a read, a case hooks the platform's send handler or sets a
// timer that fires while the window handles events.
class TestUpdaterMode : public QObject
{
    Q_OBJECT

private slots:
    // Settings stored by one case, such as the last firmware folder, would change the next one:
    // clickDuringReads expects that no folder is stored.
    void init() { QFile::remove(sessionFile); }

    // With the legacy coding a legacy bootloader is warned about and offered
    // as any other; without it, it is refused at once and no flash control
    // is offered. A current bootloader is the same in both builds.
    void entry_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("logLine");   // "" for none
        // The three bootloaders are run with and without the coding table, six rows in all; the
        // suffix keeps the row names distinct.
        for (const bool table : {true, false}) {
            const char *build = table ? "" : ", no legacy coding";
            QTest::addRow("bootloader 2.3%s", build)
                << 2 << false << table << "2.3" << "8500000000000"
                << "DFU Connected - Version: 2.3 | Unique ID: 8500000000000";
            QTest::addRow("bootloader 1.7%s", build)
                << 1 << false << table << "1.7" << "NA" << "DFU Connected - Version: 1.7";
            QTest::addRow("no answer%s", build) << 2 << true << table << "NA" << "NA" << "";
        }
    }
    void entry()
    {
        QFETCH(int, major);
        QFETCH(bool, silent);
        QFETCH(bool, table);
        QFETCH(QString, version);
        QFETCH(QString, id);
        QFETCH(QString, logLine);
        // Installed before the window starts, because the entry that depends on it runs inside
        // start(). The table outlives the case, so both values are set explicitly.
        installLegacyNibbleTable(table ? std::optional(testNibbleTable) : std::nullopt);
        UpdaterWindow u;
        QVERIFY(u.start([&](SimulatedUnit &unit) {
            unit.setBootloaderVersion(major, major == 2 ? 3 : 7);
            unit.setBootloaderSilent(silent);
            // The Unique ID is spread over the twelve pairs 72/73 down to 50/51. The pair 72/73 is
            // read first and gives the leading 85 of the expected text; each pair of zeros adds
            // one 0.
            for (int k = 50; k <= 73; ++k)
                unit.setBootloaderParameter(k, k == 72 ? 0x40 : k == 73 ? 0x45 : 0);
        }));
        // A bootloader of major 2 or more is asked for 125 and 126, then for the pairs 72, 73, 70,
        // 71 and so on to 50, 51: 2 + 24 = 26 reads. Version 1.7 gets the first two alone, and its
        // ID stays "NA".
        QList<int> expected = {125, 126};
        if (major >= 2 && !silent) {
            for (int k = 72; k >= 50; k -= 2)
                expected << k << k + 1;
        }
        QList<int> reads = readIndices(u.unit->requests());
        if (silent) // three tries of each read
            QCOMPARE(reads, (QList<int>{125, 125, 125, 126, 126, 126}));
        else
            QCOMPARE(reads, expected);
        QCOMPARE(u.w->ui->firmwareVersionValue->text(), version);
        QCOMPARE(u.w->ui->uniqueIDValue->text(), id);
        QCOMPARE(u.w->ui->firmwareStatusValue->text(), QStringLiteral("DFU Connected"));
        QCOMPARE(u.w->ui->statusLabel->text(), QStringLiteral("DFU connected"));
        const QStringList lines = logLines(QStringLiteral("> DFU Connected"));
        QCOMPARE(lines.size(), logLine.isEmpty() ? 0 : 1);
        if (!logLine.isEmpty())
            QVERIFY2(lines.first().endsWith(QStringLiteral(" > ") + logLine),
                     qPrintable(lines.first()));

        // A bootloader silent on both version reads counts as legacy too, whatever major number
        // the row gives it.
        const bool legacy = major < 2 || silent;
        if (legacy && !table) {
            // The refusal is the only box: no "Device connected" that points
            // to a flash control that is not there.
            QCOMPARE(u.watcher->count(), 1);
            QCOMPARE(u.watcher->last().title, QStringLiteral("Error"));
            QCOMPARE(u.watcher->last().icon, QMessageBox::Critical);
            QCOMPARE(u.watcher->last().text, legacyRefusal + QStringLiteral("\n\nError code: 10703"));
            QCOMPARE(logLines(QStringLiteral("> Err 10703 _")).size(), 1);
            // isHidden() tells whether the button itself was hidden; isVisible() would also be
            // false merely because its window is not shown.
            QVERIFY(u.w->ui->flashProgButton->isHidden());
            QVERIFY(!u.w->ui->actionLoad_now->isVisible());
            QVERIFY(!u.w->ui->flashProgButton->isEnabled() && !u.w->ui->actionLoad_now->isEnabled());
            // Leaving the updater mode stays possible after the refusal, so the user is not stuck
            // in a mode in which nothing can be flashed.
            QVERIFY(u.w->ui->exitUpdaterButton->isEnabled());
            QVERIFY(u.w->ui->actionLoad_Firmware_2_0->isEnabled());
            return;
        }
        // A legacy bootloader that can be flashed brings two boxes in a fixed order: the warning
        // first, then the same "Device connected" as for a current one.
        QCOMPARE(u.watcher->count(), legacy ? 2 : 1);
        if (legacy) {
            QCOMPARE(u.watcher->seen().at(0).title, QStringLiteral("Legacy Bootloader Detected"));
            QCOMPARE(u.watcher->seen().at(0).text, legacyWarning);
            QCOMPARE(u.watcher->seen().at(0).icon, QMessageBox::Warning);
        }
        QCOMPARE(u.watcher->last().title, QStringLiteral("Device connected"));
        QCOMPARE(u.watcher->last().text, deviceConnected);
        QCOMPARE(u.watcher->last().icon, QMessageBox::Information);
        QVERIFY(logLines(QStringLiteral("> Err 10703 _")).isEmpty());
        QVERIFY(controlsEnabled(u.w.get()));
        QVERIFY(!u.w->ui->flashProgButton->isHidden());
        QCOMPARE(u.w->ui->flashProgButton->text(), QStringLiteral("Load Firmware file"));
        QVERIFY(u.w->ui->actionLoad_now->isVisible());
    }

    // The updater falling silent, killed, unplugged or garbled part-way
    // through the entry's reads: the first read that fails for good ends the
    // entry as a lost link, told once by the failure's own message, in both
    // builds, and nothing built of the failed reads is shown (the stand-in's
    // killed updater once gave "DFU Connected" with the Unique ID
    // 85DBBF-4-4-4-4-4-4-4-4-4). Only a bootloader that answers neither
    // version read is a legacy one: one answer and one silence is a link
    // lost between the two, never "Legacy Bootloader Detected" or 10703.
    void linkLostDuringEntry_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("how");
        // The reads go 125, 126, 72, 73, 70, 71, 68, 69, 66 and on down to 50, 51. So 66 is the
        // ninth read, after eight good ones, and 51 is the twenty-sixth.
        QTest::addColumn<int>("failingIndex");   // the first read that fails
        QTest::addColumn<QList<int>>("reads");
        QTest::addColumn<QString>("message");
        const QString lost = QStringLiteral("Timeout - No communication with Device\n\n"
                                            "Warning code: 505");
        for (const bool table : {true, false}) {
            // Starts a row with its first column, table, already filled; the rows below therefore
            // begin with the "how" column.
            const auto row = [table](const char *name) -> QTestData & {
                return QTest::addRow("%s%s", name, table ? "" : ", no legacy coding") << table;
            };
            row("major answered, minor silent")
                << "silent" << 126 << identityReadsUntil(126, 3) << lost;
            // Silence on 125 does not end the entry yet: 126 is still asked, because it decides
            // between a legacy bootloader and a lost link. Its answer makes this a lost link,
            // hence one read of 126 after the three tries of 125.
            row("major silent, minor answered")
                << "silent" << 125 << identityReadsUntil(125, 3) + QList<int>{126} << lost;
            // The 9th of the 26 reads, and the last.
            row("killed after 8 reads") << "killed" << 66 << identityReadsUntil(66, 3) << lost;
            row("killed after 25 reads") << "killed" << 51 << identityReadsUntil(51, 3) << lost;
            // Here the send itself fails, so there is one try and no time-out. The message shows
            // the three bytes in decimal: 183 127 66 is B7 7F 42, the request for parameter 66.
            row("unplugged after 8 reads")
                << "unplugged" << 66 << identityReadsUntil(66, 1)
                << "Message not sent<br/>183 127 66\n\nWarning code: 500";
            // Wrong answers use up the tries as silence does, but end in a message of their own,
            // 507 instead of 505.
            row("three wrong answers to the 9th read")
                << "garbled" << 66 << identityReadsUntil(66, 3)
                << "Error: Incorrect Communication with Device\n\n\nWarning code: 507";
        }
    }
    void linkLostDuringEntry()
    {
        QFETCH(bool, table);
        QFETCH(QString, how);
        QFETCH(int, failingIndex);
        QFETCH(QList<int>, reads);
        QFETCH(QString, message);
        installLegacyNibbleTable(table ? std::optional(testNibbleTable) : std::nullopt);
        const QString updater = QStringLiteral("YV Firmware Updater");
        UpdaterWindow u;
        QVERIFY(u.start([](SimulatedUnit &unit) {
            for (int k = 50; k <= 73; ++k)
                unit.setBootloaderParameter(k, k == 72 ? 0x40 : k == 73 ? 0x45 : 0x5A);
        }));
        // Another port stays, so that the unplugged updater's failed send is
        // not taken for a system without ports.
        u.unit->platform.addOutput(QStringLiteral("Synth Out"));
        // The fault is set up at the first request for failingIndex, when the reads before it have
        // had their answers, so the entry breaks at exactly the row's place.
        atFirstRequest(*u.unit, 0xB7, quint8(failingIndex), [&] {
            if (how == QLatin1String("killed")) {
                u.unit->platform.vanish(updater);
                return false;
            }
            if (how == QLatin1String("unplugged")) {
                u.unit->platform.setSendFails(updater, true);
                u.unit->platform.removeInput(updater);
                u.unit->platform.removeOutput(updater);
                return false;
            }
            const SimFault fault = how == QLatin1String("silent")
                                       ? SimFault::silence()
                                       : SimFault::wrongAnswer(SimMessage{0xB7, 1, 1, 1});
            // One fault for each of the three tries: with fewer, a later try would get a good
            // answer and the entry would go on.
            for (int i = 0; i < 3; ++i)
                u.unit->unit.scriptFault(fault);
            return true;
        });
        // The entry made by start() succeeded and left its "DFU Connected" line in the log;
        // without this removal the check that no such line exists would find it.
        QFile::remove(logFileName());
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();

        // Runs a second entry on the open window, this time with the fault waiting.
        u.w->refreshAllPorts();
        // Leaves time for a stray read or a second box to show up before they are counted.
        QTest::qWait(200);

        // No read after the failed one, and no other box.
        QCOMPARE(readIndices(since(u.unit->requests(), mark)), reads);
        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().text, message);
        QCOMPARE(logLines(QStringLiteral("> Err ")).size(), 1);
        QVERIFY(logLines(QStringLiteral("DFU Connected")).isEmpty());
        const QString mismatch = lostLinkMismatch(u.w.get());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(u.w->ui->firmwareVersionValue->text(), QStringLiteral("NA"));
        QCOMPARE(u.w->ui->uniqueIDValue->text(), QStringLiteral("NA"));
        // Searches the whole window, not just the labels known to show the identity, so a "DFU"
        // left on any label fails the case.
        for (const QLabel *label : u.w->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QLatin1String("DFU"), Qt::CaseInsensitive),
                     qPrintable(label->text()));
    }

    // Inside the reads of an entry nothing looks for the unit again, enters
    // the mode a second time or leaves it; the actions that would are off.
    void noLookForTheUnitDuringEntry_data() { addIntrusionRows(); }
    void noLookForTheUnitDuringEntry()
    {
        QFETCH(int, intrusion);
        UpdaterWindow u;
        QVERIFY(u.start());
        QVERIFY(prepareIntrusions(u.w.get()));
        bool intruded = false;
        bool actionsOff = false;
        // The handler in place is kept, called first for each message and put back after the
        // refresh. Putting it back matters: the replacement holds references to locals that are
        // destroyed before the window is, and a send at its closing would still use them.
        const auto forward = u.unit->platform.onSend;
        u.unit->platform.onSend = [&](const QString &output, quint8 s, quint8 d1, quint8 d2) {
            forward(output, s, d1, d2);
            // The first read of the Unique ID.
            if (s != 0xB7 || d2 != 72 || intruded)
                return;
            // One intrusion per run: another request for 72, from a retry or a second entry, must
            // not start it again.
            intruded = true;
            // A zero timer runs at the next handling of events, so the intrusion comes while the
            // read waits for its answer and not inside the send.
            QTimer::singleShot(0, u.w.get(), [&] {
                actionsOff = !u.w->ui->actionMidi_configuration->isEnabled()
                             && !u.w->ui->actionUpdate_All->isEnabled()
                             && controlsDisabled(u.w.get());
                intrude(u.w.get(), intrusion);
            });
        };
        const qint64 mark = u.unit->platform.elapsedMs();
        const int refreshes = refreshCount();
        u.watcher->clear();
        answerClosingPortsDialog(*u.watcher);

        u.w->refreshAllPorts();
        u.unit->platform.onSend = forward;

        QVERIFY(intruded);
        QVERIFY(actionsOff);
        QList<int> expected = {125, 126};
        for (int k = 72; k >= 50; k -= 2)
            expected << k << k + 1;
        // A second entry would repeat indices and an exit would cut the list short; the exact 26
        // reads, once and in order, exclude both.
        QCOMPARE(readIndices(since(u.unit->requests(), mark)), expected);
        QCOMPARE(u.transfer(mark).size(), 0);
        // The one refresh is the case's own call; the intrusion adds none.
        QCOMPARE(refreshCount(), refreshes + 1);
        QVERIFY(!portsDialogSeen(*u.watcher));
        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().title, QStringLiteral("Device connected"));
        QVERIFY(comDfu.isConnected());
        QCOMPARE(u.w->ui->statusLabel->text(), QStringLiteral("DFU connected"));
        QVERIFY(controlsEnabled(u.w.get()));
        QVERIFY(u.w->ui->actionMidi_configuration->isEnabled());
        QVERIFY(u.w->ui->actionUpdate_All->isEnabled());
    }

    // The updater's port gone: the failed send puts the window in its
    // disconnected state once, as a read time-out does in the normal mode,
    // and no version is shown or acted on (a read of -1 once led to the
    // legacy texts and error 10703).
    void lostLink_data()
    {
        QTest::addColumn<bool>("entering");
        QTest::newRow("on entering the mode") << true;
        QTest::newRow("at Load Firmware file") << false;
    }
    void lostLink()
    {
        QFETCH(bool, entering);
        // Without the table a legacy bootloader is refused with 10703. A failed read of -1 taken
        // for a version below 2 would therefore show up here as that error instead of 500.
        installLegacyNibbleTable(std::nullopt);
        UpdaterWindow u;
        QVERIFY(u.start());
        const QString updater = QStringLiteral("YV Firmware Updater");
        u.watcher->clear();
        const qint64 mark = u.unit->platform.elapsedMs();
        // The ports stay listed and just the sending fails, so the window still finds the updater
        // and loses it at its first request, 125: bytes 183 127 125 in the message.
        u.unit->platform.setSendFails(updater, true);

        if (entering)
            u.w->refreshAllPorts();
        else
            QTest::mouseClick(u.w->ui->flashProgButton, Qt::LeftButton);
        QTest::qWait(200);

        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().text, QStringLiteral("Message not sent<br/>183 127 125"
                                                        "\n\nWarning code: 500"));
        QCOMPARE(logLines(QStringLiteral("> Err ")).size(), 1);
        QVERIFY(since(u.unit->requests(), mark).isEmpty());
        QVERIFY(!comDfu.isConnected() && !comZt4q.isConnected());
        QCOMPARE(u.w->ui->statusLabel->text(), QStringLiteral("ZT4Q not connected"));
        QCOMPARE(u.w->ui->firmwareStatusValue->text(), QStringLiteral("Not connected"));
        // The firmware tab is taken out of the tab widget, and indexOf() gives -1 for a page that
        // is not in it.
        QCOMPARE(u.w->ui->tabWidget->indexOf(u.w->ui->firmwareTab), -1);
        QVERIFY(controlsDisabled(u.w.get()));
        QVERIFY(!u.w->ui->actionLoad_now->isVisible());
        // A page taken out of a QTabWidget is not deleted, so its labels can still be searched for
        // a raw "-1".
        for (const QLabel *label : u.w->ui->firmwareTab->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QLatin1String("-1")), qPrintable(label->text()));
        // At the click, the label may still hold the version that start() read, so it is compared
        // for the entry alone.
        if (entering)
            QCOMPARE(u.w->ui->firmwareVersionValue->text(), QStringLiteral("NA"));
    }

    // A close among the entry's reads by Quit ends the entry: no read goes
    // out after the close, and no box opens. The language choice, which
    // would restart the window, is locked among them: no question, and the
    // entry reads on.
    void closeDuringEntry_data()
    {
        QTest::addColumn<int>("closeAt");   // the close comes in the read of this parameter
        QTest::addColumn<bool>("restart");
        QTest::newRow("Quit in the version's read") << 125 << false;
        QTest::newRow("Quit in the Unique ID's reads") << 72 << false;
        QTest::newRow("language choice in the version's read") << 126 << true;
        QTest::newRow("language choice in the Unique ID's reads") << 60 << true;
    }
    void closeDuringEntry()
    {
        QFETCH(int, closeAt);
        QFETCH(bool, restart);
        UpdaterWindow u;
        QVERIFY(u.start());
        // The outcome is judged by isVisible(), which would be false from the beginning for a
        // window that was never shown.
        u.w->show();
        // Stays -1 if the timer below never runs, and the first check after the refresh then
        // fails, so the case cannot pass without its close.
        qsizetype readsAtClose = -1;
        bool closing = false;
        const auto forward = u.unit->platform.onSend;
        u.unit->platform.onSend = [&](const QString &output, quint8 s, quint8 d1, quint8 d2) {
            forward(output, s, d1, d2);
            if (s != 0xB7 || d2 != closeAt || closing)
                return;
            closing = true;
            QTimer::singleShot(0, u.w.get(), [&] {
                // Counted from the window's start, so the first entry's 26 reads are included. For
                // a Quit at 72 that makes 26 + 3 = 29: 125, 126 and the 72 under way, whose
                // request has already gone out.
                readsAtClose = readIndices(u.unit->requests()).size();
                if (restart)
                    u.w->ui->actionFrench->trigger();
                else
                    u.w->ui->actionQuit->trigger();
            });
        };
        u.watcher->clear();

        u.w->refreshAllPorts();
        QTest::qWait(100);
        u.unit->platform.onSend = forward;

        QVERIFY(readsAtClose > 0);
        QVERIFY(!restartRequested);
        // For the language choice the proof is the opposite of Quit's: the window stays, and the
        // number of reads has grown past the one noted at the choice.
        if (restart) {
            QVERIFY(u.w->isVisible());
            QVERIFY(readIndices(u.unit->requests()).size() > readsAtClose);
            for (const auto &seen : u.watcher->seen())
                QVERIFY(seen.title != QStringLiteral("Restart to apply changes"));
            return;
        }
        QVERIFY(!u.w->isVisible());
        QCOMPARE(readIndices(u.unit->requests()).size(), readsAtClose);
        // The closing window is not told that the updater is connected.
        QVERIFY(u.w->ui->statusLabel->text() != QStringLiteral("DFU connected"));
        QCOMPARE(u.watcher->count(), 0);
    }

    // Entering without a link must fail before any read, with no box. The identity that start()
    // had shown is set back to "NA" and the controls are left enabled, so the refusal does not
    // lock the window.
    void notConnected()
    {
        UpdaterWindow u;
        QVERIFY(u.start());
        comDfu.setConnected(false);
        const int requests = int(u.unit->requests().size());
        u.watcher->clear();
        QVERIFY(!u.w->enterUpdaterMode());
        QTest::qWait(50);
        QCOMPARE(u.unit->requests().size(), requests);
        QCOMPARE(u.watcher->count(), 0);
        QCOMPARE(u.w->ui->firmwareVersionValue->text(), QStringLiteral("NA"));
        QCOMPARE(u.w->ui->uniqueIDValue->text(), QStringLiteral("NA"));
        QVERIFY(controlsEnabled(u.w.get()));
    }

    // The two delays lie on either side of the window's wait for the ports, with a wide margin;
    // the case tells them apart by a limit of 1500 ms.
    void exit_data()
    {
        QTest::addColumn<int>("portsBackAfterMs");
        QTest::newRow("back within the wait: normal mode") << 1000;
        QTest::newRow("back only after 3 s: message 900") << 3000;
    }
    // The exit is followed from the click to its end: the command to the updater, the button's
    // text during the wait, then one new look for the ports, which finds the unit or ends in
    // message 900.
    void exit()
    {
        QFETCH(int, portsBackAfterMs);
        UpdaterWindow u;
        QVERIFY(u.start([&](SimulatedUnit &unit) { unit.setPortsBackAfterMs(portsBackAfterMs); }));
        u.watcher->clear();
        const qint64 mark = u.unit->platform.elapsedMs();
        QStringList buttonTexts;
        QTimer probe;
        // Records the button's text whenever it has changed since the last look. It can do so
        // because the click's handler handles events while it waits, and the timer fires inside
        // mouseClick().
        connect(&probe, &QTimer::timeout, [&] {
            const QString text = u.w->ui->flashProgButton->text();
            if (buttonTexts.isEmpty() || buttonTexts.last() != text)
                buttonTexts << text;
        });
        probe.start(50);
        QTest::mouseClick(u.w->ui->exitUpdaterButton, Qt::LeftButton);
        probe.stop();
        // The text after the wait may have been set since the last tick, so it is added by hand; a
        // repeated entry does no harm, as just the first and last are compared.
        buttonTexts << u.w->ui->flashProgButton->text();

        const auto sent = since(u.unit->platform.sent(), mark);
        QVERIFY(!sent.isEmpty());
        // The exit command must be the first message after the click, and must go to the updater's
        // port, which disappears when the unit restarts.
        QCOMPARE(sent.first().message, MidiDevOut::pack(0xC4, 126, 0));
        QCOMPARE(sent.first().port, QStringLiteral("YV Firmware Updater"));
        QCOMPARE(u.unit->unit.mode(), SimMode::Normal);
        QCOMPARE(buttonTexts.first(), QStringLiteral("Please wait..."));
        QCOMPARE(buttonTexts.last(), QStringLiteral("Load Firmware file"));
        // One refresh from start() and one from the exit: the window does not look for the ports
        // repeatedly.
        QCOMPARE(refreshCount(), 2);
        if (portsBackAfterMs < 1500) {
            QVERIFY(comZt4q.isConnected());
            QCOMPARE(readOuts(*u.unit), 1);
            QCOMPARE(u.w->ui->statusLabel->text(), connectedText);
        } else {
            // The unit is already back in its normal mode, as checked above, but its ports are
            // not, so neither link may count as connected.
            QVERIFY(!comZt4q.isConnected() && !comDfu.isConnected());
            QCOMPARE(u.watcher->count(), 1);
            QCOMPARE(u.watcher->last().text, message900 + QStringLiteral("\n\nWarning code: 900"));
            const QStringList errors = logLines(QStringLiteral("> Err 900 _"));
            QCOMPARE(errors.size(), 1);
            QVERIFY(errors.first().endsWith(QStringLiteral(" _ Cannot connect to YV Firmware Updater")));
        }
    }

    // The controls are off from the start of a flash: a click during its
    // reads starts nothing, and the dialog's Cancel restores them.
    void clickDuringReads()
    {
        UpdaterWindow u;
        QVERIFY(u.start());
        const qint64 mark = u.unit->platform.elapsedMs();
        bool disabledDuringReads = false;
        // Starts as true so that the case fails if the timer never fires; the same goes for
        // disabledDuringReads, which starts as false.
        bool secondRun = true;
        // Fires during the reads of the updateFirmware() call below and tries the three ways to a
        // second run: the button, the menu action and the direct call. The direct call must return
        // false at once.
        QTimer::singleShot(5, u.w.get(), [&] {
            disabledDuringReads = controlsDisabled(u.w.get());
            QTest::mouseClick(u.w->ui->flashProgButton, Qt::LeftButton);
            u.w->ui->actionLoad_now->trigger();
            secondRun = u.w->updateFirmware(QString());
        });
        u.watcher->clear();
        // Rejects the file dialog that follows the reads, which ends the run without a file.
        u.watcher->answerReject();
        QVERIFY(!u.w->updateFirmware(QString()));
        QVERIFY(disabledDuringReads);
        // A second run would have added its own reads to these 26, which are 2 for the version and
        // 24 for the Unique ID.
        QVERIFY(!secondRun);
        // One run's reads: the version and the Unique ID, once.
        QCOMPARE(readIndices(since(u.unit->requests(), mark)).size(), 26);
        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().className, QStringLiteral("QFileDialog"));
        QVERIFY(controlsEnabled(u.w.get()));
        QVERIFY(!u.w->ui->flashProgButton->isHidden());
        // A cancelled dialog stores no folder, and init() has removed any earlier one.
        QVERIFY(sessionValue(QStringLiteral("DFU_Settings/LastPath")).isNull());
    }

    // With an update requested, the controls stay off and the window open
    // until the automatic update has ended; a close meanwhile comes after it.
    void automaticUpdateFails()
    {
        UpdaterWindow u;
        // Both addresses come from the session and are found again in the text of the final box.
        QVariantMap session = returningUser();
        session.insert(QStringLiteral("Global Settings/FirmwarePageAddress"),
                       QStringLiteral("https://example.invalid/fw"));
        session.insert(QStringLiteral("Global Settings/ContactAddress"),
                       QStringLiteral("help@example.invalid"));
        QVERIFY(u.start({}, session));
        u.w->show();
        u.watcher->clear();
        bool offDuringWarning = false;
        // Starts as true, so the later check that close() was refused cannot pass unless the
        // second box really ran the callback.
        bool closed = true;
        // This build trusts no update key: the download is refused first.
        u.watcher->answer(QMessageBox::Ok);
        // Answers the second box. The callback tries to close the window while the update is still
        // under way, then accepts the box itself so that the update can end.
        u.watcher->answerWith([&](QWidget *box) {
            offDuringWarning = controlsDisabled(u.w.get());
            closed = u.w->close();
            static_cast<QMessageBox *>(box)->accept();
        });
        // Set before the refresh, because the entry acts on it: it goes on to the automatic update
        // in place of the "Device connected" box.
        u.w->updateRequested = true;
        u.w->refreshAllPorts();
        // Handles events until both boxes have been counted, the refused download and the failed
        // update, instead of assuming that they came within the refresh.
        QTRY_COMPARE(u.watcher->count(), 2);
        QVERIFY(u.watcher->seen().first().text.endsWith(QStringLiteral("Warning code: 903")));
        QCOMPARE(u.watcher->last().title, QStringLiteral("Error on automatic update"));
        QCOMPARE(u.watcher->last().text,
                 QStringLiteral("The firmware cannot be updated automatically\n\nPlease retry "
                                "later or download the last firmware update on "
                                "https://example.invalid/fw\n\nOr contact us at:\n"
                                "help@example.invalid"));
        QVERIFY(offDuringWarning);
        QVERIFY(!closed);
        // The close put off comes once the update has ended, with no
        // "Device connected" box and the controls back as entering left them.
        QVERIFY(QTest::qWaitFor([&] { return !u.w->isVisible(); }, 5000));
        QCOMPARE(runningTexts(u.w.get()), QStringList());
        QCOMPARE(u.watcher->count(), 2);
        QVERIFY(!u.w->updateRequested);
        QVERIFY(controlsEnabled(u.w.get()));
        QCOMPARE(exitNotLast(), QString());
    }

    void lastPath_data()
    {
        QTest::addColumn<QString>("stored");     // "" none, "folder" an existing one
        QTest::addColumn<QString>("answer");     // "cancel", "choose" or "missing"
        QTest::newRow("first use") << "" << "choose";
        QTest::newRow("a deleted folder") << "/tmp/zt4q-gone-folder/none" << "choose";
        QTest::newRow("the folder of the last file") << "folder" << "choose";
        QTest::newRow("a missing file: 10700") << "" << "missing";
        QTest::newRow("Cancel") << "folder" << "cancel";
    }
    void lastPath()
    {
        QFETCH(QString, stored);
        QFETCH(QString, answer);
        const QString folder = QDir::current().absoluteFilePath(QStringLiteral("kept"));
        QDir().mkpath(folder);
        // The row can hold just a marker, since the folder's full path is known at run time;
        // "kept" has been created above, so it exists when the dialog opens.
        if (stored == QLatin1String("folder"))
            stored = folder;
        QVariantMap session = returningUser();
        if (!stored.isEmpty())
            session.insert(QStringLiteral("DFU_Settings/LastPath"), stored);
        UpdaterWindow u;
        QVERIFY(u.start({}, session));
        // The file exists and can be opened, but its 100 bytes of "x" are no firmware, so the run
        // gets past the dialog and fails at the flash with code 99. Its folder differs from
        // "kept", which makes a change of the stored path visible.
        const QString chosen = writeFile(QStringLiteral("chosen/short.ztf"), QByteArray(100, 'x'));
        const QString missing = QDir::current().absoluteFilePath(QStringLiteral("gone/none.ztf"));
        u.watcher->clear();

        bool result = true;
        if (answer == QLatin1String("missing")) {
            // A path given to updateFirmware() replaces the dialog, so this row checks the opening
            // of the file alone.
            result = u.w->updateFirmware(missing);
        } else {
            if (answer == QLatin1String("cancel"))
                u.watcher->answerReject();
            else
                u.watcher->answerFile(chosen);
            result = u.w->updateFirmware(QString());
            // The first box seen is the dialog; with a chosen file an error box follows it, which
            // is why the later checks use last().
            const ModalWatcher::Seen dialog = u.watcher->seen().first();
            QCOMPARE(dialog.className, QStringLiteral("QFileDialog"));
            // The dialog opens in the stored folder if that exists. With nothing stored, or with a
            // deleted folder, it falls back to the current one.
            QCOMPARE(QDir(dialog.directory).absolutePath(),
                     stored == folder ? folder : QDir::currentPath());
        }
        QVERIFY(!result);

        const QString lastPath = sessionValue(QStringLiteral("DFU_Settings/LastPath")).toString();
        if (answer == QLatin1String("cancel")) {
            // Cancel leaves the stored folder as it was.
            QCOMPARE(lastPath, folder);
            QCOMPARE(u.watcher->count(), 1);
            QVERIFY(controlsEnabled(u.w.get()));
            QVERIFY(!u.w->ui->flashProgButton->isHidden());
        } else if (answer == QLatin1String("missing")) {
            // The folder is remembered even though the file in it could not be opened, so it is
            // stored before the opening is known to succeed.
            QCOMPARE(lastPath, QFileInfo(missing).absolutePath());
            QCOMPARE(u.watcher->last().title, QStringLiteral("Error"));
            QCOMPARE(u.watcher->last().text,
                     QStringLiteral("Cannot open ") + missing + QStringLiteral("\n\nError code: 10700"));
            QCOMPARE(logLines(QStringLiteral("> Err 10700 _")).size(), 1);
            QVERIFY(controlsEnabled(u.w.get()));
            QVERIFY(!u.w->ui->flashProgButton->isHidden());
        } else {
            // The chosen file's folder, also when its flash fails (99).
            QCOMPARE(lastPath, QFileInfo(chosen).absolutePath());
            QCOMPARE(u.watcher->last().text,
                     QStringLiteral("Flash Error Code: 99\n\nError code: 10701"));
        }
    }
};

QTEST_MAIN(TestUpdaterMode)
#include "tst_updatermode.moc"
