// Flashing a firmware file chosen by the user or given by the automatic
// update, and reporting the result.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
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
    const RunMark running(this, flashRunning);
    const UpdaterControls before = updaterControls();
    setUpdaterControls({false, false, false, false});

    const int major = comDfu.readParameter(125);
    const int minor = comDfu.readParameter(126);
    const QString folder = startFolder();
    // The automatic update flashes for the bootloader found on entering the
    // mode: a re-read that fails must not pick the legacy coding.
    const bool current = path.isEmpty() ? major >= 2 : updaterBootloaderMajor >= 2;
    QString caption;
    QString filter;
    if (current) {
        const QString id = readUniqueId();
        caption = tr("Bootloader Version: %1.%2 | Unique ID: %3 | Enter firmware ZT file .ztf")
                      .arg(major)
                      .arg(minor)
                      .arg(id);
        filter = QStringLiteral("*.ztf");
    } else {
        const bool silent = major == -2 && minor == -2;
        const QString version = silent ? QStringLiteral("1.0")
                                       : QString::number(major) + QLatin1Char('.')
                                             + QString::number(minor);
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
    // Without the legacy coding nothing sent would be understood: the unit
    // stays in its updater as it is.
    if (!current && !legacyNibbleTable()) {
        showMessage(this,
                    tr("This program was built without the legacy bootloader's coding: no "
                       "firmware can be sent to this bootloader (.zt4q file)."),
                    10703, QStringLiteral("xxx"), true);
        setUpdaterControls(before);
        return false;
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
    setUpdaterControls({false, false, true, true});
    setFlashButtonText(tr("Load Firmware file"));
    return result == 0;
}

void MainWindow::on_flashProgButton_clicked()
{
    updateFirmware(QString());
}
