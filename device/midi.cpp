/*
 * Looks up the platform's MIDI ports by index, name or identity, and opens one even if it was
 * plugged in again since it was listed. The searches for inputs and outputs share one loop, which
 * a Direction points at the right platform calls. Nothing is cached, so each lookup asks the
 * platform again and may see a changed list.
 */
#include "device/midi.h"
#include "device/midiplatform.h"

namespace {
// One direction of the platform's lists.
struct Direction {
    int (MidiPlatform::*count)();
    bool (MidiPlatform::*port)(int, QString *, QString *);
};
const Direction inputs{&MidiPlatform::inputCount, &MidiPlatform::inputPort};
const Direction outputs{&MidiPlatform::outputCount, &MidiPlatform::outputPort};

midi::Port portAt(const Direction &d, int index)
{
    MidiPlatform *platform = MidiPlatform::instance();
    midi::Port port;
    // The count is checked first, so the platform is never asked for an index outside its list. A
    // port that cannot be read comes back null, not half filled.
    if (index < 0 || index >= (platform->*d.count)()
        || !(platform->*d.port)(index, &port.name, &port.id))
        return {};
    return port;
}

// Ports that cannot be read are skipped, so `wanted` never sees a null one. With duplicate names
// the lowest index wins.
midi::Port firstPort(const Direction &d, const std::function<bool(const midi::Port &)> &wanted)
{
    const int count = (MidiPlatform::instance()->*d.count)();
    for (int i = 0; i < count; ++i) {
        const midi::Port port = portAt(d, i);
        if (!port.isNull() && wanted(port))
            return port;
    }
    return {};
}
} // namespace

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

midi::Port midi::inPort(int id)
{
    return portAt(inputs, id);
}

midi::Port midi::outPort(int id)
{
    return portAt(outputs, id);
}

midi::Port midi::findInPort(const QString &name)
{
    return firstPort(inputs, [&](const Port &p) { return p.name == name; });
}

midi::Port midi::findOutPort(const QString &name)
{
    return firstPort(outputs, [&](const Port &p) { return p.name == name; });
}

bool midi::inPortListed(const QString &id)
{
    return !id.isEmpty() && !firstPort(inputs, [&](const Port &p) { return p.id == id; }).isNull();
}

bool midi::outPortListed(const QString &id)
{
    return !id.isEmpty() && !firstPort(outputs, [&](const Port &p) { return p.id == id; }).isNull();
}

unsigned midi::openStanding(const Port &port, Port (*find)(const QString &),
                            const std::function<unsigned(const Port &)> &openOne)
{
    if (port.isNull())
        return MidiErrBadIndex;
    const unsigned result = openOne(port);
    // Only a port that is gone is worth a second look; success and other errors go straight back
    // to the caller.
    if (result != MidiErrBadIndex)
        return result;
    const Port now = find(port.name);
    // Tried once more only under a new identity: if the name still leads to the same id, opening
    // it again is pointless and the first error stands.
    return now.isNull() || now.id == port.id ? result : openOne(now);
}
