/*
 * Maps slot numbers to groups of a preset file, and copies whole groups out of and into settings.
 * The lookups take a file the caller has read, so one read can serve many of them. Each goes
 * through groupName, and key access also through storedGroup.
 */
#include "presets/slotfile.h"

#include "presets/presetfile.h"
#include "presets/presetvalue.h"

#include <QSettings>

std::shared_ptr<const PresetFile> SlotFile::read() const
{
    return PresetFile::read(fileName);
}

QString SlotFile::groupName(int slot) const
{
    return groupPrefix + QString::number(slot);
}

QString SlotFile::storedGroup(const PresetFile &file, int slot) const
{
    // Keys are looked up under the file's own spelling of the group, which may differ from
    // groupName's.
    return file.spelling(groupName(slot));
}

bool SlotFile::exists(const PresetFile &file, int slot) const
{
    return file.hasGroup(groupName(slot));
}

bool SlotFile::hasName(const PresetFile &file, int slot) const
{
    return file.keys(storedGroup(file, slot)).contains(nameKey);
}

QString SlotFile::name(const PresetFile &file, int slot) const
{
    return presetvalue::label(file.value(storedGroup(file, slot) + QLatin1Char('/') + nameKey));
}

QStringList SlotFile::entryTexts(const PresetFile &file) const
{
    QStringList texts;
    for (int n = 1; n <= slotCount; ++n) {
        // Slot 3 labelled "Day" gives "[MAIN CONF 3] - Day", unused just "[MAIN CONF 3]". Entry n
        // sits at index n - 1, which the save dialogs rely on.
        QString text = entryPrefix + QString::number(n) + QLatin1Char(']');
        if (exists(file, n))
            text += QStringLiteral(" - ") + name(file, n);
        texts << text;
    }
    return texts;
}

GroupContent readGroup(QSettings &settings, const QString &group)
{
    GroupContent content;
    settings.beginGroup(group);
    // Keys are relative to the group and include those of subgroups, as "sub/key".
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        content.append({key, settings.value(key)});
    settings.endGroup();
    return content;
}

void replaceGroup(QSettings &settings, const QString &group, const GroupContent &content)
{
    // Removed first, or old keys missing from content would survive. An empty group name would
    // clear the whole current level.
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
