#pragma once

#include <QPushButton>
#include <QString>

// One key of the on-screen keyboard: a push button whose look is set once,
// from its three colours.
class KeyboardKey : public QPushButton
{
    Q_OBJECT

public:
    KeyboardKey(int width, QString text, QString normalColor, QString hoverColor,
                QString pressedColor, QWidget *parent = nullptr);
};
