#pragma once

// How a value row turns the controller's value (0..127) into a widget's
// value, from the widget's range or item count at that moment.

// The combo's index: the value, or the last index once the value reaches the item count.
constexpr int comboIndexForValue(int value, int itemCount)
{
    return value < itemCount ? value : itemCount - 1;
}

// A slider's or spin box's value: minimum + value, at most the maximum.
constexpr int rangeValueForValue(int value, int minimum, int maximum)
{
    return value > maximum - minimum ? maximum : minimum + value;
}
