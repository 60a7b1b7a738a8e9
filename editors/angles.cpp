// Number of beams, beam angles and angle filter written to the unit.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "editors/encodings.h"
#include "editors/feedback.h"
#include "editors/ownwrites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

void MainWindow::on_nBeamsXComboBox_currentIndexChanged(int index)
{
    // Under the guard the read-out shows the unit's count and lays out the
    // beams itself.
    if (index < 0 || updatingUi)
        return;
    comZt4q.sendMessage(0xB1, 32, (index + 1) & 0xFF);
    if (comZt4q.readParameter(1) != ui->nBeamsXComboBox->currentIndex() + 1)
        showNoFeedback(this, 1104);
    updateBeamWidgets();
    // Each port's notes and keyboard follow the new number of beams.
    for (int p = 0; p < portCount; ++p)
        assignNoteToKey(p, -1);
}

// Sent once per value: the angle is remembered before it goes out, so that
// a write the unit did not confirm is not repeated for the same value.
void MainWindow::multiAngleSpinBox_editing(int nIndex)
{
    if (OwnWrites::instance().putOff(angleSpinBoxes[nIndex],
                                     [this, nIndex] { multiAngleSpinBox_editing(nIndex); }))
        return;
    if (!comZt4q.isConnected())
        return;
    const double value = angleSpinBoxes[nIndex]->value();
    if (value == sentAngles[nIndex])
        return;
    sentAngles[nIndex] = value;
    const AngleTenths bytes = angleTenths(value);
    comZt4q.sendMessage(0xB1, 80 + nIndex, bytes.low);
    comZt4q.sendMessage(0xB1, 96 + nIndex, bytes.high);
    if (comZt4q.readParameter(90 + nIndex) != bytes.low
        || comZt4q.readParameter(106 + nIndex) != bytes.high)
        showNoFeedback(this, 1100);
}

void MainWindow::on_enableAngFilterCheckBox_toggled(bool checked)
{
    const int state = checked ? 1 : 0;
    comZt4q.sendMessage(0xB0, 24, state);
    if (comZt4q.readParameter(12) != state)
        showNoFeedback(this, checked ? 1101 : 1102);
    ui->accuracySpinBox->setEnabled(checked);
}

void MainWindow::on_accuracySpinBox_editingFinished()
{
    if (OwnWrites::instance().putOff(ui->accuracySpinBox,
                                     [this] { on_accuracySpinBox_editingFinished(); }))
        return;
    if (!comZt4q.isConnected())
        return;
    comZt4q.sendMessage(0xB0, 22, ui->accuracySpinBox->value() & 0xFF);
    const int width = comZt4q.readParameter(7);
    if (width < 0)
        showNoFeedback(this, 1103);
    else
        ui->accuracySpinBox->setValue(width);
}
