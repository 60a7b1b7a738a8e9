// Flashing a firmware file chosen by the user or given by the automatic
// update, and reporting the result.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "device/midi.h"
#include "presets/sessionfile.h"
#include "update/firmwarecoding.h"
#include "update/websettings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace {
const QString dfuGroup = QStringLiteral("DFU_Settings");
const QString lastPathKey = QStringLiteral("LastPath");

// The folder of the last firmware file when it still exists, else the
// program folder.
QString startFolder()
{
    const QString last = SessionFile::instance().value(dfuGroup, lastPathKey).toString();
    if (!last.isEmpty() && QFileInfo::exists(last))
        return last;
    return QDir::currentPath();
}

// Both of the updater's ports are still in the system's lists.
bool updaterPortsListed()
{
    const auto listed = [](int count, QString (*name)(int), const QString &port) {
        for (int id = 0; id < count; ++id) {
            if (name(id) == port)
                return true;
        }
        return false;
    };
    return listed(midi::outPortCount(), &midi::outPortName, savedZtOutName)
           && listed(midi::inPortCount(), &midi::inPortName, savedZtInName);
}

void rememberFolder(const QString &path)
{
    SessionFile::instance().setValue(dfuGroup, lastPathKey, QFileInfo(path).absolutePath());
}
} // namespace

bool MainWindow::updateFirmware(const QString &path)
{
    // One run at a time, none among the entry's reads; the automatic
    // update's own file may pass.
    if (flashRunning || (updaterEntryRunning && path.isEmpty()))
        return false;
    // Taken before the run's lock holds the actions.
    const UpdaterControls before = updaterControls();
    const RunMark running(this, flashRunning);
    setUpdaterControls({false, false, false, false});

    // A read that failed gives nothing to act on: a silent updater is a lost
    // link, three wrong answers give the controls back for another try.
    const auto readFailed = [&](bool silent) {
        if (silent)
            updaterLinkLost(true);
        else if (comDfu.isConnected())
            setUpdaterControls(before);
        return false;
    };
    const BootloaderVersion bootloader = readBootloaderVersion();
    const QString folder = startFolder();
    // A current bootloader that stops answering is a lost link, not a legacy one.
    const bool silentCurrent = bootloader.kind == BootloaderVersion::Silent
                               && updaterBootloader == BootloaderVersion::Current;
    if (bootloader.kind == BootloaderVersion::Failed || silentCurrent)
        return readFailed(silentCurrent || bootloader.failure == -2);
    const bool current = bootloader.kind == BootloaderVersion::Current;
    if (!current && !legacyNibbleTable()) {
        refuseLegacyBootloader();
        return false;
    }
    QString caption;
    QString filter;
    if (current) {
        int failure = 0;
        const QString id = readUniqueId(failure);
        if (id.isEmpty())
            return readFailed(failure == -2);
        caption = tr("Bootloader Version: %1.%2 | Unique ID: %3 | Enter firmware ZT file .ztf")
                      .arg(bootloader.major)
                      .arg(bootloader.minor)
                      .arg(id);
        filter = QStringLiteral("*.ztf");
    } else {
        const bool silent = bootloader.kind == BootloaderVersion::Silent;
        const QString version = silent ? QStringLiteral("1.0")
                                       : QString::number(bootloader.major) + QLatin1Char('.')
                                             + QString::number(bootloader.minor);
        QMessageBox::information(
            this, tr("Legacy Bootloader Detected"),
            (silent ? tr("Legacy Bootloader Version: %1\n\nTo obtain your firmware update (.zt4q "
                         "file), please contact Yorvelan:\n\n")
                    : tr("Bootloader Version: %1\n\nTo obtain your firmware update (.zt4q "
                         "file), please contact Yorvelan:\n\n"))
                    .arg(version)
                + contactAddress());
        caption = tr("Bootloader Version: %1 | Enter firmware ZT file .zt4q").arg(version);
        filter = QStringLiteral("*.zt4q");
    }

    QString file = path;
    if (file.isEmpty())
        file = QFileDialog::getOpenFileName(this, caption, folder, filter);
    if (file.isEmpty()) {
        setUpdaterControls(before);
        return false;
    }
    rememberFolder(file);
    FILE *stream = std::fopen(QFile::encodeName(file).constData(), "rb");
    if (!stream) {
        showMessage(this, tr("Cannot open ") + file, 10700, QStringLiteral("xxx"), true);
        setUpdaterControls(before);
        return false;
    }

    const int result = current ? flashZtfFile(stream) : flashZt4qFile(stream);
    // A unit gone from the system during the flash is a lost link even where
    // the sends to it raised no error.
    if (result != 0 && !updaterPortsListed())
        updaterLinkLost(true);
    if (result != 0) {
        // The progress texts go: the label tells the outcome, or the lost
        // unit when the link failed during the run.
        const QString failure = tr("Flash Error Code: ") + QString::number(result);
        if (comDfu.isConnected())
            setStatusLabelText(failure);
        else
            showNotConnectedTexts();
        showMessage(this, failure, 10701, QStringLiteral("xxx"), true);
    } else {
        setStatusLabelText(tr("Firmware Upgrade complete"));
        QMessageBox::information(this, tr("SUCCESS"), tr("Memory correctly Flashed"));
    }
    std::fclose(stream);

    ui->flashProgButton->hide();
    ui->actionLoad_now->setVisible(false);
    // After a lost link the disconnected state keeps every updater control off.
    const bool linked = comDfu.isConnected();
    setUpdaterControls({false, false, linked, linked});
    setFlashButtonText(tr("Load Firmware file"));
    return result == 0;
}

void MainWindow::on_flashProgButton_clicked()
{
    updateFirmware(QString());
}
