// Learning the angle of one beam, all beams one after the other, and the
// automatic calibration of the first and the last beam: the unit measures
// each angle while a hand interrupts the beam.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>

namespace {
const QString learningStyle = QStringLiteral("background-color:#C22;");
const QString beamCountStyle = QStringLiteral("color:#FF4400;");
} // namespace

void MainWindow::learnOneAngle(int beam)
{
    if (beam < 0 || beam > ui->nBeamsXComboBox->currentIndex()) {
        // Past the beams in use: the learn-all chain ends here.
        disconnect(learnAllConnection);
        learnAllConnection = {};
        return;
    }
    // A second trigger while a calibration waits for the unit stops it.
    if (comZt4q.isBusy()) {
        stopCalibrationRequested = true;
        return;
    }
    if (calibrationRunning)
        return;
    beginCalibrationRun();
    auto runEnds = qScopeGuard([this] { endCalibrationRun(); });
    stopCalibrationRequested = false;

    const QString number = QString::number(beam + 1);
    if (!calibrationBox(tr("Interact with beams n°") + number,
                        tr("Interact with the beam n°") + number
                            + tr(", until it plays the corresponding note."),
                        true))
        return;
    const int savedLow = calibrationRead(90 + beam);
    const int savedHigh = calibrationRead(106 + beam);

    calibrationPause();
    calibrationSend(0xB0, 48, beam & 0xFF);
    calibrationStatus(tr("Waiting for interaction..."));
    QPushButton *learnButton = angleLearnButtons[beam];
    learnButton->setStyleSheet(learningStyle);
    lockForCalibration();
    showStopCalibration();

    QElapsedTimer timer;
    timer.start();
    waitForBeamInteraction(tr("Maintain the interaction until the calibration is done... - t="),
                           timer);
    timer.restart();
    waitForBeamCalibrated();
    const qint64 doneMs = timer.elapsed();
    const bool reported = !calibrationStopped();

    // The run's end shows at once, before the read-out that follows.
    learnButton->setStyleSheet(QString());
    showCalibrationEnd(tr("Calibration done! - t=") + QString::number(doneMs));
    endAngleCalibration();

    // A close after the unit reported the beam done ends the run as by
    // itself, with the angle the unit learned.
    if (!reported || stopCalibrationRequested || calibrationUnitLost) {
        showCalibrationEnd(QString());
        if (restoreSavedAngle(beam, savedLow, savedHigh))
            emit angleSpinBoxes[beam]->editingFinished();
        return;
    }
    // The next beam of a chain is a run of its own.
    runEnds.dismiss();
    endCalibrationRun();
    emit oneAngleCalibrated(beam);
}

void MainWindow::autoCalibration()
{
    if (calibrationRunning)
        return;
    beginCalibrationRun();
    const auto runEnds = qScopeGuard([this] { endCalibrationRun(); });
    stopCalibrationRequested = false;
    const int last = ui->nBeamsXComboBox->currentIndex();
    ui->nBeamsXComboBox->setStyleSheet(beamCountStyle);
    ui->nBeamsXLabelName->setStyleSheet(beamCountStyle);
    if (calibrationBox(
            tr("Interact with beams"),
            tr("After clicking on \"OK\", Interact with the first beam (wait for the note). It "
               "may take a few seconds.\n\nBefore starting this calibration, please verify the "
               "number of beams projected by your laser.\n\nYou have currently set the number "
               "of beams to ")
                + QString::number(last + 1) + QStringLiteral("."),
            true))
        calibrateFirstAndLastBeam(last);
    ui->nBeamsXComboBox->setStyleSheet(QString());
    ui->nBeamsXLabelName->setStyleSheet(QString());
}

void MainWindow::calibrateFirstAndLastBeam(int last)
{
    const int firstLow = calibrationRead(90);
    const int firstHigh = calibrationRead(106);
    const int lastLow = calibrationRead(90 + last);
    const int lastHigh = calibrationRead(106 + last);

    calibrationPause();
    calibrationSend(0xB0, 48, 127);
    calibrationStatus(tr("Waiting for interaction..."));
    angleLearnButtons[0]->setStyleSheet(learningStyle);
    lockForCalibration();
    showStopCalibration();

    // One beam's interaction and calibration; the unit knows which beam.
    const QString begun = tr("Calibration has begun! Please keep interacting... - t=");
    QElapsedTimer timer;
    timer.start();
    waitForBeamInteraction(begun, timer);
    timer.restart();
    waitForBeamCalibrated();
    const bool firstReported = !calibrationStopped();

    angleLearnButtons[0]->setStyleSheet(QString());
    calibrationStatus(tr("Calibration of the first beam is done, now click on \"OK\" and "
                         "interact with the last beam! - t=")
                      + QString::number(timer.elapsed()));
    if (!calibrationStopped()) {
        calibrationPause();
        showStopCalibration();
        calibrationBox(tr("Interact with beams"),
                       tr("Calibration of the first beam is done, now click on \"OK\" and "
                          "interact with the last beam!"),
                       false);
        showStopCalibration();
    }

    angleLearnButtons[last]->setStyleSheet(learningStyle);
    timer.restart();
    waitForBeamInteraction(begun, timer);
    waitForBeamCalibrated();
    // The Stop puts both beams back; a close, which presses the Stop too,
    // keeps what the unit learned of a beam it reported done (with one beam,
    // the first report counts).
    const bool keepFirst = firstReported && (!stopCalibrationRequested || windowClosing);
    const bool keepLast = last == 0 ? keepFirst : !calibrationStopped();

    angleLearnButtons[last]->setStyleSheet(QString());
    showCalibrationEnd(tr("Calibration done!"));
    endAngleCalibration();

    if (calibrationStopped()) {
        showCalibrationEnd(QString());
        const bool firstBack = !keepFirst && restoreSavedAngle(0, firstLow, firstHigh);
        const bool lastBack = !keepLast && restoreSavedAngle(last, lastLow, lastHigh);
        if (firstBack)
            emit angleSpinBoxes[0]->editingFinished();
        if (lastBack)
            emit angleSpinBoxes[last]->editingFinished();
    }
}

// The status of a run's end: "Calibration aborted" when the run was
// stopped (or its unit lost), `done` otherwise.
void MainWindow::showCalibrationEnd(const QString &done)
{
    calibrationStatus(calibrationStopped() ? tr("Calibration aborted") : done, 5000);
}

// The unit reports a hand in the beam (0x80); the run's status then shows
// `status` and the time since `timer` started.
void MainWindow::waitForBeamInteraction(const QString &status, const QElapsedTimer &timer)
{
    if (!calibrationStopped()) {
        calibrationStart();
        armCalibrationWait();
    }
    waitForCalibrationStatus(0x80);
    calibrationStatus(status + QString::number(timer.elapsed()));
}

// The unit reports the beam's angle measured (0x90).
void MainWindow::waitForBeamCalibrated()
{
    if (!calibrationStopped())
        armCalibrationWait();
    waitForCalibrationStatus(0x90);
}

// The unit leaves the calibration mode; the window, unless the unit is lost,
// gets its actions back and reads the unit again.
void MainWindow::endAngleCalibration()
{
    sendCalibrationEnd();
    if (!calibrationUnitLost) {
        endCalibrationActions();
        restoreTrackedWidgetStates();
        setCalibrationActionsState(true, true);
        readDeviceParameters(false);
    }
}
