#include "presets/slotfile.h"

#include "mainwindow/settingsgroup.h"
#include "presets/presetvalue.h"

#include <QSettings>

QString SlotFile::groupName(int slot) const
{
    return groupPrefix + QString::number(slot);
}

QString SlotFile::storedGroup(const QSettings &settings, int slot) const
{
    return settingsGroup(settings, groupName(slot));
}

bool SlotFile::exists(const QSettings &settings, int slot) const
{
    return hasSettingsGroup(settings, groupName(slot));
}

bool SlotFile::hasName(QSettings &settings, int slot) const
{
    settings.beginGroup(storedGroup(settings, slot));
    const bool found = settings.childKeys().contains(nameKey);
    settings.endGroup();
    return found;
}

QString SlotFile::name(QSettings &settings, int slot) const
{
    settings.beginGroup(storedGroup(settings, slot));
    const QString text = presetvalue::label(settings.value(nameKey));
    settings.endGroup();
    return text;
}

QStringList SlotFile::entryTexts() const
{
    QSettings settings(fileName, QSettings::IniFormat);
    QStringList texts;
    for (int n = 1; n <= slotCount; ++n) {
        QString text = entryPrefix + QString::number(n) + QLatin1Char(']');
        if (exists(settings, n))
            text += QStringLiteral(" - ") + name(settings, n);
        texts << text;
    }
    return texts;
}

GroupContent readGroup(QSettings &settings, const QString &group)
{
    GroupContent content;
    settings.beginGroup(group);
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        content.append({key, settings.value(key)});
    settings.endGroup();
    return content;
}

void replaceGroup(QSettings &settings, const QString &group, const GroupContent &content)
{
    settings.remove(group);
    settings.beginGroup(group);
    for (const auto &[key, value] : content)
        settings.setValue(key, value);
    settings.endGroup();
}

namespace presetslots {
const SlotFile mainConfigs{QStringLiteral("_zt4qConfigs.preset"), QStringLiteral("CONFIG_"),
                           QStringLiteral("NameConfig"), QStringLiteral("[MAIN CONF ")};
const SlotFile notesPresets{QStringLiteral("_zt4qNotes.preset"), QStringLiteral("PRST_"),
                            QStringLiteral("NamePreset"), QStringLiteral("[PRST ")};
} // namespace presetslots
