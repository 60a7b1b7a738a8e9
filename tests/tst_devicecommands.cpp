// Commands that act on the unit as a whole, run from the main window against
// the simulated unit: what the unit receives, when, and what the window shows.
#include "tests/tst_connection_helpers.h"

#include <QtTest>

using namespace connection;
using namespace fixture;

class TestDeviceCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<UnitFixture> unit;
    std::unique_ptr<ModalWatcher> watcher;
    std::unique_ptr<MainWindow> w;

    // Messages the unit received since `since` ms of the platform's clock.
    QList<FakeMidiPlatform::Sent> requestsSince(qint64 since) const
    {
        QList<FakeMidiPlatform::Sent> list;
        for (const FakeMidiPlatform::Sent &s : unit->requests()) {
            if (s.ms >= since)
                list << s;
        }
        return list;
    }

private slots:
    // Every case starts with the unit connected and read.
    void init()
    {
        resetDeviceState();
        QFile::remove(logFileName());
        unit = std::make_unique<UnitFixture>();
        watcher = std::make_unique<ModalWatcher>();
        writeSession(returningUser());
        w = std::make_unique<MainWindow>();
        QTRY_VERIFY(comZt4q.isConnected() && w->ui->actionRestart->isEnabled());
        QTRY_COMPARE(watcher->count(), 1);
        watcher->clear();
    }
    void cleanup()
    {
        w.reset();
        watcher.reset();
        unit.reset();
    }

    // Start and pause send their command and show the state the unit then
    // reports; the unit's own pause message triggers the same.
    void startAndPause()
    {
        QVERIFY(w->ui->actionPause->isEnabled());
        w->ui->actionPause->trigger();
        QCOMPARE(matching(unit->requests(), 0xC0, 17, 0).size(), 1);
        QVERIFY(w->ui->actionStart->isEnabled() && w->ui->actionStart->isVisible());
        QVERIFY(!w->ui->actionPause->isEnabled() && !w->ui->actionPause->isVisible());
        w->ui->actionStart->trigger();
        QCOMPARE(matching(unit->requests(), 0xC0, 0, 0).size(), 1);
        QCOMPARE(unit->unit.parameter(0), 0);
        QVERIFY(!w->ui->actionStart->isEnabled());
        QVERIFY(w->ui->actionPause->isEnabled());
        // The unit's button: (0xB7, 124, 1) while running.
        unit->platform.deliver(unitIn, 0xB7, 124, 1);
        QTRY_COMPARE(matching(unit->requests(), 0xC0, 17, 0).size(), 2);
        QTRY_VERIFY(w->ui->actionStart->isEnabled());
    }

    // Restore defaults: the command, 200 ms, then a read-out without the
    // information box that shows the unit's defaults.
    void restoreDefaults()
    {
        unit->unit.setParameter(4, 30);
        const qint64 start = unit->platform.elapsedMs();
        w->ui->actionRestore_Defaults->trigger();
        const auto sent = requestsSince(start);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().message, MidiDevOut::pack(0xC7, 88, 0));
        const auto reads = matching(sent, 0xB7, 127, 123);
        QVERIFY(!reads.isEmpty());
        QVERIFY2(reads.first().ms - sent.first().ms >= 195,
                 qPrintable(QString::number(reads.first().ms - sent.first().ms)));
        QCOMPARE(unit->unit.parameter(4), 10);
        QCOMPARE(w->ui->FPSSlider->value(), 60);
        QCOMPARE(watcher->count(), 0);
        QVERIFY(comZt4q.isConnected());
    }

    // Save in flash is the read of parameter 122; only the answer 127
    // confirms it.
    void saveInFlash_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("unit answers 127") << true;
        QTest::newRow("unit silent") << false;
    }
    void saveInFlash()
    {
        QFETCH(bool, answers);
        w->ui->statusBar->clearMessage();
        unit->unit.setParameter(5, 9);
        if (!answers) {
            for (int i = 0; i < 3; ++i)
                unit->unit.scriptFault(SimFault::silence());
        }
        w->ui->actionSave_in_Memory->trigger();
        QVERIFY(!matching(unit->requests(), 0xB7, 127, 122).isEmpty());
        if (answers)
            QCOMPARE(unit->unit.savedParameter(5), 9);
        QCOMPARE(w->ui->statusBar->currentMessage(),
                 answers ? QStringLiteral("Parameters saved in Flash memory") : QString());
        if (answers)
            QTRY_COMPARE_WITH_TIMEOUT(w->ui->statusBar->currentMessage(), QString(), 3500);
    }

    // The serial number goes out in two 7-bit halves; Cancel sends nothing.
    void serialNumber_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Ok") << true;
        QTest::newRow("Cancel") << false;
    }
    void serialNumber()
    {
        QFETCH(bool, ok);
        const qint64 start = unit->platform.elapsedMs();
        if (ok)
            watcher->answerValue(QStringLiteral("300"));
        else
            watcher->answerReject();
        w->on_SNButton_clicked();
        QCOMPARE(watcher->count(), 1);
        QCOMPARE(watcher->last().title, QStringLiteral("S/N ?"));
        QCOMPARE(watcher->last().text, QStringLiteral("S/N = "));
        const auto sent = requestsSince(start);
        if (!ok) {
            QVERIFY(sent.isEmpty());
            return;
        }
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].message, MidiDevOut::pack(0x90, 16, 2));
        QCOMPARE(sent[1].message, MidiDevOut::pack(0x90, 17, 44));
        QCOMPARE(unit->unit.savedParameter(123) * 128 + unit->unit.savedParameter(124), 300);
    }

    // Restart: the command, the output closed, 2 s of waiting with the
    // widgets locked, then the unit is found and read again.
    void restart()
    {
        const qint64 start = unit->platform.elapsedMs();
        QString labelDuringWait;
        bool portsGroupEnabledDuringWait = true;
        QTimer::singleShot(1000, w.get(), [&] {
            labelDuringWait = w->ui->statusLabel->text();
            portsGroupEnabledDuringWait = w->ui->zt4qPortsGroup->isEnabled();
            QVERIFY(ztOutPort.currentPortName().isEmpty());
        });
        w->ui->actionRestart->trigger();
        const auto sent = requestsSince(start);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().message, MidiDevOut::pack(0xC0, 34, 0));
        QCOMPARE(labelDuringWait, QStringLiteral("Wait while restarting..."));
        QVERIFY(!portsGroupEnabledDuringWait);
        const auto reads = matching(sent, 0xB7, 127, 125);
        QCOMPARE(reads.size(), 2);
        QVERIFY(reads.first().ms - sent.first().ms >= 1995);
        QVERIFY(comZt4q.isConnected());
        QCOMPARE(w->ui->statusLabel->text(), connectedText);
        QCOMPARE(refreshCount(), 2);
    }

    // A unit still busy after 500 ms: the warning, and nothing is sent.
    void busyUnit_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("code");
        QTest::newRow("restart") << "restart" << 401;
        QTest::newRow("firmware updater") << "updater" << 200;
    }
    void busyUnit()
    {
        QFETCH(QString, command);
        QFETCH(int, code);
        const qint64 start = unit->platform.elapsedMs();
        comZt4q.setWaitingFeedback(true);
        if (command == "restart")
            w->ui->actionRestart->trigger();
        else
            w->ui->actionLoad_Firmware_2_0->trigger();
        QCOMPARE(watcher->count(), 1);
        QCOMPARE(watcher->last().text,
                 QStringLiteral("Timeout - Device is Busy\n\nWarning code: %1").arg(code));
        QVERIFY(requestsSince(start).isEmpty());
        QVERIFY(comZt4q.isConnected());
        QCOMPARE(ztOutPort.currentPortName(), unitOut);
        QCOMPARE(logLines(QStringLiteral("> Err %1 _").arg(code)).size(), 1);
    }

    // The unit's output gone in the normal mode: the first failed send puts
    // the window in its disconnected state, with its one message, as a read
    // time-out does; a read among it sends nothing more and shows nothing
    // more (no resend, no 505).
    void failedSend_data()
    {
        QTest::addColumn<bool>("read");
        QTest::newRow("a command") << false;
        QTest::newRow("a read") << true;
    }
    void failedSend()
    {
        QFETCH(bool, read);
        unit->platform.setSendFails(unitOut, true);
        if (read)
            QCOMPARE(comZt4q.readParameter(4), -1);
        else
            w->ui->actionPause->trigger();
        QTest::qWait(100);
        QCOMPARE(watcher->count(), 1);
        QCOMPARE(watcher->last().text,
                 QStringLiteral("Message not sent<br/>%1\n\nWarning code: 500")
                     .arg(read ? QStringLiteral("183 127 4") : QStringLiteral("192 17 0")));
        QCOMPARE(logLines(QStringLiteral("> Err ")).size(), 1);
        QVERIFY(!comZt4q.isConnected());
        QCOMPARE(w->ui->statusLabel->text(), QStringLiteral("ZT4Q not connected"));
        QVERIFY(!w->ui->menuCommands->isEnabled());
        QVERIFY(!w->ui->actionRestart->isEnabled());
    }

    // A new port count: the command, 2 s for the unit to come back with its
    // new ports, then the unit is read with them.
    void portCount()
    {
        const qint64 start = unit->platform.elapsedMs();
        w->ui->nbPortsCombo->setCurrentIndex(1);
        const auto sent = requestsSince(start);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().message, MidiDevOut::pack(0xC0, 115, 0));
        const auto reads = matching(sent, 0xB7, 127, 125);
        QCOMPARE(reads.size(), 2);
        QVERIFY(reads.first().ms - sent.first().ms >= 1995);
        QVERIFY(comZt4q.isConnected());
        QCOMPARE(unit->unit.parameter(127), 3);
        // Set again by the read-out under the guard: no second command.
        QCOMPARE(w->ui->nbPortsCombo->currentIndex(), 1);
        QCOMPARE(matching(unit->requests(), 0xC0, 115, 0).size(), 1);
    }

    // The legacy updater (an action shown only with the test switch) gets
    // its command and nothing else happens.
    void legacyUpdater()
    {
        w->on_actionLoad_Firmware_triggered();
        QCOMPARE(matching(unit->platform.sentTo(unitOut), 0xC4, 127, 0).size(), 1);
        QVERIFY(comZt4q.isConnected());
        QCOMPARE(ztOutPort.currentPortName(), unitOut);
        QCOMPARE(refreshCount(), 1);
    }
};

QTEST_MAIN(TestDeviceCommands)
#include "tst_devicecommands.moc"
