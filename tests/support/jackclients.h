#pragma once

// A keyboard and a synth over JACK, each a client of its own that carries
// the name of its one port, for the tests and measurements of the tool's
// thru: the keyboard plays timed streams from its own thread, the synth
// records every event it gets with its time.

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <chrono>
#include <mutex>
#include <thread>

namespace jackclients {

using Event = QByteArray;

inline Event midiEvent(int status, int data1, int data2)
{
    const char bytes[3] = {char(status), char(data1), char(data2)};
    return Event(bytes, 3);
}

// Microseconds on the clock that both sides read.
inline qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Synth
{
public:
    struct Got {
        Event event;
        qint64 us;
    };

    explicit Synth(const QString &name) : in(RtMidi::UNIX_JACK, name.toStdString())
    {
        in.ignoreTypes(false, false, false);
        in.setCallback(&Synth::take, this);
        in.openVirtualPort(name.toStdString());
    }
    QList<Got> got() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return list;
    }
    QList<Event> events() const
    {
        QList<Event> events;
        for (const Got &g : got())
            events << g.event;
        return events;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        list.clear();
    }
    bool came(const Event &e, int timeoutMs) const
    {
        return QTest::qWaitFor([&] { return events().contains(e); }, timeoutMs);
    }

private:
    static void take(double, std::vector<unsigned char> *message, void *self)
    {
        auto *synth = static_cast<Synth *>(self);
        const Event e(reinterpret_cast<const char *>(message->data()), int(message->size()));
        std::lock_guard<std::mutex> lock(synth->mutex);
        synth->list.append({e, nowUs()});
    }

    RtMidiIn in;
    mutable std::mutex mutex;
    QList<Got> list;
};

class Keys
{
public:
    struct Timed {
        int atMs;
        Event event;
    };

    explicit Keys(const QString &name) : out(RtMidi::UNIX_JACK, name.toStdString())
    {
        out.openVirtualPort(name.toStdString());
    }
    ~Keys() { finish(); }

    void send(const Event &e)
    {
        out.sendMessage(reinterpret_cast<const unsigned char *>(e.constData()), size_t(e.size()));
    }
    // Plays the stream from now; sentUs() has each event's time once finished.
    void play(const QList<Timed> &stream)
    {
        finish();
        sent.clear();
        player = std::thread([this, stream] {
            const qint64 start = nowUs();
            for (const Timed &t : stream) {
                const qint64 left = start + 1000 * qint64(t.atMs) - nowUs();
                if (left > 0)
                    QThread::usleep(ulong(left));
                sent << nowUs();
                send(t.event);
            }
        });
    }
    void finish()
    {
        if (player.joinable())
            player.join();
    }
    QList<qint64> sentUs() const { return sent; }

private:
    RtMidiOut out;
    std::thread player;
    QList<qint64> sent;
};

// A held note with aftertouch every 2 ms for `lengthMs`, its Note Off at
// `noteOffMs`, then `last`. Each aftertouch event is told apart by its bytes.
inline QList<Keys::Timed> heldNote(int lengthMs, int noteOffMs, const Event &last)
{
    const Event noteOn = midiEvent(0x9F, 60, 100);
    const Event noteOff = midiEvent(0x8F, 60, 0);
    QList<Keys::Timed> stream{{0, noteOn}};
    for (int i = 0; 2 * (i + 1) < lengthMs; ++i) {
        const int at = 2 * (i + 1);
        if (at >= noteOffMs && stream.last().atMs < noteOffMs)
            stream.append({noteOffMs, noteOff});
        stream.append({at, midiEvent(0xAF, (i >> 7) & 0x7F, i & 0x7F)});
    }
    stream.append({lengthMs, last});
    return stream;
}

inline QList<Event> eventsOf(const QList<Keys::Timed> &stream)
{
    QList<Event> events;
    for (const Keys::Timed &t : stream)
        events << t.event;
    return events;
}

// The names of the MIDI ports of every client but the tool's, as the tool
// lists them (without "client:"), in JACK's order: the sources, or the
// destinations.
inline QStringList devicePortNames(bool sources)
{
    jack_client_t *client = jack_client_open("zt4q-graph", JackNoStartServer, nullptr);
    if (!client)
        return {QStringLiteral("no JACK client")};
    QStringList names;
    if (const char **ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                            sources ? JackPortIsOutput : JackPortIsInput)) {
        for (int i = 0; ports[i]; ++i) {
            const QString name = QString::fromUtf8(ports[i]);
            if (!name.startsWith(QLatin1String("ZT4Q Configuration")))
                names << name.mid(name.indexOf(QLatin1Char(':')) + 1);
        }
        jack_free(ports);
    }
    jack_client_close(client);
    return names;
}

// The connections from a port of the tool's own clients to another of them,
// as "from -> to": the tool's clients are named "ZT4Q Configuration", and
// JACK numbers the names of the next ones ("ZT4Q Configuration-01").
inline QStringList toolSelfConnections()
{
    const char tool[] = "ZT4Q Configuration";
    jack_client_t *client = jack_client_open("zt4q-graph", JackNoStartServer, nullptr);
    if (!client)
        return {QStringLiteral("no JACK client")};
    QStringList found;
    if (const char **ports = jack_get_ports(client, "^ZT4Q Configuration", JACK_DEFAULT_MIDI_TYPE,
                                            JackPortIsOutput)) {
        for (int i = 0; ports[i]; ++i) {
            const char **to = jack_port_get_all_connections(client,
                                                            jack_port_by_name(client, ports[i]));
            for (int j = 0; to && to[j]; ++j) {
                if (QString::fromUtf8(to[j]).startsWith(QLatin1String(tool)))
                    found << QStringLiteral("%1 -> %2").arg(QString::fromUtf8(ports[i]),
                                                           QString::fromUtf8(to[j]));
            }
            jack_free(to);
        }
        jack_free(ports);
    }
    jack_client_close(client);
    return found;
}

} // namespace jackclients
