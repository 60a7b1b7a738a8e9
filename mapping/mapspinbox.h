#pragma once

#include <QSpinBox>

// One of the three hexadecimal boxes of a mapping row: kind 0 the Channel
// (status byte), 1 Data1, 2 Data2. The Data2 box of a value row is disabled at
// -1: its value comes from the controller.
class MapSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    MapSpinBox(int min, int max, int kind, bool valueRow, QWidget *parent = nullptr);

protected:
    // Steps the value only once the box has the focus; otherwise the page scrolls.
    void wheelEvent(QWheelEvent *event) override;
};
