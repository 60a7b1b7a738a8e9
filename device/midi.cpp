#include "device/midi.h"
#include "device/midiplatform.h"

int midi::inPortCount()
{
    return MidiPlatform::instance()->inputCount();
}

int midi::outPortCount()
{
    return MidiPlatform::instance()->outputCount();
}

QString midi::inPortName(int id)
{
    QString name;
    if (id < 0 || id >= inPortCount() || !MidiPlatform::instance()->inputName(id, &name))
        return QString();
    return name;
}

QString midi::outPortName(int id)
{
    QString name;
    if (id < 0 || id >= outPortCount() || !MidiPlatform::instance()->outputName(id, &name))
        return QString();
    return name;
}
