#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class PresetFile;
class QSettings;

// A preset file of 128 numbered slots: slot n (1 to 128) is the top-level
// group groupPrefix + n, found without regard to case and entered by the name
// the file spells; its name is the key nameKey of the group, matched exactly.
// The slots are those of the file as it was read.
struct SlotFile {
    static constexpr int slotCount = 128;

    QString fileName;
    QString groupPrefix;   // "CONFIG_", "PRST_"
    QString nameKey;
    QString entryPrefix;   // "[MAIN CONF ", "[PRST "

    // The file as it is now, parsed once per change of its bytes.
    std::shared_ptr<const PresetFile> read() const;

    // groupPrefix + n, as the program writes it.
    QString groupName(int slot) const;
    // The group as the file spells it; groupName(slot) when it is missing.
    QString storedGroup(const PresetFile &file, int slot) const;
    bool exists(const PresetFile &file, int slot) const;
    bool hasName(const PresetFile &file, int slot) const;
    // The slot's name; empty when it has none.
    QString name(const PresetFile &file, int slot) const;
    // What the lists show for slots 1 to 128: entryPrefix + n + "] - " + name
    // for a used slot (with or without a name), entryPrefix + n + "]" for an
    // empty one.
    QStringList entryTexts(const PresetFile &file) const;
};

// Every key of a group, nested ones included, with its value as stored.
using GroupContent = QList<QPair<QString, QVariant>>;
GroupContent readGroup(QSettings &settings, const QString &group);
// Makes `group` hold exactly `content`: its other keys go.
void replaceGroup(QSettings &settings, const QString &group, const GroupContent &content);

namespace presetslots {
extern const SlotFile mainConfigs;
extern const SlotFile notesPresets;
} // namespace presetslots
