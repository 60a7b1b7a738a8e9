#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class PresetFile;

// The file of the main configurations: slot n (1 to 128) is the group
// "CONFIG_" + n, found without regard to case, labelled by its "NameConfig".
namespace mainconfig {

constexpr int slotCount = 128;
inline const QString fileName = QStringLiteral("_zt4qConfigs.preset");
inline const QString labelKey = QStringLiteral("NameConfig");

// The file as it is now, parsed once per change of its bytes.
std::shared_ptr<const PresetFile> read();
QString groupName(int slot);
bool slotExists(const PresetFile &file, int slot);
// The slot's label; empty when the slot has none.
QString slotLabel(const PresetFile &file, int slot);
// What the lists show for slots 1 to 128: "[MAIN CONF n] - label" for a used
// slot (with or without a label), "[MAIN CONF n]" for an empty one.
QStringList slotEntryTexts(const PresetFile &file);

} // namespace mainconfig
