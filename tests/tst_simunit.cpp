/*
 * Drives a simulated MIDI unit with three-byte messages and compares what comes back, the
 * parameter table, the mode, the port names and the taken port resets with fixed expectations.
 * Most cases run in process: small helpers build requests and pages, receive() returns the answers
 * at once as a list, and an answer's delay is a field of the message, so nothing has to wait.
 * Cases with a data function run once per row on a fresh unit, in normal mode or in updater mode,
 * where pages are sent, ended and checked in order. The last case starts the simulator program
 * against a JACK server, exchanges real messages with it and compares its trace.
 */
#include "sim/simcommands.h"
#include "sim/simulatedunit.h"
#include "tests/support/simmessagetext.h"
#include "tests/support/testnibbletable.h"

#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include "tests/support/jackserver.h"
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

// Both types are used as columns of test data, which QTest keeps in a QVariant, so they must be
// known to the meta-type system. The macro has to stand outside any namespace. QList of a declared
// type needs no declaration of its own.
Q_DECLARE_METATYPE(SimFault)
Q_DECLARE_METATYPE(SimMessage)


namespace {

using Messages = QList<SimMessage>;

// Takes ints so that tables and sums need no casts at the call; each value is cut to its low eight
// bits. The delay takes part in comparisons: a unit left at its default answers with a delay of 1,
// so expected answers carry 1 unless the test set the delay to 0.
SimMessage msg(int status, int data1, int data2, int delayMs = 0)
{
    // Braces refuse an implicit narrowing from int to quint8, hence the explicit casts.
    return {quint8(status), quint8(data1), quint8(data2), delayMs};
}

// The read request the tool sends for a parameter index.
Messages read(SimulatedUnit &unit, int index)
{
    // Index 130 goes out as (0xB7, 126, 2) and index 2 as (0xB7, 127, 2). The answers to both have
    // data 1 equal to 2, so the request alone tells the two ranges apart.
    return index < 128 ? unit.receive(0xB7, 127, quint8(index))
                       : unit.receive(0xB7, 126, quint8(index - 128));
}

// The value of a read, or -1 when the answer is not the read's answer.
int readValue(SimulatedUnit &unit, int index)
{
    // Goes through a real request, so it uses up a scripted fault if one is pending, unlike a look
    // at parameter().
    const Messages answer = read(unit, index);
    // The answer must be exactly one message and must name the low seven bits of the index. The
    // delay is left unchecked. -1 cannot be mistaken for a value, because data 2 is unsigned.
    if (answer.size() != 1 || answer[0].status != 0xB7 || answer[0].data1 != (index & 0x7F))
        return -1;
    return answer[0].data2;
}

// Snapshot of all parameters, taken without sending a message. Comparing whole snapshots shows a
// side effect on any other index, where reading one value back would not.
QList<int> table(const SimulatedUnit &unit)
{
    QList<int> values;
    for (int i = 0; i < SimulatedUnit::parameterCount; ++i)
        values.append(unit.parameter(i));
    return values;
}

// The page's data messages, then its page end (0xB1, endData1, page).
void sendPage(SimulatedUnit &unit, int page, const QByteArray &bytes, int endData1 = -1)
{
    // One message per byte, high nibble in data 1 and low nibble in data 2: 0xA7 becomes (0xB0,
    // 10, 7). A failed QVERIFY in here marks the test as failed but returns from this helper only,
    // so the caller goes on.
    for (char c : bytes) {
        // char may be signed; without the cast a byte from 0x80 up would be sign-extended and the
        // shift would give a wrong high nibble.
        const quint8 b = quint8(c);
        QVERIFY(unit.receive(0xB0, b >> 4, b & 0x0F).isEmpty());
    }
    // In a matching page end data 1 and the page number add up to 127, so page 2 ends with (0xB1,
    // 125, 2). Passing endData1 builds a page end whose two fields disagree.
    const quint8 data1 = quint8(endData1 < 0 ? 127 - page : endData1);
    QVERIFY(unit.receive(0xB1, data1, quint8(page)).isEmpty());
}

// A legacy data message: nibbles through the tests' legacy table, the 2-bit
// counter of the attempt in data 2.
SimMessage legacyData(quint8 byte, int counter)
{
    // Nibble 0 is coded as 0 and has no table entry, so nibble n is found at n - 1 and the table
    // serves 1 to 15.
    const auto code = [](int n) { return n == 0 ? 0 : int(testNibbleTable[n - 1] & 0xFF); };
    // The counter sits above the low nibble's code: message 5 has counter 5 & 3 = 1 and adds 16.
    // The final mask keeps the sum within one byte.
    return msg(0xB0, code(byte >> 4), (16 * (counter & 3) + code(byte & 0x0F)) & 0xFF);
}

// Legacy counterpart of sendPage: same page end, other coding of the data.
void sendLegacyPage(SimulatedUnit &unit, int page, const QByteArray &bytes)
{
    // The counter is the byte's position, so each call starts again at 0, as a new attempt at a
    // page must.
    for (int i = 0; i < bytes.size(); ++i) {
        const SimMessage m = legacyData(quint8(bytes[i]), i);
        QVERIFY(unit.receive(m.status, m.data1, m.data2).isEmpty());
    }
    QVERIFY(unit.receive(0xB1, quint8(127 - page), quint8(page)).isEmpty());
}

QByteArray pageBytes(int seed)
{
    // The bytes need no initial fill because the loop below writes each of them.
    QByteArray bytes(SimulatedUnit::pageSize, Qt::Uninitialized);
    // Seed 0 gives 0, 7, 14 and so on. As 7 is odd, any 256 bytes in a row hold each byte value
    // once, so every pair of nibbles occurs; different seeds make pages that can be told apart in
    // the image.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first to fill the rows of the slot it is named after. A new case has to be declared here, or it
// is not run.
class TestSimUnit : public QObject
{
    Q_OBJECT

private slots:
    // Called before every test function and, with data, before every row; cleanup() likewise runs
    // after each. JackRetry therefore sees the bounds of the in-process cases too, not just those
    // of overJack().
    void init() { JackRetry::caseStarts(); }
    void cleanup() { JackRetry::caseEnds(); }
    void readsEveryIndexInItsForm();
    void answerDelay_data();
    void answerDelay();
    void defaultsShowAsTheyAre();
    void writesApplyBeforeTheNextRead_data();
    void writesApplyBeforeTheNextRead();
    void storeHookHoldsItsOwnValue();
    void messagesThatChangeNothing_data();
    void messagesThatChangeNothing();
    void saveInFlash_data();
    void saveInFlash();
    void commands_data();
    void commands();
    void invertXNotes();
    void restoreDefaults();
    void serialNumber();
    void buttonMessages_data();
    void buttonMessages();
    void debugValue_data();
    void debugValue();
    void updaterReads();
    void updaterTransfer();
    void legacyTransfer_data();
    void legacyTransfer();
    void pageFaults_data();
    void pageFaults();
    void endFaults();
    void updaterLeavesToNormalMode();
    void faults_data();
    void faults();
    void faultsWaitForARequest();
    void dropCommand_data();
    void dropCommand();
    void overJack();
};

void TestSimUnit::readsEveryIndexInItsForm()
{
    SimulatedUnit unit;
    unit.setAnswerDelayMs(0);
    // Distinct values, so that an answer from the wrong index shows.
    for (int i = 0; i < SimulatedUnit::parameterCount; ++i)
        if (i != 122)
            unit.setParameter(i, (i * 37 + 5) & 0x7F);
    // Index 122 was left unset above because a read of it is the save request, which answers 127
    // whatever is stored.
    for (int i = 0; i < SimulatedUnit::parameterCount; ++i) {
        // Index 4 expects (4 * 37 + 5) & 0x7F = 153 & 0x7F = 25. Index 130 expects 4815 & 0x7F =
        // 79, in an answer whose data 1 is 2.
        const quint8 expected = i == 122 ? 127 : quint8((i * 37 + 5) & 0x7F);
        QCOMPARE(read(unit, i), Messages{msg(0xB7, i & 0x7F, expected)});
    }
    // Neither the reads nor the save among them may make the ports vanish.
    QCOMPARE(unit.takePortsReset(), false);
}

void TestSimUnit::answerDelay_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("expected");
    // -1 means that the setter is not called, so this row checks the delay a new unit has by
    // itself.
    QTest::newRow("default") << -1 << 1;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("slow") << 40 << 40;
}

void TestSimUnit::answerDelay()
{
    QFETCH(int, delay);
    QFETCH(int, expected);
    SimulatedUnit unit;
    if (delay >= 0)
        unit.setAnswerDelayMs(delay);
    // 10 is the default of parameter 4; other tests rely on it to see that an unsaved write was
    // lost.
    QCOMPARE(read(unit, 4), Messages{msg(0xB7, 4, 10, expected)});
    // The second request form must honour the same delay.
    QCOMPARE(read(unit, 130), Messages{msg(0xB7, 2, unit.parameter(130), expected)});
}

// The tool shows a full read in its widgets and writes back what they show;
// the defaults must survive that unchanged and show plausible settings.
void TestSimUnit::defaultsShowAsTheyAre()
{
    SimulatedUnit unit;
    const auto p = [&unit](int i) { return unit.parameter(i); };
    // The raw value is turned into the shown one by a rounded-up root, and the next line turns it
    // back by a truncated power. Not every raw value survives: 10 gives a root of 5.72, so 6, and
    // 6 to the power 1.32 is 10.6, back to 10; but 3 gives 2.30, so 3, which comes back as 4. A
    // new default has to be one that returns to itself.
    const int minTime = int(std::ceil(std::pow(p(5), 1 / 1.32))) + 1;
    QCOMPARE(int(std::trunc(std::pow(minTime - 1, 1.32))), p(5));
    // Same round trip as for parameter 5, with the exponent 1.31.
    const int maxTime = int(std::ceil(std::pow(p(6), 1 / 1.31))) + 1;
    QCOMPARE(int(std::trunc(std::pow(maxTime - 1, 1.31))), p(6));
    // Runs downwards: 41 minus the shown value is the root rounded up, so a larger raw value shows
    // as a smaller setting. A raw 0 would show as 41 and fail the range check.
    const int smooth = int(std::trunc(40 - std::pow(p(19), 1 / 1.3) + 1));
    QVERIFY(smooth >= 1 && smooth <= 40);
    QCOMPARE(int(std::trunc(std::pow(41 - smooth, 1.3))), p(19));

    QVERIFY(p(1) >= 1 && p(1) <= 16);
    // Values above 127 are split into seven-bit halves, here with the low half at index 2 and the
    // high half at index 3.
    QVERIFY(128 * p(3) + p(2) <= 3000);
    QVERIFY(p(7) >= 10);
    QVERIFY(QList<int>({2, 3, 4}).contains(p(127)));
    // Version 8.03 as one number. From there on the button uses controller 124, which overJack()
    // expects of a unit with default parameters.
    QVERIFY(100 * p(125) + p(126) >= 803);
    // 16383 is what both halves give at 127; the default serial number must differ from it.
    QVERIFY(128 * p(123) + p(124) != 16383);
    QCOMPARE(p(122), 127);
    for (int beam = 0; beam < 16; ++beam) {
        // The angle is kept in tenths with an offset of 8064, which is 63 * 128, so that negative
        // angles fit two unsigned halves. High 63 and low 0 give 0; high 64 and low 72 give (8264
        // - 8064) / 10 = 20.
        const double angle = (p(90 + beam) + 128 * p(106 + beam) - 8064) / 10.0;
        QVERIFY2(angle > -800 && angle < 800, qPrintable(QString::number(beam)));
        // Angles must rise strictly from beam to beam, so two equal neighbours fail as well.
        if (beam > 0)
            QVERIFY((p(89 + beam) + 128 * p(105 + beam) - 8064) / 10.0 < angle);
    }
    for (int port = 0; port < 3; ++port) {
        // A 16-bit mask spread over three parameters of 7, 7 and 2 bits. All bits set means 127,
        // 127 and 3: 127 + 16256 + 49152 = 65535.
        QCOMPARE(p(65 + 3 * port) + 128 * p(66 + 3 * port) + 16384 * p(67 + 3 * port), 0xFFFF);
        QVERIFY(p(25 + port) & 0x01); // notes on
    }
}

void TestSimUnit::writesApplyBeforeTheNextRead_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("index");
    // Status and data 1 form the address together. Data 1 of 16 writes parameter 2 under 0xB0, 68
    // under 0xB4 and 15 under 0xB6, so a row must give both.
    const struct { const char *name; int status, data1, index; } rows[] = {
        {"frame rate", 0xB0, 20, 4},
        {"threshold low", 0xB0, 16, 2},
        {"threshold high", 0xB0, 17, 3},
        {"minimum interaction time", 0xB0, 18, 5},
        {"maximum interaction duration", 0xB0, 19, 6},
        {"note-off release", 0xB0, 21, 9},
        {"hardware gain", 0xB0, 15, 8},
        {"filter width", 0xB0, 22, 7},
        {"glide stabilisation", 0xB0, 23, 11},
        {"angle filter", 0xB0, 24, 12},
        {"minimum position", 0xB0, 112, 74},
        {"maximum position", 0xB0, 113, 75},
        {"minimum width", 0xB0, 114, 76},
        {"maximum width", 0xB0, 115, 77},
        {"minimum glide", 0xB0, 116, 78},
        {"maximum glide", 0xB0, 117, 79},
        {"port 1 notes channel", 0xB0, 33, 31},
        {"port 1 notes data 2", 0xB0, 35, 33},
        {"port 3 notes channel", 0xB0, 36, 40},
        {"port 3 notes data 2", 0xB0, 38, 42},
        {"port 4 notes data 2", 0xB0, 41, 51},
        {"port 1 effect 1 channel", 0xB0, 49, 34},
        {"port 1 effect 1 data 1", 0xB0, 50, 35},
        {"port 3 effect 1 channel", 0xB0, 52, 43},
        {"port 4 effect 1 channel", 0xB0, 55, 52},
        {"port 4 effect 1 data 1", 0xB0, 56, 53},
        {"port 1 effect 2 channel", 0xB0, 65, 37},
        {"port 1 effect 2 data 2", 0xB0, 67, 39},
        {"port 3 effect 2 data 2", 0xB0, 70, 48},
        {"port 4 effect 2 data 2", 0xB0, 73, 57},
        {"beam count", 0xB1, 32, 1},
        {"angle low beam 1", 0xB1, 80, 90},
        {"angle low beam 16", 0xB1, 95, 105},
        {"angle high beam 1", 0xB1, 96, 106},
        {"angle high beam 16", 0xB1, 111, 121},
        {"invert X", 0xB4, 127, 10},
        {"port 1 mask 0", 0xB4, 0, 65},
        {"port 1 mask 2", 0xB4, 2, 67},
        {"port 3 mask 0", 0xB4, 16, 68},
        {"port 3 mask 2", 0xB4, 18, 70},
        {"port 4 mask 0", 0xB4, 32, 71},
        {"port 4 mask 2", 0xB4, 34, 73},
        {"port 1 note beam 1", 0xB4, 48, 128},
        {"port 1 note beam 16", 0xB4, 63, 143},
        {"port 3 note beam 1", 0xB4, 64, 144},
        {"port 4 note beam 1", 0xB4, 80, 160},
        {"port 4 note beam 16", 0xB4, 95, 175},
        {"height smoothing", 0xB6, 15, 19},
        {"height attack", 0xB6, 48, 20},
        {"height amplitude", 0xB6, 32, 18},
        {"height stabilisation", 0xB6, 1, 17},
        {"height modulation", 0xB6, 16, 15},
        {"height inversion", 0xB6, 127, 16},
        {"minimum height", 0xB6, 64, 21},
        {"maximum height", 0xB6, 65, 22},
        {"centre height", 0xB6, 66, 23},
        {"substitute position", 0xB7, 0, 80},
        {"substitute width", 0xB7, 1, 81},
        {"substitute glide", 0xB7, 2, 82},
        {"substitute height", 0xB7, 3, 83},
        {"substitute bits", 0xB7, 70, 84},
        {"port 1 enable byte", 0xB7, 64, 25},
        {"port 4 enable byte", 0xB7, 66, 27},
        {"port 1 flag byte", 0xB7, 67, 28},
        {"port 4 flag byte", 0xB7, 69, 30},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.status << row.data1 << row.index;
}

void TestSimUnit::writesApplyBeforeTheNextRead()
{
    QFETCH(int, status);
    QFETCH(int, data1);
    QFETCH(int, index);
    SimulatedUnit unit;
    // Current value plus one comes first, wrapping from 127 to 0, so the first write is sure to
    // change something. 0 and 127 then cover both ends of a data byte.
    for (const int value : {(unit.parameter(index) + 1) & 0x7F, 0, 127}) {
        // Taken anew in each round, because the writes of earlier rounds stay in the unit.
        QList<int> expected = table(unit);
        expected[index] = value;
        QVERIFY(unit.receive(quint8(status), quint8(data1), quint8(value)).isEmpty());
        // Compares the whole table: the write must reach its own index and leave all others alone.
        // The line after it checks that a read request gives the same value.
        QCOMPARE(table(unit), expected);
        QCOMPARE(readValue(unit, index), value);
    }
}

void TestSimUnit::storeHookHoldsItsOwnValue()
{
    // A frame rate held at or below 70 frames per second (raw 20).
    SimulatedUnit unit;
    // The hook gets the written value and returns the one to be stored: 40 becomes 20, while 10
    // passes unchanged.
    unit.setStoreHook(4, [](int written) { return std::min(written, 20); });
    unit.receive(0xB0, 20, 40);
    QCOMPARE(readValue(unit, 4), 20);
    unit.receive(0xB0, 20, 10);
    QCOMPARE(readValue(unit, 4), 10);
    // Other parameters and the cleared hook store what is written.
    unit.receive(0xB0, 21, 9);
    QCOMPARE(readValue(unit, 9), 9);
    // An empty function removes the hook, after which 40 is stored as written.
    unit.setStoreHook(4, {});
    unit.receive(0xB0, 20, 40);
    QCOMPARE(readValue(unit, 4), 40);
}

void TestSimUnit::messagesThatChangeNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");
    QTest::newRow("note preview") << 0xB7 << 112 << 60;
    QTest::newRow("measurement request") << 0xB0 << 48 << 124;
    QTest::newRow("angle learning") << 0xB0 << 48 << 3;
    // This check and the end of transfer below it are answered in updater mode; in normal mode
    // they must stay without answer or effect.
    QTest::newRow("page check") << 0xB2 << 0 << 127;
    // Data 1 matters here: 0xC7 with 88 instead of 102 restores the defaults.
    QTest::newRow("end of transfer") << 0xC7 << 102 << 0;
    QTest::newRow("other controller") << 0xB3 << 5 << 5;
}

void TestSimUnit::messagesThatChangeNothing()
{
    QFETCH(int, status);
    QFETCH(int, data1);
    QFETCH(int, data2);
    SimulatedUnit unit;
    const QList<int> before = table(unit);
    QVERIFY(unit.receive(quint8(status), quint8(data1), quint8(data2)).isEmpty());
    QCOMPARE(table(unit), before);
    QCOMPARE(unit.mode(), SimMode::Normal);
    QCOMPARE(unit.takePortsReset(), false);
}

void TestSimUnit::saveInFlash_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("not saved") << false;
}

void TestSimUnit::saveInFlash()
{
    QFETCH(bool, save);
    SimulatedUnit unit;
    const int before = unit.parameter(4);
    unit.receive(0xB0, 20, 33);
    if (save) {
        // Reading index 122 is the save itself: it copies the current parameters to the saved ones
        // and answers 127.
        QCOMPARE(read(unit, 122), Messages{msg(0xB7, 122, 127, 1)});
        QCOMPARE(unit.savedParameter(4), 33);
    }
    // The restart loads the saved parameters, so 33 survives if it was saved and the value from
    // before the write returns if not.
    unit.receive(0xC0, 34, 0);
    QVERIFY(unit.takePortsReset());
    QCOMPARE(readValue(unit, 4), save ? 33 : before);
}

void TestSimUnit::commands_data()
{
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("portPairs");
    QTest::addColumn<bool>("reset");
    // From a paused unit with three port pairs.
    QTest::newRow("start") << 0 << 0 << 3 << false;
    QTest::newRow("pause") << 17 << 1 << 3 << false;
    // A restart ends the pause, whereas the port pair commands below also reset the ports but
    // leave the unit paused.
    QTest::newRow("restart") << 34 << 0 << 3 << true;
    QTest::newRow("two port pairs") << 114 << 1 << 2 << true;
    // Asks for the count already set, and the ports are reset all the same.
    QTest::newRow("three port pairs") << 115 << 1 << 3 << true;
    QTest::newRow("four port pairs") << 116 << 1 << 4 << true;
}

void TestSimUnit::commands()
{
    QFETCH(int, data1);
    QFETCH(int, state);
    QFETCH(int, portPairs);
    QFETCH(bool, reset);
    SimulatedUnit unit;
    unit.receive(0xC0, 115, 0);
    unit.receive(0xC0, 17, 0);
    // takePortsReset() clears what it reports. The reset caused by setting three port pairs has to
    // be taken here, or it would be counted for the command under test.
    QVERIFY(unit.takePortsReset());
    QCOMPARE(readValue(unit, 0), 1);

    QVERIFY(unit.receive(0xC0, quint8(data1), 0).isEmpty());
    // Starts at -1 to show that the call fills it in. The range check below applies to every row,
    // so a time is expected even when no reset was pending.
    int backAfter = -1;
    QCOMPARE(unit.takePortsReset(&backAfter), reset);
    QVERIFY(backAfter > 0 && backAfter < 2000);
    // The reset is reported once; a second call must find nothing.
    QCOMPARE(unit.takePortsReset(), false);
    QCOMPARE(readValue(unit, 0), state);
    QCOMPARE(readValue(unit, 127), portPairs);
    QCOMPARE(unit.mode(), SimMode::Normal);
    QCOMPARE(unit.toolOutputPortName(), QStringLiteral("ZT4Q Interactive"));
    QCOMPARE(unit.toolInputPortName(), QStringLiteral("MIDIIN2 (ZT4Q Interactive)"));
}

void TestSimUnit::invertXNotes()
{
    SimulatedUnit unit;
    // Four beams instead of the default, so that the reversal can be told from one over all
    // sixteen notes of a port.
    unit.receive(0xB1, 32, 4);
    const QList<int> before = table(unit);
    QVERIFY(unit.receive(0xC0, 64, 0).isEmpty());
    // Within each port's block of 16 the first four notes swap ends: 128 with 131 and 129 with 130
    // for the first port. Notes 132 to 143 belong to unused beams and stay.
    QList<int> expected = before;
    for (int port = 0; port < 3; ++port)
        for (int beam = 0; beam < 4; ++beam)
            expected[128 + 16 * port + beam] = before[128 + 16 * port + 3 - beam];
    // Guards the test itself: with equal notes the reversed table would match the old one and the
    // comparison below would prove nothing.
    QVERIFY(expected != before);
    QCOMPARE(table(unit), expected);
    QCOMPARE(unit.takePortsReset(), false);
}

void TestSimUnit::restoreDefaults()
{
    SimulatedUnit unit;
    const QList<int> defaults = table(unit);
    // One write for each of five statuses, reaching indices 2, 90, 175, 23 and 84. Pause, port
    // pairs and serial number follow, which the command has to leave alone.
    unit.receive(0xB0, 16, 1);
    unit.receive(0xB1, 80, 7);
    unit.receive(0xB4, 95, 1);
    unit.receive(0xB6, 66, 1);
    unit.receive(0xB7, 70, 63);
    unit.receive(0xC0, 17, 0);
    unit.receive(0xC0, 114, 0);
    unit.receive(0x90, 16, 2);
    unit.receive(0x90, 17, 44);
    // Takes the reset caused by the change of port pairs, so that the last check speaks for the
    // restore alone.
    QVERIFY(unit.takePortsReset());

    QVERIFY(unit.receive(0xC7, 88, 0).isEmpty());
    QList<int> expected = defaults;
    // Starting from the defaults, the entries changed here are the full list of what outlives the
    // command; all else in the table must be back.
    expected[0] = 1;   // still paused
    expected[123] = 2; // serial number 300 kept
    expected[124] = 44;
    expected[127] = 2; // port pairs kept
    QCOMPARE(table(unit), expected);
    QCOMPARE(unit.takePortsReset(), false);
}

void TestSimUnit::serialNumber()
{
    SimulatedUnit unit;
    // The high half is sent with data 1 of 16 and the low half with 17: 2 * 128 + 44 = 300.
    QVERIFY(unit.receive(0x90, 16, 2).isEmpty());
    QVERIFY(unit.receive(0x90, 17, 44).isEmpty());
    QCOMPARE(128 * readValue(unit, 123) + readValue(unit, 124), 300);
    // Kept without a save in flash.
    unit.receive(0xC0, 34, 0);
    QCOMPARE(128 * readValue(unit, 123) + readValue(unit, 124), 300);
    QCOMPARE(unit.takePortsReset(), true);
}

void TestSimUnit::buttonMessages_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("controller");
    // The first two rows use the newer controller, the last two the older one. 9.00 and 7.50 make
    // sure that the major number decides first: minor 0 is still newer than 8.03, and minor 50 is
    // still older.
    QTest::newRow("8.03") << 8 << 3 << 124;
    QTest::newRow("9.00") << 9 << 0 << 124;
    QTest::newRow("8.02") << 8 << 2 << 44;
    QTest::newRow("7.50") << 7 << 50 << 44;
}

void TestSimUnit::buttonMessages()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, controller);
    SimulatedUnit unit;
    unit.setParameter(125, major);
    unit.setParameter(126, minor);
    // pressButton(false) pauses and reports 1, pressButton(true) starts and reports 0. The reads
    // in between check that the state follows the message.
    QCOMPARE(unit.pressButton(false), Messages{msg(0xB7, controller, 1)});
    QCOMPARE(readValue(unit, 0), 1);
    QCOMPARE(unit.pressButton(true), Messages{msg(0xB7, controller, 0)});
    QCOMPARE(readValue(unit, 0), 0);
}

void TestSimUnit::debugValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");
    QTest::newRow("0") << 0 << 0 << 0;
    // 300 splits into 300 / 128 = 2 and a rest of 44. The next row is the largest value that two
    // seven-bit halves hold.
    QTest::newRow("300") << 300 << 2 << 44;
    QTest::newRow("16383") << 16383 << 127 << 127;
}

void TestSimUnit::debugValue()
{
    QFETCH(int, value);
    QFETCH(int, data1);
    QFETCH(int, data2);
    QCOMPARE(SimulatedUnit::debugValue(value), msg(0xB5, data1, data2));
}

void TestSimUnit::updaterReads()
{
    SimulatedUnit unit;
    unit.setAnswerDelayMs(0);
    // Switches to updater mode. The ports vanish and return under another name, the same for both
    // directions.
    QVERIFY(unit.receive(0xC4, 126, 0).isEmpty());
    int backAfter = 0;
    QVERIFY(unit.takePortsReset(&backAfter));
    QVERIFY(backAfter > 0 && backAfter < 7500);
    QCOMPARE(unit.mode(), SimMode::Updater);
    QCOMPARE(unit.toolOutputPortName(), QStringLiteral("YV Firmware Updater"));
    QCOMPARE(unit.toolInputPortName(), QStringLiteral("YV Firmware Updater"));

    // The bootloader's own version, not the firmware's.
    QCOMPARE(read(unit, 125), Messages{msg(0xB7, 125, 2)});
    QCOMPARE(read(unit, 126), Messages{msg(0xB7, 126, 3)});
    // The bootloader has parameters of its own, set apart from those of normal mode. Every index
    // from 50 to 73 gets a known value before the reads.
    for (int i = 50; i <= 73; ++i)
        unit.setBootloaderParameter(i, i == 72 ? 0x40 : i == 73 ? 0x45 : 0);
    for (int i = 50; i <= 73; ++i)
        QCOMPARE(read(unit, i), Messages{msg(0xB7, i, unit.bootloaderParameter(i))});
    // 0x40 + 0x45 = 0x85, which is more than a single data byte can carry.
    QCOMPARE(readValue(unit, 72) + readValue(unit, 73), 0x85);
    // Normal-mode commands mean nothing here.
    QVERIFY(unit.receive(0xC0, 34, 0).isEmpty());
    QCOMPARE(unit.takePortsReset(), false);
    QCOMPARE(unit.pressButton(true), Messages{});
}

void TestSimUnit::updaterTransfer()
{
    SimulatedUnit unit(SimMode::Updater);
    QCOMPARE(unit.toolOutputPortName(), QStringLiteral("YV Firmware Updater"));
    // The three kinds of verdict in this mode: 0xC6 confirms a page, 0xB6 with data 1 of 0 drops
    // it with a reason in data 2, and 0xC7 answers the end of transfer, with data 1 of 0 for
    // accepted and 1 for refused.
    const SimMessage confirmed = msg(0xC6, 0, 0, 1);
    // Reasons seen below: 1 for a wrong amount of data, 2 for a page end that disagrees or names
    // an unexpected page, 3 for damaged data.
    const auto dropped = [](int n) { return msg(0xB6, 0, n, 1); };

    // Nothing committed yet: the end of transfer is refused.
    QCOMPARE(unit.receive(0xC7, 102, 0), Messages{msg(0xC7, 1, 0, 1)});
    // Order for each page: data, page end, check. The first two get no answer; the check gives the
    // verdict.
    sendPage(unit, 0, pageBytes(0));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{confirmed});

    // Page 1 loses data: dropped, and a re-check after the repeated page end
    // answers for the page as it stands.
    sendPage(unit, 1, pageBytes(1).left(100));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{dropped(1)});
    // Page end without new data: the dropped page left nothing behind, so the amount is wrong
    // again. The page must be sent in full to be accepted.
    QVERIFY(unit.receive(0xB1, 126, 1).isEmpty());
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{dropped(1)});
    sendPage(unit, 1, pageBytes(1));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{confirmed});
    // Here the same repeated end is confirmed, because page 1 is the last one committed. A sender
    // that missed the confirmation can ask again without sending the data.
    QVERIFY(unit.receive(0xB1, 126, 1).isEmpty());
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{confirmed});

    // Page ends that disagree or name another page, a page too long, a nibble
    // out of range, the legacy check: all refused.
    sendPage(unit, 2, pageBytes(2), 120);
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{dropped(2)});
    // Whole data and a consistent page end, but page 2 is due: pages cannot be skipped.
    sendPage(unit, 3, pageBytes(2));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{dropped(2)});
    // One byte more than a page holds, refused with the same reason as a short page.
    sendPage(unit, 2, pageBytes(2) + pageBytes(2).left(1));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{dropped(1)});
    QVERIFY(unit.receive(0xB0, 16, 0).isEmpty());
    // One byte less, because the bad message above already counts as one. The total is then right,
    // and what is left to report is the damage, reason 3.
    sendPage(unit, 2, pageBytes(2).left(SimulatedUnit::pageSize - 1));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{dropped(3)});
    sendPage(unit, 2, pageBytes(2));
    // The legacy check gets no answer from this bootloader and must not disturb the waiting page,
    // which the current check then confirms.
    QCOMPARE(unit.receive(0xB2, 8, 0), Messages{});
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{confirmed});
    // The last committed page sent again replaces itself.
    sendPage(unit, 2, pageBytes(2));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{confirmed});

    // The refused end at the start of the test does not count as acknowledged.
    QCOMPARE(unit.bootloader().acknowledgedEnds(), 0);
    QCOMPARE(unit.receive(0xC7, 102, 0), Messages{msg(0xC7, 0, 0, 1)});
    QCOMPARE(unit.bootloader().acknowledgedEnds(), 1);
    // Page 2 appears once although it was committed twice.
    QCOMPARE(unit.bootloader().image(), pageBytes(0) + pageBytes(1) + pageBytes(2));
    const Messages received = unit.updaterMessages();
    // The log holds refused messages too: entry 0 is the first end of transfer, so entry 1 is the
    // first byte of page 0, which is 0.
    QCOMPARE(received.at(1), msg(0xB0, 0, 0));
    QCOMPARE(received.last(), msg(0xC7, 102, 0));
}

void TestSimUnit::legacyTransfer_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("legacyCommand");
    QTest::newRow("bootloader 1.7") << 1 << false << false;
    // Three separate reasons for the legacy coding: an old major version, a bootloader that does
    // not answer reads, and entry by the legacy command.
    QTest::newRow("a bootloader that answers no read") << 2 << true << false;
    QTest::newRow("the legacy updater command") << 2 << false << true;
}

void TestSimUnit::legacyTransfer()
{
    QFETCH(int, major);
    QFETCH(bool, silent);
    QFETCH(bool, legacyCommand);
    SimulatedUnit unit;
    unit.setBootloaderVersion(major, 7);
    unit.setBootloaderSilent(silent);
    unit.bootloader().setLegacyNibbleTable(testNibbleTable);
    // Data 1 of 127 enters in legacy form, 126 in the usual one; in the first two rows the
    // bootloader's settings make the difference.
    unit.receive(0xC4, legacyCommand ? 127 : 126, 0);
    QVERIFY(unit.takePortsReset());
    QCOMPARE(unit.mode(), SimMode::Updater);
    QCOMPARE(unit.toolOutputPortName(), QStringLiteral("YV Firmware Updater"));
    QCOMPARE(unit.toolInputPortName(), QStringLiteral("YV Firmware Updater"));
    // Bootloader 1.7 still answers reads, so an answered read does not by itself mean the current
    // coding.
    QCOMPARE(read(unit, 125).isEmpty(), silent || legacyCommand);

    // Every attempt restarts the counter; the first check is (0xB2, 8, 0).
    sendLegacyPage(unit, 0, pageBytes(0).left(1000));
    QCOMPARE(unit.receive(0xB2, 8, 0), Messages{msg(0xB6, 0, 1, 1)});
    sendLegacyPage(unit, 0, pageBytes(0));
    QCOMPARE(unit.receive(0xB2, 8, 0), Messages{msg(0xC6, 0, 0, 1)});
    // For the page just committed a repeated end is enough here too, and this re-check is accepted
    // in the current form (0xB2, 0, 127).
    QVERIFY(unit.receive(0xB1, 127, 0).isEmpty());
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{msg(0xC6, 0, 0, 1)});

    // A lost data message puts the counter out of step: the page is damaged.
    const QByteArray page = pageBytes(1);
    for (int i = 0; i < page.size(); ++i) {
        // The position still advances, so the message after the gap carries counter 501 & 3 = 1
        // where 0 is due.
        if (i == 500)
            continue;
        const SimMessage m = legacyData(quint8(page[i]), i);
        unit.receive(m.status, m.data1, m.data2);
    }
    unit.receive(0xB1, 126, 1);
    // The page is also one byte short, yet damage is what gets reported: reason 3, not 1.
    QCOMPARE(unit.receive(0xB2, 8, 0), Messages{msg(0xB6, 0, 3, 1)});
    sendLegacyPage(unit, 1, page);
    QCOMPARE(unit.receive(0xB2, 8, 0), Messages{msg(0xC6, 0, 0, 1)});
    QCOMPARE(unit.receive(0xC7, 102, 0), Messages{msg(0xC7, 0, 0, 1)});
    QCOMPARE(unit.bootloader().image(), pageBytes(0) + page);

    // The same bytes in the current coding are damaged here.
    sendPage(unit, 2, pageBytes(2));
    QCOMPARE(unit.receive(0xB2, 8, 0), Messages{msg(0xB6, 0, 3, 1)});
    // And so is every legacy page of a unit that was given no table.
    unit.bootloader().setLegacyNibbleTable(std::nullopt);
    // The optional table is now empty, so even correctly coded data counts as damaged.
    sendLegacyPage(unit, 2, pageBytes(2));
    QCOMPARE(unit.receive(0xB2, 8, 0), Messages{msg(0xB6, 0, 3, 1)});
}

void TestSimUnit::pageFaults_data()
{
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<Messages>("check");     // answer to page 1's first check
    QTest::addColumn<Messages>("recheck");   // after the repeated page end
    QTest::addColumn<int>("committed");      // pages committed after the re-check
    const SimMessage confirmed = msg(0xC6, 0, 0, 1);
    // The commit happens although no answer comes, so the re-check confirms and both pages are
    // there.
    QTest::newRow("silence: judged, the answer lost")
        << SimFault::silence() << Messages{} << Messages{confirmed} << 2;
    QTest::newRow("delay") << SimFault::delay(700) << Messages{msg(0xC6, 0, 0, 700)}
                           << Messages{confirmed} << 2;
    // The page stays uncommitted but its data is kept, so the repeated page end alone is enough to
    // have it committed.
    QTest::newRow("not ready: the buffer kept")
        << SimFault::errorReport(1, 2) << Messages{msg(0xB6, 1, 2, 1)} << Messages{confirmed} << 2;
    // With this pair the data is gone: the re-check finds an empty page, gives reason 1, and only
    // page 0 is committed.
    QTest::newRow("another error pair: the page dropped")
        << SimFault::errorReport(2, 5) << Messages{msg(0xB6, 2, 5, 1)}
        << Messages{msg(0xB6, 0, 1, 1)} << 1;
    QTest::newRow("corrupted byte: the page dropped")
        << SimFault::corruptedByte() << Messages{msg(0xB6, 0, 3, 1)}
        << Messages{msg(0xB6, 0, 1, 1)} << 1;
}

void TestSimUnit::pageFaults()
{
    QFETCH(SimFault, fault);
    QFETCH(Messages, check);
    QFETCH(Messages, recheck);
    QFETCH(int, committed);
    SimulatedUnit unit(SimMode::Updater);
    // Arguments are the page, the number of the check of that page counted from 0, and the fault.
    unit.bootloader().scriptCheckFault(1, 0, fault);
    // A fault of another check of the page waits for that check.
    unit.bootloader().scriptCheckFault(1, 2, SimFault::silence());
    sendPage(unit, 0, pageBytes(0));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{msg(0xC6, 0, 0, 1)});
    sendPage(unit, 1, pageBytes(1));
    QCOMPARE(unit.receive(0xB2, 0, 127), check);
    // Repeats the page end without data, which tells a fault that keeps the page from one that
    // drops it.
    QVERIFY(unit.receive(0xB1, 126, 1).isEmpty());
    QCOMPARE(unit.receive(0xB2, 0, 127), recheck);
    QCOMPARE(unit.bootloader().committedPages().size(), committed);
    // Third check of page 1, number 2, so the silence scripted for it strikes now. The page is
    // committed regardless: for the first time in the rows that dropped it, in place of itself in
    // the others. Either way two pages remain.
    sendPage(unit, 1, pageBytes(1));
    QCOMPARE(unit.receive(0xB2, 0, 127), Messages{});
    QCOMPARE(unit.bootloader().committedPages().size(), 2);
}

void TestSimUnit::endFaults()
{
    SimulatedUnit unit(SimMode::Updater);
    // Faults for the ends of transfer are counted from 0 as well, and the third end below has
    // none.
    unit.bootloader().scriptEndFault(0, SimFault::silence());
    // The delay of 5 belongs to the scripted message and is returned as given, not replaced by the
    // unit's own.
    unit.bootloader().scriptEndFault(1, SimFault::wrongAnswer(msg(0xC7, 1, 0, 5)));
    unit.setFirmwareAfterFlash(8, 4);
    sendPage(unit, 0, pageBytes(0));
    unit.receive(0xB2, 0, 127);
    QCOMPARE(unit.receive(0xC7, 102, 0), Messages{});
    QCOMPARE(unit.bootloader().acknowledgedEnds(), 1);   // only the answer was lost
    QCOMPARE(unit.receive(0xC7, 102, 0), Messages{msg(0xC7, 1, 0, 5)});
    // An end answered wrongly is not counted, unlike the silent one before it.
    QCOMPARE(unit.bootloader().acknowledgedEnds(), 1);
    QCOMPARE(unit.receive(0xC7, 102, 0), Messages{msg(0xC7, 0, 0, 1)});
    QCOMPARE(unit.bootloader().acknowledgedEnds(), 2);

    // Back in normal mode with the firmware version set for after the flash.
    unit.receive(0xC4, 126, 0);
    QCOMPARE(unit.mode(), SimMode::Normal);
    QCOMPARE(readValue(unit, 125), 8);
    QCOMPARE(readValue(unit, 126), 4);
}

void TestSimUnit::updaterLeavesToNormalMode()
{
    SimulatedUnit unit;
    unit.receive(0xB0, 20, 33); // not saved: lost with the restart
    unit.receive(0xC4, 126, 0);
    QVERIFY(unit.takePortsReset());
    // Sent but not checked, so the unit leaves in the middle of a transfer.
    sendPage(unit, 0, pageBytes(0));
    // The command that entered updater mode also leaves it.
    QVERIFY(unit.receive(0xC4, 126, 0).isEmpty());
    int backAfter = 0;
    QVERIFY(unit.takePortsReset(&backAfter));
    QVERIFY(backAfter > 0 && backAfter < 1500);
    QCOMPARE(unit.mode(), SimMode::Normal);
    QCOMPARE(unit.toolOutputPortName(), QStringLiteral("ZT4Q Interactive"));
    // Back at the default 10: the write of 33 was not saved before the change of mode.
    QCOMPARE(readValue(unit, 4), 10);
    // Firmware version again, where the bootloader would have answered 2.
    QCOMPARE(readValue(unit, 125), 8);
    // Entering again starts a new transfer.
    unit.receive(0xC4, 126, 0);
    QVERIFY(unit.bootloader().committedPages().isEmpty());
    QVERIFY(unit.updaterMessages().isEmpty());
}

void TestSimUnit::faults_data()
{
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<bool>("updater");
    QTest::addColumn<SimMessage>("request");
    QTest::addColumn<Messages>("expected");
    // One request of every kind that gets an answer, from both modes, with the answer of an
    // undisturbed new unit. The updater has no page yet, so its check gives reason 2 and its end
    // of transfer is refused.
    const struct { const char *name; bool updater; SimMessage request, answer; } requests[] = {
        {"read", false, msg(0xB7, 127, 4), msg(0xB7, 4, 10, 1)},
        {"read from 128", false, msg(0xB7, 126, 2), msg(0xB7, 2, 50, 1)},
        {"save", false, msg(0xB7, 127, 122), msg(0xB7, 122, 127, 1)},
        {"bootloader read", true, msg(0xB7, 127, 125), msg(0xB7, 125, 2, 1)},
        {"page check", true, msg(0xB2, 0, 127), msg(0xB6, 0, 2, 1)},
        {"end of transfer", true, msg(0xC7, 102, 0), msg(0xC7, 1, 0, 1)},
    };
    // Differs from every regular answer, and its delay of 300 shows that the scripted message is
    // passed on whole.
    const SimMessage wrong = msg(0xB7, 5, 1, 300);
    for (const auto &r : requests) {
        const QByteArray name(r.name);
        SimMessage late = r.answer;
        late.delayMs = 600;
        QTest::newRow(name + ", silence")
            << SimFault::silence() << r.updater << r.request << Messages{};
        QTest::newRow(name + ", wrong answer")
            << SimFault::wrongAnswer(wrong) << r.updater << r.request << Messages{wrong};
        // A delay fault keeps the regular message and replaces its delay, 600 instead of 1.
        QTest::newRow(name + ", delay")
            << SimFault::delay(600) << r.updater << r.request << Messages{late};
        QTest::newRow(name + ", error report")
            << SimFault::errorReport(2, 5) << r.updater << r.request
            << Messages{msg(0xB6, 2, 5, 1)};
    }
}

void TestSimUnit::faults()
{
    QFETCH(SimFault, fault);
    QFETCH(bool, updater);
    QFETCH(SimMessage, request);
    QFETCH(Messages, expected);
    SimulatedUnit unit(updater ? SimMode::Updater : SimMode::Normal);
    // Regular answer, recorded before any fault is scripted. The last line asks again and must get
    // the same, so faults leave no trace in the unit.
    const Messages normal = unit.receive(request.status, request.data1, request.data2);
    // Two faults in a row: they are used in the order scripted, one per request, so the second
    // request meets the silence.
    unit.scriptFault(fault);
    unit.scriptFault(SimFault::silence());
    QCOMPARE(unit.pendingFaults(), 2);
    QCOMPARE(unit.receive(request.status, request.data1, request.data2), expected);
    QCOMPARE(unit.receive(request.status, request.data1, request.data2), Messages{});
    QCOMPARE(unit.pendingFaults(), 0);
    QCOMPARE(unit.receive(request.status, request.data1, request.data2), normal);
}

// Messages that get no answer leave the scripted faults for the next request.
void TestSimUnit::faultsWaitForARequest()
{
    SimulatedUnit unit;
    unit.scriptFault(SimFault::silence());
    unit.receive(0xB0, 20, 20);
    unit.receive(0xC0, 0, 0);
    SimulatedUnit updater(SimMode::Updater);
    updater.scriptFault(SimFault::silence());
    sendPage(updater, 0, pageBytes(0));
    QCOMPARE(unit.pendingFaults(), 1);
    QCOMPARE(updater.pendingFaults(), 1);
    // The first read uses up the fault; the second shows that the write sent in the meantime had
    // been stored.
    QCOMPARE(read(unit, 4), Messages{});
    QCOMPARE(read(unit, 4), Messages{msg(0xB7, 4, 20, 1)});
    // A faulted save still stores the parameters.
    unit.scriptFault(SimFault::silence());
    QCOMPARE(read(unit, 122), Messages{});
    QCOMPARE(unit.savedParameter(4), 20);
}

void TestSimUnit::dropCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("dropped");   // reads that get no answer after it
    QTest::newRow("two") << "drop 2" << true << 2;
    // A count of 0 is accepted and drops nothing, while a negative one is an error.
    QTest::newRow("none") << "drop 0" << true << 0;
    QTest::newRow("negative") << "drop -1" << false << 0;
    QTest::newRow("beyond the limit") << "drop 1001" << false << 0;
    QTest::newRow("no count") << "drop" << false << 0;
    QTest::newRow("not a number") << "drop one" << false << 0;
}

// The operator's drop holds back the answers of the next requests that expect
// one; messages without an answer do not use it up.
void TestSimUnit::dropCommand()
{
    QFETCH(QString, command);
    QFETCH(bool, ok);
    QFETCH(int, dropped);
    SimulatedUnit unit;
    Messages send;
    QString reply, error;
    QCOMPARE(runSimCommand(unit, command, &send, &reply, &error), ok);
    QCOMPARE(error.isEmpty(), ok);
    // The command only changes the unit: it yields no message to send and no text to show, whether
    // it is accepted or not.
    QVERIFY(send.isEmpty() && reply.isEmpty());
    // Gets no answer, so it must not lower the count. Its value comes back in the last read, which
    // shows that it was applied all the same.
    unit.receive(0xB0, 20, 20);
    for (int i = 0; i < dropped; ++i)
        QCOMPARE(read(unit, 4), Messages{});
    // Exactly the given number of reads goes unanswered; after a refused command the very first
    // one is answered.
    QCOMPARE(read(unit, 4), Messages{msg(0xB7, 4, 20, 1)});
}

namespace {

// A process of this test, ended when the test ends.
struct Child
{
    // Stopping in the destructor covers the early returns too, since a failed QVERIFY leaves the
    // test function at once.
    QProcess process;
    ~Child() { stopProcess(process); }
};

// The port whose name, after the JACK client's prefix, is name; -1 if none.
template <typename Port>
int findPort(Port &port, const QString &name)
{
    // Works for RtMidiIn and RtMidiOut alike, which share these two calls.
    for (unsigned i = 0; i < port.getPortCount(); ++i) {
        const QString full = QString::fromStdString(port.getPortName(i));
        // Without a colon indexOf() gives -1 and the whole name is compared. The match must be
        // exact: "ZT4Q Interactive" is also part of "MIDIIN2 (ZT4Q Interactive)", so a search for
        // a part could pick the wrong port.
        if (full.mid(full.indexOf(QLatin1Char(':')) + 1) == name)
            return int(i);
    }
    return -1;
}

// How long the sim's answers may take over JACK on a busy machine; the
// messages end the wait as soon as they are all there.
constexpr int answersTimeoutMs = 10000;

Messages collect(RtMidiIn &in, int count, int timeoutMs)
{
    Messages got;
    QElapsedTimer clock;
    clock.start();
    std::vector<unsigned char> bytes;
    // Returns early once count messages are there and with fewer after the timeout, so callers
    // check the size before the contents.
    while (got.size() < count && clock.elapsed() < timeoutMs) {
        // Does not block: with an empty queue it leaves the vector empty, hence the short sleep
        // and retry.
        in.getMessage(&bytes);
        if (bytes.empty()) {
            QTest::qSleep(2);
            continue;
        }
        // MIDI messages may be shorter than three bytes; a missing data byte is read as 0 instead
        // of past the end.
        bytes.resize(3, 0);
        got.append(msg(bytes[0], bytes[1], bytes[2]));
    }
    return got;
}

} // namespace

void TestSimUnit::overJack()
{
    if (!JackServer::available())
        QSKIP("jackd2 is not installed");
    // The simulator is expected beside the test binary.
    const QString sim = QCoreApplication::applicationDirPath() + QStringLiteral("/zt4q-sim");
    QVERIFY2(QFile::exists(sim), qPrintable(sim));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    JackServer jack;
    QVERIFY2(jack.start(), qPrintable(jack.errorText()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set in the child's environment only; the test itself names JACK when it creates its ports.
    env.insert(QStringLiteral("ZT4Q_MIDI_API"), QStringLiteral("jack"));

    const QString tracePath = dir.filePath(QStringLiteral("trace.txt"));
    // Declared after the server and the temporary directory, so it is destroyed before them: the
    // simulator is stopped while both still exist.
    Child unit;
    unit.process.setProcessEnvironment(env);
    // Error output goes straight to the test's own, while standard output stays readable for
    // waitForLine().
    unit.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    unit.process.start(sim, {QStringLiteral("--trace"), tracePath, QStringLiteral("--ports-back"),
                             QStringLiteral("200")});
    QVERIFY(waitForLine(unit.process, QStringLiteral("ports open: \"ZT4Q Interactive\"")));

    // Looks up both ports before opening either, so a missing one leaves nothing half open. The
    // names are those of toolInputPortName() and toolOutputPortName().
    const auto open = [](RtMidiIn &in, RtMidiOut &out) {
        const int inIndex = findPort(in, QStringLiteral("MIDIIN2 (ZT4Q Interactive)"));
        const int outIndex = findPort(out, QStringLiteral("ZT4Q Interactive"));
        if (inIndex < 0 || outIndex < 0)
            return false;
        in.openPort(unsigned(inIndex));
        out.openPort(unsigned(outIndex));
        return true;
    };
    auto in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "zt4q sim test");
    auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "zt4q sim test");
    QVERIFY(open(*in, *out));

    // Captures the pointer variable by reference, so after the restart it sends through the new
    // output without being defined again.
    const auto send = [&out](int status, int data1, int data2) {
        const unsigned char bytes[3] = {quint8(status), quint8(data1), quint8(data2)};
        out->sendMessage(bytes, 3);
    };
    // Each exchange waits for the messages it expects, then compares them.
    JackRetry::Exchange exchange;
    // Four messages but three answers, as the write gets none. The second read returns 20, which
    // shows that the order of sending is kept.
    send(0xB7, 127, 4);
    send(0xB0, 20, 20);
    send(0xB7, 127, 4);
    send(0xB7, 126, 2);
    Messages got = collect(*in, 3, answersTimeoutMs);
    QVERIFY(exchange.eventCame(got.size() == 3));
    QCOMPARE(got, Messages({msg(0xB7, 4, 10), msg(0xB7, 4, 20), msg(0xB7, 2, 50)}));

    exchange = JackRetry::Exchange();
    // Operator commands on standard input, not MIDI: 300 arrives as (0xB5, 2, 44) and the pause as
    // the button message with controller 124.
    unit.process.write("debug 300\npause\n");
    // No event loop is running here, so the buffered text has to be pushed out by this wait.
    QVERIFY(unit.process.waitForBytesWritten(startTimeoutMs));
    got = collect(*in, 2, answersTimeoutMs);
    QVERIFY(exchange.eventCame(got.size() == 2));
    QCOMPARE(got, Messages({msg(0xB5, 2, 44), msg(0xB7, 124, 1)}));

    // A restart: the ports vanish and come back; the unsaved write is gone.
    exchange = JackRetry::Exchange();
    send(0xC0, 34, 0);
    QVERIFY(exchange.eventCame(
        waitForLine(unit.process, QStringLiteral("ports open: \"ZT4Q Interactive\""))));
    in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "zt4q sim test");
    // The old ports are gone after the restart, so both clients are made anew and look the ports
    // up again.
    out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "zt4q sim test");
    QVERIFY(open(*in, *out));
    exchange = JackRetry::Exchange();
    send(0xB7, 127, 4);
    got = collect(*in, 1, answersTimeoutMs);
    QVERIFY(exchange.eventCame(got.size() == 1));
    QCOMPARE(got, Messages{msg(0xB7, 4, 10)});

    // A hand on cue: a learning cycle requested in the pause answers at the start.
    exchange = JackRetry::Exchange();
    unit.process.write("hand cue 3000\n");
    QVERIFY(unit.process.waitForBytesWritten(startTimeoutMs));
    // Standard input and JACK are separate channels with no order between them; the wait gives the
    // simulator time to take the cue before the messages arrive.
    QTest::qWait(100);
    // Pause, request, start. Just two messages are expected in all, a note-off and a note-on, and
    // none for the pause sent over MIDI.
    send(0xC0, 17, 0);
    send(0xB0, 48, 2);
    send(0xC0, 0, 0);
    got = collect(*in, 2, answersTimeoutMs);
    QVERIFY(exchange.eventCame(got.size() == 2));
    QCOMPARE(got, Messages({msg(0x80, 0, 0), msg(0x90, 0, 0)}));

    // Asks the process to end and demands a normal exit with code 0. The trace is read after that,
    // when nothing more is written to it.
    unit.process.terminate();
    QVERIFY(unit.process.waitForFinished(startTimeoutMs));
    QCOMPARE(unit.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(unit.process.exitCode(), 0);

    QFile trace(tracePath);
    QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(trace.readAll()).split(QLatin1Char('\n'),
                                                                         Qt::SkipEmptyParts);
    // The whole session in hexadecimal: (0xB7, 127, 4) is B7 7F 04. The debug value and the
    // operator's pause appear as sent only, since they were requested on standard input.
    const QStringList expected = {
        QStringLiteral("recv B7 7F 04"), QStringLiteral("sent B7 04 0A"),
        QStringLiteral("recv B0 14 14"), QStringLiteral("recv B7 7F 04"),
        QStringLiteral("sent B7 04 14"), QStringLiteral("recv B7 7E 02"),
        QStringLiteral("sent B7 02 32"), QStringLiteral("sent B5 02 2C"),
        QStringLiteral("sent B7 7C 01"), QStringLiteral("recv C0 22 00"),
        QStringLiteral("recv B7 7F 04"), QStringLiteral("sent B7 04 0A"),
        QStringLiteral("recv C0 11 00"), QStringLiteral("recv B0 30 02"),
        QStringLiteral("recv C0 00 00"), QStringLiteral("sent 80 00 00"),
        QStringLiteral("sent 90 00 00"),
    };
    // Group 1 is the time and group 2 the message without it, so the comparison does not depend on
    // timing.
    static const QRegularExpression form(QStringLiteral("^(\\d+) ((recv|sent) [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2})$"));
    QStringList messages;
    qint64 last = 0;
    static const QRegularExpression xrun(QStringLiteral("^\\d+ xrun$"));
    for (const QString &line : lines) {
        // The server's xruns are marked where they come.
        if (xrun.match(line).hasMatch())
            continue;
        const QRegularExpressionMatch m = form.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        // Times may repeat but not go back.
        QVERIFY(m.captured(1).toLongLong() >= last);
        last = m.captured(1).toLongLong();
        messages.append(m.captured(2));
    }
    // The requests and answers may interleave, so compare each direction in order.
    const auto only = [](const QStringList &list, const QString &direction) {
        QStringList kept;
        for (const QString &s : list)
            if (s.startsWith(direction))
                kept.append(s);
        return kept;
    };
    // Lists are compared in full, so an extra message in either direction fails here even if
    // collect() had already returned without it.
    QCOMPARE(only(messages, QStringLiteral("recv")), only(expected, QStringLiteral("recv")));
    QCOMPARE(only(messages, QStringLiteral("sent")), only(expected, QStringLiteral("sent")));
}

// Because the Q_OBJECT class is defined in a source file, the generated moc code has to be
// included after it, as the next line does.
ZT4Q_JACK_TEST_MAIN(QCoreApplication, TestSimUnit)
#include "tst_simunit.moc"
