// Members that later parts of the tool fill, each in its own folder, as
// listed below. Until then they do nothing; move each definition out of
// this file when its part is built.
#include "mainwindow/mainwindow.h"

// Detection assistant (editors/)
void MainWindow::detectionAssistant() {}

// Angle calibration (editors/)
void MainWindow::learnOneAngle(int) {}
void MainWindow::autoCalibration() {}


// Remote-control mapping (mapping/)
void MainWindow::buildMappingTable(bool) {}
void MainWindow::saveMappingToSession(int) {}
void MainWindow::saveMappingFile() {}
void MainWindow::loadMappingFile() {}
void MainWindow::restoreDefaultMapping() {}
void MainWindow::onExtInCalled(uchar, uchar, uchar) {}
void MainWindow::MapSpinUpdate(int) {}
void MainWindow::MapButtonClicked(int) {}
void MainWindow::on_loadMappingPushButton_clicked() {}
void MainWindow::on_saveMappingPushButton_clicked() {}
void MainWindow::on_defaultMappingPushButton_clicked() {}

// Software and firmware update (update/)
bool MainWindow::checkForUpdates() { return false; }
bool MainWindow::downloadFirmware() { return false; }
void MainWindow::updateProgressDial(qint64, qint64) {}
