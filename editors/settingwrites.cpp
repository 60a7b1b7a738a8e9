/*
 * Sends one setting to the unit, reads the same parameter back and reports a failed exchange.
 * writeAndReadBack hands its caller whatever the unit answers, while writeAndCheck accepts only
 * the value sent. sendIfChanged builds on the first for a lone spin box and its cell; copyToSlider
 * leaves the sending to the slider's own slot.
 */
#include "editors/settingwrites.h"

#include "app/globals.h"
#include "app/messages.h"
#include "editors/ownwrites.h"

#include <QCoreApplication>
#include <QSlider>
#include <QSpinBox>

QString noFeedbackText()
{
    return QCoreApplication::translate("MainWindow", "No Feedback / Error on Feedback received.");
}

QString selectInputText()
{
    return QCoreApplication::translate("MainWindow", "No Feedback received / Select MIDI Input.");
}

int writeAndReadBack(QWidget *parent, const UnitSetting &setting, int value,
                     const QString &failureText)
{
    comZt4q.sendMessage(setting.status, setting.data1, value);
    const int reported = comZt4q.readParameter(setting.parameter);
    if (reported < 0)
        showMessage(parent, failureText, setting.code, QStringLiteral("xxx"), true);
    return reported;
}

bool writeAndCheck(QWidget *parent, const UnitSetting &setting, int value,
                   const QString &failureText)
{
    comZt4q.sendMessage(setting.status, setting.data1, value);
    if (comZt4q.readParameter(setting.parameter) == value)
        return true;
    showMessage(parent, failureText, setting.code, QStringLiteral("xxx"), true);
    return false;
}

void sendIfChanged(QWidget *parent, QSpinBox *spinBox, int &cell, const UnitSetting &setting)
{
    // The lambda repeats the whole call, so a write put off takes the spin box's value at that
    // later time. It copies the setting, which callers pass as a temporary, but holds the cell by
    // reference: the cell must outlive the wait.
    if (OwnWrites::instance().putOff(spinBox, [=, &cell] {
            sendIfChanged(parent, spinBox, cell, setting);
        }))
        return;
    if (!comZt4q.isConnected())
        return;
    const int value = spinBox->value();
    if (value == cell)
        return;
    cell = value;
    const int reported = writeAndReadBack(parent, setting, value, noFeedbackText());
    // The unit may hold another value than the one sent; the cell keeps the
    // one sent, so finishing at the value shown sends it.
    if (reported >= 0)
        spinBox->setValue(reported);
}

void copyToSlider(QSpinBox *spinBox, QSlider *slider)
{
    if (comZt4q.isConnected())
        slider->setValue(spinBox->value());
}
