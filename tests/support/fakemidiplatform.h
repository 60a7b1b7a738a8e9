#pragma once

#include "device/midiplatform.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// A MIDI system for tests: named ports that can appear, vanish and be renamed
// while the program runs, input delivered from a thread of its own through the
// real callback and router, and every sent message recorded with its time.
class FakeMidiPlatform : public MidiPlatform
{
public:
    struct Sent {
        QString port;
        std::uint32_t message;
        qint64 ms;   // since the platform was created
        quint8 status() const { return message & 0xFF; }
        quint8 data1() const { return (message >> 8) & 0xFF; }
        quint8 data2() const { return (message >> 16) & 0xFF; }
    };

    FakeMidiPlatform();
    ~FakeMidiPlatform() override;

    // Port list management; new ports are appended, so indices follow order.
    void addInput(const QString &name);
    void addOutput(const QString &name);
    void removeInput(const QString &name);   // every port of that name
    void removeOutput(const QString &name);
    // Every port of that name leaves the lists, while an output of that name
    // that is open still takes sends, which reach no one: a peer gone from a
    // system that does not tell its senders (JACK, ALSA).
    void vanish(const QString &name);
    void renameInput(int index, const QString &name);
    void renameOutput(int index, const QString &name);
    void setInputNameFails(int index, bool fails);
    void setOutputNameFails(int index, bool fails);
    // Sends on every open output of that name fail while set.
    void setSendFails(const QString &outputName, bool fails);
    void clearPorts();

    // Queues a message for the open, started input of that name, delivered on
    // the platform's thread after delayMs; dropped when no such input is live then.
    void deliver(const QString &inputName, quint8 status, quint8 data1, quint8 data2,
                 int delayMs = 0);
    // The same for an event of raw bytes, which reaches the input only when
    // it is exactly one short message, as with the system's ports.
    void deliverEvent(const QString &inputName, const QByteArray &event, int delayMs = 0);
    // Blocks until every queued message has been delivered.
    void waitDelivered();

    QList<Sent> sent() const;
    QList<Sent> sentTo(const QString &outputName) const;
    void clearSent();
    qint64 elapsedMs() const { return clock.elapsed(); }
    // Sends whose handle had been closed when they reached the platform
    // (counted since the last clearSent()).
    int staleSends() const;

    // Called on the sending thread for every message an open output accepted.
    std::function<void(const QString &output, quint8 status, quint8 data1, quint8 data2)> onSend;
    // Called as an open begins, outside the platform's lock: between the
    // listing that chose the port and its opening, where the ports may change.
    std::function<void()> beforeOpen;
    // The names of the ports open now, in list order; an output that has
    // vanished while open comes last.
    QStringList openInputs() const;
    QStringList openOutputs() const;

    int inputCount() override;
    int outputCount() override;
    bool inputName(int index, QString *name) override;
    bool outputName(int index, QString *name) override;
    // A port's identity is its number in this platform and its name: a port
    // added again under a name, or renamed, is another port.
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

private:
    struct Port {
        int id;
        QString name;
        bool nameFails = false;
        std::uintptr_t handle = 0;   // 0 while closed
        bool started = false;
        MidiInCallback callback = nullptr;
        std::uintptr_t instance = 0;
    };
    struct Pending {
        qint64 due;
        quint64 seq;
        QString input;
        std::uint32_t message;
    };

    static QString identity(const Port &port);
    static bool listedPort(const std::vector<Port> &ports, int index, QString *name, QString *id);
    static Port *portOf(std::vector<Port> &ports, const QString &id);
    void queue(const QString &inputName, std::uint32_t message, int delayMs);
    std::uintptr_t freeHandle(const std::vector<Port> &ports,
                              const std::vector<Port> &taken = {}) const;
    void run();

    QElapsedTimer clock;
    mutable std::mutex callbackMutex;   // held while a callback runs; close waits for it
    mutable std::mutex mutex;           // guards everything below
    std::condition_variable wake;
    std::vector<Port> inputs;
    std::vector<Port> outputs;
    std::vector<Port> vanishedOutputs;   // open, no longer listed
    std::map<QString, bool> failingSends;
    std::vector<std::uintptr_t> closedOutputHandles;
    QList<Sent> log;
    int stale = 0;
    int nextId = 1;
    quint64 nextSeq = 0;
    std::vector<Pending> pending;
    int inFlight = 0;
    bool stopping = false;
    std::thread thread;
};
