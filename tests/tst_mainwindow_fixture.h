#pragma once

// Shared set-up of the main window tests: the session file of the test's
// folder and the global device state that a window leaves behind.

#include "app/globals.h"
#include "mainwindow/mainwindow.h"

#include <QFile>
#include <QSettings>
#include <QVariantMap>

namespace fixture {

inline const QString sessionFile = QStringLiteral(".ztsession");

// Replaces the session file by one holding these "Group/Key" values.
inline void writeSession(const QVariantMap &values)
{
    QFile::remove(sessionFile);
    QSettings settings(sessionFile, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

inline QVariant sessionValue(const QString &key)
{
    const QSettings settings(sessionFile, QSettings::IniFormat);
    return settings.value(key);
}

// The web check of every window goes to a closed port of this machine: it
// fails at once, where the build's default address waits on a name look-up.
inline const QString closedWebAddress = QStringLiteral("http://127.0.0.1:9");

// A user who has run this version before: no Version dialog, a stored size.
inline QVariantMap returningUser()
{
    return {{QStringLiteral("Last_Version/Version"), softwareVersion},
            {QStringLiteral("Global Settings/Width"), 700},
            {QStringLiteral("Global Settings/Height"), 560},
            {QStringLiteral("Global Settings/WebBaseAddress"), closedWebAddress}};
}

inline void resetDeviceState()
{
    for (ComHw *com : {static_cast<ComHw *>(&comZt4q), static_cast<ComHw *>(&comDfu)}) {
        com->setConnected(false);
        com->setWaitingFeedback(false);
    }
    for (int part = 0; part < 3; ++part)
        comZt4q.setVersionPart(part, 0);
    ztInSelection = 0;
    ztOutSelection = 0;
    forTests = false;
    restartRequested = false;
    stopCalibrationRequested = false;
}

} // namespace fixture
