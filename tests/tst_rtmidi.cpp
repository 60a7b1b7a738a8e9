// The RtMidi backend over a real transport: a private JACK server with the
// dummy driver and virtual ports named like the unit's.
#include "app/globals.h"
#include "device/rtmidiplatform.h"
#include "tests/support/jackserver.h"

#include <rtmidi/RtMidi.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
const QString unitOut = QStringLiteral("ZT4Q Interactive");            // the tool sends here
const QString unitIn = QStringLiteral("MIDIIN2 (ZT4Q Interactive)");   // the tool listens here
} // namespace

class TestRtMidi : public QObject
{
    Q_OBJECT

    std::unique_ptr<JackServer> jack;

private slots:
    void cleanNames_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("alsa");
        QTest::addColumn<QString>("clean");
        QTest::newRow("jack") << "zt4q-sim:ZT4Q Interactive" << false << unitOut;
        QTest::newRow("jack, parentheses") << "sim:MIDIIN2 (ZT4Q Interactive)" << false << unitIn;
        QTest::newRow("alsa") << "ZT4Q:ZT4Q Interactive 24:0" << true << unitOut;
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
        jack = std::make_unique<JackServer>();
        QVERIFY2(jack->start(), qPrintable(jack->errorText()));
        qputenv("ZT4Q_MIDI_API", "jack");

        // The unit's side, as virtual ports of another client.
        RtMidiIn unitReceiver(RtMidi::UNIX_JACK, "zt4q-unit");
        RtMidiOut unitSender(RtMidi::UNIX_JACK, "zt4q-unit");
        std::atomic<std::uint32_t> unitReceived{0};
        unitReceiver.setCallback(
            [](double, std::vector<unsigned char> *m, void *user) {
                std::uint32_t w = 0;
                for (size_t i = 0; i < m->size() && i < 3; ++i)
                    w |= std::uint32_t((*m)[i]) << (8 * i);
                static_cast<std::atomic<std::uint32_t> *>(user)->store(w);
            },
            &unitReceived);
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
        QSignalSpy harp(&ztInPort, &MidiDevIn::harpInCalled);
        const std::vector<unsigned char> answer{0xB7, 4, 42};
        unitSender.sendMessage(&answer);
        QTRY_COMPARE_WITH_TIMEOUT(harp.size(), 1, 3000);
        QCOMPARE(ztInPort.lastMessageWord(), 0x2A04B7u);

        // Tool to unit.
        QCOMPARE(ztOutPort.sendShortMessage(0xB7, 127, 4), 0u);
        QTRY_COMPARE_WITH_TIMEOUT(unitReceived.load(), 0x047FB7u, 3000);

        ztInPort.stop();
        QCOMPARE(ztInPort.close(), 0u);
        QCOMPARE(ztOutPort.close(), 0u);
        MidiPlatform::install(nullptr);
    }

    void cleanupTestCase() { jack.reset(); }
};

QTEST_GUILESS_MAIN(TestRtMidi)
#include "tst_rtmidi.moc"
