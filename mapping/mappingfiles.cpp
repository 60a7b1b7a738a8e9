// The mapping in the session file and in mapping files, and the default mapping.
#include "mainwindow/mainwindow.h"
#include "mapping/mappingstore.h"
#include "presets/sessionfile.h"

#include "app/globals.h"
#include "app/messages.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace {
const QString mappingFilter = QStringLiteral("*.ztmap");

// The rows the file holds take its values.
void applyStoredMapping(MainWindow *window, const StoredMapping &stored)
{
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        if (stored.present[r])
            window->setMappingRowValues(r, stored.values[r]);
    }
}
} // namespace

// Every row; closing the window is the one caller, with -1, inside its one
// write of the session.
void MainWindow::saveMappingToSession(int)
{
    if (!SessionFile::instance().change(
            [this](QSettings &settings) { writeMappingRows(settings, mappingValues); }))
        logLine(QStringLiteral("Mapping not written to the session file: ") + sessionFileName);
}

// Every row the session file holds; building the table at start-up is the
// one caller, with -1. Of a damaged file, the rows that could be read.
void MainWindow::loadMappingFromSession(int)
{
    SessionFile::instance().read(
        [this](QSettings &settings) { applyStoredMapping(this, readMappingRows(settings)); });
}

void MainWindow::saveMappingFile()
{
    // A name typed without a suffix gets ".ztmap", so that the load dialog's
    // filter shows the file; the dialog adds it before it asks whether to
    // replace an existing file.
    QFileDialog dialog(this, tr("Enter mapping file name .ztmap"), QDir::currentPath(),
                       mappingFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("ztmap"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString fileName = dialog.selectedFiles().value(0);
    if (fileName.isEmpty())
        return;
    const PresetFile::SaveResult result = writeMappingRows(fileName, mappingValues);
    if (result == PresetFile::ChangedMeanwhile)
        showMessage(this, PresetFile::writeFailureText(fileName, result), 601,
                    QStringLiteral("xxx"), true);
    else if (result != PresetFile::Saved)
        showMessage(this, tr("Cannot write the mapping file") + QLatin1Char('\n') + fileName, 601,
                    QStringLiteral("xxx"), true);
}

void MainWindow::loadMappingFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Load mapping file .ztmap"),
                                                          QDir::currentPath(), mappingFilter);
    if (!fileName.isEmpty()) {
        StoredMapping stored;
        if (readMappingRows(fileName, &stored))
            applyStoredMapping(this, stored);
        else
            showMessage(this, tr("Cannot read the mapping file") + QLatin1Char('\n') + fileName,
                        602, QStringLiteral("xxx"), true);
    }
    updateMappingRow(-1);
}

// Nothing is written here: the session file takes the defaults when the
// window closes.
void MainWindow::restoreDefaultMapping()
{
    const auto answer = QMessageBox::information(
        this, tr("Restore Default Mapping"),
        tr("Are you sure you want to clear all and restore Default mapping?"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer != QMessageBox::Cancel)
        buildMappingTable(false);
}

void MainWindow::on_loadMappingPushButton_clicked()
{
    loadMappingFile();
}

void MainWindow::on_saveMappingPushButton_clicked()
{
    saveMappingFile();
}

void MainWindow::on_defaultMappingPushButton_clicked()
{
    restoreDefaultMapping();
}
