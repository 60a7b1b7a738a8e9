// Assigning notes to beams from the port keyboards: the key clicks, the assign
// buttons and the assign-all mode.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/nametables.h"
#include "editors/keyboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
const QString selectedStyle = QStringLiteral("background-color:#C22;");
} // namespace

// A key click, or with noteToAssign -1 a refresh of the keyboard's marks
// from the unit.
void MainWindow::assignNoteToKey(int portNum, int noteToAssign)
{
    if (portNum < 0 || portNum >= portCount || noteToAssign < -1 || noteToAssign > 127)
        return;
    const bool keyClicked = noteToAssign >= 0;
    QCheckBox *const sendOnClick[portCount] = {ui->sendOnClickCheckBox, ui->sendOnClickCheckBox_2,
                                               ui->sendOnClickCheckBox_3};
    if (keyClicked && sendOnClick[portNum]->isChecked())
        comZt4q.sendMessage(0xB7, 112 + portNum, noteToAssign);

    // A failed read leaves the beam count unknown (negative): the keyboard's
    // marks then stay as they were.
    const int nBeams = std::min(comZt4q.readParameter(1), int(beamCount));
    // A window that began to close during that read writes no note.
    if (keyClicked && windowClosing)
        return;
    if (!keyClicked) {
        if (nBeams >= 0)
            readAssignedNotes(portNum, nBeams);
        return;
    }

    int beam;
    Keyboard *keyboard = keyboards[portNum];
    if (keyboard && keyboard->assignIndex() >= 0) {
        beam = keyboard->assignIndex();
        // Assign-all moves on to the next beam while its assign button is
        // shown, that is while that beam is in use.
        const int next = beam + 1;
        QPushButton *nextButton = next < beamCount ? beamAssignButtons[portNum][next] : nullptr;
        if (assignAllFlags[portNum] && nextButton && !nextButton->isHidden()) {
            keyboard->setAssignIndex(next);
        } else {
            keyboard->setAssignIndex(-1);
            assignAllFlags[portNum] = false;
        }
        highlightAssignState();
    } else {
        if (nBeams < 1)
            return;
        bool ok = false;
        const int chosen = QInputDialog::getInt(
            this, tr("Beam To Assign ?"),
            tr("Enter the index of the beam to which you want to assign this note (%1).\n\n"
               "~ Beam to assign? (From 1 to %2)")
                .arg(noteName(noteToAssign))
                .arg(nBeams),
            1, 1, nBeams, 1, &ok);
        if (!ok)
            return;
        beam = chosen - 1;
    }

    comZt4q.sendMessage(0xB4, 48 + 16 * portNum + beam, noteToAssign);
    checkBeamNote(portNum, beam, noteToAssign, 10500);
    {
        QScopedValueRollback<bool> guard(updatingUi, true);
        if (noteCombos[portNum][beam])
            noteCombos[portNum][beam]->setCurrentIndex(noteToAssign);
    }
    if (nBeams >= 0)
        readAssignedNotes(portNum, nBeams);
}

void MainWindow::assignButtonClicked(int nPort, int nIndex)
{
    if (nPort < 0 || nPort >= portCount)
        return;
    if (Keyboard *keyboard = keyboards[nPort]) {
        if (nIndex == keyboard->assignIndex()) {
            keyboard->setAssignIndex(-1);
            assignAllFlags[nPort] = false;
        } else {
            keyboard->setAssignIndex(nIndex);
        }
    }
    highlightAssignState();
}

void MainWindow::assignAllButtonClicked(int nPort)
{
    if (nPort < 0 || nPort >= portCount)
        return;
    if (assignAllFlags[nPort]) {
        assignAllFlags[nPort] = false;
    } else {
        assignAllFlags[nPort] = true;
        if (keyboards[nPort] && keyboards[nPort]->assignIndex() < 0)
            keyboards[nPort]->setAssignIndex(0);
    }
    highlightAssignState();
}

void MainWindow::highlightAssignState()
{
    for (int p = 0; p < portCount; ++p) {
        for (QPushButton *button : beamAssignButtons[p]) {
            if (button)
                button->setStyleSheet(QString());
        }
        const int selected = keyboards[p] ? keyboards[p]->assignIndex() : -1;
        if (selected >= 0 && beamAssignButtons[p][selected])
            beamAssignButtons[p][selected]->setStyleSheet(selectedStyle);
        if (assignAllButtons[p])
            assignAllButtons[p]->setStyleSheet(assignAllFlags[p] ? selectedStyle : QString());
    }
}
