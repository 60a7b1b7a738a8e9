// Widgets of the beams in use, in the angles group and on the port pages.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

void MainWindow::updateBeamWidgets()
{
    const auto beamWidgets = [this](int beam) {
        QList<QWidget *> widgets;
        for (int p = 0; p < portCount; ++p)
            widgets << noteCombos[p][beam] << beamLabels[p][beam] << beamEnableButtons[p][beam]
                    << beamAssignButtons[p][beam];
        widgets << angleSpinBoxes[beam] << angleLearnButtons[beam];
        return widgets;
    };
    // Hidden while its rows change, so that it is laid out once.
    ui->anglesWidget->hide();
    for (int i = 0; i < beamCount; ++i) {
        for (QWidget *w : beamWidgets(i)) {
            if (w)
                w->hide();
        }
    }
    ui->anglesWidget->show();
    for (int i = 0; i < beamCount && i <= ui->nBeamsXComboBox->currentIndex(); ++i) {
        for (QWidget *w : beamWidgets(i)) {
            if (w)
                w->show();
        }
    }
}
