// Quick modes of Port 1.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QPushButton>

void MainWindow::resetModeButtonStyles()
{
    const QString style = QStringLiteral(
        "QPushButton {background-color:#336;} QPushButton:hover {background-color:#bb8800;} "
        "QPushButton:pressed {background-color:#bb0000;}");
    for (QPushButton *button : {ui->harpEnabPushButton, ui->harpHeightEnabPushButton,
                                ui->trackingEnabPushButton, ui->thereminEnabPushButton})
        button->setStyleSheet(style);
}
