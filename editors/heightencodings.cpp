#include "editors/heightencodings.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double smoothingExponent = 1.3;
constexpr int smoothingSteps = 40;
constexpr int linearSmoothingTop = 17;
constexpr int amplitudeTop = 40;
} // namespace

SmoothingScale smoothingScale(int major, int minor)
{
    return major > 8 || (major == 8 && minor > 2) ? SmoothingScale::Curve
                                                  : SmoothingScale::Linear;
}

int smoothingSent(int value, SmoothingScale scale)
{
    if (scale == SmoothingScale::Curve)
        return int(std::trunc(std::pow(smoothingSteps + 1 - value, smoothingExponent))) & 0xFF;
    // A range widened for newer firmware reaches past the line's top: the
    // byte stays a MIDI data byte instead of wrapping round.
    return std::clamp(linearSmoothingTop - value, 0, 127);
}

int smoothingShown(int raw, SmoothingScale scale)
{
    if (scale == SmoothingScale::Curve)
        return int(smoothingSteps - std::pow(raw, 1.0 / smoothingExponent) + 1);
    return linearSmoothingTop - raw;
}

int amplitudeSent(int value)
{
    return (amplitudeTop - value) & 0xFF;
}

int amplitudeShown(int raw)
{
    return amplitudeTop - raw;
}
