/*
 * Keeps the drawn range of each port's on-screen keyboard in step with its first-key combo and
 * key-count box. The numbered slots only name their port, 0 to 2, and hand on to shared methods.
 * These drop changes made under updatingUi or for a port without a keyboard, and the range methods
 * also drop a value equal to the last one applied. Whatever passes makes the port's keys be built
 * anew from the current state of both widgets.
 */
#include "mainwindow/mainwindow.h"
#include "editors/keyboard.h"
#include "ui_mainwindow.h"

// The keyboard settings of the three port pages stay in the tool: they only
// rebuild the port's on-screen keyboard, nothing goes to the unit.

namespace {
// Last value each number-of-keys and first-key slot applied, per port; 0 at
// program start and changed only by that slot.
int appliedKeyCount[MainWindow::portCount] = {};
int appliedFirstKey[MainWindow::portCount] = {};
} // namespace

QPair<int, int> MainWindow::keyboardRange(int port) const
{
    const QComboBox *firstKey[portCount] = {ui->startKeyComboBox, ui->startKeyComboBox_2,
                                            ui->startKeyComboBox_3};
    const QSpinBox *keyCount[portCount] = {ui->nKeysSpinBox, ui->nKeysSpinBox_2,
                                           ui->nKeysSpinBox_3};
    // The combo's index serves directly as the first note number. Without a selection it is -1,
    // which buildKeys turns into 48.
    return {firstKey[port]->currentIndex(), keyCount[port]->value()};
}

void MainWindow::rebuildKeyboard(int port)
{
    const auto [firstKey, keyCount] = keyboardRange(port);
    keyboards[port]->buildKeys(firstKey, keyCount);
}

void MainWindow::keyCountEdited(int port, int value)
{
    if (updatingUi || !keyboards[port] || value == appliedKeyCount[port])
        return;
    // Stored before the rebuild, because buildKeys lets pending events run and this slot may be
    // entered again with the same value.
    appliedKeyCount[port] = value;
    rebuildKeyboard(port);
}

void MainWindow::firstKeyChosen(int port, int index)
{
    if (updatingUi || !keyboards[port] || index == appliedFirstKey[port])
        return;
    appliedFirstKey[port] = index;
    rebuildKeyboard(port);
}

void MainWindow::sendOnClickChanged(int port)
{
    if (updatingUi || !keyboards[port])
        return;
    // The box's state is not used here; assignNoteToKey reads it when a key is clicked.
    rebuildKeyboard(port);
}

void MainWindow::on_nKeysSpinBox_editingFinished()
{
    keyCountEdited(0, ui->nKeysSpinBox->value());
}

void MainWindow::on_nKeysSpinBox_2_editingFinished()
{
    keyCountEdited(1, ui->nKeysSpinBox_2->value());
}

void MainWindow::on_nKeysSpinBox_3_editingFinished()
{
    keyCountEdited(2, ui->nKeysSpinBox_3->value());
}

void MainWindow::on_startKeyComboBox_currentIndexChanged(int index)
{
    firstKeyChosen(0, index);
}

void MainWindow::on_startKeyComboBox_2_currentIndexChanged(int index)
{
    firstKeyChosen(1, index);
}

void MainWindow::on_startKeyComboBox_3_currentIndexChanged(int index)
{
    firstKeyChosen(2, index);
}

void MainWindow::on_sendOnClickCheckBox_toggled(bool)
{
    sendOnClickChanged(0);
}

void MainWindow::on_sendOnClickCheckBox_2_stateChanged(int)
{
    sendOnClickChanged(1);
}

void MainWindow::on_sendOnClickCheckBox_3_stateChanged(int)
{
    sendOnClickChanged(2);
}
