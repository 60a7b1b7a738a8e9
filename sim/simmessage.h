#ifndef SIMMESSAGE_H
#define SIMMESSAGE_H

#include <QtGlobal>

// One short message the simulated unit sends, due delayMs after the message
// that caused it.
struct SimMessage
{
    quint8 status = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;
    int delayMs = 0;

    friend bool operator==(const SimMessage &a, const SimMessage &b)
    {
        return a.status == b.status && a.data1 == b.data1 && a.data2 == b.data2
            && a.delayMs == b.delayMs;
    }
    friend bool operator!=(const SimMessage &a, const SimMessage &b) { return !(a == b); }
};

#endif // SIMMESSAGE_H
