// Members that later parts of the tool fill, each in its own folder, as
// listed below. Until then they do nothing; move each definition out of
// this file when its part is built.
#include "mainwindow/mainwindow.h"

// Detection assistant (editors/)
void MainWindow::detectionAssistant() {}

// Angle calibration (editors/)
void MainWindow::learnOneAngle(int) {}
void MainWindow::autoCalibration() {}


// Main configurations and notes presets (presets/)
void MainWindow::initMainConfigKeys() {}
void MainWindow::updatePresetsMain() {}
void MainWindow::savePresetMain(int, QString, bool, bool, bool, bool, bool) {}
void MainWindow::on_mainConfigComboBox_currentIndexChanged(int) {}
void MainWindow::on_mainSaveAsButton_clicked() {}
void MainWindow::on_mainManageButton_clicked() {}
void MainWindow::updateNotesPresetList() {}
void MainWindow::notesPresetComboChanged(int, int) {}
void MainWindow::notePresetClicked(int, int) {}
void MainWindow::saveNotesDialogClicked(int) {}
void MainWindow::manageNotesDialogClicked(int) {}

// Software and firmware update (update/)
