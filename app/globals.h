#pragma once

#include "device/comhwdfu.h"
#include "device/comhwzt4q.h"
#include "device/mididevin.h"
#include "device/mididevout.h"

#include <QString>
#include <atomic>

// Software version, written into the log file name and the session file.
constexpr int softwareVersion = 354;
// The session file of the program folder (INI).
inline const QString sessionFileName = QStringLiteral(".ztsession");

// The eight device objects, alive from before main() until the process ends.
extern MidiDevIn ztInPort;
extern MidiDevOut ztOutPort;
extern MidiDevIn extInPort;
extern MidiDevOut extOutPort;
extern MidiDevIn throughInPort;
extern MidiDevOut throughOutPort;
extern ComHwZt4q comZt4q;
extern ComHwDfu comDfu;

// Sending to the unit is allowed once the main window is built.
extern bool sendingEnabled;
// Device port selections of the main window: 0 none, n = platform port n - 1.
extern int ztOutSelection;
extern int ztInSelection;
// Names of the ports last opened as device output and input.
extern QString savedZtOutName;
extern QString savedZtInName;
// Set when the user agreed to restart after a change of language.
extern bool restartRequested;
// Shows the serial-number button; a service switch of the session file.
extern bool forTests;
// Mapping row learning its message, -1 when none; read on the MIDI thread.
extern std::atomic<int> mappingLearnRow;
// External messages passed on by the router and not yet taken by the window,
// at most extInHandOverBound; those beyond it are dropped and counted in
// extInRouterDropped. The window holds at most extInWaitingBound of them
// waiting for their turn.
constexpr int extInHandOverBound = 1024;
constexpr int extInWaitingBound = 128;
extern std::atomic<int> extInWaiting;
extern std::atomic<int> extInRouterDropped;
// Set by the window while a run goes on; read by the waits and, on the MIDI
// thread, by the input router.
extern std::atomic<bool> runGoingOn;
// Ends every wait of a running calibration.
extern std::atomic<bool> stopCalibrationRequested;
// Set while the threshold is written and read back, so that showing the
// value read does not write it once more.
extern bool thresholdWriteActive;

// The latest normal-mode parameter read, printed in every message's log line.
extern int lastCommIndex;
extern unsigned char lastCommStatus;
extern unsigned char lastCommData1;
extern unsigned char lastCommData2;
