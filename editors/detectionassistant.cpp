// The detection assistant: the threshold from the background level and the
// hand's signal, then the detection speed and the speed selectivity.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/utils.h"
#include "editors/encodings.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Highest level the run writes. calibrationThreshold splits it into 7 low bits and the rest, so
// 4095 goes out as 127 and 31.
constexpr int levelMax = 4095;

// Looks only at the message stored last, so it has a meaning only after a wait that returned true.
// After a stop it may still see an older message.
bool lastMessageIsDetection()
{
    return ztInPort.lastByte(0) == 0x80 && ztInPort.lastByte(1) == 0 && ztInPort.lastByte(2) == 0;
}

// The first data byte is the high part: bytes 3 and 16 give 3 * 128 + 16 = 400. Two 7-bit bytes
// can reach 16383, so a level used as threshold has to be limited to levelMax.
int lastLevel()
{
    return 128 * ztInPort.lastByte(1) + ztInPort.lastByte(2);
}

} // namespace

// The wait is armed before the request goes out, so that no answer can come
// before it.
void MainWindow::requestMeasurement()
{
    armCalibrationWait();
    calibrationSend(0xB0, 48, 124);
}

// Runs the phases in one pass: background level, hand signal, threshold, speed, selectivity.
// Failures that end the calibration set stopCalibrationRequested instead of returning, so that
// they reach the common end, where the starting settings are written back and the window is
// unlocked.
void MainWindow::detectionAssistant()
{
    // The waits below process events, so the action can arrive again while a run is under way.
    if (calibrationRunning)
        return;
    beginCalibrationRun();
    // Covers the cancel of the first box as well as the normal end. It also clears
    // calibrationUnitLost, so that flag can be relied on up to the return.
    const auto runEnds = qScopeGuard([this] { endCalibrationRun(); });

    // Slider values, not raw bytes, taken before the first write; the restore at the end has to
    // encode them again.
    const int threshold0 = ui->detLevelSlider->value();
    const int speed0 = ui->minTimeSlider->value();
    const int selectivity0 = ui->maxTimeSlider->value();
    calibrationPause();
    if (!calibrationBox(
            tr("Start calibration"),
            tr("Start your laser and place the ZT4Q at the desired position.\nThe FPS value should "
               "be previously selected to match the FPS rate of your laser frame.\n\nThen click on "
               "OK.\nThe calibration process may take a few seconds. It may take a bit longer when "
               "the laser is projected on uneven surfaces.\nA message will be displayed when the "
               "ZT4Q is ready for the next step.\n\nThe calibration process may not work properly "
               "if parasitic lights (light spots, lamps) are present.\n\nDuring the process, the "
               "following parameters will be adjusted:\n- Detection threshold\n- Detection "
               "speed\n- Speed selectivity\n\n"),
            true))
        return;

    // Threshold 5, the same value level starts from below; the two must agree, since the first
    // comparison assumes the unit holds it.
    calibrationWrite(0xB0, 16, 5, 2, 10100);
    calibrationWrite(0xB0, 17, 0, 3, 10101);
    calibrationWrite(0xB0, 18, 0, 5, 10103);
    calibrationWrite(0xB0, 19, 63, 6, 10104);

    calibrationStatus(tr("Calibration in process... Background detection level"));
    // A request left from an earlier run, or set by that run itself, would end the loops below
    // before their first measurement.
    stopCalibrationRequested = false;
    lockForCalibration();
    calibrationStart();
    showStopCalibration();

    // Background: raise the threshold until the unit sees nothing without a hand.
    int level = 5;
    QElapsedTimer timer;
    // Each round asks for a measurement and expects two messages: the detection within 500 ms,
    // then its level within 3 s. A stop also makes the waits return true; the stored message is
    // then harmlessly judged once and the loop condition ends the phase.
    for (bool phaseEnds = false; !phaseEnds && !calibrationStopped();) {
        requestMeasurement();
        timer.start();
        // No detection at the present threshold: the background is no longer seen, and level is
        // the result.
        if (!waitForUnitMessage(timer, 500))
            break;
        if (!lastMessageIsDetection())
            continue;
        timer.restart();
        armCalibrationWait();
        if (!waitForUnitMessage(timer, 3000)) {
            // Something was detected but no level followed, so the threshold climbs by a fixed
            // step.
            level += 10;
            if (level > levelMax) {
                level = levelMax;
                phaseEnds = true;
            }
            calibrationThreshold(level, 10106, 10107);
            continue;
        }
        if (ztInPort.lastByte(0) != 0x90)
            continue;
        // Aims a third above the reported level: at threshold 5 a report of 90 gives 120. When
        // that would not raise the threshold, 10 is added: at 150 the same report gives 160, so
        // each round moves upwards.
        const int fourThirds = 4 * lastLevel() / 3;
        const int next = level < fourThirds ? fourThirds : level + 10;
        level = std::min(next, levelMax);
        calibrationThreshold(level, 10109, 10110);
        // Tests the value before the limit was applied. A report of 3072 gives 4096: 4095 is
        // written, and the phase ends with the warning.
        if (next > levelMax - 1) {
            calibrationWarning(
                tr("The background level is too high.\n\nTo avoid this, reduce the power of your "
                   "laser or choose an environment with a higher or darker ceiling / "
                   "background.\nThe background shall have a low reflectance"),
                300, tr("Background is high = 4095"));
            level = levelMax;
            phaseEnds = true;
        }
    }

    calibrationPause();
    showStopCalibration();
    calibrationBox(tr("Background calibrated"),
                   tr("Background detection level = ") + QString::number(level)
                       + tr("\n\nAfter pressing OK, interact with a beam at the desired height, "
                            "then wait for the end of calibration confirmation.\n\nThis may take "
                            "a few seconds. Do not change or remove the interaction while the "
                            "calibration is running."),
                   false);

    // The hand's signal. The request waits in the unit for the start; the
    // wait is armed after the start's own read.
    calibrationStatus(tr("Waiting for interaction..."));
    if (!calibrationStopped())
        calibrationSend(0xB0, 48, 124);
    calibrationStart();
    showStopCalibration();
    armCalibrationWait();
    // No limit, as the user decides when to reach into the beam; a message, a stop, a close or a
    // lost unit ends the wait.
    waitForUnitMessage(timer, -1);
    const QString unexpected =
        tr("Something unexpected happened, please restart the detection calibration");
    // Starts equal to the background, so a run that gets no signal fails the signal > level test
    // below.
    int signal = level;
    // A stopped run, by the Stop here or in the background phase, has no
    // answer to judge: it ends as stopped, with no warning.
    if (calibrationStopped()) {
        // The signal stays at the background level, where the run ends.
    } else if (!lastMessageIsDetection()) {
        // Turns the failure into a stop, which brings the starting settings back. The warning
        // still appears, because calibrationShowsBoxes does not look at this flag.
        stopCalibrationRequested = true;
        calibrationWarning(unexpected, 304, QStringLiteral("xxx"));
    } else {
        calibrationStatus(tr("Interaction detected, calibration in process"));
        armCalibrationWait();
        timer.start();
        if (!waitForUnitMessage(timer, 5000)) {
            calibrationWarning(tr("The calibration process is abnormally long.\nThis may happen "
                                  "if the detection is saturated.Please restart the detection "
                                  "calibration"),
                               301, QStringLiteral("xxx"));
            stopCalibrationRequested = true;
        }
        if (ztInPort.lastByte(0) == 0x90) {
            signal = lastLevel();
            // Only a notice: the run goes on with this signal.
            if (signal > 3685)
                calibrationWarning(
                    tr("The Detection threshold is very high, try reducing the amplification, "
                       "the laser power, interact at a further distance or with a darker object "
                       "if possible, in order to reduce the signal detected"),
                    302, QStringLiteral("xxx"));
        } else if (!stopCalibrationRequested) {
            stopCalibrationRequested = true;
            calibrationWarning(unexpected, 303, QStringLiteral("xxx"));
        }
    }

    // Threshold between background and signal, then the speeds.
    calibrationStatus(tr("Calibration in process... Speed..."));
    // The threshold becomes half the signal unless the background lies above that. Signal 1000
    // with background 400 gives 500; with background 600 it stays at 600 and the low difference is
    // reported.
    const int half = signal / 2;
    if (signal > level) {
        int speed = 0;
        if (level > half) {
            calibrationThreshold(level, 10119, 10120);
            speed = searchDetectionSpeed(10122, 10123);
            calibrationPause();
            showStopCalibration();
            calibrationWarning(
                tr("The difference between the subject and the background is low. This may "
                   "result in difficulties to detect or in false detections.\nTry to use a "
                   "darker background or to set a higher distance between the subject and the "
                   "background."),
                306,
                tr("Signal Level: ") + QString::number(signal) + tr(", BG Level: ")
                    + QString::number(level));
            calibrationPause();
        } else {
            calibrationPause();
            if (!calibrationUnitLost)
                waitMs(300);
            calibrationStart();
            calibrationThreshold(half, 10124, 10125);
            speed = searchDetectionSpeed(10127, 10128);
            calibrationPause();
        }
        showStopCalibration();
        // Selectivity follows the speed found: 10 gives 13, in whole numbers. Speeds up to 2 take
        // the fixed value 5.
        if (speed > 2)
            calibrationWrite(0xB0, 19, 4 * speed / 3, 6, 10130);
        else
            calibrationWrite(0xB0, 19, 5, 6, 10129);
    } else {
        // Silent when an earlier failure has already shown its own message.
        if (!stopCalibrationRequested)
            calibrationWarning(tr("Background calibration is not correct, please restart the "
                                  "detection calibration"),
                               305, QStringLiteral("xxx"));
        calibrationPause();
        showStopCalibration();
        calibrationWrite(0xB0, 19, 5, 6, 10129);
    }

    // The starting settings come back after a stop.
    if (calibrationStopped()) {
        // Must come before the read-out below, which then shows the restored values.
        const ThresholdBytes bytes = thresholdBytes(threshold0);
        calibrationWrite(0xB0, 16, bytes.low, 2, 10131);
        calibrationWrite(0xB0, 17, bytes.high, 3, 10132);
        calibrationWrite(0xB0, 18, detectionSpeedSent(speed0), 5, 10134);
        calibrationWrite(0xB0, 19, speedSelectivitySent(selectivity0), 6, 10135);
        calibrationStatus(tr("Calibration aborted"), 5000);
    } else {
        calibrationBox(tr("Autoset detection parameters"), tr("Detection parameters are now set"),
                       false);
    }

    if (!calibrationUnitLost) {
        readDeviceParameters(false);
        calibrationSend(0xB0, 48, 122);
        startDetection();
        endCalibrationActions();
        // Undoes lockForCalibration; a lost unit skips this, since the disconnection has already
        // set the window's state.
        restoreTrackedWidgetStates();
        setCalibrationActionsState(true, true);
    }
    calibrationStatus(calibrationStopped() ? tr("Calibration aborted") : tr("Calibration done!"),
                      5000);
}

// Lowers the detection speed until the hand held in the beam is no longer
// seen within 200 ms; the result is a third of the last count.
int MainWindow::searchDetectionSpeed(int firstCode, int secondCode)
{
    QElapsedTimer timer;
    // Has no condition: it ends through one of the returns. Messages other than a detection repeat
    // the measurement with the same count.
    for (int count = 1;;) {
        // Writes nothing; the caller's restore replaces whatever the unit holds by then.
        if (calibrationStopped())
            return count;
        requestMeasurement();
        timer.start();
        if (!waitForUnitMessage(timer, 200)) {
            // Eleven answered requests bring count to 12; if the next one stays unanswered, the
            // speed is 4. A count of 1 or 2 gives 0.
            const int speed = count / 3;
            calibrationWrite(0xB0, 18, speed, 5, firstCode);
            return speed;
        }
        if (!lastMessageIsDetection())
            continue;
        // The hand was still seen at 31, the highest count tried: 31 is kept whole, not divided by
        // three.
        if (++count > 31) {
            calibrationWrite(0xB0, 18, 31, 5, secondCode);
            return 31;
        }
        calibrationWrite(0xB0, 18, count, 5, secondCode);
    }
}
