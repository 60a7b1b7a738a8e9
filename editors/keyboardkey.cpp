#include "editors/keyboardkey.h"

KeyboardKey::KeyboardKey(int width, QString text, QString normalColor, QString hoverColor,
                         QString pressedColor, QWidget *parent)
    : QPushButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    setFixedWidth(width);
    setStyleSheet("QWidget {background-color:" + normalColor
                  + ";color:#555; font-weight:bold;}QWidget:hover{background-color:" + hoverColor
                  + ";}QWidget:pressed{background-color:" + pressedColor
                  + ";}QPushButton {text-align:left;" + "padding-left:5px;}");
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Click to Send or Assign a Note"));
    setText(text);
}
