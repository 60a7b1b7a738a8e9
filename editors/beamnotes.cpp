// Beam notes and beam enable masks of the three ports.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
const QString beamOnStyle = QStringLiteral(
    "QPushButton {background-color:#aaaa00;}QPushButton {border:1px solid #aa5500;}"
    "QPushButton:hover {background-color:#bb8800;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");
const QString beamOffStyle = QStringLiteral(
    "QPushButton {background-color:#555555;}QPushButton {border:1px solid #888;}"
    "QPushButton:hover {background-color:#777;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");
} // namespace

void MainWindow::fillNoteCombos()
{
    QScopedValueRollback<bool> guard(updatingUi, true);
    QStringList notes;
    for (int n = 0; n < 128; ++n)
        notes << QString::number(n);
    for (auto &port : noteCombos) {
        for (QComboBox *combo : port) {
            if (!combo)
                continue;
            combo->clear();
            combo->addItems(notes);
        }
    }
    QCoreApplication::processEvents();
}

void MainWindow::updateBeamEnableButtons(int nPort)
{
    showBeamEnableMask(nPort);
}

// The mask in three 7-bit parts; a failed part leaves the mask and the
// buttons as they were.
bool MainWindow::showBeamEnableMask(int nPort)
{
    if (nPort < 0 || nPort >= portCount)
        return false;
    int mask = 0;
    for (int part = 0; part < 3; ++part) {
        const int value = comZt4q.readParameter(65 + 3 * nPort + part);
        if (value < 0)
            return false;
        mask |= value << (7 * part);
    }
    beamEnableMasks[nPort] = mask;
    for (int i = 0; i < beamCount; ++i) {
        if (QPushButton *button = beamEnableButtons[nPort][i])
            button->setStyleSheet(mask & (1 << i) ? beamOnStyle : beamOffStyle);
    }
    return true;
}
