/*
 * Sets up a mapping box by its kind and row, and leaves the wheel to the page until the box has
 * the focus.
 */
#include "mapping/mapspinbox.h"

#include <QWheelEvent>

MapSpinBox::MapSpinBox(int min, int max, int kind, bool valueRow, QWidget *parent)
    : QSpinBox(parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setDisplayIntegerBase(16);
    setRange(min, max);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("QWidget {background-color:#4A4A4A;text-transform:uppercase;}"
                                 "QWidget:hover{background-color:#405080;}"));
    // A spin box takes the focus from the wheel by default, which would defeat the hasFocus() test
    // in wheelEvent().
    setFocusPolicy(Qt::StrongFocus);
    if (kind == 0) {
        setValue(0);
    } else if (kind == 2 && valueRow) {
        // Needs a `min` of -1 or less, as setValue() clamps to the range.
        setValue(-1);
        setEnabled(false);
        setToolTip(tr("The value assigned here corresponds to the value sent by the controller"));
    }
}

void MapSpinBox::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore();
}
