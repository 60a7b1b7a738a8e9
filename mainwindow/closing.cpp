// Closing the main window: end the run under way, wait for the unit, close
// the ports, save.
#include "mainwindow/mainwindow.h"
#include "mainwindow/deferredinput.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/unitwaits.h"
#include "app/utils.h"
#include "presets/sessionfile.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>

namespace {
// Longest answer time of the protocol (the firmware updater's acknowledge).
constexpr qint64 closeWaitBoundMs = 2000;
// How often a close put off for a request's answer looks again, and since
// when it waits.
constexpr int closeRetryMs = 10;
constexpr char closePutOffSinceProperty[] = "zt4qClosePutOffSince";

// A close can run inside a read's own wait, whose time-out then cannot end
// it; so the wait here ends on its own bound too.
void waitWhileBusy(const ComHw &com)
{
    const UnitWaits::Wait wait;
    QElapsedTimer timer;
    timer.start();
    while (com.isConnected() && com.isBusy() && timer.elapsed() < closeWaitBoundMs)
        processEventsOrSleep(timer, closeWaitBoundMs - 1);
}
} // namespace

QString MainWindow::firmwareRunNotice()
{
    return tr("Firmware update in progress: the tool will close at its end");
}

QString MainWindow::closingNotice()
{
    return tr("Closing: waiting for the end of the exchange with the ZT4Q...");
}

// A calibration or the assistant ends as its Stop ends it; a flash, a load,
// a tone shift or another exchange runs to its end, so that the unit is left
// whole.
bool MainWindow::writingRunInProgress() const
{
    return firmwareRunInProgress() || calibrationRunning || presetLoadRunning
           || unitExchangeRunning;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the ports inside a page check would leave the unit half
    // flashed: the flash runs to its end and its result box, and the window
    // closes after them (runsChanged).
    if (firmwareRunInProgress()) {
        closeAfterRun = true;
        event->ignore();
        ui->statusBar->showMessage(firmwareRunNotice());
        return;
    }
    // Quit presses the Stop while a calibration offers it, as it waits for
    // or measures an interaction. Past the unit's report of a beam done, the
    // run ends as by itself and keeps what the unit learned; before its Stop
    // shows, the closing window alone stops it. The Stop clears the unit's
    // waiting flag: a run already stopped, or another kind of run, has its
    // reads answered instead.
    if (ui->actionStopCal->isVisible() && !stopCalibrationRequested)
        on_actionStopCal_triggered();
    // An edit ends first, its tries and its box included, so that all it
    // logs comes before the exit; the close comes right after it. The window
    // counts as closing from now on: the edit asks nothing more, starts
    // nothing new and looks for no unit.
    if (UnitWaits::instance().editGoingOn() && !runInProgress()) {
        windowClosing = true;
        closeAfterEdit = true;
        deferredInput->drop();
        event->ignore();
        ui->statusBar->showMessage(closingNotice());
        return;
    }
    // From here on nothing refreshes, connects, retries or shows a box, and
    // no read-out refreshes the window: one under way ends at its next read.
    windowClosing = true;
    setProperty(windowClosingProperty, true);
    mappingWidgetTimer.stop();
    // A run that writes to the unit ends first, with the ports open; the
    // window closes once its outermost mark has gone (runsChanged).
    if (writingRunInProgress()) {
        closeAfterRun = true;
        event->ignore();
        ui->statusBar->showMessage(closingNotice());
        return;
    }
    // A single request waits for its answer on the stack below: closing the
    // ports now would fail its check after "Exit Ok". The close comes once
    // the request has returned, at the latest after the protocol's longest
    // answer time.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!property(closePutOffSinceProperty).isValid())
        setProperty(closePutOffSinceProperty, now);
    if (comZt4q.isConnected() && comZt4q.isBusy()
        && now - property(closePutOffSinceProperty).toLongLong() < closeWaitBoundMs) {
        event->ignore();
        ui->statusBar->showMessage(closingNotice());
        QTimer::singleShot(closeRetryMs, this, &MainWindow::close);
        return;
    }
    qDebug() << "Request for exiting";
    processPendingEvents();
    waitWhileBusy(comZt4q);
    waitWhileBusy(comDfu);
    qDebug() << "Ready to exit";

    retryTimer.stop();
    comZt4q.setConnected(false);
    comDfu.setConnected(false);
    ztOutPort.close();
    ztInPort.stop();
    ztInPort.close();
    extInPort.stop();
    extInPort.close();
    extOutPort.close();
    throughInPort.stop();
    throughInPort.close();
    throughOutPort.close();

    disconnect(&comZt4q, &ComHwZt4q::comFailed, this, &MainWindow::setDisconnectedState);
    disconnect(&comDfu, &ComHwDfu::comFailed, this, &MainWindow::setDisconnectedState);
    disconnect(&ztInPort, &MidiDevIn::harpInCalled, this, &MainWindow::onHarpInCalled);
    // The calls still posted are taken in and dropped with what waits.
    dropWaitingExtIn();

    // One write of the session for all that the close keeps: a close cut
    // short leaves the file as it was or as the close writes it, never the
    // new mapping beside the old settings.
    SessionFile::instance().change([this](QSettings &) {
        saveMappingToSession(-1);
        saveSession();
    });

    processPendingEvents();
    logLine(QStringLiteral("Exit Ok\n====================="));
    event->accept();
}
