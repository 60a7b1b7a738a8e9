#pragma once

#include <QString>

class QSlider;
class QSpinBox;
class QWidget;

// Writes of one setting of the unit with their read-back, shared by the
// height and X-axis editors.

// The message that writes a setting (status, data 1; the value goes as
// data 2), the parameter that reads it back and the code of a failed write.
struct UnitSetting {
    int status;
    int data1;
    int parameter;
    int code;
};

// The texts of a failed write: the common one, and the one of the height
// filters, modulation and inversion.
QString noFeedbackText();
QString selectInputText();

// Sends the value and reads the setting back: the value the unit reports, or
// a negative value after the failure was shown with `failureText`.
int writeAndReadBack(QWidget *parent, const UnitSetting &setting, int value,
                     const QString &failureText);
// Sends the value and shows the failure unless the unit reports that same value.
bool writeAndCheck(QWidget *parent, const UnitSetting &setting, int value,
                   const QString &failureText);

// A spin box alone, connected unit only: sends its value when it differs from
// its cell, storing it in the cell first so that a failed write is not sent
// again for the same value, and shows the value the unit reports.
void sendIfChanged(QWidget *parent, QSpinBox *spinBox, int &cell, const UnitSetting &setting);

// A spin box beside its slider: the slider writes, the spin box only moves
// it, and only while the unit is connected.
void copyToSlider(QSpinBox *spinBox, QSlider *slider);
