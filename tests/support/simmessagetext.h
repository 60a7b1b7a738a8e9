#pragma once

#include "sim/simmessage.h"

#include <QString>
#include <QtGlobal>

// How QCOMPARE prints a message of the simulated unit.
inline char *toString(const SimMessage &m)
{
    return qstrdup(QStringLiteral("(0x%1, %2, %3; %4 ms)")
                       .arg(m.status, 2, 16, QLatin1Char('0'))
                       .arg(m.data1)
                       .arg(m.data2)
                       .arg(m.delayMs)
                       .toLatin1()
                       .constData());
}
