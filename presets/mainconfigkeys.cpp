/*
 * Builds one flat, ordered list that ties each key of a main configuration to its value format,
 * its save group and the widget that shows it. Static rows hold what is irregular; loops generate
 * the sixteen beam entries and repeat the port rows for three ports with different suffixes.
 * Position is part of the contract: the load picks entries by number and through
 * portKeyPosition(), so the order of rows and loops must stay in step with the constants in the
 * header.
 */
#include "presets/mainconfigkeys.h"

namespace mainconfig {
namespace {

using I = Include;
using E = Encoding;

struct Row {
    const char *key;
    Include include;
    Encoding encoding;
    const char *widget;
    // Set for SliderValue rows alone, where the load moves the slider and not the spin box.
    const char *loadWidget;
    // For EnableBits rows the subscript into enableBits, so 2 tests the mask 0x60; -1 in the other
    // rows.
    int index;
};

// Positions 0 to 37; the sixteen angles follow.
const Row unitRows[] = {
    {"Main_HWGain", I::Detection, E::ComboIndex, "hardAmpComboBox", nullptr, -1},
    {"Main_NBeamsX", I::Angles, E::ComboIndex, "nBeamsXComboBox", nullptr, -1},
    {"Main_Fps", I::Detection, E::SliderValue, "FPSspinBox", "FPSSlider", -1},
    {"Main_Threshold", I::Detection, E::SliderValue, "detLevelspinBox", "detLevelSlider", -1},
    {"Main_DetSpeed", I::Detection, E::SliderValue, "minTimeSpinBox", "minTimeSlider", -1},
    {"Main_DetSelectivity", I::Detection, E::SliderValue, "maxTimeSpinBox", "maxTimeSlider", -1},
    {"Main_Deviation", I::Angles, E::SpinValue, "accuracySpinBox", nullptr, -1},
    {"Main_DeviationFilter", I::Angles, E::CheckState, "enableAngFilterCheckBox", nullptr, -1},
    {"Main_OffRelease", I::Detection, E::SliderValue, "releaseSpinBox", "releaseSlider", -1},
    {"Main_ModulationTypeZ", I::Height, E::ComboIndex, "modulationZComboBox", nullptr, -1},
    {"Main_InvertZ", I::Height, E::CheckState, "invertZCheckBox", nullptr, -1},
    {"Main_SmoothZ", I::Height, E::SliderValue, "smoothZSpinBox", "smoothZSlider", -1},
    {"Main_AttackZ", I::Height, E::SliderValue, "filterZSpinBox", "filterZSlider", -1},
    {"Main_AmplitudeZ", I::Height, E::SliderValue, "ampZSpinBox", "ampZSlider", -1},
    {"Main_StabZ", I::Height, E::SliderValue, "stabZSpinBox", "stabZSlider", -1},
    {"Main_MinZ", I::Height, E::SpinValue, "minHeightSpinBox", nullptr, -1},
    {"Main_MediumZ", I::Height, E::SpinValue, "centerHeightSpinBox", nullptr, -1},
    {"Main_MaxZ", I::Height, E::SpinValue, "maxHeightSpinBox", nullptr, -1},
    {"Main_SubZ", I::Height, E::SpinValue, "subHeightSpinBox", nullptr, -1},
    {"Main_MinPosX", I::VarsX, E::SpinValue, "minPosXSpinBox", nullptr, -1},
    {"Main_MaxPosX", I::VarsX, E::SpinValue, "maxPosXSpinBox", nullptr, -1},
    {"Main_SubPosX", I::VarsX, E::SpinValue, "subPosXSpinBox", nullptr, -1},
    {"Main_InvertPosX", I::VarsX, E::CheckState, "invertPosXCheckBox", nullptr, -1},
    {"Main_MinWidthX", I::VarsX, E::SpinValue, "minWidthXSpinBox", nullptr, -1},
    {"Main_MaxWidthX", I::VarsX, E::SpinValue, "maxWidthXSpinBox", nullptr, -1},
    {"Main_SubWidthX", I::VarsX, E::SpinValue, "subWidthXSpinBox", nullptr, -1},
    {"Main_InvertWidthX", I::VarsX, E::CheckState, "invertWidthXCheckBox", nullptr, -1},
    {"Main_MinGlideX", I::VarsX, E::SpinValue, "minGlideXSpinBox", nullptr, -1},
    {"Main_MaxGlideX", I::VarsX, E::SpinValue, "maxGlideXSpinBox", nullptr, -1},
    {"Main_SubGlideX", I::VarsX, E::SpinValue, "subGlideXSpinBox", nullptr, -1},
    {"Main_InvertGlideX", I::VarsX, E::CheckState, "invertGlideXCheckBox", nullptr, -1},
    {"Main_StabGlideX", I::VarsX, E::SliderValue, "stabGlideSpinBox", "stabGlideSlider", -1},
    {"Main_EnableSub11", I::VarsX, E::CheckState, "activSubEffect11CheckBox", nullptr, -1},
    {"Main_EnableSub12", I::VarsX, E::CheckState, "activSubEffect12CheckBox", nullptr, -1},
    {"Main_EnableSub31", I::VarsX, E::CheckState, "activSubEffect31CheckBox", nullptr, -1},
    {"Main_EnableSub32", I::VarsX, E::CheckState, "activSubEffect32CheckBox", nullptr, -1},
    {"Main_EnableSub41", I::VarsX, E::CheckState, "activSubEffect41CheckBox", nullptr, -1},
    {"Main_EnableSub42", I::VarsX, E::CheckState, "activSubEffect42CheckBox", nullptr, -1},
};

// Offsets 0 to 17 of a port block, in the port 1 form; the sixteen notes follow.
const Row portRows[] = {
    {"Midi_BeamEnabled", I::Notes, E::Mask, nullptr, nullptr, -1},
    {"Midi_SendOnClick", I::Notes, E::Checked, "sendOnClickCheckBox", nullptr, -1},
    {"Midi_FirstKey", I::Notes, E::ComboIndex, "startKeyComboBox", nullptr, -1},
    {"Midi_NbKey", I::Notes, E::SpinValue, "nKeysSpinBox", nullptr, -1},
    {"Midi_EnableNotes", I::Notes, E::EnableBits, nullptr, nullptr, 0},
    {"Midi_EnableEffect1", I::Notes, E::EnableBits, nullptr, nullptr, 1},
    {"Midi_EnableEffect2", I::Notes, E::EnableBits, nullptr, nullptr, 2},
    {"Midi_DescEffect1", I::Notes, E::ComboIndex, "DescCC1ComboBox", nullptr, -1},
    {"Midi_DescEffect2", I::Notes, E::ComboIndex, "DescCC2ComboBox", nullptr, -1},
    {"Midi_NoteChan", I::Notes, E::ComboIndex, "ChanNoteComboBox", nullptr, -1},
    {"Midi_NoteNote", I::Notes, E::ComboIndex, "NoteNoteComboBox", nullptr, -1},
    {"Midi_NoteVel", I::Notes, E::ComboIndex, "VelNoteComboBox", nullptr, -1},
    {"Midi_Eff1Chan", I::Notes, E::ComboIndex, "ChanCC1ComboBox", nullptr, -1},
    {"Midi_Eff1Ctrl", I::Notes, E::ComboIndex, "ControlCC1ComboBox", nullptr, -1},
    {"Midi_Eff1Val", I::Notes, E::ComboIndex, "ValCC1ComboBox", nullptr, -1},
    {"Midi_Eff2Chan", I::Notes, E::ComboIndex, "ChanCC2ComboBox", nullptr, -1},
    {"Midi_Eff2Ctrl", I::Notes, E::ComboIndex, "ControlCC2ComboBox", nullptr, -1},
    {"Midi_Eff2Val", I::Notes, E::ComboIndex, "ValCC2ComboBox", nullptr, -1},
};

// Keys of the file and widgets of the window name the three ports differently.
const char *const keySuffixes[] = {"", "_3P", "_4P"};
const char *const widgetSuffixes[] = {"", "_2", "_3"};

// A null base gives a null string and drops the suffix; otherwise a port row without a widget
// would end up with the name "_2" instead of an empty one.
QString name(const char *base, const char *suffix)
{
    return base ? QLatin1String(base) + QLatin1String(suffix) : QString();
}

// Appends in position order: unit rows at 0 to 37, angles at 38 to 53, then three blocks of 34
// starting at 54, 88 and 122.
QList<KeyDescriptor> buildTable()
{
    QList<KeyDescriptor> table;
    // Port -1 marks a key of the whole unit. A row inserted here shifts all later positions, which
    // the load's step list and firstAnglePosition count on.
    for (const Row &r : unitRows)
        table.append({QLatin1String(r.key), r.include, r.encoding, name(r.widget, ""),
                      name(r.loadWidget, ""), -1, r.index});
    // The key counts beams from 0 and the spin box from 1: beam 4 gives Main_AngleZ0X4,
    // angleDoubleSpinBox_5 and position 42.
    for (int beam = 0; beam < 16; ++beam)
        table.append({QStringLiteral("Main_AngleZ0X%1").arg(beam), I::Angles, E::Angle,
                      QStringLiteral("angleDoubleSpinBox_%1").arg(beam + 1), QString(), -1, beam});
    for (int port = 0; port < 3; ++port) {
        const char *keySuffix = keySuffixes[port];
        const char *widgetSuffix = widgetSuffixes[port];
        // Include, encoding and mode carry over unchanged; only the names and the port differ. For
        // port 2, Midi_NoteChan becomes Midi_NoteChan_4P with ChanNoteComboBox_3, at 54 + 2 * 34 +
        // 9 = 131.
        for (const Row &r : portRows)
            table.append({name(r.key, keySuffix), r.include, r.encoding, name(r.widget, widgetSuffix),
                          QString(), port, r.index});
        // Both names count from 0 here, unlike the angles. Beam 5 of port 1 lands at 54 + 34 + 18
        // + 5 = 111 as Midi_Note5_3P with X5Z0_ComboBox_2.
        for (int beam = 0; beam < 16; ++beam)
            table.append({QStringLiteral("Midi_Note%1").arg(beam) + QLatin1String(keySuffix),
                          I::Notes, E::Note,
                          QStringLiteral("X%1Z0_ComboBox").arg(beam) + QLatin1String(widgetSuffix),
                          QString(), port, beam});
    }
    // 38 + 16 + 3 * (18 + 16) = 156. Only the total is compared, so two swapped rows pass, and
    // release builds normally compile the check out.
    Q_ASSERT(table.size() == keyCount);
    return table;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep
// references to single descriptors, as ConfigLoad::key() does while it applies one.
const QList<KeyDescriptor> &keyTable()
{
    static const QList<KeyDescriptor> table = buildTable();
    return table;
}

} // namespace mainconfig
