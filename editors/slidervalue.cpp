/*
 * Shows a value reported by the unit in a slider and its spin box.
 */
#include "editors/slidervalue.h"

#include "editors/ownwrites.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

void showSliderValue(QSlider *slider, QSpinBox *spinBox, int value)
{
    if (OwnWrites::instance().waitsFor(slider))
        return;
    // With a range of 0 to 100, a reported 120 is shown as 100.
    const int shown = std::clamp(value, slider->minimum(), slider->maximum());
    spinBox->setValue(shown);
    if (shown == value) {
        slider->setValue(value);
    } else {
        const QSignalBlocker blocker(slider);
        slider->setValue(shown);
    }
}
