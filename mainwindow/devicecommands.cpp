// Commands that act on the unit as a whole, and the MIDI ports dialog.
#include "mainwindow/mainwindow.h"
#include "mainwindow/mididevices.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/unitwaits.h"
#include "app/utils.h"

#include <QElapsedTimer>
#include <QInputDialog>
#include <QScopedValueRollback>

namespace {
// Waits up to 500 ms for the unit to finish an exchange; false, after the
// warning `code`, when it is still busy.
bool waitUntilIdle(int code)
{
    QCoreApplication::processEvents();
    const UnitWaits::Wait wait;
    QElapsedTimer budget;
    budget.start();
    while (comZt4q.isBusy()) {
        processEventsOrSleep(budget, 500);
        if (budget.elapsed() > 500) {
            showMessage(nullptr, MainWindow::tr("Timeout - Device is Busy"), code,
                        QStringLiteral("xxx"), true);
            return false;
        }
    }
    return true;
}
} // namespace

// Only the action that changes the state is enabled and shown: both share
// the shortcut Space.
void MainWindow::showDetectionState(bool running)
{
    ui->actionStart->setEnabled(!running);
    ui->actionPause->setEnabled(running);
    showStartAndPause(!running, running);
}

// A run's steps start and pause detection while its Stop shows: Stop keeps
// the place of both, so that the tool bar does not move.
void MainWindow::showStartAndPause(bool start, bool pause)
{
    const bool stopShown = ui->actionStopCal->isVisible();
    ui->actionStart->setVisible(start && !stopShown);
    ui->actionPause->setVisible(pause && !stopShown);
}

void MainWindow::startDetection()
{
    comZt4q.sendMessage(0xC0, 0, 0);
    if (comZt4q.readParameter(0) == 0)
        showDetectionState(true);
}

void MainWindow::pauseDetection()
{
    comZt4q.sendMessage(0xC0, 17, 0);
    if (comZt4q.readParameter(0) == 1)
        showDetectionState(false);
}

void MainWindow::invertXNotes()
{
    const RunMark inverting(this, unitExchangeRunning);
    comZt4q.sendMessage(0xC0, 64, 0);
    readDeviceParameters(false);
}

// The read request of parameter 122 itself makes the unit store everything.
void MainWindow::saveInFlash()
{
    if (!comZt4q.isConnected())
        return;
    if (comZt4q.readParameter(122) == 127)
        ui->statusBar->showMessage(tr("Parameters saved in Flash memory"), 3000);
}

void MainWindow::on_actionRestore_Defaults_triggered()
{
    // Nothing else reaches the unit while it restores its defaults.
    const RunMark restoring(this, unitExchangeRunning);
    comZt4q.sendMessage(0xC7, 88, 0);
    waitMs(200);
    readDeviceParameters(false);
}

void MainWindow::on_actionLoad_Firmware_triggered()
{
    comZt4q.sendMessage(0xC4, 127, 0);
}

void MainWindow::on_actionLoad_Firmware_2_0_triggered()
{
    if (!waitUntilIdle(200))
        return;
    if (comDfu.isConnected()) {
        exitUpdaterMode();
        return;
    }
    sendUnitToUpdater();
    retryConnection(5);
}

void MainWindow::sendUnitToUpdater()
{
    // The unit comes back as its firmware updater under other port names.
    const RunMark switching(this, unitExchangeRunning);
    lockTrackedWidgets(false);
    comZt4q.sendMessage(0xC4, 126, 0);
    ztOutPort.close();
    comZt4q.setConnected(false);
    waitMs(1500);
}

void MainWindow::restartDevice()
{
    if (!waitUntilIdle(401))
        return;
    {
        // The unit restarts: nothing else talks to it meanwhile.
        const RunMark restarting(this, unitExchangeRunning);
        comZt4q.sendMessage(0xC0, 34, 0);
        ztOutPort.close();
        comZt4q.setConnected(false);
        const QString waiting = tr("Wait while restarting...");
        ui->statusBar->showMessage(waiting, 2000);
        setStatusLabelText(waiting);
        QCoreApplication::processEvents();
        saveTrackedWidgetStates();
        lockTrackedWidgets(false);
        waitMs(2000);
    }
    ui->statusBar->showMessage(tr("Ready"), 3000);
    restoreTrackedWidgetStates();
    refreshAllPorts();
}

void MainWindow::on_SNButton_clicked()
{
    bool ok = false;
    const int sn = QInputDialog::getInt(this, QStringLiteral("S/N ?"), QStringLiteral("S/N = "), 0,
                                        0, 16383, 1, &ok);
    if (!ok)
        return;
    comZt4q.sendMessage(0x90, 16, (sn >> 7) & 0x7F);
    comZt4q.sendMessage(0x90, 17, sn & 0x7F);
}

// The dialog's closing hands its port names to refreshMidiPorts. Its lists
// re-open the ports at once, so it stays shut while a run waits for the unit,
// and no run starts under it until that refresh.
void MainWindow::on_actionMidi_configuration_triggered()
{
    if (runInProgress() || portsDialogOpen)
        return;
    MidiDevices dialog(this);
    dialog.setModal(true);
    const QScopedValueRollback<bool> open(portsDialogOpen, true);
    // Connected first, so it runs before the refresh.
    connect(&dialog, &MidiDevices::midiDevicesUpdated, this, [this] { portsDialogOpen = false; });
    connect(&dialog, &MidiDevices::midiDevicesUpdated, this, &MainWindow::refreshMidiPorts);
    dialog.exec();
}
