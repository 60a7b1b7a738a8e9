#include "editors/slidervalue.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

void showSliderValue(QSlider *slider, QSpinBox *spinBox, int value)
{
    const int shown = std::clamp(value, slider->minimum(), slider->maximum());
    spinBox->setValue(shown);
    if (shown == value) {
        slider->setValue(value);
    } else {
        const QSignalBlocker blocker(slider);
        slider->setValue(shown);
    }
}
