/*
 * Reaches the system's MIDI ports through RtMidi and asks JACK directly for what RtMidi leaves
 * out. A listing is taken afresh on each call, without the tool's own ports, and yields the
 * identity that openInput and openOutput look up again in a new RtMidi object. A successful open
 * keeps the port in a map under its own address, which is the handle the other calls take. Input
 * events arrive on RtMidi's thread in deliver, which drops them until startInput. Sends run under
 * the map lock; closes take the entry out under it and destroy the port afterwards.
 */
#include "device/rtmidiplatform.h"

#include "device/midiapi.h"
#include "device/shortmessage.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {
// Every client is opened under this name and isToolPort recognises the tool's ports by it, so both
// uses must keep sharing the one constant.
const char clientName[] = "ZT4Q Configuration";

RtMidi::Api chooseApi()
{
    // Trimming and lowering make " JACK " count as "jack".
    const QString wanted = QString::fromLocal8Bit(qgetenv("ZT4Q_MIDI_API")).trimmed().toLower();
    bool known = false;
    const RtMidi::Api api = rtMidiApiFor(wanted, &known);
    if (!known)
        qDebug() << "ZT4Q_MIDI_API: unknown API" << wanted << "- using the default";
    return api;
}

// Set on each RtMidi object once it is constructed. From then on RtMidi reports errors here
// instead of throwing, which is why openListed asks isPortOpen after an open; a failing
// constructor still throws.
void reportError(RtMidiError::Type, const std::string &text, void *)
{
    qDebug() << "MIDI:" << QString::fromStdString(text);
}
} // namespace

struct RtMidiPlatform::InPort {
    std::unique_ptr<RtMidiIn> in;
    MidiInCallback callback = nullptr;
    std::uintptr_t instance = 0;
    // Atomic because deliver reads it on RtMidi's thread without the map lock. It begins false, so
    // events that come between the open and startInput are dropped.
    std::atomic<bool> started{false};
};

struct RtMidiPlatform::OutPort {
    std::unique_ptr<RtMidiOut> out;
};

static void deliver(double timeStamp, std::vector<unsigned char> *message, void *user)
{
    auto *port = static_cast<RtMidiPlatform::InPort *>(user);
    std::uint32_t packed = 0;
    // JACK hands over each event as it was written: only one that is exactly
    // one short message is a message for the router.
    if (!port->started.load() || !message
        || !packShortMessage(message->data(), message->size(), &packed))
        return;
    // RtMidi gives the seconds since the previous message, so 0.25 goes on as 250 milliseconds. A
    // Note On 90 3C 7F arrives here packed as 0x7F3C90.
    port->callback(reinterpret_cast<MidiInHandle>(port), MidiInData, port->instance, packed,
                   std::uintptr_t(timeStamp * 1000.0));
}

// The API is chosen once for the object's life; a later change of the environment variable has no
// effect.
RtMidiPlatform::RtMidiPlatform() : api_(chooseApi()) {}

RtMidiPlatform::~RtMidiPlatform()
{
    if (jack_)
        jack_client_close(jack_);
}

bool RtMidiPlatform::alsa() const
{
    return api_ == RtMidi::LINUX_ALSA;
}

bool RtMidiPlatform::isToolPort(const std::string &raw, bool alsa)
{
    const QString name = QString::fromStdString(raw);
    const QString client = name.left(name.indexOf(QLatin1Char(':')));
    // ALSA lets several clients bear the same name, so an exact match finds them all.
    if (alsa)
        return client == QLatin1String(clientName);
    // JACK keeps client names unique by adding a number, so the name followed by "-01" is ours
    // too. The anchors keep out a client whose name merely begins like ours.
    static const QRegularExpression numbered(
        QStringLiteral("^%1(-\\d+)?$").arg(QRegularExpression::escape(QLatin1String(clientName))));
    return numbered.match(client).hasMatch();
}

// A client without ports of its own, for what RtMidi does not tell.
_jack_client *RtMidiPlatform::jackQueries()
{
    // Null is a normal answer: over ALSA no client is ever opened, and a failed open is remembered
    // rather than tried again at each listing. Callers then fall back to RtMidi's list and an
    // empty owner.
    if (api_ != RtMidi::UNIX_JACK || jack_ || jackFailed_)
        return jack_;
    jack_ = jack_client_open(clientName, JackNoStartServer, nullptr);
    if (!jack_) {
        qDebug() << "MIDI: no JACK client for the ports' identities";
        jackFailed_ = true;
    }
    return jack_;
}

QString RtMidiPlatform::cleanPortName(const QString &raw, bool alsa)
{
    QString name = raw;
    if (alsa) {
        // The numbers go first, so that the colon sought below is the client's: "Synth:Out 128:0"
        // becomes "Synth:Out", then "Out". With no client prefix, "Out 128:0" would otherwise be
        // cut down to "0".
        static const QRegularExpression numbers(QStringLiteral("\\s+\\d+:\\d+$"));
        name.remove(numbers);
    }
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        name = name.mid(colon + 1);
    return name;
}

RtMidiIn *RtMidiPlatform::probeIn()
{
    // The probe opens no port and serves only to read the list. A failure is remembered, and the
    // null it leaves counts as zero ports in portCount.
    if (!probeIn_ && !probeInFailed_) {
        try {
            probeIn_ = std::make_unique<RtMidiIn>(RtMidi::Api(api_), clientName);
            probeIn_->setErrorCallback(reportError);
        } catch (const RtMidiError &e) {
            qDebug() << "MIDI input API unavailable:" << QString::fromStdString(e.getMessage());
            probeInFailed_ = true;
        }
    }
    return probeIn_.get();
}

RtMidiOut *RtMidiPlatform::probeOut()
{
    if (!probeOut_ && !probeOutFailed_) {
        try {
            probeOut_ = std::make_unique<RtMidiOut>(RtMidi::Api(api_), clientName);
            probeOut_->setErrorCallback(reportError);
        } catch (const RtMidiError &e) {
            qDebug() << "MIDI output API unavailable:" << QString::fromStdString(e.getMessage());
            probeOutFailed_ = true;
        }
    }
    return probeOut_.get();
}

namespace {
template <class Api>
int portCount(Api *api)
{
    try {
        return api ? int(api->getPortCount()) : 0;
    } catch (const RtMidiError &) {
        return 0;
    }
}

// The full name RtMidi gives port `index` of its own list, "" when none.
template <class Api>
std::string rawName(Api &api, unsigned index)
{
    try {
        return index < api.getPortCount() ? api.getPortName(index) : std::string();
    } catch (const RtMidiError &) {
        return std::string();
    }
}

template <class Api>
std::vector<std::string> rawNames(Api *api)
{
    std::vector<std::string> raw;
    // A port that goes between the count and its turn leaves an empty name here, which listed
    // removes.
    for (int i = 0, count = portCount(api); i < count; ++i)
        raw.push_back(rawName(*api, unsigned(i)));
    return raw;
}

template <class Api>
int indexOf(Api &api, const std::string &raw)
{
    const unsigned count = portCount(&api);
    for (unsigned i = 0; i < count; ++i) {
        if (rawName(api, i) == raw)
            return int(i);
    }
    return -1;
}

// An identity is the port's full name and its owner's id, apart.
constexpr QChar idSeparator = QLatin1Char('\n');
} // namespace

std::vector<std::string> RtMidiPlatform::listed(bool input)
{
    std::vector<std::string> raw;
    if (_jack_client *jack = jackQueries()) {
        // RtMidi lists JACK's MIDI ports so, in this order: one call here for
        // the whole list.
        if (const char **ports = jack_get_ports(jack, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                                input ? JackPortIsOutput : JackPortIsInput)) {
            for (int i = 0; ports[i]; ++i)
                raw.emplace_back(ports[i]);
            jack_free(ports);
        }
    } else {
        raw = input ? rawNames(probeIn()) : rawNames(probeOut());
    }
    // Removing entries shifts the places: with the tool's port first and A second, A is 0 here but
    // 1 in RtMidi's list. An index from this list must therefore never be given to RtMidi;
    // openListed searches by full name instead.
    raw.erase(std::remove_if(raw.begin(), raw.end(),
                             [this](const std::string &r) {
                                 return r.empty() || isToolPort(r, alsa());
                             }),
              raw.end());
    return raw;
}

QString RtMidiPlatform::ownerOf(const std::string &raw)
{
    _jack_client *jack = jackQueries();
    if (!jack)
        return QString();
    const std::string client = raw.substr(0, raw.find(':'));
    // JACK allocates the string, so it goes back through jack_free. A client that has gone gives
    // "", which no longer equals the id kept in an identity.
    char *uuid = jack_get_uuid_for_client_name(jack, client.c_str());
    const QString owner = QString::fromLatin1(uuid ? uuid : "");
    jack_free(uuid);
    return owner;
}

QString RtMidiPlatform::identity(const std::string &raw)
{
    // The separator is added even when the owner is empty, because openListed rejects an identity
    // without one.
    return QString::fromStdString(raw) + idSeparator + ownerOf(raw);
}

bool RtMidiPlatform::listedPort(bool input, int index, QString *name, QString *id)
{
    // Each query lists anew, so an index taken from an earlier count may be out of range by now or
    // mean another port. Name and identity come from the same listing here and so belong together.
    const std::vector<std::string> raw = listed(input);
    if (index < 0 || index >= int(raw.size()))
        return false;
    if (name)
        *name = cleanPortName(QString::fromStdString(raw[index]), alsa());
    if (id)
        *id = identity(raw[index]);
    return true;
}

int RtMidiPlatform::inputCount()
{
    return int(listed(true).size());
}

int RtMidiPlatform::outputCount()
{
    return int(listed(false).size());
}

bool RtMidiPlatform::inputName(int index, QString *name)
{
    return listedPort(true, index, name, nullptr);
}

bool RtMidiPlatform::outputName(int index, QString *name)
{
    return listedPort(false, index, name, nullptr);
}

bool RtMidiPlatform::inputPort(int index, QString *name, QString *id)
{
    return listedPort(true, index, name, id);
}

bool RtMidiPlatform::outputPort(int index, QString *name, QString *id)
{
    return listedPort(false, index, name, id);
}

// Opens, on a new RtMidi object, the port of that identity at its place in
// the object's own list. RtMidi looks the place up once more to join it, and
// over JACK joins by name and says nothing when the name has gone: so the
// port at that place must still be the one asked for after the open.
template <class Api>
unsigned RtMidiPlatform::openListed(Api &api, const QString &id, const char *portName)
{
    // Splitting at the last separator undoes identity: "Synth:Out", a line break and "42" give the
    // name "Synth:Out" and the owner "42".
    const int split = id.lastIndexOf(idSeparator);
    if (split < 0)
        return MidiErrBadIndex;
    const std::string raw = id.left(split).toStdString();
    const QString owner = id.mid(split + 1);
    const int index = indexOf(api, raw);
    // The name alone would also match a client started again under it; the owner's id tells the
    // two apart.
    if (index < 0 || ownerOf(raw) != owner)
        return MidiErrBadIndex;
    api.openPort(unsigned(index), portName);
    if (!api.isPortOpen())
        return MidiErrFailed;
    // On a mismatch the port may already be joined; the caller's early return destroys the RtMidi
    // object and with it the connection.
    if (rawName(api, unsigned(index)) != raw || ownerOf(raw) != owner)
        return MidiErrBadIndex;
    return MidiOk;
}

// On failure *handle is left untouched and the half-built port is destroyed on return. The new
// port stays silent until startInput.
unsigned RtMidiPlatform::openInput(const QString &id, MidiInCallback callback,
                                   std::uintptr_t instance, MidiInHandle *handle)
{
    auto port = std::make_unique<InPort>();
    port->callback = callback;
    port->instance = instance;
    try {
        port->in = std::make_unique<RtMidiIn>(RtMidi::Api(api_), clientName);
        port->in->setErrorCallback(reportError);
        // Real-time messages reach the router like any other; system-exclusive
        // data is never handled.
        port->in->ignoreTypes(true, false, false);
        // The callback keeps this raw pointer. Moving the unique_ptr into the map later does not
        // move the InPort, so both the pointer and the handle stay valid until the close.
        port->in->setCallback(deliver, port.get());
        const unsigned result = openListed(*port->in, id, "input");
        if (result != MidiOk)
            return result;
    } catch (const RtMidiError &e) {
        qDebug() << "MIDI input open failed:" << QString::fromStdString(e.getMessage());
        return MidiErrFailed;
    }
    const MidiInHandle h = reinterpret_cast<MidiInHandle>(port.get());
    // Taken only for the insertion, so a slow open does not hold up sends on other ports.
    std::lock_guard<std::mutex> lock(mutex_);
    inputs_[h] = std::move(port);
    *handle = h;
    return MidiOk;
}

unsigned RtMidiPlatform::startInput(MidiInHandle handle)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = inputs_.find(handle);
    if (it == inputs_.end())
        return MidiErrInvalidHandle;
    it->second->started.store(true);
    return MidiOk;
}

unsigned RtMidiPlatform::stopInput(MidiInHandle handle)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = inputs_.find(handle);
    if (it == inputs_.end())
        return MidiErrInvalidHandle;
    // The port stays open and can be started again. This does not wait for a callback already past
    // the test in deliver; closeInput does.
    it->second->started.store(false);
    return MidiOk;
}

unsigned RtMidiPlatform::closeInput(MidiInHandle handle)
{
    std::unique_ptr<InPort> port;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = inputs_.find(handle);
        if (it == inputs_.end())
            return MidiErrInvalidHandle;
        port = std::move(it->second);
        inputs_.erase(it);
    }
    // Deleting the RtMidi object waits for its callback thread, which may be
    // forwarding through this platform: the map lock must be free by now.
    port->started.store(false);
    try {
        port->in.reset();
    } catch (const RtMidiError &) {
    }
    return MidiOk;
}

unsigned RtMidiPlatform::openOutput(const QString &id, MidiOutHandle *handle)
{
    // Same course as openInput, but with no callback and no start step: the handle can send at
    // once.
    auto port = std::make_unique<OutPort>();
    try {
        port->out = std::make_unique<RtMidiOut>(RtMidi::Api(api_), clientName);
        port->out->setErrorCallback(reportError);
        const unsigned result = openListed(*port->out, id, "output");
        if (result != MidiOk)
            return result;
    } catch (const RtMidiError &e) {
        qDebug() << "MIDI output open failed:" << QString::fromStdString(e.getMessage());
        return MidiErrFailed;
    }
    const MidiOutHandle h = reinterpret_cast<MidiOutHandle>(port.get());
    std::lock_guard<std::mutex> lock(mutex_);
    outputs_[h] = std::move(port);
    *handle = h;
    return MidiOk;
}

unsigned RtMidiPlatform::sendShort(MidiOutHandle handle, std::uint32_t message)
{
    // 0x7F3C90 passes, as status 90 calls for two data bytes and both are below 0x80; 0x803C90
    // fails on its last byte.
    if (!isShortMessage(message))
        return MidiErrBadMessage;
    // Held through the send, so that closeOutput on another thread cannot destroy the port while
    // it is in use.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = outputs_.find(handle);
    if (it == outputs_.end())
        return MidiErrInvalidHandle;
    const unsigned char bytes[3] = {shortMessageByte(message, 0), shortMessageByte(message, 1),
                                    shortMessageByte(message, 2)};
    // JACK carries what it is given as one event, so every API gets the
    // message's own length: a byte more would reach the receiver as data of
    // a second message.
    try {
        // For 0x05C0 the length is 2, so C0 05 goes out and the third byte stays behind.
        it->second->out->sendMessage(bytes, shortMessageLength(bytes[0]));
    } catch (const RtMidiError &) {
        return MidiErrFailed;
    }
    return MidiOk;
}

unsigned RtMidiPlatform::closeOutput(MidiOutHandle handle)
{
    // Outlives the locked block, so the port is destroyed with the lock free. A send either
    // finishes before the entry is taken out or finds no handle and gets MidiErrInvalidHandle, as
    // does a second close.
    std::unique_ptr<OutPort> port;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = outputs_.find(handle);
        if (it == outputs_.end())
            return MidiErrInvalidHandle;
        port = std::move(it->second);
        outputs_.erase(it);
    }
    try {
        port->out.reset();
    } catch (const RtMidiError &) {
    }
    return MidiOk;
}
