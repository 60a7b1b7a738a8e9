// Finding the unit at start-up, the choice of its ports and mode, the
// failures of opening ports, the MIDI ports dialog from the main window, and
// refreshes that come during a refresh or after the window began to close.
#include "mainwindow/mididevices.h"
#include "tests/tst_connection_helpers.h"
#include "ui_mididevices.h"

#include <QtTest>

using namespace connection;
using namespace fixture;

class TestConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<UnitFixture> unit;
    std::unique_ptr<ModalWatcher> watcher;

    std::unique_ptr<MainWindow> startWindow(const QVariantMap &session = {})
    {
        QVariantMap values = returningUser();
        for (auto it = session.cbegin(); it != session.cend(); ++it)
            values.insert(it.key(), it.value());
        writeSession(values);
        return std::make_unique<MainWindow>();
    }

    void removeUnitPorts()
    {
        unit->platform.removeInput(unitIn);
        unit->platform.removeOutput(unitOut);
    }

private slots:
    void init()
    {
        resetDeviceState();
        QFile::remove(logFileName());
        unit = std::make_unique<UnitFixture>();
        watcher = std::make_unique<ModalWatcher>();
    }
    void cleanup()
    {
        watcher.reset();
        unit.reset();
    }

    // Nothing stored: the unit's default ports are chosen among others and
    // the unit is read; the stored names stay empty.
    void startupByDefaultNames()
    {
        unit->platform.addInput(QStringLiteral("Keys In"));
        unit->platform.addOutput(QStringLiteral("Keys Out"));
        auto w = startWindow();
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QCOMPARE(ztOutPort.currentPortName(), unitOut);
        QCOMPARE(ztInPort.currentPortName(), unitIn);
        QCOMPARE(w->ui->midiOutComboBox->currentText(), unitOut);
        QCOMPARE(w->ui->midiOutComboBox->count(), 3);
        QCOMPARE(w->ui->midiOutComboBox->itemText(0), QStringLiteral("No Device"));
        QCOMPARE(w->ui->midiInComboBox->itemText(2), QStringLiteral("Keys In"));
        QCOMPARE(readOuts(*unit), 1);
        QVERIFY(!matching(unit->requests(), 0xB7, 127, 123).isEmpty());
        QCOMPARE(w->ui->statusLabel->text(), connectedText);
        QTRY_COMPARE(watcher->count(), 1);
        QCOMPARE(watcher->last().title, QStringLiteral("ZT4Q connected - Device information"));
        const QStringList lines = logLines("> ZTIn= ");
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith(" > ZTIn= MIDIIN2 (ZT4Q Interactive) | ZTOut= ZT4Q Interactive"
                                  " | ExtIn =  | ExtOut =  | ThIn =  | ThOut = "));
        for (QAction *a : {w->ui->actionRestart, w->ui->actionRestore_Defaults,
                           w->ui->actionSave_in_Memory})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(w->ui->menuExternal_mapping->isEnabled());
        QCOMPARE(w->ui->actionLoad_Firmware_2_0->text(), QStringLiteral("Start Firmware Updater"));
        QCOMPARE(sessionValue("Global Settings/ZT In").toString(), QString());
        QCOMPARE(sessionValue("Global Settings/ZT Out").toString(), QString());
    }

    // Stored names of ports that exist win over the default names; when the
    // unit does not answer there, both keys are emptied and one more refresh
    // finds it under its default names.
    void savedNamesWin()
    {
        unit->platform.addInput(QStringLiteral("Alt In"));
        unit->platform.addOutput(QStringLiteral("Alt Out"));
        auto w = startWindow({{"Global Settings/ZT In", "Alt In"},
                              {"Global Settings/ZT Out", "Alt Out"}});
        QTRY_COMPARE_WITH_TIMEOUT(refreshCount(), 2, 5000);
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        const QStringList lines = logLines("> ZTIn= ");
        QVERIFY(lines[0].contains("ZTIn= Alt In | ZTOut= Alt Out |"));
        QVERIFY(lines[1].contains("ZTIn= MIDIIN2 (ZT4Q Interactive) | ZTOut= ZT4Q Interactive |"));
        QVERIFY(!matching(unit->platform.sentTo("Alt Out"), 0xB7, 127).isEmpty());
        QCOMPARE(readOuts(*unit), 1);
        QCOMPARE(sessionValue("Global Settings/ZT In").toString(), QString());
        QCOMPARE(sessionValue("Global Settings/ZT Out").toString(), QString());
        QCOMPARE(ztOutPort.currentPortName(), unitOut);
        QTest::qWait(200);
        QCOMPARE(refreshCount(), 2);
    }

    // A stored device port that is gone leads to exactly one forced refresh
    // with the default names, whether the unit is there or not.
    void missingSavedPort_data()
    {
        QTest::addColumn<bool>("unitPresent");
        QTest::newRow("unit present") << true;
        QTest::newRow("no unit") << false;
    }
    void missingSavedPort()
    {
        QFETCH(bool, unitPresent);
        if (!unitPresent)
            removeUnitPorts();
        auto w = startWindow({{"Global Settings/ZT In", "Gone In"}});
        QTRY_COMPARE(refreshCount(), 2);
        QTest::qWait(300);
        QCOMPARE(refreshCount(), 2);
        QCOMPARE(comZt4q.isConnected(), unitPresent);
        QCOMPARE(readOuts(*unit), unitPresent ? 1 : 0);
        QCOMPARE(w->ui->midiInComboBox->currentIndex(), unitPresent ? 1 : 0);
        // The forced refresh does not rewrite the stored name.
        QCOMPARE(sessionValue("Global Settings/ZT In").toString(), QStringLiteral("Gone In"));
        if (!unitPresent) {
            QCOMPARE(watcher->count(), 0);
            QVERIFY(w->ui->zt4qPortsGroup->isEnabled());
        }
    }

    // Both ports named as the firmware updater: updater mode with the
    // firmware page alone, and only the bootloader's identity read.
    void updaterPorts()
    {
        unit = std::make_unique<UnitFixture>(SimMode::Updater);
        auto w = startWindow();
        QTRY_VERIFY(comDfu.isConnected() && watcher->count() == 1);
        QCOMPARE(watcher->last().title, QStringLiteral("Device connected"));
        QVERIFY(!comZt4q.isConnected());
        QCOMPARE(w->ui->tabWidget->count(), 1);
        QCOMPARE(w->ui->tabWidget->widget(0), w->ui->firmwareTab);
        QCOMPARE(w->ui->tabWidget->tabText(0), w->tabTitles[2]);
        QCOMPARE(w->ui->statusLabel->text(), QStringLiteral("DFU connected"));
        QCOMPARE(w->ui->actionLoad_Firmware_2_0->text(), QStringLiteral("Exit Firmware Updater"));
        QCOMPARE(matching(unit->requests(), 0xB7, 127, 125).size(), 1);
        QCOMPARE(unit->requests().size(), 26);
        QCOMPARE(refreshCount(), 1);
    }

    // A port that another program holds cannot be opened: each role shows
    // its own message, and its selector returns to "No Device".
    void openFailure_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("statusMessage");
        QTest::newRow("unit out") << "ztOut" << 100 << "Cannot connect to MIDI Out device" << "";
        QTest::newRow("unit in") << "ztIn" << 101 << "Cannot connect to MIDI In device." << "";
        QTest::newRow("external in") << "extIn" << 102
                                     << "Cannot connect to external MIDI In device."
                                     << "External MIDI Device In not connected";
        QTest::newRow("external out") << "extOut" << 103
                                      << "Cannot connect to external MIDI Out device."
                                      << "External MIDI Device Out not connected";
        QTest::newRow("through in") << "thIn" << 104 << "Cannot connect to MIDI Through In device"
                                    << "MIDI Through In not connected";
        QTest::newRow("through out") << "thOut" << 105
                                     << "Cannot connect to MIDI Through Out device"
                                     << "MIDI Through Out not connected";
    }
    void openFailure()
    {
        QFETCH(QString, role);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, statusMessage);
        const bool device = role.startsWith("zt");
        if (!device)
            removeUnitPorts();
        unit->platform.addInput(QStringLiteral("Pads In"));
        unit->platform.addOutput(QStringLiteral("Pads Out"));
        const QString port = device ? (role == "ztOut" ? unitOut : unitIn)
                                    : (role.endsWith("In") ? "Pads In" : "Pads Out");
        // Another program holds the port.
        MidiDevIn heldIn;
        MidiDevOut heldOut;
        if (role.endsWith("In"))
            QCOMPARE(heldIn.openByName(port, nullptr), 0u);
        else
            QCOMPARE(heldOut.openByName(port), 0u);
        const QMap<QString, QString> keys = {{"extIn", "Ext MIDI In"}, {"extOut", "Ext MIDI Out"},
                                             {"thIn", "MIDI Through In"},
                                             {"thOut", "MIDI Through Out"}};
        QVariantMap session;
        if (!device)
            session.insert("Global Settings/" + keys.value(role), port);
        auto w = startWindow(session);
        QTRY_COMPARE(refreshCount(), 1);
        QTRY_VERIFY(watcher->count() >= 1);
        const ModalWatcher::Seen box = watcher->seen().first();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, message + "\n\nWarning code: " + QString::number(code));
        QCOMPARE(logLines(QStringLiteral("> Err %1 _").arg(code)).size(), 1);
        QVERIFY(logLines(QStringLiteral("> Err %1 _").arg(code)).first().endsWith(message));
        QVERIFY(!comZt4q.isConnected());
        if (device) {
            QComboBox *combo = role == "ztOut" ? w->ui->midiOutComboBox : w->ui->midiInComboBox;
            QCOMPARE(combo->currentIndex(), 0);
            QCOMPARE(w->ui->statusLabel->text(), QStringLiteral("ZT4Q not connected"));
        } else {
            QCOMPARE(w->ui->statusBar->currentMessage(), statusMessage);
            // A failed port is not remembered anew, nor forgotten.
            QCOMPARE(sessionValue("Global Settings/" + keys.value(role)).toString(), port);
        }
    }

    // The controller's ports go away, as JACK and ALSA let them go (an output
    // open on them still takes sends), and come back under their names: F5,
    // or No Device and the port again in each box, opens the ones there now,
    // and the controller is echoed again.
    void portsBackUnderTheirNames_data()
    {
        QTest::addColumn<bool>("boxes");
        QTest::newRow("F5") << false;
        QTest::newRow("No Device and the port again") << true;
    }
    void portsBackUnderTheirNames()
    {
        QFETCH(bool, boxes);
        unit->platform.addInput(QStringLiteral("Pads In"));
        unit->platform.addOutput(QStringLiteral("Pads Out"));
        auto w = startWindow({{"Global Settings/Ext MIDI In", "Pads In"},
                              {"Global Settings/Ext MIDI Out", "Pads Out"}});
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        for (const QString &name : {"Pads In", "Pads Out"})
            unit->platform.vanish(name);
        unit->platform.addInput(QStringLiteral("Pads In"));
        unit->platform.addOutput(QStringLiteral("Pads Out"));
        unit->platform.clearSent();

        if (boxes) {
            for (QComboBox *box : {w->ui->extMidiInComboBox, w->ui->extMidiOutComboBox}) {
                const int chosen = box->currentIndex();
                box->setCurrentIndex(0);
                box->setCurrentIndex(chosen);
            }
        } else {
            w->on_actionUpdate_All_triggered();
        }
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QCOMPARE(unit->platform.openOutputs(), QStringList({unitOut, "Pads Out"}));
        unit->platform.deliver(QStringLiteral("Pads In"), 0x9E, 60, 100);
        unit->platform.waitDelivered();
        const QList<FakeMidiPlatform::Sent> echoed = unit->platform.sentTo("Pads Out");
        QCOMPARE(echoed.size(), 1);
        QCOMPARE(echoed.first().message, MidiDevOut::pack(0x9E, 60, 100));
    }

    // The controller's choice outlives its ports: absent at the start, or gone
    // before the close, it is the choice the session keeps for the next
    // start; "No Device" that the user picked stays picked, also once the
    // port it replaced has gone.
    void externalChoiceOutlivesItsPorts_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("noDevicePicked");
        QTest::addColumn<QStringList>("kept");
        const QStringList pads{"Pads In", "Pads Out"};
        QTest::newRow("absent at the start") << true << false << pads;
        QTest::newRow("gone before the close, then F5") << false << false << pads;
        QTest::newRow("No Device picked, then gone")
            << false << true << QStringList{"No Device", "No Device"};
    }
    void externalChoiceOutlivesItsPorts()
    {
        QFETCH(bool, atStart);
        QFETCH(bool, noDevicePicked);
        QFETCH(QStringList, kept);
        if (!atStart) {
            unit->platform.addInput(QStringLiteral("Pads In"));
            unit->platform.addOutput(QStringLiteral("Pads Out"));
        }
        auto w = startWindow({{"Global Settings/Ext MIDI In", "Pads In"},
                              {"Global Settings/Ext MIDI Out", "Pads Out"}});
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QComboBox *const boxes[2] = {w->ui->extMidiInComboBox, w->ui->extMidiOutComboBox};
        if (noDevicePicked) {
            for (QComboBox *box : boxes)
                box->setCurrentIndex(0);
        }
        if (!atStart) {
            for (const QString &name : {"Pads In", "Pads Out"})
                unit->platform.vanish(name);
            w->on_actionUpdate_All_triggered();
            QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        }
        for (QComboBox *box : boxes)
            QCOMPARE(box->currentIndex(), 0);
        w->close();
        QCOMPARE(sessionValue("Global Settings/Ext MIDI In").toString(), kept[0]);
        QCOMPARE(sessionValue("Global Settings/Ext MIDI Out").toString(), kept[1]);
    }

    // The controller's ports and the through pair's vanish, and others come,
    // between F5's listing and its first open: every port opened is the one
    // its choice names, the unit is read, and the ports line names what is
    // joined.
    void portsChangeDuringRefresh()
    {
        removeUnitPorts();
        for (const QString &device : {QStringLiteral("Pads"), QStringLiteral("Bridge")}) {
            unit->platform.addInput(device + " In");
            unit->platform.addOutput(device + " Out");
        }
        unit->platform.addInput(unitIn);
        unit->platform.addOutput(unitOut);
        auto w = startWindow({{"Global Settings/Ext MIDI In", "Pads In"},
                              {"Global Settings/Ext MIDI Out", "Pads Out"},
                              {"Global Settings/MIDI Through In", "Bridge In"},
                              {"Global Settings/MIDI Through Out", "Bridge Out"}});
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QCOMPARE(unit->platform.openOutputs(), QStringList({"Pads Out", "Bridge Out", unitOut}));
        const int readouts = readOuts(*unit);

        bool changed = false;
        unit->platform.beforeOpen = [&] {
            if (std::exchange(changed, true))
                return;
            for (const QString &name : {"Pads In", "Pads Out", "Bridge In", "Bridge Out"})
                unit->platform.vanish(name);
            for (const QString &device : {QStringLiteral("Late A"), QStringLiteral("Late B")}) {
                unit->platform.addInput(device + " In");
                unit->platform.addOutput(device + " Out");
            }
        };
        w->on_actionUpdate_All_triggered();
        QVERIFY(changed);
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QCOMPARE(readOuts(*unit), readouts + 1);
        QCOMPARE(unit->platform.openInputs(), QStringList{unitIn});
        QCOMPARE(unit->platform.openOutputs(), QStringList{unitOut});
        const QString line = logLines(QStringLiteral("> ZTIn= ")).last();
        QVERIFY2(line.endsWith("ZTIn= " + unitIn + " | ZTOut= " + unitOut
                               + " | ExtIn =  | ExtOut =  | ThIn =  | ThOut = "),
                 qPrintable(line));
        unit->platform.beforeOpen = nullptr;
    }

    // The read after connecting fails and no names are stored: the window
    // goes to the disconnected state instead of staying marked connected.
    void readFailsWithoutStoredNames()
    {
        for (int i = 0; i < 3; ++i)
            unit->unit.scriptFault(SimFault::silence());
        auto w = startWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!comZt4q.isConnected() && refreshCount() == 1
                                     && !matching(unit->requests(), 0xB7, 127).isEmpty()
                                     && w->ui->midiOutComboBox->currentIndex() == 0,
                                 5000);
        QTest::qWait(200);
        QCOMPARE(refreshCount(), 1);
        QCOMPARE(w->ui->midiOutComboBox->currentIndex(), 0);
        QCOMPARE(w->ui->midiInComboBox->currentIndex(), 0);
        QVERIFY(w->ui->midiOutComboBox->isEnabled());
        QVERIFY(ztOutPort.currentPortName().isEmpty());
        QVERIFY(ztInPort.currentPortName().isEmpty());
        QVERIFY(w->ui->zt4qPortsGroup->isEnabled());
        QVERIFY(!w->ui->zt4qPortsGroup->isHidden());
        QVERIFY(!w->ui->actionRestart->isEnabled());
        QCOMPARE(w->ui->statusLabel->text(), QStringLiteral("ZT4Q not connected"));
        QVERIFY(!logLines("> Err 10702 _").isEmpty());
    }

    // Start and Pause share Space: after connecting, never both are enabled.
    void startPauseAfterConnecting_data()
    {
        QTest::addColumn<int>("p0");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("pause");
        QTest::newRow("running") << 0 << false << true;
        QTest::newRow("paused") << 1 << true << false;
        QTest::newRow("unknown state") << 2 << true << false;
    }
    void startPauseAfterConnecting()
    {
        QFETCH(int, p0);
        QFETCH(bool, start);
        QFETCH(bool, pause);
        unit->unit.setParameter(0, p0);
        auto w = startWindow();
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QCOMPARE(w->ui->actionStart->isEnabled(), start);
        QCOMPARE(w->ui->actionStart->isVisible(), start);
        QCOMPARE(w->ui->actionPause->isEnabled(), pause);
        QCOMPARE(w->ui->actionPause->isVisible(), pause);
    }

    // F5 looks again: a unit plugged in after start-up is found and read.
    void updateAllFindsNewUnit()
    {
        removeUnitPorts();
        auto w = startWindow();
        QTRY_COMPARE(refreshCount(), 1);
        QVERIFY(!comZt4q.isConnected());
        unit->platform.addInput(unitIn);
        unit->platform.addOutput(unitOut);
        w->ui->actionUpdate_All->trigger();
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QCOMPARE(refreshCount(), 2);
        QCOMPARE(readOuts(*unit), 1);
        QCOMPARE(w->ui->statusLabel->text(), connectedText);
    }

    // The MIDI ports dialog hands its names to the refresh: Accept gives the
    // chosen ones, Cancel and Esc those open at its opening, so that Esc does
    // not leave the unit's input opened and never started.
    void portsDialog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Accept") << "accept";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "escape";
    }
    void portsDialog()
    {
        QFETCH(QString, how);
        unit->platform.addInput(QStringLiteral("Pads In"));
        unit->platform.addOutput(QStringLiteral("Pads Out"));
        auto w = startWindow();
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QTRY_COMPARE(watcher->count(), 1);
        const int refreshes = refreshCount();

        watcher->answerReject(60000);   // the dialog is driven below
        bool driven = false;
        whenModal(this, [&](QWidget *modal) {
            // Once the watcher holds the dialog, so that it answers the next box.
            if (watcher->last().className != QStringLiteral("MidiDevices"))
                return false;
            auto *dialog = qobject_cast<MidiDevices *>(modal);
            // The selectors re-open their ports at once, inputs unstarted.
            dialog->ui->ztInComboBox->setCurrentIndex(0);
            dialog->ui->ztInComboBox->setCurrentIndex(1);
            dialog->ui->ztOutComboBox->setCurrentIndex(0);
            dialog->ui->throughInComboBox->setCurrentIndex(2);
            driven = true;
            if (how == "accept")
                dialog->ui->validateButton->click();
            else if (how == "cancel")
                dialog->ui->cancelButton->click();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        });
        w->ui->actionMidi_configuration->trigger();
        QVERIFY(driven);
        QCOMPARE(refreshCount(), refreshes + 1);

        if (how == "accept") {
            // The unit's output at "No device": the window stays disconnected
            // and the stored name of that port is left as it was.
            QCOMPARE(w->ui->midiOutComboBox->currentIndex(), 0);
            QCOMPARE(w->ui->midiOutComboBox->currentText(), QStringLiteral("No Device"));
            QVERIFY(!comZt4q.isConnected());
            QCOMPARE(sessionValue("Global Settings/ZT Out").toString(), QString());
            QCOMPARE(sessionValue("Global Settings/ZT In").toString(), unitIn);
            QCOMPARE(throughInPort.currentPortName(), QStringLiteral("Pads In"));
            QCOMPARE(sessionValue("Global Settings/MIDI Through In").toString(),
                     QStringLiteral("Pads In"));
            QCOMPARE(sessionValue("Global Settings/MIDI Through Out").toString(),
                     QStringLiteral("No device"));
            QCOMPARE(w->ui->statusBar->currentMessage(), QStringLiteral("MIDI Through In connected"));
        } else {
            // The names open at the opening come back explicitly: the unit
            // is connected and read again, and its input delivers.
            QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
            QCOMPARE(readOuts(*unit), 2);
            QCOMPARE(ztInPort.currentPortName(), unitIn);
            QCOMPARE(ztOutPort.currentPortName(), unitOut);
            QCOMPARE(sessionValue("Global Settings/ZT In").toString(), unitIn);
            QCOMPARE(sessionValue("Global Settings/ZT Out").toString(), unitOut);
            QCOMPARE(throughInPort.currentPortName(), QString());
            ztInPort.clearLastMessage();
            unit->platform.deliver(unitIn, 0xB7, 3, 9);
            unit->platform.waitDelivered();
            QCOMPARE(ztInPort.lastMessageWord(), MidiDevOut::pack(0xB7, 3, 9));
        }
    }

    // F5 inside a refresh's read-out is off and refused: the unit is read
    // once. A refresh asked for in the refresh's own event pass runs after
    // it, and lists every port once.
    void refreshDuringRefresh()
    {
        auto w = startWindow();
        watcher->answer(QMessageBox::Ok, 100);
        int refreshesInReadOut = -1;
        bool updateAllOff = false;
        whenModal(this, [&](QWidget *) {
            updateAllOff = !w->ui->actionUpdate_All->isEnabled();
            w->ui->actionUpdate_All->trigger();
            w->on_actionUpdate_All_triggered();
            refreshesInReadOut = refreshCount();
            return true;
        });
        QTRY_VERIFY(refreshesInReadOut >= 0);
        QVERIFY(updateAllOff);
        QCOMPARE(refreshesInReadOut, 1);
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QTest::qWait(100);
        QCOMPARE(refreshCount(), 1);
        QCOMPARE(readOuts(*unit), 1);
        QVERIFY(w->ui->actionUpdate_All->isEnabled());

        QTimer::singleShot(0, w.get(), [&] { w->refreshAllPorts(); });
        w->refreshAllPorts();
        QCOMPARE(refreshCount(), 2);
        QTRY_COMPARE(refreshCount(), 3);
        QTRY_VERIFY(comZt4q.isConnected() && readOuts(*unit) == 3
                    && w->ui->actionRestart->isEnabled());
        QCOMPARE(w->ui->midiOutComboBox->count(), 2);
        QCOMPARE(w->ui->midiInComboBox->count(), 2);
        QCOMPARE(w->ui->extMidiOutComboBox->count(), 2);
        QTest::qWait(100);
        QCOMPARE(refreshCount(), 3);
    }

    // Once the window has begun to close, nothing refreshes, connects or
    // retries, not even a refresh queued before.
    void nothingAfterClosing()
    {
        auto w = startWindow();
        watcher->answer(QMessageBox::Ok, 50);
        whenModal(this, [&](QWidget *) {
            w->ui->actionUpdate_All->trigger();
            w->close();
            return true;
        });
        QTRY_VERIFY(!logLines("> Exit Ok").isEmpty());
        const int sent = int(unit->platform.sent().size());
        w->retryConnection(5);
        w->refreshMidiPorts(false, unitIn, unitOut, "", "", "", "");
        QTest::qWait(300);
        QCOMPARE(refreshCount(), 1);
        QCOMPARE(int(unit->platform.sent().size()), sent);
        QVERIFY(!comZt4q.isConnected());
        QCOMPARE(watcher->count(), 1);
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
