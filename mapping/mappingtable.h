#pragma once

// The fixed list of the 666 mapping rows: for each its key and label sources,
// the grid of the mapping page it is shown in, whether it takes its value
// from the controller, and the action it names. Pure data; the grid, the
// storage and the dispatch of external messages read it.

#include "mainwindow/mainwindow.h"

#include <QList>
#include <QString>

constexpr int mappingGridCount = 6;
// Object names of the mapping page's grids, in the order of MainWindow::mappingGrids.
extern const char *const mappingGridNames[mappingGridCount];

enum class MappingActionKind {
    Command,        // (window->*slot)()
    DelayedCommand, // slot from a 100 ms single-shot timer of the window; the dispatch goes on
    ValueCommand,   // (window->*valueSlot)(value)
    PortCommand,    // (window->*portSlot)(port, number)
    SendNote,       // (0xB7, 112 + port, current index of noteCombos[port][number]) to the unit
    EnableOutput,   // slot when portEnableStates[port] & mask is 0
    DisableOutput,  // slot when portEnableStates[port] & mask is not 0
    ToggleOutput,   // slot
    Widget,         // `rule` applied to the form widget named `widget`
    MainConfig,     // mainConfigComboBox's current index := number
    NotesPreset,    // notesPresetCombos[port]'s current index := number
};

// How a Widget row sets its widget.
enum class MappingRule {
    None,
    Combo,  // index := value, or the last index when the value reaches the item count
    Slider, // value := minimum + value, at most the maximum; its change slot writes the unit
    Spin,   // as Slider, then (window->*slot)(), the box's editing-finished slot, always
    Index,  // combo index := number; its change slot runs only on a change
    Check,  // checked := number != 0; its toggled slot runs only on a change
};

struct MappingAction {
    MappingActionKind kind = MappingActionKind::Command;
    int port = -1;   // DevicePort 0..2 of the per-port families
    // Tone-shift kind (0 +1/2, 1 -1/2, 2 +1, 3 -1), user notes slot 0..2, beam 0..15,
    // output mode (0 Notes, 1 Effect 1, 2 Effect 2), configuration or preset
    // number 1..128, combo index or check state.
    int number = -1;
    int mask = 0;    // bits of the port's enable byte that tell the output is on
    void (MainWindow::*slot)() = nullptr;
    void (MainWindow::*valueSlot)(int) = nullptr;
    void (MainWindow::*portSlot)(int, int) = nullptr;
    const char *widget = nullptr; // object name in the form
    // Object name of the action that a command row stands for.
    const char *door = nullptr;
    MappingRule rule = MappingRule::None;
};

struct MappingRowDefinition {
    const char *text = nullptr;      // the key's fixed part; translated, the label's
    const char *labelText = nullptr; // the label's source where it is not `text`
    QString tail;                    // number and port suffix, never translated
    const char *grid = nullptr;      // one of mappingGridNames
    bool valueRow = false;
    MappingAction action;

    QString key() const;
    // Translated in the context "MainWindow", with the tail appended.
    QString label() const;
};

// The 666 rows in row order. Built once; creates no widgets.
const QList<MappingRowDefinition> &mappingRowDefinitions();
