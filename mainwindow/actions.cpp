// Slots of the menu and tool-bar actions.
#include "mainwindow/mainwindow.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/versiondialog.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/utils.h"
#include "presets/sessionfile.h"

#include <QInputDialog>
#include <QMessageBox>

void MainWindow::on_actionStart_triggered()
{
    startDetection();
}

void MainWindow::on_actionPause_triggered()
{
    pauseDetection();
}

// Ends the wait of a running calibration or assistant step at once, even
// when the unit never answers.
void MainWindow::on_actionStopCal_triggered()
{
    stopCalibrationRequested = true;
    comZt4q.setWaitingFeedback(false);
}

void MainWindow::on_actionRestart_triggered()
{
    restartDevice();
}

void MainWindow::on_actionSave_in_Memory_triggered()
{
    saveInFlash();
}

void MainWindow::on_actionDetection_Assistant_triggered()
{
    detectionAssistant();
}

void MainWindow::on_actionAuto_Calibration_triggered()
{
    autoCalibration();
}

void MainWindow::on_actionLearn_One_Angle_triggered()
{
    if (calibrationRunning)
        return;
    const int beams = ui->nBeamsXComboBox->currentIndex() + 1;
    bool ok = false;
    const int number = QInputDialog::getInt(
        this, tr("Enter Beam Number"), tr("Enter Beam Number: 1-%1").arg(beams), 1, 1, beams, 1,
        &ok);
    if (ok)
        learnOneAngle(number - 1);
}

// Each learned beam starts the next; learnOneAngle ends the chain and drops
// the connection once it passes the beams in use. One connection at most,
// so that a chain started again learns each beam once.
void MainWindow::on_actionLearn_All_One_by_One_triggered()
{
    if (calibrationRunning)
        return;
    if (!learnAllConnection)
        learnAllConnection = connect(this, &MainWindow::oneAngleCalibrated, this,
                                     [this](int beamIndex) { learnOneAngle(beamIndex + 1); });
    learnOneAngle(0);
}

void MainWindow::on_actionInvert_X_Notes_triggered()
{
    invertXNotes();
}

void MainWindow::on_actionUpdate_All_triggered()
{
    if (!comDfu.isConnected())
        refreshAllPorts();
}

void MainWindow::on_actionQuit_triggered()
{
    close();
}

// The mapping page moves with the mode, so it is found by its title.
void MainWindow::on_actionGo_to_mapping_settings_triggered()
{
    const int page = tabIndexByText(ui->tabWidget, tabTitles[1]);
    if (page >= 0)
        ui->tabWidget->setCurrentIndex(page);
}

void MainWindow::on_actionSave_mapping_triggered()
{
    saveMappingFile();
}

void MainWindow::on_actionLoad_mapping_triggered()
{
    loadMappingFile();
}

void MainWindow::on_actionRestore_default_mapping_triggered()
{
    restoreDefaultMapping();
}

void MainWindow::on_actionAbout_triggered()
{
    AboutDialog dialog(nullptr);
    dialog.setModal(true);
    dialog.exec();
}

void MainWindow::on_actionShow_Version_Notes_triggered()
{
    VersionDialog dialog(nullptr);
    dialog.setModal(true);
    dialog.exec();
}

void MainWindow::on_actionLoad_now_triggered()
{
    updateFirmware(QString());
}

void MainWindow::on_actionEnglish_triggered()
{
    chooseLanguage(QStringLiteral("en"));
}

void MainWindow::on_actionFrench_triggered()
{
    chooseLanguage(QStringLiteral("fr"));
}

// The language is stored whatever the answer; it applies at the next start,
// or at once through a new window when the user agrees to restart. A choice
// the session cannot keep is told, and asks nothing: a new window would come
// in the old language.
void MainWindow::chooseLanguage(const QString &language)
{
    if (!SessionFile::instance().setValue(QString(), QStringLiteral("lang"), language,
                                          SessionFile::EveryFailure))
        return;
    const auto answer = QMessageBox::question(
        this, tr("Restart to apply changes"),
        tr("The program needs to restart to apply changes.\n\nDo you want to restart now?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        restartRequested = true;
        QTimer::singleShot(0, this, &MainWindow::close);
    }
}
