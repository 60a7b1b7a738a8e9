// The device protocol against the simulated unit: reads with their tries,
// each with its own wait, the send with its re-open, and the updater exchange.
#include "app/globals.h"
#include "app/messages.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/unitfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {
// Output port whose failures, removal and re-opening sendMessage() stages. The match has to be on
// the full name, since one row adds a port called only "ZT4Q".
const QString unitOut = QStringLiteral("ZT4Q Interactive");
const QString unitIn = QStringLiteral("MIDIIN2 (ZT4Q Interactive)");

// Log entries after the time stamp, in file order.
QStringList logEntries()
{
    // A log that cannot be opened gives no entries, which is what the rows with an empty log list
    // expect.
    QFile file(logFileName());
    QStringList entries;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Cuts at the first " > ", so a later one stays part of the entry. Lines without it, such
        // as the empty piece after the last newline, are dropped and do not count as entries.
        const int at = line.indexOf(QStringLiteral(" > "));
        if (at >= 0)
            entries << line.mid(at + 3);
    }
    return entries;
}

// None stands for "no signal expected"; the other two tell which of the two protocol objects
// emitted it.
enum class Failed { None, Zt4q, Dfu };

// Records on which object comFailed fired, and when.
struct FailureSpy {
    // Filled in step with the next list: entry i of both belongs to the same signal.
    QList<Failed> which;
    QList<qint64> at;
    QList<QMetaObject::Connection> connections;
    // The clock is kept by reference, so the watcher must be declared before the spy and outlive
    // it. Using the watcher's clock makes the signal times comparable with its shownMs and
    // closedMs.
    explicit FailureSpy(const ModalWatcher &clock)
    {
        const std::pair<ComHw *, Failed> objects[] = {{&comZt4q, Failed::Zt4q},
                                                      {&comDfu, Failed::Dfu}};
        for (const auto &[object, failed] : objects) {
            // The lambda copies the enum value but keeps a pointer to this spy, so a spy must stay
            // where it was built. No context object is given, so the connection would not end with
            // the spy by itself.
            connections << QObject::connect(object, &ComHw::comFailed, [this, &clock, f = failed] {
                which << f;
                at << clock.elapsedMs();
            });
        }
    }
    // The protocol objects live on after the test, so without this a later comFailed would write
    // into a destroyed spy.
    ~FailureSpy()
    {
        for (const auto &c : connections)
            QObject::disconnect(c);
    }
};

// One row of readParameter(). The rows fill it by position, so a field added anywhere but at the
// end shifts the values of every row.
struct ReadCase {
    const char *name;
    // Below 128 the index is requested as it is; from 128 on it is requested with 128 taken off,
    // under another first data byte.
    int index;
    // Scripted in order, one for each try; a try beyond the end of the list gets the unit's normal
    // answer.
    QList<SimFault> faults;
    bool connected = true;
    bool busyBefore = false;
    bool fastUnit = false;        // answers already queued for the first pass
    // 33 is the value the test stores in the unit, so it proves a real answer; -1 is a failed
    // read.
    int expected = 33;
    // Its length is also the exact number of requests expected, so an empty list means that
    // nothing may be sent.
    QList<int> requestTimes;      // ms after the read started
    QStringList log;              // entries expected, as prefixes, in order
    int code = 0;                 // message box shown, 0 none
    Failed failed = Failed::None;
    // -1 is what init() sets, so it means that the read recorded nothing.
    int lastIndex = -1;           // lastCommIndex afterwards
};

// Built afresh by the data function and again for each row; the two are tied only by position, so
// the order must not depend on anything that changes between calls.
QList<ReadCase> readCases()
{
    const SimFault silence = SimFault::silence();
    // Builds an answer with the right status byte. For index 4 it is wrong when d1 is not 4, or
    // when d2 is 0x80, which is beyond the 0 to 127 of a MIDI data byte.
    auto wrong = [](quint8 d1, quint8 d2, int delay) {
        return SimFault::wrongAnswer(SimMessage{0xB7, d1, d2, delay});
    };
    // Logged when a try starts because the one before timed out. A try started by a wrong answer
    // logs nothing, so the row with a wrong answer at 300 ms expects the entry for try 3 but none
    // for try 2.
    const QString try2 = QStringLiteral("CheckFeedback fail - CommIndex = 4: try no2");
    const QString try3 = QStringLiteral("CheckFeedback fail - CommIndex = 4: try no3");
    QList<ReadCase> cases;
    cases << ReadCase{"answer", 4, {}, true, false, false, 33, {0}, {}, 0, Failed::None, 4};
    // 130 - 128 = 2, and it is this reduced index that lastCommIndex keeps and the log shows.
    cases << ReadCase{"index 130", 130, {}, true, false, false, 33, {0}, {}, 0, Failed::None, 2};
    // Each try waits 500 ms for its own answer.
    cases << ReadCase{"silence", 4, {silence, silence, silence}, true, false, false, -1,
                      {0, 500, 1000}, {try2, try3, "Err 505 _ 4 - 0 0 0 _ Timeout - No communication with Device"},
                      505, Failed::Zt4q, 4};
    cases << ReadCase{"index 130 silent", 130, {silence, silence, silence}, true, false, false, -1,
                      {0, 500, 1000},
                      {"CheckFeedback fail - CommIndex = 2: try no2",
                       "CheckFeedback fail - CommIndex = 2: try no3", "Err 505 _ 2 - "},
                      505, Failed::Zt4q, 2};
    // A wrong answer starts the next try at once, with a wait of its own.
    cases << ReadCase{"wrong answer at 300 ms, then silence", 4,
                      {wrong(5, 1, 300), silence, silence}, true, false, false, -1,
                      {0, 300, 800}, {try3, "Err 505 _ 4 - B7 5 1 _ "}, 505, Failed::Zt4q, 4};
    cases << ReadCase{"value 0x80 is no answer, the next try's is", 4, {wrong(4, 0x80, 1)}, true,
                      false, false, 33, {0, 0}, {}, 0, Failed::None, 4};
    // One lost answer costs one try.
    cases << ReadCase{"lost answer, the next one queued for the second try's first pass", 4,
                      {silence}, true, false, true, 33, {0, 500}, {try2}, 0, Failed::None, 4};
    // The second request goes out at 500 ms and its answer comes around 900 ms, within that try's
    // own wait. A single 500 ms budget for the whole read would have run out.
    cases << ReadCase{"answer late in the second try's wait", 4, {silence, SimFault::delay(400)},
                      true, false, false, 33, {0, 500}, {try2}, 0, Failed::None, 4};
    cases << ReadCase{"answer late in the third try's wait", 4,
                      {silence, silence, SimFault::delay(400)}, true, false, false, 33,
                      {0, 500, 1000}, {try2, try3}, 0, Failed::None, 4};
    // A unit that answers wrongly is still there: the message box comes, but comFailed does not,
    // unlike after a timeout.
    cases << ReadCase{"three wrong answers", 4, {wrong(9, 1, 1), wrong(9, 1, 1), wrong(9, 1, 1)},
                      true, false, false, -1, {0, 0, 0},
                      {"Err 506 _ 4 - B7 9 1 _ Incorrect Communication with Device"}, 506,
                      Failed::None, 4};
    // A read without a connection is refused quietly: no request, no log entry, no box and no
    // signal.
    cases << ReadCase{"not connected", 4, {}, false, false, false, -1, {}, {}, 0, Failed::None, -1};
    // The -1 and the zeros in this entry are the values init() gives the lastComm variables, since
    // no request of this read replaced them.
    cases << ReadCase{"busy for more than 500 ms", 4, {}, true, true, false, -1, {},
                      {"Err 504 _ -1 - 0 0 0 _ Timeout - Device is Busy"}, 504, Failed::Zt4q, -1};
    return cases;
}
} // namespace

// QtTest runs init() and cleanup() around every data row, so each row has a fixture of its own,
// while the protocol objects, ports and lastComm variables are globals shared by all of them.
class TestProtocol : public QObject
{
    Q_OBJECT

    std::unique_ptr<UnitFixture> fixture;

    // Replaces the unit by one in its firmware-updater mode, connected.
    bool useUpdaterUnit()
    {
        // The old fixture must be gone before the new one is built; assignment alone would build
        // the second while the first still exists.
        fixture.reset();
        fixture = std::make_unique<UnitFixture>(SimMode::Updater);
        // The one installed by init() went with the fixture just replaced.
        fixture->installFlagClearer();
        return fixture->connectUnit();
    }

private slots:
    void init()
    {
        // readParameter() compares the number of log entries, so those of earlier rows must not
        // remain.
        QDir(QStringLiteral("logs")).removeRecursively();
        lastCommIndex = -1;
        lastCommStatus = lastCommData1 = lastCommData2 = 0;
        fixture = std::make_unique<UnitFixture>();
        fixture->installFlagClearer();
        // When this fails, QtTest does not run the test function, so no test works on an
        // unconnected unit.
        QVERIFY(fixture->connectUnit());
    }
    void cleanup() { fixture.reset(); }

    void readParameter_data()
    {
        // Only the position of the case travels through the data table, so ReadCase needs no
        // registration as a meta type.
        QTest::addColumn<int>("row");
        const auto cases = readCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << i;
    }
    void readParameter()
    {
        QFETCH(int, row);
        const ReadCase c = readCases()[row];
        fixture->unit.setParameter(c.index, 33);
        for (const SimFault &f : c.faults)
            fixture->unit.scriptFault(f);
        // With no delay, and answers delivered before the send returns, the answer is already
        // waiting when the read first looks for it. The read must not discard it as old.
        if (c.fastUnit) {
            fixture->unit.setAnswerDelayMs(0);
            fixture->answersBeforeSendReturns = true;
        }
        comZt4q.setConnected(c.connected);
        // Looks like another exchange still under way, which the read waits for before it gives up
        // with code 504.
        if (c.busyBefore)
            comZt4q.setWaitingFeedback(true);

        ModalWatcher watcher;
        FailureSpy failures(watcher);
        // Requests are stamped by the platform's clock and boxes by the watcher's, so each needs
        // its own starting point.
        const qint64 start = fixture->platform.elapsedMs();
        const qint64 watcherStart = watcher.elapsedMs();
        const int result = comZt4q.readParameter(c.index);

        QCOMPARE(result, c.expected);
        const auto requests = fixture->requests();
        // Also keeps the loop below in range, as a failed comparison leaves the function here.
        QCOMPARE(requests.size(), c.requestTimes.size());
        for (int i = 0; i < requests.size(); ++i) {
            // Index 4 must go out as B7 127 4, index 130 as B7 126 2.
            QCOMPARE(requests[i].message, MidiDevOut::pack(0xB7, c.index < 128 ? 127 : 126,
                                                           c.index < 128 ? c.index : c.index - 128));
            // Allows 2 ms early for rounding and 150 ms late for a slow machine: a request due at
            // 800 ms passes from 798 to 950.
            const qint64 t = requests[i].ms - start;
            QVERIFY2(t >= c.requestTimes[i] - 2 && t <= c.requestTimes[i] + 150,
                     qPrintable(QStringLiteral("request %1 at %2 ms").arg(i).arg(t)));
        }
        const QStringList log = logEntries();
        QCOMPARE(log.size(), c.log.size());
        for (int i = 0; i < log.size(); ++i)
            QVERIFY2(log[i].startsWith(c.log[i]), qPrintable(log[i]));
        QCOMPARE(watcher.count(), c.code ? 1 : 0);
        // Takes everything after the label, so the code must also be the last thing in the text.
        if (c.code)
            QCOMPARE(watcher.last().text.section(QStringLiteral("Warning code: "), 1),
                     QString::number(c.code));
        // Compares whole lists, so a signal sent twice or by the other object fails as well.
        QCOMPARE(failures.which,
                 c.failed == Failed::None ? QList<Failed>() : QList<Failed>{c.failed});
        if (c.code && c.failed != Failed::None)
            QVERIFY(failures.at[0] >= watcher.last().closedMs);   // box first, then the signal
        // For the silent row the box may not show before 1000 + 500 = 1500 ms; after a wrong
        // answer at 300 ms, not before 800 + 500 = 1300 ms.
        if (c.code == 505)   // the third try waited as long as the others
            QVERIFY(watcher.last().shownMs - watcherStart >= c.requestTimes.last() + 500);
        QCOMPARE(lastCommIndex, c.lastIndex);
        // Holds for the busy row too, where the flag was already set before the read began.
        QVERIFY(!comZt4q.isWaitingFeedback());
    }

    // A refused read must not leave the waiting flag set, or the next read would take the link for
    // busy and end with box 504 instead of the value.
    void readAfterAReadWhileDisconnectedIsNotBusy()
    {
        comZt4q.setConnected(false);
        QCOMPARE(comZt4q.readParameter(4), -1);
        comZt4q.setConnected(true);
        ModalWatcher watcher;
        fixture->unit.setParameter(4, 12);
        QCOMPARE(comZt4q.readParameter(4), 12);
        QCOMPARE(watcher.count(), 0);
    }

    void droppedConnectionEndsTheWaitSilently()
    {
        // The last stored message would pass the check: it must not count.
        fixture->unit.scriptFault(SimFault::silence());
        ztInPort.setLastMessageWord(MidiDevOut::pack(0xB7, 4, 5));
        ModalWatcher watcher;
        // The timer can only fire if the read lets events run while it waits.
        QTimer::singleShot(100, [] { comZt4q.setConnected(false); });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(comZt4q.readParameter(4), -1);
        QVERIFY(timer.elapsed() < 450);   // before the read's own 500 ms budget
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(lastCommIndex, -1);
        QVERIFY(!comZt4q.isWaitingFeedback());
    }

    void sendMessage_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selection");   // ztOutSelection afterwards
        QTest::addColumn<int>("delivered");   // messages that reached the unit
        // Result 0 does not mean that the message arrived: these two rows and the one without
        // ports return it with nothing delivered. Only -1 comes with a box.
        QTest::newRow("sending not enabled") << "disabled" << 0 << 0 << "" << 1 << 0;
        QTest::newRow("not connected") << "disconnected" << 0 << 0 << "" << 1 << 0;
        QTest::newRow("sent") << "normal" << 0 << 0 << "" << 1 << 1;
        QTest::newRow("no device output chosen") << "unselected" << -1 << 501
                                                 << "No device Out found" << 0 << 0;
        QTest::newRow("no output port at all") << "no ports" << 0 << 0 << "" << 1 << 0;
        QTest::newRow("re-opened at another index") << "moved" << 0 << 0 << "" << 3 << 1;
        QTest::newRow("re-open fails") << "refusing" << -1 << 500
                                       << "Message not sent<br/>183 127 4" << 1 << 0;
    }
    void sendMessage()
    {
        QFETCH(QString, situation);
        QFETCH(int, result);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, selection);
        QFETCH(int, delivered);
        FakeMidiPlatform &p = fixture->platform;
        // Set so that the checks below can see whether a failed send on comZt4q clears the other
        // object's flag.
        comDfu.setConnected(true);
        if (situation == QLatin1String("disabled"))
            sendingEnabled = false;
        if (situation == QLatin1String("disconnected"))
            comZt4q.setConnected(false);
        // The chosen output matters once a send has failed, hence both settings. The same failure
        // with an output still chosen gives code 500 instead of 501.
        if (situation == QLatin1String("unselected")) {
            ztOutSelection = 0;
            p.setSendFails(unitOut, true);
        }
        if (situation == QLatin1String("no ports"))
            p.removeOutput(unitOut);
        // The unit's port comes back as the third output, and the selection counts from 1 with 0
        // for none, so 3 is expected. Stopping at the shorter name "ZT4Q" would give 2.
        if (situation == QLatin1String("moved")) {
            p.removeOutput(unitOut);
            p.addOutput(QStringLiteral("Other"));
            p.addOutput(QStringLiteral("ZT4Q"));
            p.addOutput(unitOut);
        }
        if (situation == QLatin1String("refusing"))
            p.setSendFails(unitOut, true);
        // Drops what was sent while connecting, so that the delivered count covers this one
        // message.
        p.clearSent();

        ModalWatcher watcher;
        FailureSpy failures(watcher);
        // The status is cut to its low byte: 0x1B7 is 439, and 439 - 256 = 183, the number shown
        // in the text of code 500.
        QCOMPARE(comZt4q.sendMessage(0x1B7, 127, 4), result);
        sendingEnabled = true;

        QCOMPARE(p.sentTo(unitOut).size(), delivered);
        QCOMPARE(watcher.count(), code ? 1 : 0);
        if (code) {
            QCOMPARE(watcher.last().text, text + QStringLiteral("\n\nWarning code: %1").arg(code));
            QCOMPARE(failures.which, QList<Failed>{Failed::Zt4q});   // on the object that sent
            QVERIFY(!comDfu.isConnected());
            QVERIFY(comZt4q.isConnected());   // its own flag does not change
        } else {
            QVERIFY(failures.which.isEmpty());
            QVERIFY(comDfu.isConnected());
        }
        QCOMPARE(ztOutSelection, selection);
        if (situation == QLatin1String("refusing"))
            QCOMPARE(ztOutPort.currentPortName(), unitOut);   // left open at that port
    }

    // The updater's read tells its failures apart by result: three wrong answers give -1 with box
    // 507, three silent tries give -2 without a box, and no connection gives -1 without a box.
    void dfuRead()
    {
        QVERIFY(useUpdaterUnit());
        ModalWatcher watcher;

        fixture->unit.setBootloaderParameter(125, 2);
        QCOMPARE(comDfu.readParameter(125), 2);

        for (int i = 0; i < 3; ++i)
            fixture->unit.scriptFault(SimFault::wrongAnswer(SimMessage{0xB7, 1, 1, 1}));
        QCOMPARE(comDfu.readParameter(125), -1);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Error: Incorrect Communication with Device\n\n\nWarning code: 507"));

        // Each of the three tries waits 500 ms for its answer.
        for (int i = 0; i < 3; ++i)
            fixture->unit.scriptFault(SimFault::silence());
        // Must come before the read. QtTest also fails the test if this message never appears, so
        // the line checks the output as well as hiding it.
        QTest::ignoreMessage(QtDebugMsg, "Dfu Fail comm");
        fixture->platform.clearSent();
        const qint64 start = fixture->platform.elapsedMs();
        QCOMPARE(comDfu.readParameter(126), -2);
        const qint64 took = fixture->platform.elapsedMs() - start;
        // Three waits of 500 ms make 1500 ms; the gaps checked below show that the time is shared
        // evenly among the tries.
        QVERIFY2(took >= 1500 && took < 2500, qPrintable(QString::number(took)));
        const auto requests = fixture->requests();
        QCOMPARE(requests.size(), 3);
        for (int i = 1; i < 3; ++i) {
            const qint64 gap = requests[i].ms - requests[i - 1].ms;
            QVERIFY2(gap >= 500 && gap < 650, qPrintable(QString::number(gap)));
        }
        // Still the box from the wrong answers; the silent read added none.
        QCOMPARE(watcher.count(), 1);
        QVERIFY(!comDfu.isWaitingFeedback());

        comDfu.setConnected(false);
        QCOMPARE(comDfu.readParameter(125), -1);
        QVERIFY(!comDfu.isWaitingFeedback());
        QCOMPARE(lastCommIndex, -1);   // updater reads record nothing
    }

    void sendAndWaitAck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("data1");
        QTest::addColumn<int>("data2");
        QTest::addColumn<QString>("answer");   // "s d1 d2" scripted, "none"
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("code");
        // Status 0xB0 and 0xB1 return as soon as the message is sent, without waiting for the
        // unit.
        QTest::newRow("page data needs no answer") << 0xB0 << 3 << 12 << "none" << 0 << 0;
        QTest::newRow("page end needs no answer") << 0xB1 << 127 << 0 << "none" << 0 << 0;
        QTest::newRow("page check confirmed") << 0xB2 << 0 << 127 << "198 0 0" << 0 << 0;
        // An error report has a result of its own, distinct from the -1 of an answer that is
        // neither report nor confirmation.
        QTest::newRow("page check error report") << 0xB2 << 0 << 127 << "182 2 5" << -2105 << 0;
        QTest::newRow("page check other answer") << 0xB2 << 0 << 127 << "198 0 1" << -1 << 0;
        QTest::newRow("end acknowledged") << 0xC7 << 102 << 0 << "199 0 0" << 0 << 0;
        // The same answer bytes 0 and 1 give -2 here but -1 after a page check, so the caller can
        // tell which step was refused.
        QTest::newRow("end not acknowledged") << 0xC7 << 102 << 0 << "199 0 1" << -2 << 0;
        QTest::newRow("other status") << 0xC5 << 1 << 2 << "direct 198 1 2" << -1 << 503;
        QTest::newRow("no answer in 2000 ms") << 0xC7 << 102 << 0 << "silence" << -10 << 0;
    }
    void sendAndWaitAck()
    {
        QFETCH(int, status);
        QFETCH(int, data1);
        QFETCH(int, data2);
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(int, code);
        QVERIFY(useUpdaterUnit());
        // The number of parts picks the route: three are scripted as the unit's reply to the
        // message, four are delivered straight to the input port 50 ms later, and "none" matches
        // no branch. wrongAnswer() also carries the correct replies here, as it just scripts the
        // given bytes.
        const QStringList bytes = answer.split(QLatin1Char(' '));
        if (answer == QLatin1String("silence"))
            fixture->unit.scriptFault(SimFault::silence());
        else if (bytes.size() == 3)
            fixture->unit.scriptFault(SimFault::wrongAnswer(
                SimMessage{quint8(bytes[0].toInt()), quint8(bytes[1].toInt()), quint8(bytes[2].toInt()), 5}));
        else if (bytes.size() == 4)
            fixture->platform.deliver(fixture->unit.toolInputPortName(), quint8(bytes[1].toInt()),
                                      quint8(bytes[2].toInt()), quint8(bytes[3].toInt()), 50);

        ModalWatcher watcher;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(comDfu.sendAndWaitAck(status, data1, data2), result);
        const qint64 took = timer.elapsed();
        // Far below the 2000 ms wait, so a call that waited for an answer would be noticed.
        if (answer == QLatin1String("none"))
            QVERIFY(took < 100);
        if (result == -10)
            QVERIFY(took >= 2000 && took < 3000);
        QCOMPARE(watcher.count(), code ? 1 : 0);
        if (code)
            QCOMPARE(watcher.last().text, QStringLiteral("Incorrect Communication with Device198 1 2"
                                                         "\n\nWarning code: 503"));
        QVERIFY(!comDfu.isWaitingFeedback());
    }

    void sendAndWaitAckLinkFailures()
    {
        QVERIFY(useUpdaterUnit());
        ModalWatcher watcher;

        // A failed send (no device output chosen): message 501, the updater's
        // comFailed, then -1.
        FailureSpy failures(watcher);
        ztOutSelection = 0;
        fixture->platform.setSendFails(fixture->unit.toolOutputPortName(), true);
        QCOMPARE(comDfu.sendAndWaitAck(0xB2, 0, 127), -1);
        QCOMPARE(watcher.count(), 1);
        // Here the failed send clears the sender's own flag; in sendMessage() comZt4q keeps its
        // flag and comDfu loses it. Either way it is comDfu that ends up disconnected.
        QVERIFY(!comDfu.isConnected());
        QCOMPARE(failures.which, QList<Failed>{Failed::Dfu});
        QCOMPARE(comDfu.sendAndWaitAck(0xB2, 0, 127), -1);   // not connected: nothing more
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(failures.which.size(), 1);

        // The link drops while the acknowledge is awaited; the previous page's
        // confirmation is still the stored message and must not count.
        fixture->platform.setSendFails(fixture->unit.toolOutputPortName(), false);
        // The failed send cleared the flag, so it must be set again for anything to be sent. The
        // selection is still 0, which brings no new box as long as sends succeed.
        comDfu.setConnected(true);
        fixture->unit.scriptFault(SimFault::silence());
        ztInPort.setLastMessageWord(MidiDevOut::pack(0xC6, 0, 0));
        QTimer::singleShot(50, [] { comDfu.setConnected(false); });
        // Had the stored C6 0 0 been taken as the answer, the result would be 0, as in the
        // confirmed page check.
        QCOMPARE(comDfu.sendAndWaitAck(0xB2, 0, 127), -1);
        QCOMPARE(watcher.count(), 1);
    }
};

QTEST_MAIN(TestProtocol)
#include "tst_protocol.moc"
