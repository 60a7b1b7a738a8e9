#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The file of the main configurations: slot n (1 to 128) is the group
// "CONFIG_" + n, found without regard to case, labelled by its "NameConfig".
namespace mainconfig {

constexpr int slotCount = 128;
inline const QString fileName = QStringLiteral("_zt4qConfigs.preset");
inline const QString labelKey = QStringLiteral("NameConfig");

QString groupName(int slot);
bool slotExists(const QSettings &settings, int slot);
// The slot's label; empty when the slot has none.
QString slotLabel(QSettings &settings, int slot);
// What the lists show for slots 1 to 128: "[MAIN CONF n] - label" for a used
// slot (with or without a label), "[MAIN CONF n]" for an empty one.
QStringList slotEntryTexts();

} // namespace mainconfig
