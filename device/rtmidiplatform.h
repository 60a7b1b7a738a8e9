#pragma once

#include "device/midiplatform.h"

#include <map>
#include <memory>
#include <mutex>

class RtMidiIn;
class RtMidiOut;

// Production backend over RtMidi. ZT4Q_MIDI_API ("alsa" or "jack") picks the
// API; unset, ALSA is used when its sequencer exists and JACK otherwise. An API
// that cannot start offers no ports; no RtMidi exception leaves this class.
class RtMidiPlatform : public MidiPlatform
{
public:
    RtMidiPlatform();
    ~RtMidiPlatform() override;

    int inputCount() override;
    int outputCount() override;
    bool inputName(int index, QString *name) override;
    bool outputName(int index, QString *name) override;

    unsigned openInput(int index, MidiInCallback callback, std::uintptr_t instance,
                       MidiInHandle *handle) override;
    unsigned startInput(MidiInHandle handle) override;
    unsigned stopInput(MidiInHandle handle) override;
    unsigned closeInput(MidiInHandle handle) override;

    unsigned openOutput(int index, MidiOutHandle *handle) override;
    unsigned sendShort(MidiOutHandle handle, std::uint32_t message) override;
    unsigned closeOutput(MidiOutHandle handle) override;

    // The port's name as its owner gave it: without JACK's "client:" prefix and
    // without ALSA's client name and "client:port" numbers.
    static QString cleanPortName(const QString &raw, bool alsa);

    struct InPort;
    struct OutPort;

private:
    RtMidiIn *probeIn();
    RtMidiOut *probeOut();

    int api_;
    std::unique_ptr<RtMidiIn> probeIn_;
    std::unique_ptr<RtMidiOut> probeOut_;
    bool probeInFailed_ = false;
    bool probeOutFailed_ = false;
    std::mutex mutex_;   // guards the two maps; never held while RtMidi joins a thread
    std::map<MidiInHandle, std::unique_ptr<InPort>> inputs_;
    std::map<MidiOutHandle, std::unique_ptr<OutPort>> outputs_;
};
