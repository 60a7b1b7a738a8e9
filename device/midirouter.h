#pragma once

#include "device/midiplatform.h"

#include <cstdint>

// Given to the platform for every open input; runs on the MIDI thread.
void midiInCallback(MidiInHandle handle, unsigned event, std::uintptr_t instance,
                    std::uintptr_t param1, std::uintptr_t param2);

// Decides by the input port a message came from: the unit's answers are stored
// and announced, the external controller's echoed to the external output and
// passed on to the mapping under conditions, the through input's forwarded to
// the through output at once.
void routeMidiInput(MidiInHandle handle, std::uintptr_t instance, unsigned char status,
                    unsigned char data1, unsigned char data2, std::uintptr_t timeStamp);
