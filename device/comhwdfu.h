#pragma once

#include "device/comhw.h"

// The unit in its firmware-updater mode.
class ComHwDfu : public ComHw
{
    Q_OBJECT
public:
    explicit ComHwDfu(QObject *parent = nullptr) : ComHw(parent) {}

    // Limit of the wait for an acknowledge, counted from its message's send.
    static constexpr qint64 acknowledgeLimitMs = 2000;

    // Value 0 to 127, -1 (not connected, three wrong answers) or -2 (time-out).
    int readParameter(int index);
    // 0 acknowledged, -1, -2, -10 (no answer in time) or -(100 + 1000 a + b).
    int sendAndWaitAck(int status, int data1, int data2);
};
