/*
 * Builds the list of mapping rows from a few compact tables. buildDefinitions() walks the tables
 * family by family, repeats the per-port ones for each port, and turns every entry into a
 * MappingRowDefinition with its texts, grid and action. The order of the families and of the
 * entries in a table decides a row's index, which other code uses for its own arrays. The list is
 * built on the first call of mappingRowDefinitions() and shared after that; key() and label() put
 * a row's texts together on demand.
 */
#include "mapping/mappingtable.h"

#include <QCoreApplication>

const char *const mappingGridNames[mappingGridCount] = {
    "main_GridLayout",         "midi_GridLayout",  "notesCtrl_GridLayout",
    "notesPresets_GridLayout", "detX_GridLayout",  "mainPresets_GridLayout",
};

namespace {
// These names pick entries of mappingGridNames by position, so reordering that array without
// changing the indexes here would move rows to another grid.
const char *const mainGrid = mappingGridNames[0];
const char *const midiGrid = mappingGridNames[1];
const char *const notesCtrlGrid = mappingGridNames[2];
const char *const notesPresetsGrid = mappingGridNames[3];
const char *const detXGrid = mappingGridNames[4];
const char *const mainPresetsGrid = mappingGridNames[5];

// Indexed by port, whose numbers differ from the printed ones: port 1 is "Port 3" and port 2 is
// "Port 4". The suffix becomes part of the row's key, so a changed suffix would no longer match
// groups already stored in files.
const char *const portSuffixes[MainWindow::portCount] = {" - Port 1", " - Port 3", " - Port 4"};
constexpr int presetCount = 128;

using Kind = MappingActionKind;
using Rule = MappingRule;

// `door`: MappingAction::door.
struct Command {
    // Source of both the key and the label. QT_TRANSLATE_NOOP marks the string for translation but
    // leaves it as it is, so keys stay the same in every language.
    const char *text;
    Kind kind;
    // Null for a ValueCommand, which buildDefinitions() gives a valueSlot instead.
    void (MainWindow::*slot)();
    const char *door;
};
// Rows 0 to 9, in this order. A changed text changes the key, and values stored under the old one
// are then not found.
const Command commands[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Start ZT4Q"), Kind::Command, &MainWindow::startDetection,
     "actionStart"},
    {QT_TRANSLATE_NOOP("MainWindow", "Pause ZT4Q"), Kind::Command, &MainWindow::pauseDetection,
     "actionPause"},
    {QT_TRANSLATE_NOOP("MainWindow", "Restart ZT4Q"), Kind::Command, &MainWindow::restartDevice,
     "actionRestart"},
    // The default mapping, after its question; not the unit's restore-defaults command.
    {QT_TRANSLATE_NOOP("MainWindow", "Restore Defaults"), Kind::Command,
     &MainWindow::restoreDefaultMapping, "actionRestore_default_mapping"},
    {QT_TRANSLATE_NOOP("MainWindow", "Save in ZT4Q"), Kind::Command, &MainWindow::saveInFlash,
     "actionSave_in_Memory"},
    {QT_TRANSLATE_NOOP("MainWindow", "Invert X"), Kind::Command, &MainWindow::invertXNotes,
     "actionInvert_X_Notes"},
    {QT_TRANSLATE_NOOP("MainWindow", "Detection Assistant"), Kind::DelayedCommand,
     &MainWindow::detectionAssistant, "actionDetection_Assistant"},
    {QT_TRANSLATE_NOOP("MainWindow", "Auto Calibration"), Kind::Command,
     &MainWindow::autoCalibration, "actionAuto_Calibration"},
    // The value is the beam counted from 0.
    {QT_TRANSLATE_NOOP("MainWindow", "Learn One"), Kind::ValueCommand, nullptr,
     "actionLearn_One_Angle"},
    {QT_TRANSLATE_NOOP("MainWindow", "Learn All"), Kind::Command,
     &MainWindow::on_actionLearn_All_One_by_One_triggered, "actionLearn_All_One_by_One"},
};

// Per port: the tone shifts and the user notes buttons.
struct PortCommand {
    const char *text;
    // Takes the port first, then `number`.
    void (MainWindow::*slot)(int, int);
    // Its meaning depends on the slot: the kind of tone shift for toneShiftClicked, the user notes
    // slot for notePresetClicked.
    int number;
};
// The whole table is repeated for each port, giving 7 * 3 = 21 rows. "Plus Tone - Port 3", for
// example, stands for toneShiftClicked(1, 2).
const PortCommand notesControls[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Plus Half Tone"), &MainWindow::toneShiftClicked, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "Minus Half Tone"), &MainWindow::toneShiftClicked, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "Plus Tone"), &MainWindow::toneShiftClicked, 2},
    {QT_TRANSLATE_NOOP("MainWindow", "Minus Tone"), &MainWindow::toneShiftClicked, 3},
    {QT_TRANSLATE_NOOP("MainWindow", "User Notes 1"), &MainWindow::notePresetClicked, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "User Notes 2"), &MainWindow::notePresetClicked, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "User Notes 3"), &MainWindow::notePresetClicked, 2},
};

// Per port, after the 16 Send Note rows: switching the three outputs.
struct OutputSwitch {
    const char *text;
    Kind kind;
    // Index into outputMasks and into the second dimension of outputSlots.
    int mode;
};
// The three rows of an output share its slot and mask; only the kind differs, and it decides
// whether the slot runs. With Effect 1 (mask 0x0C) and an enable byte of 0x04, the masked value is
// 4: the Enable row does nothing, while the Disable row runs the slot. The "/" in the Note On/Off
// texts makes their groups nested ones in the file.
const OutputSwitch outputSwitches[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Note On/Off"), Kind::EnableOutput, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Note On/Off"), Kind::DisableOutput, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "Toggle Note On/Off"), Kind::ToggleOutput, 0},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Effect 1"), Kind::EnableOutput, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Effect 1"), Kind::DisableOutput, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "Toggle Effect 1"), Kind::ToggleOutput, 1},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Effect 2"), Kind::EnableOutput, 2},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Effect 2"), Kind::DisableOutput, 2},
    {QT_TRANSLATE_NOOP("MainWindow", "Toggle Effect 2"), Kind::ToggleOutput, 2},
};
// Notes on is bit 0; an effect is on when one of the upper bits of its kind field is set.
constexpr int outputMasks[3] = {0x01, 0x0C, 0x60};
// Indexed by port, then by OutputSwitch::mode, so the columns must stay in the order notes, effect
// 1, effect 2. The slots ending in _2 and _3 belong to ports 1 and 2, which the labels call Port 3
// and Port 4.
void (MainWindow::*const outputSlots[MainWindow::portCount][3])() = {
    {&MainWindow::on_enableNotesOnOffButton_clicked, &MainWindow::on_enableEffect1Button_clicked,
     &MainWindow::on_enableEffect2Button_clicked},
    {&MainWindow::on_enableNotesOnOffButton_2_clicked,
     &MainWindow::on_enableEffect1Button_2_clicked, &MainWindow::on_enableEffect2Button_2_clicked},
    {&MainWindow::on_enableNotesOnOffButton_3_clicked,
     &MainWindow::on_enableEffect1Button_3_clicked, &MainWindow::on_enableEffect2Button_3_clicked},
};

// Detection, height and X-effect settings. Rows with the combo, slider or
// spin rule are the value rows.
struct WidgetRow {
    const char *text;
    // Object name in the form. Several rows may name the same widget, each setting another state
    // of it.
    const char *widget;
    Rule rule;
    // The index or check state that an Index or Check row sets; -1 in value rows, which take
    // theirs from the controller.
    int number;
    // Set for the Spin rows, whose rule calls it after the value is set; null for the other rules.
    void (MainWindow::*editingFinished)();
    // Set where the label differs from the key, as for "Height Inverted Mod", shown as "Height
    // Inverted"; null means that `text` serves for both.
    const char *labelText;
};
// 48 rows. Check boxes take two rows each, one with number 1 and one with 0, so that separate
// messages can switch them on and off.
const WidgetRow widgetRows[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Hardware Amplification"), "hardAmpComboBox", Rule::Combo, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Number of beams X"), "nBeamsXComboBox", Rule::Combo, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Frames Per Second"), "FPSSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Detection Threshold"), "detLevelSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Detection Speed"), "minTimeSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Speed Selectivity"), "maxTimeSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Angle Deviation"), "accuracySpinBox", Rule::Spin, -1, &MainWindow::on_accuracySpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Note Off Release"), "releaseSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Relative Height"), "modulationZComboBox", Rule::Index, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Absolute Height"), "modulationZComboBox", Rule::Index, 1, nullptr, nullptr},
    {"Height Inverted Mod", "invertZCheckBox", Rule::Check, 1, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Height Inverted")},
    {"Height Regular Mod", "invertZCheckBox", Rule::Check, 0, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Height Not Inverted")},
    {QT_TRANSLATE_NOOP("MainWindow", "Height Smooth Coeff"), "smoothZSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Height Attack Filter"), "filterZSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Height Amplitude"), "ampZSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Height Stabilization"), "stabZSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Min Height"), "minHeightSpinBox", Rule::Spin, -1, &MainWindow::on_minHeightSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Center Height"), "centerHeightSpinBox", Rule::Spin, -1, &MainWindow::on_centerHeightSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Max Height"), "maxHeightSpinBox", Rule::Spin, -1, &MainWindow::on_maxHeightSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Substitute Height"), "subHeightSpinBox", Rule::Spin, -1, &MainWindow::on_subHeightSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Min Position"), "minPosXSpinBox", Rule::Spin, -1, &MainWindow::on_minPosXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Max Position"), "maxPosXSpinBox", Rule::Spin, -1, &MainWindow::on_maxPosXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Substitute Position"), "subPosXSpinBox", Rule::Spin, -1, &MainWindow::on_subPosXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Position Inverted"), "invertPosXCheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Position Not Inverted"), "invertPosXCheckBox", Rule::Check, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Min Width"), "minWidthXSpinBox", Rule::Spin, -1, &MainWindow::on_minWidthXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Max Width"), "maxWidthXSpinBox", Rule::Spin, -1, &MainWindow::on_maxWidthXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Substitute Width"), "subWidthXSpinBox", Rule::Spin, -1, &MainWindow::on_subWidthXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Width Inverted"), "invertWidthXCheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Width Not Inverted"), "invertWidthXCheckBox", Rule::Check, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Min Glide"), "minGlideXSpinBox", Rule::Spin, -1, &MainWindow::on_minGlideXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Max Glide"), "maxGlideXSpinBox", Rule::Spin, -1, &MainWindow::on_maxGlideXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Substitute Glide"), "subGlideXSpinBox", Rule::Spin, -1, &MainWindow::on_subGlideXSpinBox_editingFinished, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Glide Inverted"), "invertGlideXCheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Glide Not Inverted"), "invertGlideXCheckBox", Rule::Check, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Stab Glide"), "stabGlideSlider", Rule::Slider, -1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Sub Effect Port 1 - 1"), "activSubEffect11CheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Sub Effect Port 1 - 1"), "activSubEffect11CheckBox", Rule::Check, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Sub Effect Port 1 - 2"), "activSubEffect12CheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Sub Effect Port 1 - 2"), "activSubEffect12CheckBox", Rule::Check, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Sub Effect Port 3 - 1"), "activSubEffect31CheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Sub Effect Port 3 - 1"), "activSubEffect31CheckBox", Rule::Check, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Sub Effect Port 3 - 2"), "activSubEffect32CheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Sub Effect Port 3 - 2"), "activSubEffect32CheckBox", Rule::Check, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Sub Effect Port 4 - 1"), "activSubEffect41CheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Sub Effect Port 4 - 1"), "activSubEffect41CheckBox", Rule::Check, 0, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Enable Sub Effect Port 4 - 2"), "activSubEffect42CheckBox", Rule::Check, 1, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Sub Effect Port 4 - 2"), "activSubEffect42CheckBox", Rule::Check, 0, nullptr, nullptr},
};

// The number follows directly from the tail, so the closing space or "#" belongs to the text:
// "Send Note " and "1 - Port 1" make "Send Note 1 - Port 1". One translation thus serves all
// numbers.
const char *const sendNoteText = QT_TRANSLATE_NOOP("MainWindow", "Send Note ");
const char *const mainConfigText = QT_TRANSLATE_NOOP("MainWindow", "Main Config #");
const char *const notesPresetText = QT_TRANSLATE_NOOP("MainWindow", "Notes Preset #");

// Tells the value rows apart: their Data2 is stored as -1 because that byte carries the value.
// Index and Check rows bring their own number and keep Data2 as a match value.
bool takesValue(Rule rule)
{
    return rule == Rule::Combo || rule == Rule::Slider || rule == Rule::Spin;
}

// Appends the families in a fixed order: commands (rows 0 to 9), notes controls (10 to 30), Send
// Note and output switches (31 to 105), widgets (106 to 153), main configurations (154 to 281) and
// notes presets (282 to 665). A row put in between shifts the index of all later ones.
QList<MappingRowDefinition> buildDefinitions()
{
    QList<MappingRowDefinition> rows;
    rows.reserve(MainWindow::mappingRowCount);
    // Appends a row with the fields that all families share and returns a pointer to it for the
    // rest. Use the pointer before the next append, which may move the rows.
    auto add = [&rows](const char *text, QString tail, const char *grid, MappingAction action) {
        MappingRowDefinition row;
        row.text = text;
        row.tail = std::move(tail);
        row.grid = grid;
        row.action = action;
        rows.append(row);
        return &rows.last();
    };

    for (const Command &c : commands) {
        MappingAction a;
        a.kind = c.kind;
        a.slot = c.slot;
        a.door = c.door;
        // This kind is called with the controller's value, so it needs a slot that takes an int.
        if (c.kind == Kind::ValueCommand)
            a.valueSlot = &MainWindow::learnOneAngle;
        add(c.text, QString(), mainGrid, a)->valueRow = c.kind == Kind::ValueCommand;
    }
    for (int p = 0; p < MainWindow::portCount; ++p) {
        for (const PortCommand &c : notesControls) {
            MappingAction a;
            a.kind = Kind::PortCommand;
            a.port = p;
            a.number = c.number;
            a.portSlot = c.slot;
                add(c.text, QLatin1String(portSuffixes[p]), notesCtrlGrid, a);
        }
    }
    // Each port gets its 16 Send Note rows and then its 9 switches, 25 in all, so the rows of port
    // 1 start at 31 + 25 = 56.
    for (int p = 0; p < MainWindow::portCount; ++p) {
        for (int beam = 0; beam < MainWindow::beamCount; ++beam) {
            MappingAction a;
            a.kind = Kind::SendNote;
            a.port = p;
            a.number = beam;
            // The action counts beams from 0 and the key from 1: beam 0 of port 0 is "Send Note 1
            // - Port 1".
            add(sendNoteText, QString::number(beam + 1) + QLatin1String(portSuffixes[p]), midiGrid,
                a);
        }
        for (const OutputSwitch &s : outputSwitches) {
            MappingAction a;
            a.kind = s.kind;
            a.port = p;
            a.number = s.mode;
            // Enable and Disable rows test the port's enable byte with this mask; a ToggleOutput
            // row runs its slot without looking at it.
            a.mask = outputMasks[s.mode];
            a.slot = outputSlots[p][s.mode];
            add(s.text, QLatin1String(portSuffixes[p]), midiGrid, a);
        }
    }
    for (const WidgetRow &w : widgetRows) {
        MappingAction a;
        a.kind = Kind::Widget;
        a.widget = w.widget;
        a.rule = w.rule;
        a.number = w.number;
        a.slot = w.editingFinished;
        MappingRowDefinition *row = add(w.text, QString(), detXGrid, a);
        row->labelText = w.labelText;
        row->valueRow = takesValue(w.rule);
    }
    // Counts from 1 because the number is used as the combo's index, and entry 0 of that list is
    // "[Select Main Config]".
    for (int n = 1; n <= presetCount; ++n) {
        MappingAction a;
        a.kind = Kind::MainConfig;
        a.number = n;
        add(mainConfigText, QString::number(n), mainPresetsGrid, a);
    }
    // Preset n of port p is row 282 + 128 * p + n - 1, so the last one, n = 128 of port 2, is row
    // 665.
    for (int p = 0; p < MainWindow::portCount; ++p) {
        for (int n = 1; n <= presetCount; ++n) {
            MappingAction a;
            a.kind = Kind::NotesPreset;
            a.port = p;
            a.number = n;
            add(notesPresetText, QString::number(n) + QLatin1String(portSuffixes[p]),
                notesPresetsGrid, a);
        }
    }
    // 10 + 21 + 75 + 48 + 128 + 384 = 666. Readers loop up to mappingRowCount without asking for
    // the list's size, so a table that grows or shrinks needs that constant changed with it. The
    // check is compiled out of release builds.
    Q_ASSERT(rows.size() == MainWindow::mappingRowCount);
    return rows;
}
} // namespace

// Built from the untranslated text, so a file written in one language is found again in another.
QString MappingRowDefinition::key() const
{
    return QLatin1String(text) + tail;
}

// Translates at each call, so the label follows the translator installed at that moment. The tail
// is added afterwards and stays as it is.
QString MappingRowDefinition::label() const
{
    return QCoreApplication::translate("MainWindow", labelText ? labelText : text) + tail;
}

const QList<MappingRowDefinition> &mappingRowDefinitions()
{
    // Later calls return this same list, so references to its rows stay valid while the program
    // runs.
    static const QList<MappingRowDefinition> rows = buildDefinitions();
    return rows;
}
