#pragma once

#include "device/midi.h"
#include "device/midiplatform.h"

#include <mutex>

// One output port. Its handle and name are guarded by a lock, because the
// through forward sends on the MIDI thread while the GUI thread may close it.
class MidiDevOut : public midi
{
    Q_OBJECT
public:
    explicit MidiDevOut(QObject *parent = nullptr);

    unsigned open(int id);
    // Opens the listed port by its identity, or, when it has gone since, the
    // one that stands under its name now; MidiErrBadIndex when none does.
    unsigned open(const Port &port);
    unsigned openByName(const QString &name);
    unsigned close();
    QString currentPortName() const;
    // The identity of the port open, "" while closed.
    QString currentPortId() const;
    unsigned sendShortMessage(int status, int data1, int data2);
    // Sends on the port that is open, if any: looking and sending are one
    // step under the lock a close takes, so a close from another thread never
    // falls between them, and a port closed just before is no failure.
    // Returns the opening the send failed on, 0 when sent or nothing is open.
    quint64 sendIfOpen(int status, int data1, int data2);
    // The number of the port's current opening, 0 while closed: a failure
    // reported later names the opening it happened on.
    quint64 opening() const;

    static std::uint32_t pack(int status, int data1, int data2)
    {
        return std::uint32_t(status & 0xFF) | std::uint32_t(data1 & 0xFF) << 8
             | std::uint32_t(data2 & 0xFF) << 16;
    }

private:
    unsigned openListed(const Port &port);

    mutable std::mutex mutex;
    MidiOutHandle hMidiOut = 0;
    QString portName;
    QString portId;
    quint64 openingNumber = 0;
    quint64 openings = 0;
};
