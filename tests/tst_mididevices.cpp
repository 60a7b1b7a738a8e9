// The MIDI ports dialog over the fake MIDI system: its lists, the ports its
// selectors open, the failures it reports and the names it hands over.
#include "app/globals.h"
#include "app/messages.h"
#include "mainwindow/mididevices.h"
#include "tests/tst_calibration_fixture.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/unitfixture.h"
#include "ui_mididevices.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString noDevice = QStringLiteral("No device");

QStringList items(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

QString logText()
{
    QFile file(logFileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether an input port delivers: a message sent to it reaches its last bytes.
bool delivers(FakeMidiPlatform &platform, MidiDevIn &port, const QString &name)
{
    port.clearLastMessage();
    platform.deliver(name, 0x90, 60, 100);
    platform.waitDelivered();
    return port.lastMessageWord() != 0;
}
} // namespace

class TestMidiDevices : public QObject
{
    Q_OBJECT

    FakeMidiPlatform platform;
    QWidget mainWindow;

private slots:
    void cleanupTestCase()
    {
        UnitFixture::disconnectAll();
        MidiPlatform::install(nullptr);
    }

    void init()
    {
        // A window's bench below installs a platform of its own.
        MidiPlatform::install(&platform);
        UnitFixture::disconnectAll();
        platform.clearPorts();
        for (const char *name : {"Keys", "Pads", "Loop"}) {
            platform.addInput(QString::fromLatin1(name) + QStringLiteral(" In"));
            platform.addOutput(QString::fromLatin1(name) + QStringLiteral(" Out"));
        }
    }

    // Every list holds "No device" and the ports of its direction; the open
    // ports are shown as selected, the others at "No device".
    void listsShowOpenPorts()
    {
        QCOMPARE(extInPort.open(1, nullptr), 0u);
        QCOMPARE(throughOutPort.open(2), 0u);
        MidiDevices dialog(&mainWindow);
        const QStringList inputs = {noDevice, "Keys In", "Pads In", "Loop In"};
        const QStringList outputs = {noDevice, "Keys Out", "Pads Out", "Loop Out"};
        for (QComboBox *c : {dialog.ui->ztInComboBox, dialog.ui->extInComboBox,
                             dialog.ui->throughInComboBox})
            QCOMPARE(items(c), inputs);
        for (QComboBox *c : {dialog.ui->ztOutComboBox, dialog.ui->extOutComboBox,
                             dialog.ui->throughOutComboBox})
            QCOMPARE(items(c), outputs);
        QCOMPARE(dialog.ui->extInComboBox->currentIndex(), 2);
        QCOMPARE(dialog.ui->throughOutComboBox->currentIndex(), 3);
        for (QComboBox *c : {dialog.ui->ztInComboBox, dialog.ui->ztOutComboBox,
                             dialog.ui->extOutComboBox, dialog.ui->throughInComboBox})
            QCOMPARE(c->currentIndex(), 0);
        QCOMPARE(dialog.extInName, QStringLiteral("Pads In"));
        QCOMPARE(dialog.throughOutName, QStringLiteral("Loop Out"));
        QCOMPARE(dialog.ztInName, QString());
        // Filling the lists opened and closed nothing.
        QCOMPARE(extInPort.currentPortName(), QStringLiteral("Pads In"));
        QCOMPARE(ztInPort.currentPortName(), QString());
    }

    // A selector re-opens its port at once; an input opened here is not
    // started; "No device" closes the port.
    void selectorOpensPort()
    {
        MidiDevices dialog(&mainWindow);
        dialog.ui->ztInComboBox->setCurrentIndex(3);
        dialog.ui->ztOutComboBox->setCurrentIndex(1);
        QCOMPARE(ztInPort.currentPortName(), QStringLiteral("Loop In"));
        QCOMPARE(ztOutPort.currentPortName(), QStringLiteral("Keys Out"));
        QVERIFY(!delivers(platform, ztInPort, "Loop In"));
        dialog.ui->ztInComboBox->setCurrentIndex(2);
        QCOMPARE(ztInPort.currentPortName(), QStringLiteral("Pads In"));
        dialog.ui->ztOutComboBox->setCurrentIndex(0);
        QCOMPARE(ztOutPort.currentPortName(), QString());
        // The dialog's names change only with Accept.
        QCOMPARE(dialog.ztInName, QString());
    }

    // A port that cannot be opened (here: open already in another role)
    // gives its warning, and its list returns to "No device".
    void openFailure_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unit in") << 0 << 1400 << "Cannot connect to MIDI In device";
        QTest::newRow("unit out") << 1 << 1401 << "Cannot connect to MIDI Out device";
        QTest::newRow("external in") << 2 << 1402 << "Cannot connect to MIDI In device";
        QTest::newRow("external out") << 3 << 1403 << "Cannot connect to MIDI Out device";
        QTest::newRow("through in") << 4 << 1404 << "Cannot connect to MIDI In device";
        QTest::newRow("through out") << 5 << 1405 << "Cannot connect to MIDI Out device";
    }
    void openFailure()
    {
        QFETCH(int, selector);
        QFETCH(int, code);
        QFETCH(QString, message);
        MidiDevices dialog(&mainWindow);
        QComboBox *const combos[6] = {dialog.ui->ztInComboBox,    dialog.ui->ztOutComboBox,
                                      dialog.ui->extInComboBox,   dialog.ui->extOutComboBox,
                                      dialog.ui->throughInComboBox, dialog.ui->throughOutComboBox};
        // Another selector of the same direction holds "Pads" open already.
        QComboBox *holder = combos[(selector + 2) % 6];
        holder->setCurrentIndex(2);
        ModalWatcher watcher;
        combos[selector]->setCurrentIndex(2);
        QTRY_COMPARE(watcher.count(), 1);
        const ModalWatcher::Seen box = watcher.last();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, message + QStringLiteral("\n\nWarning code: ") + QString::number(code));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(combos[selector]->currentIndex(), 0);
        QCOMPARE(holder->currentIndex(), 2);
        QVERIFY(logText().contains(QStringLiteral("Err %1 _").arg(code) + QStringLiteral(" -")));
        QVERIFY(logText().contains(message));
    }

    // How the dialog closes decides the names it hands over, exactly once.
    void handOver_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Accept") << "accept" << true;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("Esc") << "escape" << false;
        QTest::newRow("close button") << "close" << false;
    }
    void handOver()
    {
        QFETCH(QString, how);
        QFETCH(bool, chosen);
        QCOMPARE(ztOutPort.open(0), 0u);
        QCOMPARE(throughInPort.open(2, nullptr), 0u);
        MidiDevices dialog(&mainWindow);
        QSignalSpy spy(&dialog, &MidiDevices::midiDevicesUpdated);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.ui->ztInComboBox->setCurrentIndex(1);
        dialog.ui->ztOutComboBox->setCurrentIndex(0);
        dialog.ui->extOutComboBox->setCurrentIndex(3);
        if (how == "accept")
            QTest::mouseClick(dialog.ui->validateButton, Qt::LeftButton);
        else if (how == "cancel")
            QTest::mouseClick(dialog.ui->cancelButton, Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        const QList<QVariant> args = spy.first();
        QCOMPARE(args.at(0).toBool(), false);
        const QStringList expected = chosen
            ? QStringList{"Keys In", noDevice, noDevice, "Loop Out", "Loop In", noDevice}
            : QStringList{"", "Keys Out", "", "", "Loop In", ""};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(args.at(i + 1).toString(), expected.at(i));
    }

    // Esc inside exec() ends the dialog through the same single hand-over.
    void escapeInsideExec()
    {
        MidiDevices dialog(&mainWindow);
        dialog.setModal(true);
        QSignalSpy spy(&dialog, &MidiDevices::midiDevicesUpdated);
        QTimer::singleShot(50, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QTimer::singleShot(3000, &dialog, &QDialog::hide);   // a safety net only
        dialog.exec();
        QCOMPARE(spy.count(), 1);
    }

    // "Update all MIDI devices" lists the ports again; a port that is gone
    // leaves its list at "No device"; the names stay as they were.
    void updateAll()
    {
        QCOMPARE(extOutPort.open(1), 0u);
        MidiDevices dialog(&mainWindow);
        platform.addInput(QStringLiteral("New In"));
        platform.removeOutput(QStringLiteral("Pads Out"));
        QTest::mouseClick(dialog.ui->updateAllButton, Qt::LeftButton);
        QCOMPARE(items(dialog.ui->ztInComboBox),
                 (QStringList{noDevice, "Keys In", "Pads In", "Loop In", "New In"}));
        QCOMPARE(items(dialog.ui->extOutComboBox), (QStringList{noDevice, "Keys Out", "Loop Out"}));
        QCOMPARE(dialog.ui->extOutComboBox->currentIndex(), 0);
        QCOMPARE(dialog.extOutName, QStringLiteral("Pads Out"));
        // Re-listing opened nothing.
        QCOMPARE(ztInPort.currentPortName(), QString());
    }

    // The dialog re-opens the unit's ports at once: it does not open while a
    // read-out or a calibration run waits for the unit, and its action is
    // off meanwhile.
    void refusedDuringRuns_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("waitingOn");   // the message the run then waits on
        QTest::newRow("a read-out") << "read-out" << "p90";
        QTest::newRow("the angle learning") << "learn" << "B0 30 00";
        QTest::newRow("the automatic calibration") << "auto" << "B0 30 7F";
        QTest::newRow("the detection assistant") << "assistant" << "B0 30 7C";
    }
    void refusedDuringRuns()
    {
        QFETCH(QString, run);
        QFETCH(QString, waitingOn);
        auto b = readout::connectedBench();
        QVERIFY(b);
        MainWindow *w = b->window.get();
        QVERIFY(w->ui->actionMidi_configuration->isEnabled());
        bool tried = false;
        bool actionOff = false;
        calibration::onSent(
            *b, [&](const QString &text) { return !tried && text == waitingOn; },
            [&] {
                tried = true;
                actionOff = !w->ui->actionMidi_configuration->isEnabled();
                w->ui->actionMidi_configuration->trigger();
                w->on_actionMidi_configuration_triggered();
                if (run != QLatin1String("read-out"))
                    w->on_actionStopCal_triggered();
            });

        if (run == QLatin1String("read-out"))
            QCOMPARE(b->read(false), 0);
        else if (run == QLatin1String("learn"))
            w->learnOneAngle(0);
        else if (run == QLatin1String("auto"))
            w->autoCalibration();
        else
            w->detectionAssistant();

        QVERIFY(tried);
        QVERIFY(actionOff);
        for (const ModalWatcher::Seen &seen : b->watcher.seen())
            QVERIFY(seen.className != QLatin1String("MidiDevices"));
        QVERIFY(w->ui->actionMidi_configuration->isEnabled());
    }
};

QTEST_MAIN(TestMidiDevices)
#include "tst_mididevices.moc"
