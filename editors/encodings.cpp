/*
 * Turns setting values into data bytes and back with functions that keep no state. The two timing
 * settings share one pair of curve helpers and differ only in their exponent, while threshold and
 * angle are split at 128 into two bytes.
 */
#include "editors/encodings.h"

#include <cmath>

namespace {
constexpr double detectionSpeedExponent = 1.32;
constexpr double speedSelectivityExponent = 1.31;
constexpr int angleHighOffset = 63;

int sentOnCurve(int value, double exponent)
{
    return int(std::trunc(std::pow(value - 1, exponent))) & 0xFF;
}

int shownFromCurve(int raw, double exponent)
{
    // Rounding up undoes the truncation on sending: 15 at exponent 1.32 goes out as 32, whose root
    // 13.8 becomes 14, plus 1.
    return int(std::ceil(std::pow(raw, 1.0 / exponent))) + 1;
}
} // namespace

ThresholdBytes thresholdBytes(int value)
{
    return {value & 0x7F, (value >> 7) & 0xFF};
}

int thresholdValue(int low, int high)
{
    return low + 128 * high;
}

int detectionSpeedSent(int value)
{
    return sentOnCurve(value, detectionSpeedExponent);
}

int detectionSpeedShown(int raw)
{
    return shownFromCurve(raw, detectionSpeedExponent);
}

int speedSelectivitySent(int value)
{
    return sentOnCurve(value, speedSelectivityExponent);
}

int speedSelectivityShown(int raw)
{
    return shownFromCurve(raw, speedSelectivityExponent);
}

AngleTenths angleTenths(double degrees)
{
    const int tenths = int(std::floor(10 * degrees));
    // Floor division: -1 tenth lies in the block below 0, not in block 0.
    const int block = int(std::floor(tenths / 128.0));
    // -0.1 degrees gives block -1 and the bytes 127 and 62.
    return {tenths & 0x7F, block + angleHighOffset};
}

double angleValue(int low, int high)
{
    return (low + 128 * high - 128 * angleHighOffset) / 10.0;
}
