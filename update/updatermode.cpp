// The window in the unit's firmware-updater mode: the bootloader's identity,
// the automatic update and the way back to the normal mode.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/utils.h"
#include "update/firmwarecoding.h"
#include "update/websettings.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {
const QString notAvailable = QStringLiteral("NA");
} // namespace

bool MainWindow::enterUpdaterMode()
{
    setFlashButtonText(tr("Load Firmware file"));
    ui->flashProgressBar->setValue(0);
    ui->firmwareVersionValue->setText(notAvailable);
    ui->uniqueIDValue->setText(notAvailable);
    updaterBootloader = BootloaderVersion::Failed;

    ui->flashProgButton->show();
    ui->actionLoad_now->setVisible(true);
    // The controls stay off during the reads and a requested update, so that
    // no click starts a transfer or leaves the mode among them.
    const bool connected = comDfu.isConnected();
    setUpdaterControls({!connected, !connected, !connected, !connected});
    if (!connected) {
        QCoreApplication::processEvents();
        return false;
    }
    const bool automatic = updateRequested;
    const RunMark entry(this, updaterEntryRunning);
    const RunMark running(this, automaticUpdateRunning, automatic);

    ui->firmwareStatusValue->setText(tr("DFU Connected"));
    setStatusLabelText(tr("DFU Connected"));
    // A close inside one of the reads' waits has closed the updater's ports:
    // the entry only ends, with no further read and no box after the window.
    const BootloaderVersion bootloader = readBootloaderVersion();
    if (windowClosing)
        return false;
    updaterBootloader = bootloader.kind;
    const QString logStart = QStringLiteral("DFU Connected - Version: ");
    const QString version =
        QString::number(bootloader.major) + QLatin1Char('.') + QString::number(bootloader.minor);
    int failure = bootloader.failure;
    const QString id =
        bootloader.kind == BootloaderVersion::Current ? readUniqueId(failure) : QString();
    if (windowClosing)
        return false;
    // The first read that failed for good ends the entry: the link is lost,
    // and nothing of what was read is shown or offered.
    if (bootloader.kind == BootloaderVersion::Failed
        || (bootloader.kind == BootloaderVersion::Current && id.isEmpty())) {
        updaterLinkLost(failure == -2);
        return false;
    }
    if (bootloader.kind == BootloaderVersion::Current) {
        ui->firmwareVersionValue->setText(version);
        ui->uniqueIDValue->setText(id);
        logLine(logStart + version + QStringLiteral(" | Unique ID: ") + id);
        if (updateRequested) {
            if (downloadFirmware())
                return true;
            QMessageBox::warning(
                this, tr("Error on automatic update"),
                tr("The firmware cannot be updated automatically\n\nPlease retry later or "
                   "download the last firmware update on %1\n\nOr contact us at:\n%2")
                    .arg(firmwarePageAddress(), contactAddress()));
        }
    } else {
        // Only a bootloader that answered 0 or 1, or answered neither read,
        // is a legacy one.
        if (bootloader.major == 1) {
            ui->firmwareVersionValue->setText(version);
            logLine(logStart + version);
        }
        if (legacyNibbleTable())
            QMessageBox::warning(
                this, tr("Legacy Bootloader Detected"),
                tr("Legacy Bootloader Version: 1.0\n\nA firmware update has been requested. To "
                   "obtain your firmware update (.zt4q file), please contact Yorvelan:\n\n")
                    + contactAddress());
        else
            refuseLegacyBootloader();
    }
    // Lost during the automatic update: the disconnected state holds, with
    // no control of the updater.
    if (!comDfu.isConnected())
        return false;
    // A flash attempt of the automatic update, or a refused legacy
    // bootloader, hid the flash controls.
    const bool flashOffered = !ui->flashProgButton->isHidden();
    setUpdaterControls({flashOffered, flashOffered, true, true});

    QCoreApplication::processEvents();
    if (!updateRequested && flashOffered)
        QMessageBox::information(
            this, tr("Device connected"),
            tr("YV Firmware Updater connected\n\nClick on 'Load Firmware file' to update\nOr "
               "click on 'Exit Firmware Updater' to Exit and return to the ZT4Q Interface"));
    QCoreApplication::processEvents();
    return false;
}

void MainWindow::exitUpdaterMode()
{
    // Leaving in the middle of a flash would leave the unit half written,
    // and leaving among the entry's reads would look for the unit inside them.
    // A close put off to a flash's end starts nothing after it. The
    // automatic update's own queued exit is its last step.
    if ((updaterExchangeRunning() && !automaticExitQueued) || windowClosing)
        return;
    {
        // The unit restarts in its normal mode: nothing looks for it meanwhile.
        const RunMark leaving(this, unitExchangeRunning);
        automaticExitQueued = false;
        comDfu.sendMessage(0xC4, 126, 0);
        ztOutPort.close();
        comDfu.setConnected(false);
        // A Quit put off for the automatic update closes the window as the
        // mark goes: the unit is on its way back, and nothing reads it again.
        if (closeAfterRun)
            return;
        setStatusLabelText(tr("Wait a few seconds for initialization..."));
        setUpdaterControls({false, false, false, false});
        ui->menuOutils->setEnabled(false);
        QCoreApplication::processEvents();
        setFlashButtonText(tr("Please wait..."));
        QCoreApplication::processEvents();
        waitMs(1500);
        setFlashButtonText(tr("Load Firmware file"));
    }

    refreshMidiPorts(false, QString(), QString(), QString(), QString(), QString(), QString());
    // A closing window looks for no unit: that nothing answers is no failure.
    if (windowClosing)
        return;
    if (!comDfu.isConnected() && !comZt4q.isConnected())
        showMessage(this,
                    tr("Cannot connect to ZT4Q, please select the ports manually.\n\nPlease "
                       "ensure ZT4Q Ports are available.\n\n/!\\ If you just updated the "
                       "firmware and the ZT4Q is not working anymore, do not panic:\n- Close "
                       "this interface, and unplug the ZT4Q.\n- Then press the start button on "
                       "the ZT4Q hardware device while plugging the USB. This will force the "
                       "ZT4Q to start in Firmware Updater mode.\n- Load your Firmware file "
                       "again."),
                    900, tr("Cannot connect to YV Firmware Updater"), true);
}

void MainWindow::on_exitUpdaterButton_clicked()
{
    exitUpdaterMode();
}

QString MainWindow::readUniqueId(int &failure)
{
    // Twelve pairs from (72, 73) down to (50, 51), each sum in upper-case
    // hexadecimal without leading zeros. The reads stop at the first that
    // fails: what follows it would only repeat the failure.
    QString id;
    for (int k = 72; k >= 50; k -= 2) {
        int sum = 0;
        for (const int index : {k, k + 1}) {
            const int value = comDfu.readParameter(index);
            if (value < 0) {
                failure = value;
                return QString();
            }
            sum += value;
        }
        id += QString::number(sum, 16).toUpper();
    }
    return id;
}

MainWindow::BootloaderVersion MainWindow::readBootloaderVersion()
{
    // -1: three wrong answers (message 507) or the link lost; -2: no answer.
    const int major = comDfu.readParameter(125);
    const int minor = windowClosing || major == -1 ? -1 : comDfu.readParameter(126);
    // A legacy bootloader answers no read at all; one answer and one silence
    // is a link lost between the two.
    if (major >= 0 && minor >= 0)
        return {major >= 2 ? BootloaderVersion::Current : BootloaderVersion::Legacy, major, minor,
                0};
    if (major == -2 && minor == -2)
        return {BootloaderVersion::Silent, major, minor, 0};
    return {BootloaderVersion::Failed, major, minor, minor < 0 ? minor : major};
}

void MainWindow::updaterLinkLost(bool silent)
{
    // A failed send has put the window in its disconnected state already.
    if (!comDfu.isConnected())
        return;
    if (silent)
        showMessage(this, QObject::tr("Timeout - No communication with Device"), 505,
                    QStringLiteral("xxx"), true);
    comDfu.setConnected(false);
    setDisconnectedState();
}

void MainWindow::refuseLegacyBootloader()
{
    showMessage(this,
                tr("This program was built without the legacy bootloader's coding: no "
                   "firmware can be sent to this bootloader (.zt4q file)."),
                10703, QStringLiteral("xxx"), true);
    ui->flashProgButton->hide();
    ui->actionLoad_now->setVisible(false);
    setUpdaterControls({false, false, true, true});
}

bool MainWindow::firmwareRunInProgress() const
{
    return flashRunning || automaticUpdateRunning || automaticExitQueued;
}

bool MainWindow::updaterExchangeRunning() const
{
    return firmwareRunInProgress() || updaterEntryRunning;
}

MainWindow::UpdaterControls MainWindow::updaterControls() const
{
    return {ui->flashProgButton->isEnabled(), ui->actionLoad_now->isEnabled(),
            ui->exitUpdaterButton->isEnabled(), ui->actionLoad_Firmware_2_0->isEnabled()};
}

void MainWindow::setUpdaterControls(const UpdaterControls &enabled)
{
    ui->flashProgButton->setEnabled(enabled.flashButton);
    ui->actionLoad_now->setEnabled(enabled.loadAction);
    ui->exitUpdaterButton->setEnabled(enabled.exitButton);
    ui->actionLoad_Firmware_2_0->setEnabled(enabled.updaterAction);
}
