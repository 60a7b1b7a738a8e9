#pragma once

// The main configuration file of the test's program folder, written and read
// as bytes or through the settings class, beside a window (readout::Bench).

#include "tests/tst_readout_fixture.h"
#include "tests/tst_userfiles_fixture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>

namespace mainconfigfixture {

inline const QString presetFile = QStringLiteral("_zt4qConfigs.preset");

inline void removeFile()
{
    userfiles::removeFile(presetFile);
}

inline void writeBytes(const QByteArray &bytes)
{
    userfiles::writeBytes(presetFile, bytes);
}

inline QByteArray bytes()
{
    return userfiles::bytes(presetFile);
}

// The group's keys with their values as the file spells them.
inline QMap<QString, QString> group(const QString &name)
{
    QSettings settings(presetFile, QSettings::IniFormat);
    settings.beginGroup(name);
    QMap<QString, QString> values;
    for (const QString &key : settings.childKeys())
        values.insert(key, settings.value(key).toString());
    return values;
}

inline QStringList groups()
{
    const QSettings settings(presetFile, QSettings::IniFormat);
    return settings.childGroups();
}

} // namespace mainconfigfixture
