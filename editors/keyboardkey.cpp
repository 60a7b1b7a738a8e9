#include "editors/keyboardkey.h"

#include <QColor>

namespace {
// A disabled key: its colour half way to the window's background.
QString dimmed(const QString &color)
{
    const QColor key(color);
    const QColor background(0x30, 0x30, 0x30);
    return QColor((key.red() + background.red()) / 2, (key.green() + background.green()) / 2,
                  (key.blue() + background.blue()) / 2)
        .name();
}
} // namespace

KeyboardKey::KeyboardKey(int width, QString text, QString normalColor, QString hoverColor,
                         QString pressedColor, QWidget *parent)
    : QPushButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    setFixedWidth(width);
    // The octave name sits at the foot of a white key, below the black keys
    // that cover the upper part of it.
    setStyleSheet("QWidget {background-color:" + normalColor
                  + ";color:#555; font-weight:bold;}QWidget:hover{background-color:" + hoverColor
                  + ";}QWidget:pressed{background-color:" + pressedColor
                  + ";}QPushButton {text-align:left;" + "padding-left:5px;}"
                  + "QPushButton {text-align:left bottom;padding-bottom:4px;}"
                  + "QWidget:disabled {background-color:" + dimmed(normalColor) + ";color:#777;}");
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Click to Send or Assign a Note"));
    setText(text);
}
