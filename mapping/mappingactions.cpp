// The actions of the mapping rows, as the row table names them: each works
// through the window's own slot or widget, as if the user had used it.
#include "mainwindow/mainwindow.h"
#include "mapping/mappingrules.h"
#include "mapping/mappingtable.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"

#include <QCheckBox>
#include <QComboBox>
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

// The MIDI ports dialog re-opens the unit's ports at once: a run or a load
// that a remote row asks for under it is dropped, and the log says so.
bool runDroppedUnderPortsDialog(const MainWindow &window, int row)
{
    const MappingRowDefinition &definition = mappingRowDefinitions()[row];
    if (!definition.action.startsRun || !window.portsDialogOpen)
        return false;
    logLine(QStringLiteral("Remote control row ") + definition.key()
            + QStringLiteral(" dropped: the MIDI ports dialog is open"));
    return true;
}
} // namespace

void MainWindow::runMappingAction(int row, int value)
{
    if (row < 0 || row >= mappingRowCount || runDroppedUnderPortsDialog(*this, row))
        return;
    const MappingAction &a = mappingRowDefinitions()[row].action;
    using Kind = MappingActionKind;
    switch (a.kind) {
    case Kind::Command:
        (this->*a.slot)();
        break;
    case Kind::DelayedCommand:
        // The dialog may have opened meanwhile.
        QTimer::singleShot(100, this, [this, row, slot = a.slot] {
            if (!runDroppedUnderPortsDialog(*this, row))
                (this->*slot)();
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
