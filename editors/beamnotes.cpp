// Beam notes, tone shift and beam enable masks of the three ports.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/utils.h"
#include "editors/keyboard.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
const QString beamOnStyle = QStringLiteral(
    "QPushButton {background-color:#aaaa00;}QPushButton {border:1px solid #aa5500;}"
    "QPushButton:hover {background-color:#bb8800;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");
const QString beamOffStyle = QStringLiteral(
    "QPushButton {background-color:#555555;}QPushButton {border:1px solid #888;}"
    "QPushButton:hover {background-color:#777;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");

// Controller of a beam's note in the unit's writes, and its parameter.
int noteController(int port, int beam)
{
    return 48 + 16 * port + beam;
}
int noteParameter(int port, int beam)
{
    return 128 + 16 * port + beam;
}

bool validPort(int port)
{
    return port >= 0 && port < MainWindow::portCount;
}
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
    processPendingEvents();
}

void MainWindow::comboNoteSelected(int nPort, int indCombo, int index)
{
    // A combo without a selection reports -1: nothing to send.
    if (updatingUi || !validPort(nPort) || indCombo < 0 || indCombo >= beamCount || index < 0
        || index > 127)
        return;
    comZt4q.sendMessage(0xB4, noteController(nPort, indCombo), index);
    checkBeamNote(nPort, indCombo, index, 1004);
    assignNoteToKey(nPort, -1);
}

void MainWindow::writeBeamNote(int nPort, int beam, int note, int failCode)
{
    comZt4q.sendMessage(0xB4, noteController(nPort, beam), note);
    {
        QScopedValueRollback<bool> guard(updatingUi, true);
        if (noteCombos[nPort][beam])
            noteCombos[nPort][beam]->setCurrentIndex(note);
        processPendingEvents();
    }
    checkBeamNote(nPort, beam, note, failCode);
}

void MainWindow::checkBeamNote(int nPort, int beam, int note, int failCode)
{
    if (comZt4q.readParameter(noteParameter(nPort, beam)) != note)
        showMessage(this, tr("No Feedback / Error on Feedback received."), failCode,
                    QStringLiteral("xxx"), true);
}

void MainWindow::toneShiftClicked(int nPort, int typeShift)
{
    if (!validPort(nPort))
        return;
    constexpr int shifts[4] = {1, -1, 2, -2};
    const int shift = typeShift >= 0 && typeShift < 4 ? shifts[typeShift] : 0;
    // Sixteen reads and writes: nothing may come between them.
    const RunMark shifting(this, unitExchangeRunning);
    QList<int> notesInUse;
    for (int i = 0; i < beamCount; ++i) {
        // Nothing is derived from a note the unit did not report: the shift
        // stops here, the beams before it stay shifted.
        const int current = comZt4q.readParameter(noteParameter(nPort, i));
        if (current < 0)
            return;
        const int note = std::clamp(current + shift, 0, 127);
        writeBeamNote(nPort, i, note, 1008);
        if (ui->nBeamsXComboBox->currentIndex() >= i)
            notesInUse << note;
    }
    // Looked up only now: the waits above may have replaced the keyboard.
    if (!updatingUi && keyboards[nPort])
        keyboards[nPort]->setAssignedNotes(notesInUse);
}

void MainWindow::updateBeamEnableButtons(int nPort)
{
    showBeamEnableMask(nPort);
}

void MainWindow::enableButtonClicked(int nPort, int nIndex)
{
    if (!validPort(nPort) || nIndex >= beamCount)
        return;
    const auto sendMask = [nPort](int mask) {
        for (int part = 0; part < 3; ++part)
            comZt4q.sendMessage(0xB4, 16 * nPort + part, (mask >> (7 * part)) & 0x7F);
    };
    if (nIndex < 0) {
        for (int i = 0; i < beamCount; ++i)
            sendMask(beamEnableMasks[nPort]);
    } else {
        // A toggle of a mask that was never read whole, or whose last read
        // failed, would switch other beams as well: read it first.
        if (!beamEnableMaskKnown[nPort] && !showBeamEnableMask(nPort))
            return;
        sendMask(beamEnableMasks[nPort] ^ (1 << nIndex));
    }
    updateBeamEnableButtons(nPort);
}

// The mask in three 7-bit parts; a failed part leaves the mask and the
// buttons as they were, and the mask unknown.
bool MainWindow::showBeamEnableMask(int nPort, ParameterRead read)
{
    if (!validPort(nPort))
        return false;
    int mask = 0;
    for (int part = 0; part < 3; ++part) {
        const int value = read(65 + 3 * nPort + part);
        if (value < 0) {
            beamEnableMaskKnown[nPort] = false;
            return false;
        }
        mask |= value << (7 * part);
    }
    beamEnableMasks[nPort] = mask;
    beamEnableMaskKnown[nPort] = true;
    for (int i = 0; i < beamCount; ++i) {
        if (QPushButton *button = beamEnableButtons[nPort][i])
            button->setStyleSheet(mask & (1 << i) ? beamOnStyle : beamOffStyle);
    }
    return true;
}
