#include "device/mididevout.h"

MidiDevOut::MidiDevOut(QObject *parent) : midi(parent) {}

unsigned MidiDevOut::open(int id)
{
    const QString name = outPortName(id);
    std::lock_guard<std::mutex> lock(mutex);
    if (hMidiOut != 0)
        return MidiErrAlreadyOpen;
    MidiOutHandle h = 0;
    const unsigned result = MidiPlatform::instance()->openOutput(id, &h);
    if (result != MidiOk)
        return result;
    hMidiOut = h;
    portName = name;
    return MidiOk;
}

unsigned MidiDevOut::openByName(const QString &name)
{
    for (int id = 0; id < outPortCount(); ++id) {
        if (outPortName(id) == name)
            return open(id);
    }
    return MidiOk;
}

unsigned MidiDevOut::close()
{
    std::lock_guard<std::mutex> lock(mutex);
    portName.clear();
    const MidiOutHandle h = hMidiOut;
    hMidiOut = 0;
    return MidiPlatform::instance()->closeOutput(h);
}

QString MidiDevOut::currentPortName() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return portName;
}

unsigned MidiDevOut::sendShortMessage(int status, int data1, int data2)
{
    std::lock_guard<std::mutex> lock(mutex);
    return MidiPlatform::instance()->sendShort(hMidiOut, pack(status, data1, data2));
}
