// The not-connected state of the window and the unit's own messages.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/unitwaits.h"
#include "app/utils.h"

#include <QDebug>

#include <utility>

void MainWindow::setDisconnectedState()
{
    // A calibration run waiting inside this call must not go on, not even
    // with a unit that comes back before its wait ends.
    if (calibrationRunning) {
        stopCalibrationRequested = true;
        calibrationUnitLost = true;
    }
    comZt4q.setWaitingFeedback(false);
    comZt4q.setConnected(false);

    ui->midiInComboBox->setEnabled(true);
    ui->midiOutComboBox->setEnabled(true);
    if (!comDfu.isConnected() && ztOutSelection >= 1 && ztInSelection >= 1) {
        ui->midiOutComboBox->setCurrentIndex(0);
        ui->midiInComboBox->setCurrentIndex(0);
    }

    ui->menuOutils->setEnabled(true);
    ui->menuMenu->setEnabled(true);

    lockTrackedWidgets(true);
    setTrackedWidgetState(0, true, false);
    // A look for the unit keeps the tool bar's places, greyed, until it
    // knows whether the unit is there; it ends on the not-connected bar.
    if (refreshRunning)
        setCalibrationActionsState(false, ui->actionLearn_One_Angle->isVisible());
    else
        showNotConnectedActions();

    ui->SNButton->setVisible(forTests);
    ui->menuCommands->setEnabled(false);
    ui->actionLoad_Firmware->setVisible(forTests);
    ui->actionLoad_Firmware->setEnabled(forTests);
    ui->actionLoad_now->setVisible(false);
    ui->actionLoad_now->setEnabled(false);
    for (QAction *action : {ui->actionLoad_Firmware_2_0, ui->actionStart, ui->actionPause,
                            ui->actionStopCal, ui->actionRestart, ui->actionRestore_Defaults,
                            ui->actionSave_in_Memory})
        action->setEnabled(false);
    ui->flashProgButton->setEnabled(false);
    ui->exitUpdaterButton->setEnabled(false);
    ui->menuExternal_mapping->setEnabled(false);

    // Main page and mapping page, in this order, and no firmware page.
    QWidget *const pages[2] = {ui->mainTab, ui->mappingTab};
    for (int i = 0; i < 2; ++i) {
        const int present = ui->tabWidget->indexOf(pages[i]);
        if (present >= 0)
            ui->tabWidget->removeTab(present);
        ui->tabWidget->addTab(pages[i], tabTitles[i]);
    }
    ui->tabWidget->setCurrentIndex(0);
    const int firmwarePage = tabIndexByText(ui->tabWidget, tabTitles[2]);
    if (firmwarePage >= 0)
        ui->tabWidget->removeTab(firmwarePage);

    showNotConnectedTexts();
}

// Whatever run the unit was lost in, the bar is the one of a window that
// never had a unit.
void MainWindow::showNotConnectedActions()
{
    ui->actionStopCal->setVisible(false);
    showStartAndPause(true, true);
    setCalibrationActionsState(false, false);
}

void MainWindow::showNotConnectedTexts()
{
    ui->firmwareStatusValue->setText(QStringLiteral("Not connected"));
    setStatusLabelText(tr("ZT4Q not connected"));
}

void MainWindow::onHarpInCalled()
{
    if (!comZt4q.isBusy()) {
        // One load: the bytes of one message, whatever the MIDI thread does.
        const std::uint32_t word = ztInPort.lastMessageWord();
        // Nothing but an edit talks to the unit inside it: the report acts
        // once the edit is over, the newest one if the unit sent several.
        if (UnitWaits::instance().editGoingOn())
            waitingHarpReport = word;
        else
            handleHarpReport(word);
    }
    // Every message of the unit ends the wait that is running.
    comZt4q.setWaitingFeedback(false);
    comDfu.setWaitingFeedback(false);
}

void MainWindow::handleWaitingHarpReport()
{
    const std::uint32_t word = std::exchange(waitingHarpReport, 0);
    if (word != 0 && !windowClosing && !runInProgress() && !comZt4q.isBusy())
        handleHarpReport(word);
}

void MainWindow::handleHarpReport(std::uint32_t word)
{
    const int status = MidiDevIn::byteOf(word, 0);
    const int data1 = MidiDevIn::byteOf(word, 1);
    const int data2 = MidiDevIn::byteOf(word, 2);
    const int major = comZt4q.versionPart(ComHwZt4q::FirmwareMajor);
    const int minor = comZt4q.versionPart(ComHwZt4q::FirmwareMinor);
    const bool newFirmware = major > 8 || (major == 8 && minor > 2);
    // The unit's own button reports start (0) and pause (1) on this data1.
    const int buttonData1 = newFirmware ? 124 : 44;
    if (status == 0xB7 && data1 == buttonData1 && data2 == 0)
        ui->actionStart->trigger();
    else if (status == 0xB7 && data1 == buttonData1 && data2 == 1)
        ui->actionPause->trigger();
    else if (newFirmware && status == 0xB5)
        qDebug() << "Debug value =" << data1 * 128 + data2;
}
