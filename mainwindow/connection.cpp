// Finding the unit among the MIDI ports, choosing its mode, retrying, and
// the port selectors of the main window.
#include "mainwindow/mainwindow.h"
#include "mainwindow/mididevices.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/utils.h"
#include "presets/sessionfile.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {
const QString unitOutName = QStringLiteral("ZT4Q Interactive");
const QString unitInName = QStringLiteral("MIDIIN2 (ZT4Q Interactive)");
const QString updaterName = QStringLiteral("YV Firmware Updater");

const QString ztInKey = QStringLiteral("ZT In");
const QString ztOutKey = QStringLiteral("ZT Out");
const QString extInKey = QStringLiteral("Ext MIDI In");
const QString extOutKey = QStringLiteral("Ext MIDI Out");
const QString throughInKey = QStringLiteral("MIDI Through In");
const QString throughOutKey = QStringLiteral("MIDI Through Out");

// The port names are kept in this group of the session.
const QString globalGroup = QStringLiteral("Global Settings");

QString storedName(const QString &key)
{
    return SessionFile::instance().value(globalGroup, key).toString();
}

void storeName(const QString &key, const QString &name)
{
    SessionFile::instance().setValue(globalGroup, key, name);
}

// Whether the unit's port of name `name` is the one to select: the updater's
// name always; else the explicit name (remembered under `key` when it
// matches); else the stored name, or the default one when none is stored or
// the defaults are forced.
bool isDevicePort(const QString &name, const QString &explicitName, const QString &defaultName,
                  const QString &key, bool forceDefault)
{
    if (name == updaterName)
        return true;
    if (!explicitName.isEmpty()) {
        if (name != explicitName)
            return false;
        storeName(key, explicitName);
        return true;
    }
    const QString stored = storedName(key);
    if (stored.isEmpty() || forceDefault)
        return name == defaultName;
    return name == stored;
}

bool isExternalPort(const QString &name, const QString &explicitName, const QString &key)
{
    return name == (explicitName.isEmpty() ? storedName(key) : explicitName);
}

// Each selector opens the port its item stands for, as it was listed, or
// the one that stands under its name now. With none there it opens as
// MidiErrBadIndex: not connected, with no message, as a port not listed.
constexpr auto listedPort = &MidiDevices::listedPort;
} // namespace

void MainWindow::firstLoad()
{
    connect(&comZt4q, &ComHwZt4q::comFailed, this, &MainWindow::setDisconnectedState,
            Qt::UniqueConnection);
    connect(&comDfu, &ComHwDfu::comFailed, this, &MainWindow::setDisconnectedState,
            Qt::UniqueConnection);
    resetExtInHandOver();
    // Emitted on the MIDI input thread.
    connect(&ztInPort, &MidiDevIn::harpInCalled, this, &MainWindow::onHarpInCalled,
            Qt::QueuedConnection);
    connect(
        &extInPort, &MidiDevIn::extInCalled, &extInInbox,
        [this](uchar status, uchar data1, uchar data2) { onExtInCalled(status, data1, data2); },
        Qt::QueuedConnection);
    // A failed echo closes the external output without a word, once, and
    // only when it failed on the output still open: one the window has
    // closed or replaced since is left as the user chose it.
    connect(
        &extInPort, &MidiDevIn::echoFailed, this,
        [this](quint64 opening) {
            if (opening == extOutPort.opening())
                resetExternalBox(ui->extMidiOutComboBox);
        },
        Qt::QueuedConnection);

    if (checkForUpdates()) {
        close();
        return;
    }
    refreshAllPorts();
}

void MainWindow::refreshAllPorts(bool forceDefault)
{
    refreshMidiPorts(forceDefault, QString(), QString(), QString(), QString(), QString(),
                     QString());
}

void MainWindow::refreshMidiPorts(bool forceDefault, QString ztInName, QString ztOutName,
                                  QString extInName, QString extOutName, QString throughIn,
                                  QString throughOut)
{
    // Every look for the unit passes here; none may close the ports that a
    // run is using and waiting on (the run would take the lost unit for its
    // end and skip its restore), nor enter the updater mode a second time.
    if (windowClosing || runInProgress())
        return;
    if (refreshRunning) {
        // The latest request runs once this refresh is over.
        queuedRefresh = {forceDefault, ztInName, ztOutName, extInName, extOutName, throughIn,
                         throughOut};
        refreshQueued = true;
        return;
    }
    refreshRunning = true;
    forcedRefreshRunning = forceDefault;

    portsReady = false;

    // Clearing the unit's selectors runs their slots: its ports close and the
    // window goes through the disconnected state, without connecting
    // (portsReady); the unit is looked for anew. The controller's selectors
    // are rebuilt quietly: their ports stay open while their choice stands,
    // and the thru goes on.
    QSignalBlocker quietExtIn(ui->extMidiInComboBox);
    QSignalBlocker quietExtOut(ui->extMidiOutComboBox);
    QComboBox *const combos[4] = {ui->midiOutComboBox, ui->midiInComboBox,
                                  ui->extMidiInComboBox, ui->extMidiOutComboBox};
    for (QComboBox *combo : combos)
        combo->clear();
    for (QComboBox *combo : combos)
        combo->addItem(tr("No Device"));

    QCoreApplication::processEvents();
    if (windowClosing) {
        // The window began to close in that pass and closed every port.
        refreshRunning = false;
        forcedRefreshRunning = false;
        return;
    }
    const QString noDevice = tr("No device");
    {
        // Outputs, then inputs. Every match selects itself, so the last match
        // in the list stays selected.
        struct Direction {
            QComboBox *device;
            QComboBox *external;
            const QString &deviceName;
            const QString &externalName;
            const QString &defaultName;
            const QString &deviceKey;
            const QString &externalKey;
            int (*count)();
            midi::Port (*port)(int);
        };
        const Direction directions[2] = {
            {ui->midiOutComboBox, ui->extMidiOutComboBox, ztOutName, extOutName, unitOutName,
             ztOutKey, extOutKey, &midi::outPortCount, &midi::outPort},
            {ui->midiInComboBox, ui->extMidiInComboBox, ztInName, extInName, unitInName, ztInKey,
             extInKey, &midi::inPortCount, &midi::inPort}};
        for (const Direction &d : directions) {
            const int count = d.count();
            for (int i = 0; i < count; ++i) {
                // Each item keeps the identity of the port listed: its slot
                // opens that port, whatever comes or goes meanwhile.
                const midi::Port port = d.port(i);
                const QString &name = port.name;
                d.device->addItem(name, port.id);
                d.external->addItem(name, port.id);
                if (isDevicePort(name, d.deviceName, d.defaultName, d.deviceKey, forceDefault))
                    d.device->setCurrentIndex(i + 1);
                if (isExternalPort(name, d.externalName, d.externalKey))
                    d.external->setCurrentIndex(i + 1);
            }
            if (d.deviceName == noDevice)
                d.device->setCurrentIndex(0);
            if (d.externalName == noDevice)
                d.external->setCurrentIndex(0);
        }
    }
    quietExtIn.unblock();
    quietExtOut.unblock();
    applyExternalChoices();
    connectThroughPorts(throughIn, throughOut);

    logLine(QStringLiteral("ZTIn= ") + ztInPort.currentPortName() + QStringLiteral(" | ZTOut= ")
            + ztOutPort.currentPortName() + QStringLiteral(" | ExtIn = ")
            + extInPort.currentPortName() + QStringLiteral(" | ExtOut = ")
            + extOutPort.currentPortName() + QStringLiteral(" | ThIn = ")
            + throughInPort.currentPortName() + QStringLiteral(" | ThOut = ")
            + throughOutPort.currentPortName());

    portsReady = true;
    connectDevice();
    if (!comZt4q.isConnected())
        showNotConnectedActions();

    forcedRefreshRunning = false;
    refreshRunning = false;
    if (refreshQueued && !windowClosing) {
        refreshQueued = false;
        const PortNames next = queuedRefresh;
        QTimer::singleShot(0, this, [this, next] {
            refreshMidiPorts(next.forceDefault, next.ztIn, next.ztOut, next.extIn, next.extOut,
                             next.throughIn, next.throughOut);
        });
    }
}

// A port of the controller whose choice stands stays as it is, when it is
// the very port listed under the choice and is still there; one opened by
// the ports dialog, which leaves inputs unstarted, starts now. The others
// follow their selector: a device that went away and came back under its
// name is opened anew.
void MainWindow::applyExternalChoices()
{
    const auto stands = [](const QComboBox *combo, const QString &openId,
                           bool (*listed)(const QString &)) {
        return combo->currentIndex() > 0 && openId == combo->currentData().toString()
               && listed(openId);
    };
    QComboBox *const in = ui->extMidiInComboBox;
    if (!stands(in, extInPort.currentPortId(), &midi::inPortListed)) {
        on_extMidiInComboBox_currentIndexChanged(in->currentIndex());
    } else {
        extInPort.start();
        storeName(extInKey, in->currentText());
    }
    QComboBox *const out = ui->extMidiOutComboBox;
    if (!stands(out, extOutPort.currentPortId(), &midi::outPortListed))
        on_extMidiOutComboBox_currentIndexChanged(out->currentIndex());
    else
        storeName(extOutKey, out->currentText());
}

void MainWindow::connectThroughPorts(QString inName, QString outName)
{
    const QString noDevice = tr("No device");
    // Each port of the pair stays open, forwarding, while its choice stands
    // and the port open is the one listed under it now; otherwise it is
    // closed and the listed one opened. A port that went away before its
    // open is not connected.

    const QString inPort = inName.isEmpty() ? storedName(throughInKey) : inName;
    const midi::Port listedIn = inPort.isEmpty() ? midi::Port() : midi::findInPort(inPort);
    if (!listedIn.isNull() && throughInPort.currentPortId() == listedIn.id) {
        throughInPort.start();
        ui->statusBar->showMessage(tr("MIDI Through In connected"));
        storeName(throughInKey, inPort);
    } else {
        throughInPort.stop();
        throughInPort.close();
        const unsigned result = listedIn.isNull() ? 0 : throughInPort.open(listedIn, this);
        if (result == MidiErrBadIndex) {
            ui->statusBar->showMessage(tr("MIDI Through In not connected"));
        } else if (result != 0) {
            showMessage(this, tr("Cannot connect to MIDI Through In device"), 104,
                        QStringLiteral("xxx"), true);
            ui->statusBar->showMessage(tr("MIDI Through In not connected"));
        } else if (!throughInPort.currentPortName().isEmpty()) {
            throughInPort.start();
            ui->statusBar->showMessage(tr("MIDI Through In connected"));
            storeName(throughInKey, inPort);
        } else if (inPort == noDevice) {
            // An explicit choice of no through input is remembered.
            storeName(throughInKey, inPort);
        }
    }

    const QString outPort = outName.isEmpty() ? storedName(throughOutKey) : outName;
    const midi::Port listedOut = outPort.isEmpty() ? midi::Port() : midi::findOutPort(outPort);
    if (!listedOut.isNull() && throughOutPort.currentPortId() == listedOut.id) {
        ui->statusBar->showMessage(tr("MIDI Through Out connected"));
        storeName(throughOutKey, outPort);
    } else {
        throughOutPort.close();
        const unsigned result = listedOut.isNull() ? 0 : throughOutPort.open(listedOut);
        if (result == MidiErrBadIndex) {
            ui->statusBar->showMessage(tr("MIDI Through Out not connected"));
        } else if (result != 0) {
            showMessage(this, tr("Cannot connect to MIDI Through Out device"), 105,
                        QStringLiteral("xxx"), true);
            ui->statusBar->showMessage(tr("MIDI Through Out not connected"));
        } else if (!throughOutPort.currentPortName().isEmpty()) {
            ui->statusBar->showMessage(tr("MIDI Through Out connected"));
            storeName(throughOutKey, outPort);
        } else if (outPort == noDevice) {
            storeName(throughOutKey, outPort);
        }
    }
}

void MainWindow::connectDevice()
{
    if (!portsReady || windowClosing || updaterExchangeRunning())
        return;

    if (ztOutSelection < 1 || ztInSelection < 1) {
        // Stored names of ports that are gone give way to the default names,
        // once: the end of that forced refresh never forces another.
        if (forcedRefreshRunning)
            return;
        const QString storedIn = storedName(ztInKey);
        const QString storedOut = storedName(ztOutKey);
        const bool inGone = !storedIn.isEmpty() && storedIn != unitInName
                            && ui->midiInComboBox->currentIndex() == 0;
        const bool outGone = !storedOut.isEmpty() && storedOut != unitOutName
                             && ui->midiOutComboBox->currentIndex() == 0;
        if (inGone || outGone)
            QTimer::singleShot(0, this, [this] { refreshAllPorts(true); });
        return;
    }

    if (savedZtOutName == updaterName && savedZtInName == updaterName) {
        comZt4q.setConnected(false);
        comDfu.setConnected(true);
        for (int page = 0; page < 2; ++page) {
            const int index = tabIndexByText(ui->tabWidget, tabTitles[page]);
            if (index >= 0)
                ui->tabWidget->removeTab(index);
        }
        if (ui->tabWidget->indexOf(ui->firmwareTab) < 0)
            ui->tabWidget->addTab(ui->firmwareTab, tabTitles[2]);
        ui->tabWidget->setCurrentIndex(0);
        const bool updated = enterUpdaterMode();
        updateRequested = false;
        // A link lost inside the entry left the window in its disconnected state.
        if (!comDfu.isConnected())
            return;
        setStatusLabelText(tr("DFU connected"));
        ui->actionLoad_Firmware_2_0->setText(tr("Exit Firmware Updater"));
        if (updated) {
            automaticExitQueued = true;
            runsChanged();
            QTimer::singleShot(0, this, [this] { exitUpdaterMode(); });
        }
        return;
    }

    comZt4q.setConnected(true);
    comDfu.setConnected(false);
    // A failing read during the read-out must not reset the window.
    disconnect(&comZt4q, &ComHwZt4q::comFailed, this, &MainWindow::setDisconnectedState);
    const int result = readDeviceParameters(true);
    // The window may have been closed inside the read's waits.
    if (windowClosing)
        return;
    connect(&comZt4q, &ComHwZt4q::comFailed, this, &MainWindow::setDisconnectedState,
            Qt::UniqueConnection);

    if (result == 0) {
        ui->tabWidget->setCurrentIndex(0);
        ui->menuExternal_mapping->setEnabled(true);
        for (QAction *action : {ui->actionStopCal, ui->actionRestart, ui->actionRestore_Defaults,
                                ui->actionSave_in_Memory})
            action->setEnabled(true);
        // Start and Pause share the shortcut Space: never both enabled. The
        // read-out showed running or paused, or neither when p0 was unknown.
        if (ui->actionStart->isEnabled() == ui->actionPause->isEnabled())
            showDetectionState(false);
        ui->actionLoad_Firmware_2_0->setText(tr("Start Firmware Updater"));
    } else if (result == -1) {
        // The firmware must be updated: the unit switches to its updater.
        sendUnitToUpdater();
        QTimer::singleShot(0, this, [this] { retryConnection(5); });
    } else if (!storedName(ztInKey).isEmpty() || !storedName(ztOutKey).isEmpty()) {
        // The stored ports gave no readable unit: try the default names.
        storeName(ztInKey, QString());
        storeName(ztOutKey, QString());
        QTimer::singleShot(0, this, [this] { refreshAllPorts(); });
    } else {
        // Nothing else to try: the window must not stay marked connected.
        setDisconnectedState();
    }
}

void MainWindow::retryConnection(int attempts)
{
    static int retryCount = 1;
    // A firmware exchange has the unit in updater mode: nothing to look for.
    if (windowClosing || updaterExchangeRunning())
        return;
    // A look of another kind (the ports dialog's close, F5) found the unit:
    // the series is over.
    if (attempts == 0 && (comZt4q.isConnected() || comDfu.isConnected()))
        return;
    if (refreshRunning || portsDialogOpen) {
        // A look cannot start inside a refresh, nor under the ports dialog,
        // whose choice is applied at its close: wait for the next turn
        // without using up an attempt.
        if (attempts != 0)
            retryCount = attempts + 1;
        retryTimer.start();
        return;
    }
    bool last = false;
    if (attempts != 0) {
        retryCount = attempts;
    } else {
        --retryCount;
        last = retryCount <= 0;
    }
    refreshAllPorts();
    QCoreApplication::processEvents();
    if (windowClosing || comZt4q.isConnected() || comDfu.isConnected())
        return;
    if (!last) {
        retryTimer.start();
        return;
    }
    showMessage(this,
                tr("Cannot connect to the device\n\nIf this is the first time you start the "
                   "Firmware Updater on this computer, it is normal. Do not panic.\nPlease wait "
                   "for the driver to be installed (it should take less than 1 minute). Please "
                   "do not disconnect your ZT4Q device.\n\nThen press F5 to update the ports "
                   "(after closing this warning) or restart this User interface. Your YV "
                   "firmware Updater should now automatically connect to your ZT4Q Raviv Ivez "
                   "iduvazure."),
                200, QStringLiteral("Cannot connect to YV Firmware Updater"), true);
}

void MainWindow::on_midiOutComboBox_currentIndexChanged(int index)
{
    ztOutSelection = index;
    ztOutPort.close();
    if (index <= 0) {
        comZt4q.setConnected(false);
        comDfu.setConnected(false);
        setDisconnectedState();
        setStatusLabelText(tr("ZT4Q not connected"));
    } else if (const unsigned result = ztOutPort.open(listedPort(ui->midiOutComboBox, index))) {
        if (result != MidiErrBadIndex)
            showMessage(this, tr("Cannot connect to MIDI Out device"), 100,
                        QStringLiteral("xxx"), true);
        ui->midiOutComboBox->setCurrentIndex(0);
        setStatusLabelText(tr("ZT4Q not connected"));
    } else {
        savedZtOutName = ztOutPort.currentPortName();
    }
    connectDevice();
}

void MainWindow::on_midiInComboBox_currentIndexChanged(int index)
{
    ztInSelection = index;
    ztInPort.stop();
    ztInPort.close();
    if (index <= 0) {
        setDisconnectedState();
        setStatusLabelText(tr("ZT4Q not connected"));
    } else if (const unsigned result =
                   ztInPort.open(listedPort(ui->midiInComboBox, index), this)) {
        if (result != MidiErrBadIndex)
            showMessage(this, tr("Cannot connect to MIDI In device."), 101,
                        QStringLiteral("xxx"), true);
        ui->midiInComboBox->setCurrentIndex(0);
        setStatusLabelText(tr("ZT4Q not connected"));
    } else {
        savedZtInName = ztInPort.currentPortName();
        ztInPort.start();
    }
    connectDevice();
}

void MainWindow::on_extMidiInComboBox_currentIndexChanged(int index)
{
    extInPort.stop();
    extInPort.close();
    if (index <= 0) {
        keepNoDeviceChoice(ui->extMidiInComboBox, extInKey);
        return;
    }
    if (const unsigned result = extInPort.open(listedPort(ui->extMidiInComboBox, index), this)) {
        if (result != MidiErrBadIndex)
            showMessage(this, tr("Cannot connect to external MIDI In device."), 102,
                        QStringLiteral("xxx"), true);
        resetExternalBox(ui->extMidiInComboBox);
        ui->statusBar->showMessage(tr("External MIDI Device In not connected"));
        return;
    }
    extInPort.start();
    ui->statusBar->showMessage(tr("External MIDI Device In connected!"));
    storeName(extInKey, ui->extMidiInComboBox->currentText());
}

void MainWindow::on_extMidiOutComboBox_currentIndexChanged(int index)
{
    extOutPort.close();
    if (index <= 0) {
        keepNoDeviceChoice(ui->extMidiOutComboBox, extOutKey);
        return;
    }
    if (const unsigned result = extOutPort.open(listedPort(ui->extMidiOutComboBox, index))) {
        if (result != MidiErrBadIndex)
            showMessage(this, tr("Cannot connect to external MIDI Out device."), 103,
                        QStringLiteral("xxx"), true);
        resetExternalBox(ui->extMidiOutComboBox);
        ui->statusBar->showMessage(tr("External MIDI Device Out not connected"));
        return;
    }
    ui->statusBar->showMessage(tr("External MIDI Device Out connected!"));
    storeName(extOutKey, ui->extMidiOutComboBox->currentText());
}

// "No Device" picked in a box of the controller is its choice; the box set
// to it by the window (a refresh not finding the chosen port, a failed
// open) leaves the choice as it was.
void MainWindow::keepNoDeviceChoice(const QComboBox *combo, const QString &key)
{
    if (sender() == combo && !resettingExternalBox)
        storeName(key, combo->currentText());
}

void MainWindow::resetExternalBox(QComboBox *combo)
{
    const QScopedValueRollback resetting(resettingExternalBox, true);
    combo->setCurrentIndex(0);
}

// The controller's choices as the close keeps them: the port chosen, also
// while it is absent, and "No Device" once picked.
QString MainWindow::externalChoice(const QComboBox *combo) const
{
    const QString &key = combo == ui->extMidiInComboBox ? extInKey : extOutKey;
    const QString stored = storedName(key);
    return combo->currentIndex() > 0 || stored.isEmpty() ? combo->currentText() : stored;
}

// The unit re-enumerates with 2, 3 or 4 port pairs and is looked for again.
void MainWindow::on_nbPortsCombo_currentIndexChanged(int index)
{
    if (updatingUi)
        return;
    const QString waiting = tr("Wait while restarting...");
    ui->statusBar->showMessage(waiting, 500);
    setStatusLabelText(waiting);
    QCoreApplication::processEvents();
    saveTrackedWidgetStates();
    lockTrackedWidgets(false);
    {
        // The unit restarts with its new ports: nothing else talks to it meanwhile.
        const RunMark restarting(this, unitExchangeRunning);
        if (index >= 0 && index <= 2)
            comZt4q.sendMessage(0xC0, 114 + index, 0);
        ztOutPort.close();
        comZt4q.setConnected(false);
        waitMs(2000);
    }
    restoreTrackedWidgetStates();
    refreshAllPorts();
}
