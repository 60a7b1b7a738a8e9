// The RtMidi backend over a real transport: a private JACK server with the
// dummy driver and virtual ports named like the unit's.
#include "app/globals.h"
#include "device/rtmidiplatform.h"
#include "tests/support/jackserver.h"

#include <rtmidi/RtMidi.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <mutex>

namespace {
const QString unitOut = QStringLiteral("ZT4Q Interactive");            // the tool sends here
const QString unitIn = QStringLiteral("MIDIIN2 (ZT4Q Interactive)");   // the tool listens here

// A message after the one under test: once it is there, anything the one
// under test made leave would be there before it.
const QByteArray marker("\xB0\x7F\x7F");

// The explicit length keeps zero bytes, and the copy stays valid after RtMidi reuses its buffer.
QByteArray bytesOf(const std::vector<unsigned char> &message)
{
    return QByteArray(reinterpret_cast<const char *>(message.data()), int(message.size()));
}

// A port of the test's own that records every event it receives as its bytes.
class Catcher
{
public:
    explicit Catcher(const QString &name) : in(RtMidi::UNIX_JACK, "zt4q-wire")
    {
        // By default RtMidi drops system exclusive, timing and active sensing messages. Without
        // this the clock and active sensing rows would never see their event, and a system
        // exclusive message that got out would go unnoticed.
        in.ignoreTypes(false, false, false);
        // Set before the port opens, so that no event can arrive without a receiver. The callback
        // keeps this address, so the object has to stay where it is.
        in.setCallback(&Catcher::take, this);
        in.openVirtualPort(name.toStdString());
    }
    QList<QByteArray> events() const
    {
        // RtMidi calls take() on a thread of its own, so readers get a copy made under the lock.
        std::lock_guard<std::mutex> lock(mutex);
        return list;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        list.clear();
    }
    // The events up to the marker; false when it did not come.
    bool takeUpToMarker(QList<QByteArray> *taken)
    {
        // Polls for up to 3 s. On a timeout the list is left as it is and the output is not
        // touched, so the next user has to call clear() first.
        QElapsedTimer clock;
        clock.start();
        // events() takes and releases the lock by itself. The mutex is not recursive, so it must
        // not be held around this call.
        while (!events().contains(marker)) {
            if (clock.elapsed() > 3000)
                return false;
            QTest::qWait(2);
        }
        // Hands over what came before the marker and drops the rest, the marker included: from 91
        // 3C 40 and B0 7F 7F the caller gets the one note event, and the next case starts with an
        // empty list.
        std::lock_guard<std::mutex> lock(mutex);
        *taken = list.mid(0, list.indexOf(marker));
        list.clear();
        return true;
    }

private:
    // Static because RtMidi takes a plain function pointer; the object comes back through the user
    // pointer given in the constructor.
    static void take(double, std::vector<unsigned char> *message, void *self)
    {
        auto *catcher = static_cast<Catcher *>(self);
        std::lock_guard<std::mutex> lock(catcher->mutex);
        catcher->list.append(bytesOf(*message));
    }

    RtMidiIn in;
    mutable std::mutex mutex;
    QList<QByteArray> list;
};

// A port of the test's own that sends raw events.
class Source
{
public:
    explicit Source(const QString &name) : out(RtMidi::UNIX_JACK, "zt4q-wire")
    {
        out.openVirtualPort(name.toStdString());
    }
    void send(const QByteArray &event)
    {
        // Sends the bytes as one event of exactly this length, so that a row can also feed
        // malformed input such as a lone 0x91.
        out.sendMessage(reinterpret_cast<const unsigned char *>(event.constData()),
                        size_t(event.size()));
    }

private:
    RtMidiOut out;
};

// The tool's external, through and device output ports, opened over JACK on
// ports of the test, and its external input fed by the test.
struct Wire {
    // The test's ports are members and open during construction, so they all exist by the time
    // open() looks them up by name.
    Catcher unit{QStringLiteral("Wire Unit")};
    Catcher ext{QStringLiteral("Wire Ext")};
    Catcher thruSink{QStringLiteral("Wire Thru Sink")};
    Source thruSource{QStringLiteral("Wire Thru Source")};
    Source controller{QStringLiteral("Wire Controller")};
    RtMidiPlatform platform;
    // Guards extIn, which is filled on the thread that emits the signal and read by the test.
    std::mutex mutex;
    QList<QByteArray> extIn;   // what the router passed on from the external input

    // Stops at the first step that fails. A result of 0 is not enough: each port must also report
    // a current name before the inputs are started. After a failure wireUp() destroys the object,
    // so the destructor also runs with only some ports open.
    bool open()
    {
        MidiPlatform::install(&platform);
        QObject::connect(&extInPort, &MidiDevIn::extInCalled, &extInPort,
                         [this](uchar status, uchar data1, uchar data2) {
                             // Three bytes are stored whatever the message's length, so a program
                             // change C0 05 is recorded as C0 05 00.
                             const char bytes[3] = {char(status), char(data1), char(data2)};
                             std::lock_guard<std::mutex> lock(mutex);
                             extIn.append(QByteArray(bytes, 3));
                         },
                         Qt::DirectConnection);
        return ztOutPort.openByName(QStringLiteral("Wire Unit")) == 0
            && extOutPort.openByName(QStringLiteral("Wire Ext")) == 0
            && throughOutPort.openByName(QStringLiteral("Wire Thru Sink")) == 0
            && throughInPort.openByName(QStringLiteral("Wire Thru Source"), nullptr) == 0
            && extInPort.openByName(QStringLiteral("Wire Controller"), nullptr) == 0
            && !ztOutPort.currentPortName().isEmpty() && !extOutPort.currentPortName().isEmpty()
            && !throughOutPort.currentPortName().isEmpty()
            && !throughInPort.currentPortName().isEmpty()
            && !extInPort.currentPortName().isEmpty() && throughInPort.start() == 0
            && extInPort.start() == 0;
    }

    ~Wire()
    {
        // The port is global and outlives this object, while the connected lambda holds its
        // address. The connection therefore goes first, then the inputs and outputs, and the
        // platform is uninstalled last because the ports were opened with it in place.
        QObject::disconnect(&extInPort, &MidiDevIn::extInCalled, &extInPort, nullptr);
        for (MidiDevIn *in : {&throughInPort, &extInPort}) {
            in->stop();
            in->close();
        }
        for (MidiDevOut *out : {&ztOutPort, &extOutPort, &throughOutPort})
            out->close();
        MidiPlatform::install(nullptr);
    }
};
} // namespace

// The name cases need no server. The others share one private JACK server, started on first use
// and skipped where jackd is missing. overJack() installs a platform of its own and removes it
// before it ends; the two wire tests that follow share one Wire, which stays until
// cleanupTestCase(). Qt Test runs the slots in the order of declaration, so the two platforms are
// not installed at the same time.
class TestRtMidi : public QObject
{
    Q_OBJECT

    std::unique_ptr<JackServer> jack;
    // Keeps the result of the single start attempt: after a failure later calls return false at
    // once, and the server object stays so that its error text can be read.
    bool jackRunning = false;
    std::unique_ptr<Wire> wire;

    // The private server, started by the first test that needs it.
    bool jackStarted()
    {
        if (!jack) {
            jack = std::make_unique<JackServer>();
            jackRunning = jack->start();
            // Set here because both users call this method before they build their RtMidiPlatform.
            qputenv("ZT4Q_MIDI_API", "jack");
        }
        return jackRunning;
    }
    // The tool's ports wired to the test's over the server; null when either fails.
    Wire *wireUp()
    {
        // An open wire is reused by every later row. One that failed to open is discarded, and the
        // next call tries again. Either way jack is set on return, which the callers rely on for
        // errorText().
        if (!wire && jackStarted()) {
            wire = std::make_unique<Wire>();
            if (!wire->open())
                wire.reset();
        }
        return wire.get();
    }

private slots:
    void cleanNames_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("alsa");
        QTest::addColumn<QString>("clean");
        // The client name goes, up to and including the colon.
        QTest::newRow("jack") << "zt4q-sim:ZT4Q Interactive" << false << unitOut;
        QTest::newRow("jack, parentheses") << "sim:MIDIIN2 (ZT4Q Interactive)" << false << unitIn;
        QTest::newRow("alsa") << "ZT4Q:ZT4Q Interactive 24:0" << true << unitOut;
        // With ALSA the trailing client and port numbers go too. Only the last " 14:10" is cut, so
        // the "Port-0" before it stays.
        QTest::newRow("alsa, two-digit port") << "Midi Through:Midi Through Port-0 14:10" << true
                                              << "Midi Through Port-0";
        QTest::newRow("no decoration") << "Plain" << false << "Plain";
    }
    void cleanNames()
    {
        QFETCH(QString, raw);
        QFETCH(bool, alsa);
        QFETCH(QString, clean);
        QCOMPARE(RtMidiPlatform::cleanPortName(raw, alsa), clean);
    }

    void overJack()
    {
        if (!JackServer::available())
            QSKIP("jackd is not installed (scripts/test.sh installs jackd2)");
        QVERIFY2(jackStarted(), qPrintable(jack->errorText()));

        // The unit's side, as virtual ports of another client.
        RtMidiIn unitReceiver(RtMidi::UNIX_JACK, "zt4q-unit");
        RtMidiOut unitSender(RtMidi::UNIX_JACK, "zt4q-unit");
        // Written on RtMidi's thread and read by the test, hence atomic. Zero can stand for
        // "nothing yet" because a message with a status byte never packs to zero.
        std::atomic<std::uint32_t> unitReceived{0};
        unitReceiver.setCallback(
            [](double, std::vector<unsigned char> *m, void *user) {
                // Packs the first byte lowest: B7 7F 04 becomes 0xB7 | 0x7F << 8 | 0x04 << 16 =
                // 0x047FB7.
                std::uint32_t w = 0;
                for (size_t i = 0; i < m->size() && i < 3; ++i)
                    w |= std::uint32_t((*m)[i]) << (8 * i);
                static_cast<std::atomic<std::uint32_t> *>(user)->store(w);
            },
            &unitReceived);
        // The directions cross: the unit receives on the port the tool sends to, and sends from
        // the one the tool listens on. Both must be open before the names are listed.
        unitReceiver.openVirtualPort(unitOut.toStdString());
        unitSender.openVirtualPort(unitIn.toStdString());

        RtMidiPlatform platform;
        MidiPlatform::install(&platform);
        auto names = [](int count, QString (*nameOf)(int)) {
            QStringList list;
            for (int i = 0; i < count; ++i)
                list << nameOf(i);
            return list;
        };
        QVERIFY2(names(midi::outPortCount(), &midi::outPortName).contains(unitOut),
                 qPrintable(names(midi::outPortCount(), &midi::outPortName).join(", ")));
        QVERIFY2(names(midi::inPortCount(), &midi::inPortName).contains(unitIn),
                 qPrintable(names(midi::inPortCount(), &midi::inPortName).join(", ")));

        QCOMPARE(ztOutPort.openByName(unitOut), 0u);
        QCOMPARE(ztOutPort.currentPortName(), unitOut);
        QCOMPARE(ztInPort.openByName(unitIn, nullptr), 0u);
        QCOMPARE(ztInPort.currentPortName(), unitIn);
        QCOMPARE(ztInPort.start(), 0u);

        // Unit to tool, through the router.
        const JackRetry::Exchange exchange;
        // Attached before the unit sends, so that the signal cannot be missed.
        QSignalSpy harp(&ztInPort, &MidiDevIn::harpInCalled);
        const std::vector<unsigned char> answer{0xB7, 4, 42};
        unitSender.sendMessage(&answer);
        QVERIFY(exchange.eventCame(QTest::qWaitFor([&harp] { return !harp.isEmpty(); }, 3000)));
        QCOMPARE(harp.size(), 1);
        // 42 is 0x2A, so B7 04 2A gives 0x2A04B7, with the status in the lowest byte.
        QCOMPARE(ztInPort.lastMessageWord(), 0x2A04B7u);

        // Tool to unit.
        QCOMPARE(ztOutPort.sendShortMessage(0xB7, 127, 4), 0u);
        QVERIFY(exchange.eventCame(
            QTest::qWaitFor([&unitReceived] { return unitReceived.load() != 0; }, 3000)));
        QCOMPARE(unitReceived.load(), 0x047FB7u);

        ztInPort.stop();
        QCOMPARE(ztInPort.close(), 0u);
        QCOMPARE(ztOutPort.close(), 0u);
        // The platform is a local of this test, so it must be uninstalled, after the ports are
        // closed, before it goes out of scope.
        MidiPlatform::install(nullptr);
    }

    // What leaves each output of the tool: the message's own length, and
    // nothing for a message that is not well formed. The sending roles take
    // status, data1 and data2; the through role an event on its input.
    void wireLengths_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("wire");   // empty: nothing leaves
        // Values with a zero byte state their length, because a QByteArray made from a bare
        // literal ends at the first zero. Without the 3, C0 05 00 would have two bytes and the
        // read of data2 would be out of range.
        const struct {
            const char *name;
            QByteArray arguments;
            QByteArray wire;
        } sends[] = {
            {"note on", "\x91\x3C\x40", "\x91\x3C\x40"},
            {"note off", QByteArray("\x80\x3C\x00", 3), QByteArray("\x80\x3C\x00", 3)},
            {"poly pressure", "\xA0\x3C\x10", "\xA0\x3C\x10"},
            {"control", "\xB0\x07\x40", "\xB0\x07\x40"},
            {"program change", QByteArray("\xC0\x05\x00", 3), "\xC0\x05"},
            {"channel pressure", QByteArray("\xD0\x40\x00", 3), "\xD0\x40"},
            {"pitch bend", QByteArray("\xE0\x00\x40", 3), QByteArray("\xE0\x00\x40", 3)},
            {"time code", QByteArray("\xF1\x10\x00", 3), "\xF1\x10"},
            {"song position", "\xF2\x01\x02", "\xF2\x01\x02"},
            {"song select", QByteArray("\xF3\x05\x00", 3), "\xF3\x05"},
            {"undefined F4", QByteArray("\xF4\x00\x00", 3), "\xF4"},
            {"tune request", QByteArray("\xF6\x00\x00", 3), "\xF6"},
            {"timing clock", QByteArray("\xF8\x00\x00", 3), "\xF8"},
            {"undefined FD", QByteArray("\xFD\x00\x00", 3), "\xFD"},
            {"active sensing", QByteArray("\xFE\x00\x00", 3), "\xFE"},
            {"system reset", QByteArray("\xFF\x00\x00", 3), "\xFF"},
            {"data bytes of 0x80 and more", "\x91\xFF\xFF", ""},
            {"no status", QByteArray("\x3C\x40\x00", 3), ""},
            {"data2 of 0x80", "\xB0\x07\x80", ""},
            {"system exclusive", "\xF0\x01\x02", ""},
        };
        // Both sending ports have to meet the same table, so each entry becomes one row per role.
        for (const char *role : {"unit out", "ext out"}) {
            for (const auto &c : sends)
                QTest::addRow("%s: %s", role, c.name)
                    << QString::fromLatin1(role) << c.arguments << c.wire;
        }
        // An event is forwarded unchanged or not at all. C0 05 00 is dropped here because a
        // program change has two bytes, while the sending roles accept the same values: they
        // always take three arguments and leave the unused one out.
        const struct {
            const char *name;
            QByteArray event;
            bool forwarded;
        } through[] = {
            {"note on", "\x91\x3C\x40", true},
            {"program change", "\xC0\x05", true},
            {"timing clock", "\xF8", true},
            {"song position", "\xF2\x01\x02", true},
            {"lone status", "\x91", false},
            {"short note on", "\x91\x3C", false},
            {"running status", "\x91\x3C\x40\x3D", false},
            {"stray data", "\x3C\x40", false},
            {"data bytes of 0x80 and more", "\x91\xFF\xFF", false},
            {"program change, 3 bytes", QByteArray("\xC0\x05\x00", 3), false},
        };
        for (const auto &c : through)
            QTest::addRow("through: %s", c.name)
                << QStringLiteral("through") << c.event << (c.forwarded ? c.event : QByteArray());
    }
    void wireLengths()
    {
        QFETCH(QString, role);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, wire);
        if (!JackServer::available())
            QSKIP("jackd is not installed (scripts/test.sh installs jackd2)");
        Wire *w = wireUp();
        QVERIFY2(w, qPrintable(jack->errorText()));
        // What a case that lost its marker left behind is not this case's.
        for (Catcher *c : {&w->unit, &w->ext, &w->thruSink})
            c->clear();

        const JackRetry::Exchange exchange;
        // The through role is the default; the sending roles replace it below.
        Catcher *catcher = &w->thruSink;
        if (role == QLatin1String("through")) {
            w->thruSource.send(input);
            // Sent from the same source, so that the marker follows the event along the same path.
            w->thruSource.send(marker);
        } else {
            const bool unit = role == QLatin1String("unit out");
            MidiDevOut &port = unit ? ztOutPort : extOutPort;
            catcher = unit ? &w->unit : &w->ext;
            // Goes through quint8 because char may be signed: 0x91 would otherwise become -111.
            const auto byte = [&input](int i) { return int(quint8(input.at(i))); };
            // A malformed message must be refused with an error as well as kept off the wire.
            QCOMPARE(port.sendShortMessage(byte(0), byte(1), byte(2)),
                     wire.isEmpty() ? unsigned(MidiErrBadMessage) : 0u);
            // The marker's three bytes as arguments, through the port under test.
            QCOMPARE(port.sendShortMessage(0xB0, 0x7F, 0x7F), 0u);
        }
        QList<QByteArray> events;
        QVERIFY(exchange.eventCame(catcher->takeUpToMarker(&events)));
        // Compares the whole list, so a message that was split or sent twice fails too.
        QCOMPARE(events, wire.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{wire});
    }

    // Events on the external input reach the mapping only as whole short messages.
    void externalInputEvents_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QByteArray>("passed");   // status, data1, data2; empty: dropped
        QTest::newRow("note on") << QByteArray("\x91\x3C\x40") << QByteArray("\x91\x3C\x40");
        // A two-byte message reaches the mapping with data2 filled in as 0.
        QTest::newRow("program change") << QByteArray("\xC0\x05")
                                        << QByteArray("\xC0\x05\x00", 3);
        QTest::newRow("lone status") << QByteArray("\x91") << QByteArray();
        QTest::newRow("short note on") << QByteArray("\x91\x3C") << QByteArray();
        QTest::newRow("running status") << QByteArray("\x91\x3C\x40\x3D") << QByteArray();
        QTest::newRow("stray data") << QByteArray("\x3C\x40") << QByteArray();
        QTest::newRow("data bytes of 0x80 and more") << QByteArray("\x91\xFF\xFF")
                                                     << QByteArray();
    }
    void externalInputEvents()
    {
        QFETCH(QByteArray, event);
        QFETCH(QByteArray, passed);
        if (!JackServer::available())
            QSKIP("jackd is not installed (scripts/test.sh installs jackd2)");
        Wire *w = wireUp();
        QVERIFY2(w, qPrintable(jack->errorText()));
        mappingLearnRow = 0;   // the router passes messages on while a row learns
        extInWaiting = 0;      // no window takes them here
        {
            // The inner block releases the lock before anything is sent, since the receiving
            // lambda needs it. The clearing matters because the wire, with its list, is shared by
            // all rows.
            std::lock_guard<std::mutex> lock(w->mutex);
            w->extIn.clear();
        }

        const JackRetry::Exchange exchange;
        w->controller.send(event);
        w->controller.send(marker);
        const auto received = [w] {
            std::lock_guard<std::mutex> lock(w->mutex);
            return w->extIn;
        };
        QVERIFY(exchange.eventCame(
            QTest::qWaitFor([&received] { return received().contains(marker); }, 3000)));
        QList<QByteArray> got = received();
        // The marker has done its work once it is seen; what is left can only come from the event
        // under test. No row uses the marker's bytes as its event.
        got.removeAll(marker);
        QCOMPARE(got, passed.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{passed});
    }

    void init() { JackRetry::caseStarts(); }
    void cleanup()
    {
        // Done here and not at the end of the test, because a failed check returns early while
        // cleanup() still runs.
        mappingLearnRow = -1;
        JackRetry::caseEnds();
    }

    void cleanupTestCase()
    {
        // The wire's ports are clients of the server, so they are closed while it still runs.
        wire.reset();
        jack.reset();
    }
};

ZT4Q_JACK_TEST_MAIN(QCoreApplication, TestRtMidi)
#include "tst_rtmidi.moc"
