#pragma once

#include "update/legacynibbletable.h"

// The legacy nibble table the tests give the tool and the simulated unit: no
// code is its own nibble, and the largest code is the largest allowed (79),
// so that a coding that skips the table, or lets a code and its counter run
// past a 7-bit data byte, shows.
inline constexpr LegacyNibbleTable testNibbleTable = {
    0x31, 0x07, 0x4F, 0x12, 0x2A, 0x01, 0x3C, 0x45, 0x19, 0x24, 0x0D, 0x38, 0x40, 0x2E, 0x15};
