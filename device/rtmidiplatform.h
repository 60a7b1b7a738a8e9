#pragma once

#include "device/midiplatform.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;
struct _jack_client;

// Production backend over RtMidi. ZT4Q_MIDI_API ("alsa" or "jack") picks the
// API; unset, ALSA is used when its sequencer exists and JACK otherwise. An API
// that cannot start offers no ports; no RtMidi exception leaves this class.
//
// RtMidi tells a port by its place in the list only, and every RtMidi object
// is a client of its own, whose ports the lists show like any other: this
// class leaves the tool's own ports out and gives each port an identity, its
// full name (ALSA's has the client and port numbers), and over JACK also the
// id of the client that owns it, which a client started again under its name
// does not keep. JACK is asked for it directly, RtMidi not telling.
class RtMidiPlatform : public MidiPlatform
{
public:
    RtMidiPlatform();
    ~RtMidiPlatform() override;

    int inputCount() override;
    int outputCount() override;
    bool inputName(int index, QString *name) override;
    bool outputName(int index, QString *name) override;
    bool inputPort(int index, QString *name, QString *id) override;
    bool outputPort(int index, QString *name, QString *id) override;

    unsigned openInput(const QString &id, MidiInCallback callback, std::uintptr_t instance,
                       MidiInHandle *handle) override;
    unsigned startInput(MidiInHandle handle) override;
    unsigned stopInput(MidiInHandle handle) override;
    unsigned closeInput(MidiInHandle handle) override;

    unsigned openOutput(const QString &id, MidiOutHandle *handle) override;
    unsigned sendShort(MidiOutHandle handle, std::uint32_t message) override;
    unsigned closeOutput(MidiOutHandle handle) override;

    // The port's name as its owner gave it: without JACK's "client:" prefix and
    // without ALSA's client name and "client:port" numbers.
    static QString cleanPortName(const QString &raw, bool alsa);

    struct InPort;
    struct OutPort;

    // Whether a port of that full name belongs to one of the tool's own
    // clients (RtMidi names them all alike; JACK numbers the later ones).
    static bool isToolPort(const std::string &raw, bool alsa);

private:
    RtMidiIn *probeIn();
    RtMidiOut *probeOut();
    _jack_client *jackQueries();
    bool alsa() const;
    // The full names of the ports listed now, the tool's own left out: JACK's
    // sources for inputs, its destinations for outputs.
    std::vector<std::string> listed(bool input);
    bool listedPort(bool input, int index, QString *name, QString *id);
    // The id of the JACK client that owns the port of that full name; "" for
    // ALSA, whose full names carry their numbers.
    QString ownerOf(const std::string &raw);
    QString identity(const std::string &raw);
    template <class Api>
    unsigned openListed(Api &api, const QString &id, const char *portName);

    int api_;
    _jack_client *jack_ = nullptr;
    bool jackFailed_ = false;
    std::unique_ptr<RtMidiIn> probeIn_;
    std::unique_ptr<RtMidiOut> probeOut_;
    bool probeInFailed_ = false;
    bool probeOutFailed_ = false;
    std::mutex mutex_;   // guards the two maps; never held while RtMidi joins a thread
    std::map<MidiInHandle, std::unique_ptr<InPort>> inputs_;
    std::map<MidiOutHandle, std::unique_ptr<OutPort>> outputs_;
};
