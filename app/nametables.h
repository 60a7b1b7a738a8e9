#pragma once

#include <QString>

// Display texts of MIDI numbers, filled before main() installs a translator,
// so they keep their English texts in every session language.
extern QString variableSourceNames[6];
extern QString controllerNames[128];
extern QString noteNames[128];
