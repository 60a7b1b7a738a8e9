/*
 * Hands out the one platform in use: the pointer last installed or, while that is null, a default
 * built on its first use.
 */
#include "device/midiplatform.h"
#include "device/rtmidiplatform.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<MidiPlatform *> installed{nullptr};

MidiPlatform *defaultPlatform()
{
    static RtMidiPlatform platform;
    return &platform;
}
} // namespace

MidiPlatform *MidiPlatform::instance()
{
    MidiPlatform *p = installed.load();
    return p ? p : defaultPlatform();
}

void MidiPlatform::install(MidiPlatform *platform)
{
    installed.store(platform);
}
