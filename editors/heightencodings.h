#pragma once

// How the height smoothing and amplitude travel as data bytes. Both scales
// are inverted: the byte sent falls as the widget's value rises.

// Firmware above 8.02 takes the smoothing on a power curve; older firmware on
// a straight line.
enum class SmoothingScale { Linear, Curve };
SmoothingScale smoothingScale(int major, int minor);

// Widget value 1..40 (0..15 before the range is widened) to the byte sent,
// and the byte the unit reports (0 or more) back to the widget's value.
int smoothingSent(int value, SmoothingScale scale);
int smoothingShown(int raw, SmoothingScale scale);

// Amplitude 1..40.
int amplitudeSent(int value);
int amplitudeShown(int raw);
