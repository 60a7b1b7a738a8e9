#include "device/mididevin.h"
#include "device/midirouter.h"

MidiDevIn::MidiDevIn(QObject *parent) : midi(parent) {}

unsigned MidiDevIn::open(int id, void *instance)
{
    if (hMidiIn.load() != 0)
        return MidiErrAlreadyOpen;
    return open(inPort(id), instance);
}

unsigned MidiDevIn::open(const Port &port, void *instance)
{
    if (hMidiIn.load() != 0)
        return MidiErrAlreadyOpen;
    return openStanding(port, &findInPort,
                        [&](const Port &p) { return openListed(p, instance); });
}

unsigned MidiDevIn::openListed(const Port &port, void *instance)
{
    MidiInHandle h = 0;
    const unsigned result = MidiPlatform::instance()->openInput(
        port.id, midiInCallback, reinterpret_cast<std::uintptr_t>(instance), &h);
    if (result != MidiOk)
        return result;
    // Stored only after a successful open, so the router never files a message
    // under a handle this object does not own.
    hMidiIn.store(h);
    portName = port.name;
    portId = port.id;
    return MidiOk;
}

unsigned MidiDevIn::openByName(const QString &name, void *instance)
{
    const Port port = findInPort(name);
    return port.isNull() ? unsigned(MidiOk) : open(port, instance);
}

unsigned MidiDevIn::start()
{
    return MidiPlatform::instance()->startInput(hMidiIn.load());
}

unsigned MidiDevIn::stop()
{
    return MidiPlatform::instance()->stopInput(hMidiIn.load());
}

unsigned MidiDevIn::close()
{
    portName.clear();
    portId.clear();
    // Cleared before the platform close: a message still in flight for this
    // handle, or a later port that reuses its value, is never filed here.
    const MidiInHandle h = hMidiIn.exchange(0);
    return MidiPlatform::instance()->closeInput(h);
}

unsigned char MidiDevIn::lastByte(unsigned pos) const
{
    return byteOf(lastMessage.load(), pos);
}

void MidiDevIn::setLastByte(unsigned pos, unsigned char value)
{
    const unsigned shift = 8 * (pos > 2 ? 2 : pos);
    std::uint32_t word = lastMessage.load();
    std::uint32_t next;
    do {
        next = (word & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
    } while (!lastMessage.compare_exchange_weak(word, next));
}
