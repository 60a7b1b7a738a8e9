/*
 * Finds a group of a settings file whatever the case of its letters.
 */
#include "mainwindow/settingsgroup.h"

#include <QSettings>

namespace {
QString storedGroup(const QSettings &settings, const QString &name)
{
    // childGroups() lists the groups below the current one, so callers must not be inside a
    // beginGroup().
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        if (group.compare(name, Qt::CaseInsensitive) == 0)
            return group;
    }
    return QString();
}
} // namespace

QString settingsGroup(const QSettings &settings, const QString &name)
{
    const QString stored = storedGroup(settings, name);
    return stored.isEmpty() ? name : stored;
}

bool hasSettingsGroup(const QSettings &settings, const QString &name)
{
    return !storedGroup(settings, name).isEmpty();
}
