#pragma once

#include "device/midi.h"
#include "device/midiplatform.h"

#include <atomic>
#include <cstdint>

// One input port. The last message is one atomic word (status | data1 << 8 |
// data2 << 16) written by the router on the MIDI thread and read on the GUI thread.
class MidiDevIn : public midi
{
    Q_OBJECT
public:
    explicit MidiDevIn(QObject *parent = nullptr);

    unsigned open(int id, void *instance);
    // Opens the listed port by its identity, or, when it has gone since, the
    // one that stands under its name now; MidiErrBadIndex when none does.
    unsigned open(const Port &port, void *instance);
    // Opens the first port whose whole name equals `name` (case-sensitive);
    // returns 0 without opening anything when no port has that name.
    unsigned openByName(const QString &name, void *instance);
    unsigned start();
    unsigned stop();
    unsigned close();

    MidiInHandle handle() const { return hMidiIn.load(); }
    QString currentPortName() const { return portName; }
    // The identity of the port open, "" while closed.
    QString currentPortId() const { return portId; }

    unsigned char lastByte(unsigned pos) const;
    void setLastByte(unsigned pos, unsigned char value);
    // Whole-message access: one load, one store.
    std::uint32_t lastMessageWord() const { return lastMessage.load(); }
    void setLastMessageWord(std::uint32_t word) { lastMessage.store(word & 0xFFFFFF); }
    void clearLastMessage() { lastMessage.store(0); }

    static unsigned char byteOf(std::uint32_t word, unsigned pos)
    {
        return (word >> (8 * (pos > 2 ? 2 : pos))) & 0xFF;
    }

signals:
    void harpInCalled();
    void extInCalled(uchar data1, uchar data2, uchar data3);
    // The echo of a message of this input failed on the external output's
    // opening `opening` (MidiDevOut::opening()).
    void echoFailed(quint64 opening);

private:
    unsigned openListed(const Port &port, void *instance);

    std::atomic<MidiInHandle> hMidiIn{0};
    QString portName;
    QString portId;
    std::atomic<std::uint32_t> lastMessage{0};
};
