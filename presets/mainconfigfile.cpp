#include "presets/mainconfigfile.h"

#include "presets/slotfile.h"

#include <QSettings>

namespace mainconfig {

QString groupName(int slot)
{
    return presetslots::mainConfigs.groupName(slot);
}

bool slotExists(const QSettings &settings, int slot)
{
    return presetslots::mainConfigs.exists(settings, slot);
}

QString slotLabel(QSettings &settings, int slot)
{
    return presetslots::mainConfigs.name(settings, slot);
}

QStringList slotEntryTexts()
{
    return presetslots::mainConfigs.entryTexts();
}

} // namespace mainconfig
