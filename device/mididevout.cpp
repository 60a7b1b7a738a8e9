#include "device/mididevout.h"
#include "device/shortmessage.h"

MidiDevOut::MidiDevOut(QObject *parent) : midi(parent) {}

unsigned MidiDevOut::open(int id)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (hMidiOut != 0)
            return MidiErrAlreadyOpen;
    }
    return open(outPort(id));
}

unsigned MidiDevOut::open(const Port &port)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (hMidiOut != 0)
            return MidiErrAlreadyOpen;
    }
    return openStanding(port, &findOutPort, [this](const Port &p) { return openListed(p); });
}

unsigned MidiDevOut::openListed(const Port &port)
{
    // The platform may take a while to open a port (a JACK client starts):
    // the lock is not held meanwhile, so the through forward never stalls.
    MidiOutHandle h = 0;
    const unsigned result = MidiPlatform::instance()->openOutput(port.id, &h);
    if (result != MidiOk)
        return result;
    std::lock_guard<std::mutex> lock(mutex);
    hMidiOut = h;
    portName = port.name;
    portId = port.id;
    openingNumber = ++openings;
    return MidiOk;
}

unsigned MidiDevOut::openByName(const QString &name)
{
    const Port port = findOutPort(name);
    return port.isNull() ? unsigned(MidiOk) : open(port);
}

unsigned MidiDevOut::close()
{
    MidiOutHandle h = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        portName.clear();
        portId.clear();
        h = hMidiOut;
        hMidiOut = 0;
        openingNumber = 0;
    }
    // A send racing with this close finds no handle, or one the platform has
    // already taken out of use: it fails instead of reaching a closed port.
    return MidiPlatform::instance()->closeOutput(h);
}

QString MidiDevOut::currentPortName() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return portName;
}

unsigned MidiDevOut::sendShortMessage(int status, int data1, int data2)
{
    // Refused before any platform sees it, whatever the backend would make of it.
    const std::uint32_t message = pack(status, data1, data2);
    if (!isShortMessage(message))
        return MidiErrBadMessage;
    std::lock_guard<std::mutex> lock(mutex);
    return MidiPlatform::instance()->sendShort(hMidiOut, message);
}

quint64 MidiDevOut::sendIfOpen(int status, int data1, int data2)
{
    const std::uint32_t message = pack(status, data1, data2);
    std::lock_guard<std::mutex> lock(mutex);
    if (hMidiOut == 0)
        return 0;
    if (isShortMessage(message) && MidiPlatform::instance()->sendShort(hMidiOut, message) == MidiOk)
        return 0;
    return openingNumber;
}

QString MidiDevOut::currentPortId() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return portId;
}

quint64 MidiDevOut::opening() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return openingNumber;
}
