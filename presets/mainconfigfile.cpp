/*
 * Forwards each call to presetslots::mainConfigs, which thus decides how slots are read, named and
 * found; callers get the file from read() and pass it to the functions that look up slots.
 */
#include "presets/mainconfigfile.h"

#include "presets/presetfile.h"
#include "presets/slotfile.h"

namespace mainconfig {

std::shared_ptr<const PresetFile> read()
{
    return presetslots::mainConfigs.read();
}

QString groupName(int slot)
{
    return presetslots::mainConfigs.groupName(slot);
}

bool slotExists(const PresetFile &file, int slot)
{
    return presetslots::mainConfigs.exists(file, slot);
}

QString slotLabel(const PresetFile &file, int slot)
{
    return presetslots::mainConfigs.name(file, slot);
}

QStringList slotEntryTexts(const PresetFile &file)
{
    return presetslots::mainConfigs.entryTexts(file);
}

} // namespace mainconfig
