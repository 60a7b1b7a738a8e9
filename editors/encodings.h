#pragma once

// How the detection settings and the beam angles travel as 7-bit data bytes.
// Each pair turns a widget's value into what is sent and what the unit
// reports back into the value shown; the read-out, the editors and the
// calibrations share them. Decoders only get values of 0 or more: a failed
// read never reaches them.

// The detection threshold travels in two halves, low 7 bits first.
struct ThresholdBytes {
    int low = 0;
    int high = 0;
};
ThresholdBytes thresholdBytes(int value);
int thresholdValue(int low, int high);

// Minimum interaction time (1..15) and maximum interaction duration (1..25)
// are sent on a power curve and read back through its inverse.
int detectionSpeedSent(int value);
int detectionSpeedShown(int raw);
int speedSelectivitySent(int value);
int speedSelectivityShown(int raw);

// A beam angle in degrees (-800.0..800.0) as tenths in two bytes, the high
// byte offset by 63 so that negative angles stay positive.
struct AngleTenths {
    int low = 0;
    int high = 0;
};
AngleTenths angleTenths(double degrees);
double angleValue(int low, int high);
