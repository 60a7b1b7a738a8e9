#pragma once

#include <QString>
#include <cstdint>

// Opaque handles of open platform ports; 0 is never a valid handle.
using MidiInHandle = std::uintptr_t;
using MidiOutHandle = std::uintptr_t;

// Result codes of the platform layer: 0 is success, anything else a failure.
enum MidiResult : unsigned {
    MidiOk = 0,
    MidiErrFailed = 1,          // the backend refused the operation
    MidiErrBadIndex = 2,        // port index out of range, or no port of that identity now
    MidiErrAlreadyOpen = 4,     // second open of an object that is open
    MidiErrInvalidHandle = 5,   // closed, unknown or null handle
    MidiErrBadMessage = 11,     // not one well-formed short message: nothing sent
};

// Kind of an input callback event; only short data messages are delivered.
enum MidiInEvent : unsigned {
    MidiInData = 0x3C3,
};

// Called on the backend's own thread for every incoming short message.
// param1 holds status | data1 << 8 | data2 << 16 (0 in the bytes the message
// does not use), param2 the backend's time stamp.
using MidiInCallback = void (*)(MidiInHandle handle, unsigned event, std::uintptr_t instance,
                                std::uintptr_t param1, std::uintptr_t param2);

// The only way the port classes reach the system's MIDI ports; the port
// classes keep their behaviour on top of it. Its one rule is the one of the
// system call it stands for: a short message leaves with the length its
// status gives, and one that is not well formed (see shortmessage.h) is not
// sent; on input, only events that are exactly one short message reach the
// callback.
//
// Ports are listed by index in the system's order; the tool's own ports are
// never listed. A port's identity tells the port that stands under a name
// now from one that stood there before (a device plugged in again, a client
// started again under its name) and changes with the name. A port is opened
// by its identity: the one listed, whatever came or went since the listing,
// or none (MidiErrBadIndex) when it has gone.
class MidiPlatform
{
public:
    virtual ~MidiPlatform() = default;

    virtual int inputCount() = 0;
    virtual int outputCount() = 0;
    // False when the port's name cannot be queried (index out of range included).
    virtual bool inputName(int index, QString *name) = 0;
    virtual bool outputName(int index, QString *name) = 0;
    // The port's name and identity, read together; false as for the name.
    virtual bool inputPort(int index, QString *name, QString *id) = 0;
    virtual bool outputPort(int index, QString *name, QString *id) = 0;

    virtual unsigned openInput(const QString &id, MidiInCallback callback, std::uintptr_t instance,
                               MidiInHandle *handle) = 0;
    virtual unsigned startInput(MidiInHandle handle) = 0;
    virtual unsigned stopInput(MidiInHandle handle) = 0;
    virtual unsigned closeInput(MidiInHandle handle) = 0;

    virtual unsigned openOutput(const QString &id, MidiOutHandle *handle) = 0;
    virtual unsigned sendShort(MidiOutHandle handle, std::uint32_t message) = 0;
    virtual unsigned closeOutput(MidiOutHandle handle) = 0;

    // The platform in use; the RtMidi backend unless another one was installed
    // before the first port operation.
    static MidiPlatform *instance();
    // Installs a platform (not owned); nullptr goes back to the default backend.
    static void install(MidiPlatform *platform);
};
