/*
 * Defines the one copy of the device objects and session state that the rest of the program
 * shares. What the MIDI thread also reads is atomic; the others are plain variables with no
 * locking.
 */
#include "app/globals.h"

// Built in this order by static initialisation, destroyed in the reverse order.
MidiDevIn ztInPort;
MidiDevOut ztOutPort;
MidiDevIn extInPort;
MidiDevOut extOutPort;
MidiDevIn throughInPort;
MidiDevOut throughOutPort;
ComHwZt4q comZt4q;
ComHwDfu comDfu;

bool sendingEnabled = false;
int ztOutSelection = 0;
int ztInSelection = 0;
QString savedZtOutName;
QString savedZtInName;
bool restartRequested = false;
bool forTests = false;
std::atomic<int> mappingLearnRow{-1};
std::atomic<int> extInWaiting{0};
std::atomic<int> extInRouterDropped{0};
std::atomic<bool> runGoingOn{false};
std::atomic<bool> stopCalibrationRequested{false};
bool thresholdWriteActive = false;

// Until a parameter read sets these four, showMessage logs them as "-1 - 0 0 0".
int lastCommIndex = -1;
unsigned char lastCommStatus = 0;
unsigned char lastCommData1 = 0;
unsigned char lastCommData2 = 0;
