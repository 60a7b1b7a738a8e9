// Members that later parts of the tool fill, each in its own folder, as
// listed below. Until then they do nothing; move each definition out of
// this file when its part is built.
#include "mainwindow/mainwindow.h"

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
