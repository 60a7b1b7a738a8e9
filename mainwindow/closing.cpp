// Closing the main window: stop, wait for the unit, close the ports, save.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/utils.h"
#include "presets/sessionfile.h"

#include <QCloseEvent>
#include <QDebug>
#include <QElapsedTimer>

namespace {
// Longest answer time of the protocol (the firmware updater's acknowledge).
constexpr qint64 closeWaitBoundMs = 2000;

// A close can run inside a read's own wait, whose time-out then cannot end
// it; so the wait here ends on its own bound too.
void waitWhileBusy(const ComHw &com)
{
    QElapsedTimer timer;
    timer.start();
    while (com.isConnected() && com.isBusy() && timer.elapsed() < closeWaitBoundMs)
        processEventsOrSleep(timer, closeWaitBoundMs - 1);
}
} // namespace

QString MainWindow::firmwareRunNotice()
{
    return tr("Firmware update in progress: please wait until it ends");
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the ports inside a page check would leave the unit half flashed.
    if (firmwareRunInProgress()) {
        event->ignore();
        ui->statusBar->showMessage(firmwareRunNotice());
        return;
    }
    // A close always stops a calibration run; while the run is still on the
    // stack the window closes once it has returned.
    on_actionStopCal_triggered();
    if (calibrationRunning) {
        closeAfterCalibration = true;
        event->ignore();
        return;
    }
    // From here on nothing refreshes, connects or retries.
    windowClosing = true;
    setProperty(windowClosingProperty, true);
    mappingWidgetTimer.stop();
    qDebug() << "Request for exiting";
    QCoreApplication::processEvents();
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
    disconnect(&extInPort, &MidiDevIn::extInCalled, this, &MainWindow::onExtInCalled);
    // The calls still posted to this window are never delivered.
    resetExtInHandOver();

    // One write of the session for all that the close keeps: a close cut
    // short leaves the file as it was or as the close writes it, never the
    // new mapping beside the old settings.
    SessionFile::instance().change([this](QSettings &) {
        saveMappingToSession(-1);
        saveSession();
    });

    QCoreApplication::processEvents();
    logLine(QStringLiteral("Exit Ok\n====================="));
    event->accept();
}
