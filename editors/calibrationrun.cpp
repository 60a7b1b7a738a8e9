// What the detection assistant, the angle learning and the automatic
// calibration share: one run at a time, its stop, its waits for the unit,
// its checked writes, its boxes and the window's state around it.
//
// A run whose unit is lost (setDisconnectedState inside one of its waits)
// sends and reads nothing more, shows nothing more and leaves the window as
// the disconnection left it. A close during a run stops it as the Stop does,
// but keeps what the unit learned of a beam it reported done; the window
// closes once the run has returned. Meanwhile the run shows no box and no
// status, and reads the unit back only as far as its restore of the saved
// values needs: the read-out of a closing window is skipped.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/unitwaits.h"
#include "app/utils.h"
#include "editors/encodings.h"

#include <QElapsedTimer>
#include <QMessageBox>

void MainWindow::beginCalibrationRun()
{
    calibrationRunning = true;
    calibrationUnitLost = false;
    runsChanged();
}

void MainWindow::endCalibrationRun()
{
    calibrationRunning = false;
    calibrationUnitLost = false;
    runsChanged();
}

bool MainWindow::calibrationStopped() const
{
    return stopCalibrationRequested || calibrationUnitLost || windowClosing;
}

bool MainWindow::calibrationShowsBoxes() const
{
    return !calibrationUnitLost && !windowClosing;
}

// The run's questions and notices; false when the user cancels or when the
// box cannot be shown any more.
bool MainWindow::calibrationBox(const QString &title, const QString &text, bool withCancel)
{
    if (!calibrationShowsBoxes())
        return false;
    QMessageBox box(QMessageBox::Information, title, text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, this);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

// Logged while closing, with no box; nothing at all once the unit is lost.
void MainWindow::calibrationWarning(const QString &message, int code, const QString &logText)
{
    if (!calibrationUnitLost)
        showMessage(this, message, code, logText, calibrationShowsBoxes());
}

// A closing window keeps saying that it closes.
void MainWindow::calibrationStatus(const QString &text, int timeoutMs)
{
    if (!windowClosing)
        ui->statusBar->showMessage(text, timeoutMs);
}

void MainWindow::calibrationSend(int status, int data1, int data2)
{
    if (!calibrationUnitLost)
        comZt4q.sendMessage(status, data1, data2);
}

int MainWindow::calibrationRead(int index)
{
    return calibrationUnitLost ? -1 : comZt4q.readParameter(index);
}

// Writes one byte and reads it back at once; a difference shows the step's
// code, unless the read itself lost the unit (its own message was shown).
void MainWindow::calibrationWrite(int status, int data1, int value, int index, int code)
{
    if (calibrationUnitLost)
        return;
    comZt4q.sendMessage(status, data1, value & 0xFF);
    if (comZt4q.readParameter(index) != (value & 0xFF))
        calibrationWarning(tr("No Feedback / Error on Feedback received."), code,
                           QStringLiteral("xxx"));
}

void MainWindow::calibrationThreshold(int value, int lowCode, int highCode)
{
    calibrationWrite(0xB0, 16, value & 0x7F, 2, lowCode);
    calibrationWrite(0xB0, 17, (value >> 7) & 0xFF, 3, highCode);
}

void MainWindow::calibrationPause()
{
    if (!calibrationUnitLost)
        pauseDetection();
}

void MainWindow::calibrationStart()
{
    if (!calibrationUnitLost)
        startDetection();
}

void MainWindow::lockForCalibration()
{
    if (calibrationUnitLost)
        return;
    saveTrackedWidgetStates();
    lockTrackedWidgets(false);
    setCalibrationActionsState(false, true);
}

void MainWindow::showStopCalibration()
{
    if (calibrationUnitLost)
        return;
    ui->actionStopCal->setVisible(true);
    ui->actionStart->setVisible(false);
    ui->actionPause->setVisible(false);
}

void MainWindow::endCalibrationActions()
{
    if (calibrationUnitLost)
        return;
    ui->actionStopCal->setVisible(false);
    showStartAndPause(false, true);
}

void MainWindow::armCalibrationWait()
{
    if (!calibrationUnitLost)
        comZt4q.setWaitingFeedback(true);
}

// The assistant's wait: true when a message of the unit or the stop ended
// it, false when the limit passed (limitMs < 0: none), which forgets the
// stored message.
bool MainWindow::waitForUnitMessage(const QElapsedTimer &timer, int limitMs)
{
    const UnitWaits::Wait wait;
    while (comZt4q.isBusy() && !calibrationStopped()) {
        if (limitMs >= 0 && timer.elapsed() >= limitMs) {
            ztInPort.clearLastMessage();
            comZt4q.setWaitingFeedback(false);
            return false;
        }
        processEventsOrSleep(timer, limitMs < 0 ? -1 : limitMs - 1);
    }
    // A run that stopped itself leaves no read behind it waiting as busy.
    comZt4q.setWaitingFeedback(false);
    return true;
}

// The calibrations' wait for the unit's message of one status byte; other
// messages keep it going. It has no limit of its own: each message of the
// unit comes with the window's queued onHarpInCalled, and a stop or a lost
// unit is an event of the window, so the wait sleeps between them.
void MainWindow::waitForCalibrationStatus(int status)
{
    const UnitWaits::Wait wait;
    while (!calibrationStopped() && comZt4q.isConnected()
           && (comZt4q.isBusy() || ztInPort.lastByte(0) != status))
        processEventsOrSleep();
    comZt4q.setWaitingFeedback(false);
}

// Firmware newer than 6.35 leaves its calibration mode on this message.
void MainWindow::sendCalibrationEnd()
{
    if (comZt4q.versionPart(ComHwZt4q::FirmwareMinor) > 35
        || comZt4q.versionPart(ComHwZt4q::FirmwareMajor) > 6)
        calibrationSend(0xB0, 48, 122);
}

// Puts the angle a beam had before a stopped run back into its spin box;
// its editor sends it when the unit now holds another. An angle whose bytes
// could not be read is left as the unit has it: false then.
bool MainWindow::restoreSavedAngle(int beam, int low, int high)
{
    if (calibrationUnitLost || low < 0 || high < 0)
        return false;
    // Without the read-out of a closing window the editor learns here what
    // the unit holds now; an angle that cannot be read is sent all the same.
    if (windowClosing) {
        const int nowLow = calibrationRead(90 + beam);
        const int nowHigh = nowLow < 0 ? -1 : calibrationRead(106 + beam);
        sentAngles[beam] = nowHigh < 0 ? unknownAngle : angleValue(nowLow, nowHigh);
    }
    angleSpinBoxes[beam]->setValue(angleValue(low, high));
    return true;
}
