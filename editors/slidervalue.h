#pragma once

class QSlider;
class QSpinBox;

// Shows a unit value in a slider and its spin box. A value the slider can
// hold is set normally, so the slider's slot runs when it changes (and
// writes it back). A value beyond the slider's range is shown clamped with
// the slider's signals blocked, so that its slot does not write the clamped
// value over the unit's own. A slider with a newer write waiting for an
// edit's end (OwnWrites) keeps the value the user gave it: that write shows
// what the unit holds then.
void showSliderValue(QSlider *slider, QSpinBox *spinBox, int value);
