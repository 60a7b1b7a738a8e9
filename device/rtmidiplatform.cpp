#include "device/rtmidiplatform.h"

#include "device/midiapi.h"
#include "device/shortmessage.h"

#include <rtmidi/RtMidi.h>

#include <QDebug>
#include <QRegularExpression>

#include <atomic>
#include <vector>

namespace {
const char clientName[] = "ZT4Q Configuration";

RtMidi::Api chooseApi()
{
    const QString wanted = QString::fromLocal8Bit(qgetenv("ZT4Q_MIDI_API")).trimmed().toLower();
    bool known = false;
    const RtMidi::Api api = rtMidiApiFor(wanted, &known);
    if (!known)
        qDebug() << "ZT4Q_MIDI_API: unknown API" << wanted << "- using the default";
    return api;
}

void reportError(RtMidiError::Type, const std::string &text, void *)
{
    qDebug() << "MIDI:" << QString::fromStdString(text);
}
} // namespace

struct RtMidiPlatform::InPort {
    std::unique_ptr<RtMidiIn> in;
    MidiInCallback callback = nullptr;
    std::uintptr_t instance = 0;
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
    port->callback(reinterpret_cast<MidiInHandle>(port), MidiInData, port->instance, packed,
                   std::uintptr_t(timeStamp * 1000.0));
}

RtMidiPlatform::RtMidiPlatform() : api_(chooseApi()) {}

RtMidiPlatform::~RtMidiPlatform() = default;

QString RtMidiPlatform::cleanPortName(const QString &raw, bool alsa)
{
    QString name = raw;
    if (alsa) {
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

template <class Api>
bool portName(Api *api, int index, bool alsa, QString *name)
{
    if (!api || index < 0 || index >= portCount(api))
        return false;
    try {
        const std::string raw = api->getPortName(unsigned(index));
        if (raw.empty())
            return false;
        *name = RtMidiPlatform::cleanPortName(QString::fromStdString(raw), alsa);
        return true;
    } catch (const RtMidiError &) {
        return false;
    }
}
} // namespace

int RtMidiPlatform::inputCount()
{
    return portCount(probeIn());
}

int RtMidiPlatform::outputCount()
{
    return portCount(probeOut());
}

bool RtMidiPlatform::inputName(int index, QString *name)
{
    return portName(probeIn(), index, api_ == RtMidi::LINUX_ALSA, name);
}

bool RtMidiPlatform::outputName(int index, QString *name)
{
    return portName(probeOut(), index, api_ == RtMidi::LINUX_ALSA, name);
}

unsigned RtMidiPlatform::openInput(int index, MidiInCallback callback, std::uintptr_t instance,
                                   MidiInHandle *handle)
{
    if (index < 0 || index >= inputCount())
        return MidiErrBadIndex;
    auto port = std::make_unique<InPort>();
    port->callback = callback;
    port->instance = instance;
    try {
        port->in = std::make_unique<RtMidiIn>(RtMidi::Api(api_), clientName);
        port->in->setErrorCallback(reportError);
        // Real-time messages reach the router like any other; system-exclusive
        // data is never handled.
        port->in->ignoreTypes(true, false, false);
        port->in->setCallback(deliver, port.get());
        port->in->openPort(unsigned(index), "input");
        if (!port->in->isPortOpen())
            return MidiErrFailed;
    } catch (const RtMidiError &e) {
        qDebug() << "MIDI input open failed:" << QString::fromStdString(e.getMessage());
        return MidiErrFailed;
    }
    const MidiInHandle h = reinterpret_cast<MidiInHandle>(port.get());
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

unsigned RtMidiPlatform::openOutput(int index, MidiOutHandle *handle)
{
    if (index < 0 || index >= outputCount())
        return MidiErrBadIndex;
    auto port = std::make_unique<OutPort>();
    try {
        port->out = std::make_unique<RtMidiOut>(RtMidi::Api(api_), clientName);
        port->out->setErrorCallback(reportError);
        port->out->openPort(unsigned(index), "output");
        if (!port->out->isPortOpen())
            return MidiErrFailed;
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
    if (!isShortMessage(message))
        return MidiErrBadMessage;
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
        it->second->out->sendMessage(bytes, shortMessageLength(bytes[0]));
    } catch (const RtMidiError &) {
        return MidiErrFailed;
    }
    return MidiOk;
}

unsigned RtMidiPlatform::closeOutput(MidiOutHandle handle)
{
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
