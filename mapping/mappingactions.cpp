// The actions of the mapping rows, as the row table names them: each works
// through the window's own slot or widget, as if the user had used it.
#include "mainwindow/mainwindow.h"
#include "mapping/mappingrules.h"
#include "mapping/mappingtable.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace {
// Sets the current index of a combo whose list holds n; its change slot runs
// only on a change. An index beyond the list would clear the combo.
void selectEntry(QComboBox *combo, int n)
{
    if (combo && n < combo->count())
        combo->setCurrentIndex(n);
}
} // namespace

// A remote row acts only where the window would let the user act: while a
// run lasts, and when a run came or went since its message last looked, a
// row whose control the run lock holds is dropped, so that no row reaches
// into a run nor starts one held back until it ended. Under a modal window
// of the tool (the MIDI ports dialog, which re-opens the unit's ports at
// once, any other dialog, box or question), and for a message that came
// while one was open (also a box of an earlier row, whose handling held the
// message until it closed), every row is dropped as well: the window under
// it is out of the user's reach, and a dialog's own exchanges or saves take
// the window as it was when it opened. The log says which.
bool MainWindow::remoteRowDropped(int row, const ExtInScan &scan) const
{
    const QString reason = remoteRowDropReason(row, scan);
    if (!reason.isEmpty())
        logRowDropped(row, reason);
    return !reason.isEmpty();
}

QString MainWindow::remoteRowDropReason(int row, const ExtInScan &scan) const
{
    if ((runInProgress() || scan.stamp != runLockChanges)
        && runLockCovers(mappingRowDoor(mappingRowDefinitions()[row].action)))
        return QStringLiteral("a run is going on");
    if (portsDialogOpen || scan.underPortsDialog)
        return QStringLiteral("the MIDI ports dialog is open");
    if (QApplication::activeModalWidget() || scan.underDialog)
        return QStringLiteral("a dialog is open");
    return {};
}

// One line for the row, also when a stream of messages was dropped for it.
void MainWindow::logRowDropped(int row, const QString &reason, int messages) const
{
    QString line = QStringLiteral("Remote control row ") + mappingRowDefinitions()[row].key()
                   + QStringLiteral(" dropped: ") + reason;
    if (messages > 1)
        line += QStringLiteral(" (%1 messages)").arg(messages);
    logLine(line);
}

QObject *MainWindow::mappingRowDoor(const MappingAction &a) const
{
    using Kind = MappingActionKind;
    QPushButton *const outputButtons[portCount][3] = {
        {ui->enableNotesOnOffButton, ui->enableEffect1Button, ui->enableEffect2Button},
        {ui->enableNotesOnOffButton_2, ui->enableEffect1Button_2, ui->enableEffect2Button_2},
        {ui->enableNotesOnOffButton_3, ui->enableEffect1Button_3, ui->enableEffect2Button_3}};
    switch (a.kind) {
    case Kind::Command:
    case Kind::DelayedCommand:
    case Kind::ValueCommand:
        return findChild<QAction *>(QLatin1String(a.door));
    case Kind::PortCommand:
        return a.portSlot == &MainWindow::toneShiftClicked ? toneShiftButtons[a.port][a.number]
                                                           : userNotesButtons[a.port][a.number];
    case Kind::SendNote:
        return noteCombos[a.port][a.number];
    case Kind::EnableOutput:
    case Kind::DisableOutput:
    case Kind::ToggleOutput:
        return outputButtons[a.port][a.number];
    case Kind::Widget:
        return findChild<QWidget *>(QLatin1String(a.widget));
    case Kind::MainConfig:
        return ui->mainConfigComboBox;
    case Kind::NotesPreset:
        return notesPresetCombos[a.port];
    }
    return nullptr;
}

void MainWindow::runMappingAction(int row, int value)
{
    auto scan = std::make_shared<ExtInScan>();
    scan->stamp = runLockChanges;
    runMappingAction(row, value, scan);
}

bool MainWindow::runMappingAction(int row, int value, const std::shared_ptr<ExtInScan> &scan)
{
    if (row < 0 || row >= mappingRowCount || remoteRowDropped(row, *scan))
        return false;
    const MappingAction &a = mappingRowDefinitions()[row].action;
    using Kind = MappingActionKind;
    switch (a.kind) {
    case Kind::Command:
        (this->*a.slot)();
        break;
    case Kind::DelayedCommand:
        // While a later row of the same message still acts, the row waits for
        // the scan's end; a run or a dialog may have begun meanwhile.
        QTimer::singleShot(100, this, [this, row, scan] {
            if (scan->scanning) {
                scan->delayedRows << row;
            } else {
                extInDelayedRows.append({row, scan});
                handleWaitingExtIn();
            }
        });
        break;
    case Kind::ValueCommand:
        (this->*a.valueSlot)(value);
        break;
    case Kind::PortCommand:
        (this->*a.portSlot)(a.port, a.number);
        break;
    case Kind::SendNote:
        // The preview of the beam's note as its combo shows it.
        comZt4q.sendMessage(0xB7, 112 + a.port, noteCombos[a.port][a.number]->currentIndex());
        break;
    case Kind::EnableOutput:
        if ((portEnableStates[a.port] & a.mask) == 0)
            (this->*a.slot)();
        break;
    case Kind::DisableOutput:
        if ((portEnableStates[a.port] & a.mask) != 0)
            (this->*a.slot)();
        break;
    case Kind::ToggleOutput:
        (this->*a.slot)();
        break;
    case Kind::Widget:
        applyMappingRule(a, value);
        break;
    case Kind::MainConfig:
        selectEntry(ui->mainConfigComboBox, a.number);
        break;
    case Kind::NotesPreset:
        selectEntry(notesPresetCombos[a.port], a.number);
        break;
    }
    return true;
}

void MainWindow::runDelayedRow(int row, ExtInScan &scan)
{
    if (windowClosing || remoteRowDropped(row, scan))
        return;
    (this->*mappingRowDefinitions()[row].action.slot)();
    scan.stamp = runLockChanges;
}

void MainWindow::applyMappingRule(const MappingAction &a, int value)
{
    QWidget *widget = findChild<QWidget *>(QLatin1String(a.widget));
    using Rule = MappingRule;
    switch (a.rule) {
    case Rule::Combo:
        if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->count() > 0)
            combo->setCurrentIndex(comboIndexForValue(value, combo->count()));
        break;
    case Rule::Slider:
        if (auto *slider = qobject_cast<QSlider *>(widget))
            slider->setValue(rangeValueForValue(value, slider->minimum(), slider->maximum()));
        break;
    case Rule::Spin:
        // A value set by code emits no editingFinished: the slot is called
        // here, whether the value changed or not.
        if (auto *box = qobject_cast<QSpinBox *>(widget)) {
            box->setValue(rangeValueForValue(value, box->minimum(), box->maximum()));
            (this->*a.slot)();
        }
        break;
    case Rule::Index:
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            selectEntry(combo, a.number);
        break;
    case Rule::Check:
        if (auto *check = qobject_cast<QCheckBox *>(widget))
            check->setChecked(a.number != 0);
        break;
    case Rule::None:
        break;
    }
}
