// Port classes and the input router over the fake MIDI system.
#include "app/globals.h"
#include "device/midirouter.h"
#include "device/shortmessage.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/unitfixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {
// The fake ports get these names. Matching by name is on the whole string, so unitIn, which
// contains the text of unitOut, is still a different port name.
const QString unitOut = QStringLiteral("ZT4Q Interactive");
const QString unitIn = QStringLiteral("MIDIIN2 (ZT4Q Interactive)");
} // namespace

// The ports, comZt4q, mappingLearnRow and runGoingOn are globals shared by the test functions, so
// state left by one row could reach the next. Messages enter in two ways: platform.deliver() and
// deliverEvent() go through the fake system's input, while a direct call of routeMidiInput() needs
// just the handle of an open port and bypasses the check that input events get. Results are read
// from the platform's log of sent messages, from signal spies and from lastMessageWord().
class TestMidiPorts : public QObject
{
    Q_OBJECT

    FakeMidiPlatform platform;

private slots:
    // The platform is installed by pointer to a member, so it has to outlive its use;
    // cleanupTestCase() takes it out again while the test object still exists.
    void initTestCase() { MidiPlatform::install(&platform); }
    void cleanupTestCase() { MidiPlatform::install(nullptr); }

    // Qt Test runs this before each data row, not just once per function, so a row may add its
    // ports from index 0 and expect an empty log.
    void init()
    {
        UnitFixture::disconnectAll();
        // -1 means that no row is learning. Row 0 is a valid learn row, and externalInputRule()
        // leaves 0 or 5 here, which would make later external messages count as wanted.
        mappingLearnRow = -1;
        platform.clearPorts();
        // Several tests compare the size of the whole log with 1, so entries of an earlier row
        // would break them.
        platform.clearSent();
    }

    void portNames_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << 0 << "A";
        QTest::newRow("last") << 2 << "C";
        // An index outside 0 to count - 1 gives an empty name, not an error; with three ports both
        // -1 and 3 are outside.
        QTest::newRow("minus one") << -1 << "";
        QTest::newRow("count") << 3 << "";
        // Index 1 is in range, but the test makes the name query fail there, and the result is the
        // same empty name.
        QTest::newRow("failing query") << 1 << "";
    }
    void portNames()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        for (const char *n : {"A", "B", "C"}) {
            platform.addInput(QString::fromLatin1(n));
            platform.addOutput(QString::fromLatin1(n));
        }
        // The failure is set in each row, so rows 0 and 2 also show that one failing port does not
        // disturb the names of its neighbours.
        platform.setInputNameFails(1, true);
        platform.setOutputNameFails(1, true);
        // The port whose name cannot be read is still counted, so indexes stay aligned with the
        // system's.
        QCOMPARE(midi::inPortCount(), 3);
        QCOMPARE(midi::inPortName(index), expected);
        QCOMPARE(midi::outPortName(index), expected);
    }

    // A name has to match in full and in the same case. The test adds four ports, with the wanted
    // name at indexes 1 and 2, so the first row expects 1.
    void openByName_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("openedIndex");   // -1: nothing opened
        QTest::newRow("exact, first of two") << unitOut << 1;
        QTest::newRow("prefix") << "ZT4Q" << -1;
        QTest::newRow("other case") << "zt4q interactive" << -1;
        // This differs from the fourth port's name in the last character alone, so a comparison
        // that stops early would wrongly open that port.
        QTest::newRow("longer than any") << unitOut + " 3" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void openByName()
    {
        QFETCH(QString, wanted);
        QFETCH(int, openedIndex);
        for (const QString &n : {QStringLiteral("Other"), unitOut, unitOut,
                                 QStringLiteral("ZT4Q Interactive 2")}) {
            platform.addInput(n);
            platform.addOutput(n);
        }
        // openByName() returns 0 also when no port has the name, so a caller cannot tell from the
        // result that a port was opened; currentPortName() is what tells the cases apart.
        QCOMPARE(ztInPort.openByName(wanted, nullptr), 0u);
        QCOMPARE(ztOutPort.openByName(wanted), 0u);
        const QString expectedName = openedIndex < 0 ? QString() : unitOut;
        QCOMPARE(ztInPort.currentPortName(), expectedName);
        QCOMPARE(ztOutPort.currentPortName(), expectedName);
        if (openedIndex >= 0) {
            // The lower index was taken: the second port of that name is still free.
            MidiDevOut second;
            // A port is exclusive across objects: a second MidiDevOut gets MidiErrAlreadyOpen for
            // the index that ztOutPort holds.
            QCOMPARE(second.open(openedIndex), unsigned(MidiErrAlreadyOpen));
            QCOMPARE(second.open(openedIndex + 1), 0u);
            second.close();
        }
    }

    // A port object keeps the name it was opened under, while the list functions ask the system on
    // each call. The two may therefore disagree until the port is closed and opened again.
    void portsChangeWhileRunning()
    {
        platform.addOutput(QStringLiteral("A"));
        platform.addOutput(unitOut);
        QCOMPARE(ztOutPort.openByName(unitOut), 0u);
        // Renamed, then gone and back at another index: names are asked anew.
        platform.renameOutput(1, QStringLiteral("Renamed"));
        QCOMPARE(midi::outPortName(1), QStringLiteral("Renamed"));
        QCOMPARE(ztOutPort.currentPortName(), unitOut);   // the name it was opened under
        platform.removeOutput(QStringLiteral("Renamed"));
        // Removing the device does not close the port object, which learns of it when a send fails
        // with MidiErrInvalidHandle.
        QCOMPARE(ztOutPort.sendShortMessage(0x90, 1, 2), unsigned(MidiErrInvalidHandle));
        platform.addOutput(QStringLiteral("B"));
        platform.addOutput(unitOut);
        // After the removal only "A" is left, so "B" takes index 1 and the unit comes back at
        // index 2 instead of 1.
        QCOMPARE(midi::outPortName(2), unitOut);
        // The object still holds the dead port, so it is closed before the reopening. The result
        // is not compared, because the device behind it is gone.
        ztOutPort.close();
        QCOMPARE(ztOutPort.openByName(unitOut), 0u);
        QCOMPARE(ztOutPort.sendShortMessage(0x90, 1, 2), 0u);
        // A size of 1 also shows that the refused send above left no entry under this name.
        QCOMPARE(platform.sentTo(unitOut).size(), 1);
    }

    // The status goes into the lowest byte, data1 into the next and data2 into the third: 0x90, 60
    // (0x3C) and 127 (0x7F) give 0x7F3C90.
    void packing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("data1");
        QTest::addColumn<int>("data2");
        QTest::addColumn<uint>("word");
        QTest::newRow("note on") << 0x90 << 60 << 127 << 0x7F3C90u;
        // Bits above the low byte are dropped instead of spilling into the neighbouring byte:
        // 0x1B7 becomes 0xB7, 0x27F becomes 0x7F and 0x304 becomes 0x04.
        QTest::newRow("low bytes only") << 0x1B7 << 0x27F << 0x304 << 0x047FB7u;
        QTest::newRow("negative") << -1 << 0 << 0 << 0xFFu;
    }
    void packing()
    {
        QFETCH(int, status);
        QFETCH(int, data1);
        QFETCH(int, data2);
        QFETCH(uint, word);
        platform.addOutput(unitOut);
        QCOMPARE(ztOutPort.open(0), 0u);
        // The send must succeed for the oversized values too, so validity is judged on the bytes
        // that remain: 0x27F counts as the valid data byte 0x7F.
        QCOMPARE(ztOutPort.sendShortMessage(status, data1, data2), 0u);
        const auto sent = platform.sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].message, word);
    }

    // The length counts the status byte itself, and 0 stands for a byte that cannot start a short
    // message.
    void statusLengths_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("length");
        // The values include both ends of the ranges, such as 0xBF and 0xE0, which lie on either
        // side of the 2-byte group 0xC0 to 0xDF.
        for (int status : {0x80, 0x8F, 0x90, 0xA5, 0xB0, 0xBF, 0xE0, 0xEF})
            QTest::addRow("%02X", status) << status << 3;
        for (int status : {0xC0, 0xCF, 0xD0, 0xDF})
            QTest::addRow("%02X", status) << status << 2;
        // Indexed by the low four bits of the status: 0xF2 reads entry 2 and has length 3. The
        // zeros at 0 and 7 are the start and end of system exclusive, which do not fit a short
        // message.
        const int system[16] = {0, 2, 3, 2, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
        for (int low = 0; low < 16; ++low)
            QTest::addRow("%02X", 0xF0 + low) << 0xF0 + low << system[low];
        for (int data : {0x00, 0x3C, 0x7F})
            QTest::addRow("data byte %02X", data) << data << 0;
    }
    void statusLengths()
    {
        QFETCH(int, status);
        QFETCH(int, length);
        QCOMPARE(int(shortMessageLength(quint8(status))), length);
    }

    // One event of the system's MIDI input: accepted only as exactly one
    // well-formed short message.
    void inputEvents_data()
    {
        // The length that the status calls for has to equal the size of the event, and each data
        // byte has to be below 0x80. For an accepted event, word is the packed form with the
        // status lowest.
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<uint>("word");
        QTest::newRow("note on") << QByteArray("\x91\x3C\x40") << true << 0x403C91u;
        QTest::newRow("program change, 2 bytes") << QByteArray("\xC0\x05") << true << 0x05C0u;
        QTest::newRow("channel pressure") << QByteArray("\xD3\x7F") << true << 0x7FD3u;
        // The explicit size is needed because the data holds a zero byte, at which the constructor
        // would otherwise stop and yield a 1-byte event.
        QTest::newRow("pitch bend") << QByteArray("\xE0\x00\x7F", 3) << true << 0x7F00E0u;
        QTest::newRow("timing clock") << QByteArray("\xF8") << true << 0xF8u;
        QTest::newRow("active sensing") << QByteArray("\xFE") << true << 0xFEu;
        QTest::newRow("time code") << QByteArray("\xF1\x10") << true << 0x10F1u;
        QTest::newRow("song position") << QByteArray("\xF2\x01\x02") << true << 0x0201F2u;
        QTest::newRow("tune request") << QByteArray("\xF6") << true << 0xF6u;
        // Undefined statuses are let through as 1-byte messages, in line with the length table in
        // statusLengths_data().
        QTest::newRow("undefined F5") << QByteArray("\xF5") << true << 0xF5u;
        QTest::newRow("empty") << QByteArray() << false << 0u;
        QTest::newRow("lone status") << QByteArray("\x91") << false << 0u;
        QTest::newRow("short note on") << QByteArray("\x91\x3C") << false << 0u;
        // Four bytes after a status that calls for three: the event is refused as a whole, and its
        // leading complete note is not picked out.
        QTest::newRow("running status") << QByteArray("\x91\x3C\x40\x3D") << false << 0u;
        QTest::newRow("stray data") << QByteArray("\x3C\x40") << false << 0u;
        QTest::newRow("data bytes of 0x80 and more") << QByteArray("\x91\xFF\xFF") << false << 0u;
        QTest::newRow("data2 of 0x80") << QByteArray("\xB0\x07\x80") << false << 0u;
        QTest::newRow("program change, 3 bytes") << QByteArray("\xC0\x05\x00", 3) << false << 0u;
        QTest::newRow("clock with a data byte") << QByteArray("\xF8\x00", 2) << false << 0u;
        QTest::newRow("time code without data") << QByteArray("\xF1") << false << 0u;
        QTest::newRow("status as data") << QByteArray("\x90\x90\x40") << false << 0u;
        QTest::newRow("system exclusive") << QByteArray("\xF0\x01\xF7") << false << 0u;
        QTest::newRow("end of exclusive") << QByteArray("\xF7") << false << 0u;
        // The first byte, a clock, is complete by itself, yet the bytes behind it make the whole
        // event invalid.
        QTest::newRow("two messages") << QByteArray("\xF8\x91\x3C\x40") << false << 0u;
    }
    void inputEvents()
    {
        QFETCH(QByteArray, event);
        QFETCH(bool, accepted);
        QFETCH(uint, word);
        // A marker value that none of the rows expects. It has to survive a refusal, which shows
        // that packShortMessage() writes its output only on success.
        std::uint32_t packed = 0xDEADu;
        QCOMPARE(packShortMessage(reinterpret_cast<const unsigned char *>(event.constData()),
                                  std::size_t(event.size()), &packed),
                 accepted);
        QCOMPARE(packed, accepted ? word : 0xDEADu);

        // Through the fake system's input and the router to the device input.
        platform.addInput(unitIn);
        QCOMPARE(ztInPort.open(0, nullptr), 0u);
        QCOMPARE(ztInPort.start(), 0u);
        QSignalSpy harp(&ztInPort, &MidiDevIn::harpInCalled);
        platform.deliverEvent(unitIn, event);
        // The signal count and the stored word are read after this wait, since delivery need not
        // be finished when deliverEvent() returns.
        platform.waitDelivered();
        QCOMPARE(harp.size(), accepted ? 1 : 0);
        // ztInPort is global, so the 0 expected for a refused event also requires that the word of
        // the previous row is gone.
        QCOMPARE(ztInPort.lastMessageWord(), accepted ? word : 0u);
    }

    // Every output refuses what is not one well-formed short message before
    // the platform sees it; the through forward says so on the debug output.
    void outputRefusesIllFormed_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("data1");
        QTest::addColumn<int>("data2");
        QTest::addColumn<bool>("sent");
        const struct {
            const char *name;
            int status, data1, data2;
            bool sent;
        } cases[] = {
            {"note on", 0x91, 0x3C, 0x40, true},
            {"program change", 0xC0, 5, 0, true},
            // Not part of a 2-byte message: it never leaves.
            {"program change, unused byte 0x80", 0xC0, 5, 0x80, true},
            {"timing clock, unused bytes", 0xF8, 0xFF, 0xFF, true},
            {"song position", 0xF2, 1, 2, true},
            {"no status", 0x3C, 0x40, 0, false},
            {"zero", 0, 0, 0, false},
            {"data bytes of 0x80 and more", 0x91, 0xFF, 0xFF, false},
            {"data1 of 0x80", 0xB0, 0x80, 0, false},
            {"data2 of 0x80", 0xB0, 7, 0x80, false},
            {"channel pressure of 0x80", 0xD0, 0x80, 0, false},
            {"time code of 0x80", 0xF1, 0x80, 0, false},
            {"song position of 0x80", 0xF2, 1, 0x80, false},
            {"system exclusive", 0xF0, 1, 2, false},
            {"end of exclusive", 0xF7, 0, 0, false},
        };
        // Crossing 3 roles with 15 cases gives 45 rows. All roles share the same expectations, so
        // a rule added for one output has to hold for the others.
        for (const char *role : {"unit out", "ext out", "through"}) {
            for (const auto &c : cases)
                QTest::addRow("%s: %s", role, c.name)
                    << QString::fromLatin1(role) << c.status << c.data1 << c.data2 << c.sent;
        }
    }
    void outputRefusesIllFormed()
    {
        QFETCH(QString, role);
        QFETCH(int, status);
        QFETCH(int, data1);
        QFETCH(int, data2);
        QFETCH(bool, sent);
        platform.addOutput(QStringLiteral("Out"));
        // The expected word comes from the port class's own pack(), so this test checks that the
        // message arrives unaltered; the byte layout itself is pinned by literal values in
        // packing().
        const std::uint32_t word = MidiDevOut::pack(status, data1, data2);
        if (role == QLatin1String("through")) {
            platform.addInput(QStringLiteral("Thru In"));
            QCOMPARE(throughInPort.open(0, nullptr), 0u);
            QCOMPARE(throughOutPort.open(0), 0u);
            // This is a check as well as a filter: Qt Test fails the function if the announced
            // message does not appear. It has to stand before the call that prints it.
            if (!sent)
                QTest::ignoreMessage(QtDebugMsg, "Midi Out err");
            // Calling the router directly brings ill-formed bytes as far as the output, which the
            // input check in inputEvents() would have refused earlier.
            routeMidiInput(throughInPort.handle(), 0, quint8(status), quint8(data1),
                           quint8(data2), 0);
        } else {
            MidiDevOut &port = role == QLatin1String("unit out") ? ztOutPort : extOutPort;
            QCOMPARE(port.open(0), 0u);
            QCOMPARE(port.sendShortMessage(status, data1, data2),
                     sent ? 0u : unsigned(MidiErrBadMessage));
        }
        const auto log = platform.sent();
        // The port's error code alone would not prove a refusal, so the empty log confirms that
        // the message did not reach the platform.
        QCOMPARE(log.size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(log[0].message, word);
    }

    void lastByteAccess()
    {
        // Byte 0 is the lowest, so 0x030201 reads as status 1, data1 2 and data2 3.
        ztInPort.setLastMessageWord(0x030201);
        QCOMPARE(ztInPort.lastByte(0), 1);
        QCOMPARE(ztInPort.lastByte(1), 2);
        QCOMPARE(ztInPort.lastByte(5), 3);   // beyond 2 reads data2
        ztInPort.setLastByte(7, 9);          // beyond 2 writes data2
        ztInPort.setLastByte(0, 0xB7);
        // The two writes change their own byte only: 0x030201 becomes 0x090201 and then 0x0902B7,
        // with data1 still 2.
        QCOMPARE(ztInPort.lastMessageWord(), 0x0902B7u);
        ztInPort.clearLastMessage();
        QCOMPARE(ztInPort.lastMessageWord(), 0u);
    }

    // Two pairs are opened, then one is closed. The calls on the closed pair have to fail with an
    // error code and must leave the other pair's handles and names alone.
    void closedPortsFailAndLeaveOthersWorking()
    {
        platform.addInput(unitIn);
        platform.addInput(QStringLiteral("Ext"));
        platform.addOutput(unitOut);
        platform.addOutput(QStringLiteral("Ext"));
        QCOMPARE(ztInPort.open(0, nullptr), 0u);
        QCOMPARE(ztInPort.start(), 0u);
        QCOMPARE(ztOutPort.open(0), 0u);
        QCOMPARE(extInPort.open(1, nullptr), 0u);
        QCOMPARE(extOutPort.open(1), 0u);

        QCOMPARE(extInPort.close(), 0u);
        QCOMPARE(extOutPort.close(), 0u);
        QCOMPARE(extInPort.currentPortName(), QString());
        QCOMPARE(extOutPort.currentPortName(), QString());
        // Closing twice is an error, not a silent success: the first close returned 0 and this one
        // reports the invalid handle.
        QCOMPARE(extInPort.close(), unsigned(MidiErrInvalidHandle));
        QCOMPARE(extInPort.start(), unsigned(MidiErrInvalidHandle));
        QCOMPARE(extInPort.stop(), unsigned(MidiErrInvalidHandle));
        QCOMPARE(extOutPort.close(), unsigned(MidiErrInvalidHandle));
        QCOMPARE(extOutPort.sendShortMessage(0x90, 1, 2), unsigned(MidiErrInvalidHandle));
        // A closed input reports handle 0, which is why the router must not take 0 as a match; see
        // unknownHandleChangesNothing().
        QCOMPARE(extInPort.handle(), MidiInHandle(0));

        // The device pair still works.
        QCOMPARE(ztOutPort.sendShortMessage(0xB7, 127, 4), 0u);
        QCOMPARE(platform.sentTo(unitOut).size(), 1);
        QSignalSpy harp(&ztInPort, &MidiDevIn::harpInCalled);
        platform.deliver(unitIn, 0xB7, 4, 9);
        platform.waitDelivered();
        QCOMPARE(harp.size(), 1);
        // The delivered bytes 0xB7, 4 and 9 pack to 0x0904B7.
        QCOMPARE(ztInPort.lastMessageWord(), 0x0904B7u);

        // A failed open leaves the name as it was.
        QCOMPARE(extOutPort.open(7), unsigned(MidiErrBadIndex));
        QCOMPARE(extOutPort.currentPortName(), QString());
        // Opening a port that this same object already holds is refused, and the running
        // connection with its name survives.
        QCOMPARE(ztOutPort.open(0), unsigned(MidiErrAlreadyOpen));
        QCOMPARE(ztOutPort.currentPortName(), unitOut);
    }

    void deviceInputStoresEveryStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("answer") << 0xB7;
        QTest::newRow("note off") << 0x80;
        QTest::newRow("sysex start") << 0xF0;
        QTest::newRow("active sensing") << 0xFE;
    }
    // The router itself does not filter for the device input: even 0xF0, which the event check
    // refuses, is stored and signalled when it gets here.
    void deviceInputStoresEveryStatus()
    {
        QFETCH(int, status);
        platform.addInput(unitIn);
        QCOMPARE(ztInPort.open(0, nullptr), 0u);
        QSignalSpy harp(&ztInPort, &MidiDevIn::harpInCalled);
        // The port is open but not started, because a direct call is matched by handle and needs
        // no delivery from the system.
        routeMidiInput(ztInPort.handle(), 0, quint8(status), 5, 6, 0);
        QCOMPARE(harp.size(), 1);
        QCOMPARE(ztInPort.lastByte(0), quint8(status));
        QCOMPARE(ztInPort.lastByte(1), 5);
        QCOMPARE(ztInPort.lastByte(2), 6);
    }

    // The loops give 2 x 3 x 2 x 2 x 6 = 144 rows. The statuses straddle the limit: 0xEF is the
    // last channel message and 0xF0 the first system one. With 5 of the 6 connected and learn
    // pairs wanting the message, 60 rows expect a signal.
    void externalInputRule_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("learnRow");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("emitted");
        for (bool connected : {false, true}) {
            for (int learn : {-1, 0, 5}) {
                for (bool waiting : {false, true}) {
                    for (bool run : {false, true}) {
                        for (int status : {0x80, 0xB0, 0xEF, 0xF0, 0xF8, 0xFE}) {
                            // Also while a request waits for its answer, inside a
                            // run or not: the echo must not lose a message, and
                            // the window logs the rows it drops.
                            const bool emitted = (connected || learn >= 0) && status < 0xF0;
                            QTest::addRow("conn=%d learn=%d wait=%d run=%d status=%02X",
                                          connected, learn, waiting, run, status)
                                << connected << learn << waiting << run << status << emitted;
                        }
                    }
                }
            }
        }
    }
    // Two results are independent here: the signal to the program depends on the connection or a
    // learn row, while the echo to the external output depends on the status alone.
    void externalInputRule()
    {
        QFETCH(bool, connected);
        QFETCH(int, learnRow);
        QFETCH(bool, waiting);
        QFETCH(bool, run);
        QFETCH(int, status);
        QFETCH(bool, emitted);
        platform.addInput(QStringLiteral("Ext"));
        platform.addOutput(QStringLiteral("Ext Out"));
        QCOMPARE(extInPort.open(0, nullptr), 0u);
        QCOMPARE(extOutPort.openByName(QStringLiteral("Ext Out")), 0u);
        comZt4q.setConnected(connected);
        comZt4q.setWaitingFeedback(waiting);
        mappingLearnRow = learnRow;
        runGoingOn = run;
        QSignalSpy ext(&extInPort, &MidiDevIn::extInCalled);
        routeMidiInput(extInPort.handle(), 0, quint8(status), 7, 64, 0);
        // Cleared before the first comparison, because a failing QCOMPARE leaves the function at
        // once and would carry the flag into the next row.
        runGoingOn = false;
        QCOMPARE(ext.size(), emitted ? 1 : 0);
        // Each message below 0xF0 is echoed unchanged at once, on this
        // thread, also with no unit: the thru waits for nothing.
        const auto echoed = platform.sentTo(QStringLiteral("Ext Out"));
        QCOMPARE(echoed.size(), status < 0xF0 ? 1 : 0);
        if (status < 0xF0)
            QCOMPARE(echoed[0].message, MidiDevOut::pack(status, 7, 64));
        if (emitted)
            QCOMPARE(ext[0], (QList<QVariant>{uchar(status), uchar(7), uchar(64)}));
        // A message on the external handle must not touch the device input's stored word, which
        // holds the unit's answers.
        QCOMPARE(ztInPort.lastMessageWord(), 0u);
    }

    void throughForward()
    {
        platform.addInput(QStringLiteral("Thru In"));
        platform.addOutput(QStringLiteral("Thru Out"));
        QCOMPARE(throughInPort.openByName(QStringLiteral("Thru In"), nullptr), 0u);
        QCOMPARE(throughInPort.start(), 0u);

        platform.deliver(QStringLiteral("Thru In"), 0x90, 60, 100);
        platform.waitDelivered();
        // The message is dropped, not kept for later: the log holds a single entry after the
        // output is opened and a second message has come in.
        QVERIFY(platform.sent().isEmpty());   // output closed: dropped

        QCOMPARE(throughOutPort.openByName(QStringLiteral("Thru Out")), 0u);
        platform.deliver(QStringLiteral("Thru In"), 0x90, 60, 100);
        platform.waitDelivered();
        const auto sent = platform.sentTo(QStringLiteral("Thru Out"));
        QCOMPARE(sent.size(), 1);
        // 100 is 0x64 and 60 is 0x3C, which gives 0x643C90 with the status lowest.
        QCOMPARE(sent[0].message, 0x643C90u);
    }

    void unknownHandleChangesNothing()
    {
        platform.addInput(unitIn);
        platform.addInput(QStringLiteral("Ext"));
        QCOMPARE(ztInPort.open(0, nullptr), 0u);
        QCOMPARE(extInPort.open(1, nullptr), 0u);
        // With the connection on and a status below 0xF0, a match with the external input would
        // emit, so silence really means that no port matched.
        comZt4q.setConnected(true);
        QSignalSpy harp(&ztInPort, &MidiDevIn::harpInCalled);
        QSignalSpy ext(&extInPort, &MidiDevIn::extInCalled);
        // 0 is what a closed input reports and 999 belongs to none of the open ports.
        for (MidiInHandle h : {MidiInHandle(0), MidiInHandle(999)})
            routeMidiInput(h, 0, 0xB0, 1, 2, 0);
        QCOMPARE(harp.size(), 0);
        QCOMPARE(ext.size(), 0);
        QCOMPARE(ztInPort.lastMessageWord(), 0u);
    }

    void closedInputNeverMatchesReusedHandle()
    {
        // The platform hands out the smallest free handle, so the external
        // input reopened after the device input closed gets its old value.
        platform.addInput(unitIn);
        platform.addInput(QStringLiteral("Ext"));
        QCOMPARE(ztInPort.open(0, nullptr), 0u);
        const MidiInHandle old = ztInPort.handle();
        QCOMPARE(ztInPort.close(), 0u);
        QCOMPARE(extInPort.open(1, nullptr), 0u);
        QCOMPARE(extInPort.handle(), old);
        comZt4q.setConnected(true);
        QSignalSpy harp(&ztInPort, &MidiDevIn::harpInCalled);
        QSignalSpy ext(&extInPort, &MidiDevIn::extInCalled);
        routeMidiInput(old, 0, 0xB0, 1, 2, 0);
        // The closed device input has to forget its handle; if it kept the old value, it would
        // take the message meant for the external input.
        QCOMPARE(harp.size(), 0);
        QCOMPARE(ext.size(), 1);
    }

    // Reads the stored word on this thread while messages are still being delivered, so the word
    // has to be written and read in one piece.
    void guiLoadsOnlyWholeMessages()
    {
        platform.addInput(unitIn);
        QCOMPARE(ztInPort.open(0, nullptr), 0u);
        QCOMPARE(ztInPort.start(), 0u);
        // Every message has data1 == data2 == low bits of the status: a torn
        // read would mix bytes of two messages.
        for (int i = 0; i < 20000; ++i) {
            // b stays within 0 to 99, so the statuses run from 0x80 to 0xE3 and remain channel
            // messages.
            const quint8 b = quint8(i % 100);
            platform.deliver(unitIn, quint8(0x80 | (b & 0x7F)), b, b);
        }
        int checked = 0;
        while (checked < 200000) {
            // The word is loaded once and then taken apart. Three calls of lastByte() could each
            // see a different message and would fail the check below without any torn write.
            const std::uint32_t w = ztInPort.lastMessageWord();
            ++checked;
            // 0 means that no message has been stored yet; a real one has a status of at least
            // 0x80. Such reads are counted too, so the loop ends even if delivery is slow.
            if (w == 0)
                continue;
            const quint8 s = MidiDevIn::byteOf(w, 0), d1 = MidiDevIn::byteOf(w, 1),
                         d2 = MidiDevIn::byteOf(w, 2);
            QVERIFY2(d1 == d2 && (s & 0x7F) == d1, qPrintable(QString::number(w, 16)));
        }
        platform.waitDelivered();
        // The last message has i = 19999, so b is 99 or 0x63 and the status 0xE3, which makes the
        // word 0x6363E3.
        QCOMPARE(ztInPort.lastMessageWord(), 0x636363u | 0x80u);
    }

    // One thread keeps feeding the through input while this one opens and closes the output 3000
    // times, so that closes fall into the middle of forwards.
    void closeDuringForwardNeverSendsOnClosedPort()
    {
        platform.addInput(QStringLiteral("Thru In"));
        platform.addOutput(QStringLiteral("Thru Out"));
        QCOMPARE(throughInPort.open(0, nullptr), 0u);
        QCOMPARE(throughInPort.start(), 0u);
        std::atomic<bool> done{false};
        std::thread feeder([&] {
            while (!done) {
                platform.deliver(QStringLiteral("Thru In"), 0x90, 1, 2);
                std::this_thread::yield();
            }
        });
        for (int i = 0; i < 3000; ++i) {
            QCOMPARE(throughOutPort.open(0), 0u);
            QCOMPARE(throughOutPort.close(), 0u);
        }
        // The order matters: stop the feeder, join it so that no new message can come, then wait
        // for those under way. Only then is the counter final.
        done = true;
        feeder.join();
        platform.waitDelivered();
        QCOMPARE(platform.staleSends(), 0);
    }

    // Busy needs both flags. A waiting flag without a connection does not count, so a request left
    // open by a lost unit does not block.
    void busyStateTable_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("waiting");
        QTest::newRow("idle") << false << false;
        QTest::newRow("waiting, not connected") << false << true;
        QTest::newRow("connected") << true << false;
        QTest::newRow("connected and waiting") << true << true;
    }
    void busyStateTable()
    {
        QFETCH(bool, connected);
        QFETCH(bool, waiting);
        // The casts give both pointers the common base type, without which the braced list would
        // have no single element type.
        for (ComHw *c : {static_cast<ComHw *>(&comZt4q), static_cast<ComHw *>(&comDfu)}) {
            c->setConnected(connected);
            c->setWaitingFeedback(waiting);
            QCOMPARE(c->isConnected(), connected);
            QCOMPARE(c->isBusy(), connected && waiting);
            c->setConnected(false);
            c->setWaitingFeedback(false);
        }
    }
};

QTEST_GUILESS_MAIN(TestMidiPorts)
#include "tst_midiports.moc"
