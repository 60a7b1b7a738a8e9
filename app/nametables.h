#pragma once

#include <QString>

// Display texts of MIDI numbers, filled before main() installs a translator:
// the tables keep the English source texts in every session language. What
// the window shows comes from the functions below, which translate in the
// language of the running window.
constexpr int variableSourceCount = 6;
extern QString variableSourceNames[variableSourceCount];
extern QString controllerNames[128];
extern QString noteNames[128];

// Variable source 0..variableSourceCount - 1, as "Var - Keyboard" or its translation.
QString variableSourceName(int source);

// Note 0..127 as pitch class, blank and octave (note / 12 - 1), the pitch
// class translated: "C 4", "Do 4" for note 60.
QString noteName(int note);

// The same name without the blank, where a key leaves no room: "C4", "Do4".
QString keyNoteName(int note);
