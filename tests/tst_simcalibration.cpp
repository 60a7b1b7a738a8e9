// The simulated unit's side of the calibrations: its light model, the
// timing and withdrawal of its reports, the hand on cue, the learning
// cycles, scripted replies and the operator commands.
#include "sim/simcommands.h"
#include "sim/simulatedunit.h"
#include "tests/support/simmessagetext.h"

#include <QTest>

Q_DECLARE_METATYPE(SimHand)
Q_DECLARE_METATYPE(SimMessage)

namespace {

using Messages = QList<SimMessage>;

SimMessage msg(int status, int data1, int data2, int atMs = 0)
{
    return {quint8(status), quint8(data1), quint8(data2), atMs};
}

// A unit on a clock of the test's own, running, with no answer delay.
struct Unit
{
    SimulatedUnit unit;
    qint64 clock = 1000;

    Unit()
    {
        unit.setClock([this] { return clock; });
        unit.setAnswerDelayMs(0);
    }
    Messages send(int status, int data1, int data2)
    {
        return unit.receive(quint8(status), quint8(data1), quint8(data2));
    }
    void setThreshold(int value)
    {
        send(0xB0, 16, value & 0x7F);
        send(0xB0, 17, value >> 7);
    }
    // Lets the clock run for ms, millisecond by millisecond; each report
    // carries the time it went out, counted from the start of this call.
    Messages run(int ms)
    {
        const qint64 start = clock;
        Messages out;
        for (const qint64 end = clock + ms; clock < end;) {
            ++clock;
            for (SimMessage m : unit.takeDueReports()) {
                m.delayMs = int(clock - start);
                out.append(m);
            }
        }
        return out;
    }
    int angle(int beam) const
    {
        return unit.parameter(90 + beam) + 128 * (unit.parameter(106 + beam) - 63);
    }
};

} // namespace


class TestSimCalibration : public QObject
{
    Q_OBJECT

private slots:
    void measurement_data();
    void measurement();
    void levelWithdrawnByTheTool();
    void quietAfterEveryMessage();
    void requestInThePauseWaitsForTheStart();
    void handOnCue();
    void learningCycle();
    void automaticCalibrationCycles_data();
    void automaticCalibrationCycles();
    void scriptedReplies();
    void commands_data();
    void commands();
};

void TestSimCalibration::measurement_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<SimHand>("hand");
    QTest::addColumn<int>("handLevel");
    QTest::addColumn<int>("speedLimit");
    QTest::addColumn<int>("speed");       // raw minimum interaction time, p5
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("level");       // -1: the unit detects nothing

    QTest::newRow("background above") << 1000 << SimHand::Off << 0 << 128 << 0 << 999 << 1000;
    QTest::newRow("background at the threshold") << 1000 << SimHand::Off << 0 << 128 << 0 << 1000 << -1;
    QTest::newRow("hand seen") << 1000 << SimHand::In << 3000 << 13 << 12 << 1500 << 3000;
    QTest::newRow("hand too slow to be seen") << 1000 << SimHand::In << 3000 << 13 << 13 << 999 << 1000;
    QTest::newRow("hand below the background") << 2000 << SimHand::In << 1500 << 128 << 0 << 5 << 2000;
    QTest::newRow("hand on cue not yet in") << 0 << SimHand::Cue << 3000 << 128 << 0 << 5 << -1;
    QTest::newRow("largest level") << 0 << SimHand::In << 16383 << 128 << 0 << 4095 << 16383;
}

void TestSimCalibration::measurement()
{
    QFETCH(int, background);
    QFETCH(SimHand, hand);
    QFETCH(int, handLevel);
    QFETCH(int, speedLimit);
    QFETCH(int, speed);
    QFETCH(int, threshold);
    QFETCH(int, level);
    Unit u;
    u.unit.setBackground(background);
    u.unit.setHand(hand, handLevel, speedLimit);
    u.send(0xB0, 18, speed);
    u.setThreshold(threshold);
    u.run(100);
    QVERIFY(u.send(0xB0, 48, 124).isEmpty());
    const Messages expected = level < 0
        ? Messages()
        : Messages({msg(0x80, 0, 0, 60), msg(0x90, level >> 7, level & 0x7F, 180)});
    QCOMPARE(u.run(1000), expected);
}

// The speed search writes as soon as it sees the detection: the level the
// unit was still measuring never goes out. A message before the detection
// only puts it off.
void TestSimCalibration::levelWithdrawnByTheTool()
{
    Unit u;
    u.unit.setBackground(1000);
    u.setThreshold(5);
    u.run(100);
    u.send(0xB0, 48, 124);
    u.run(30);
    u.send(0xB0, 18, 2);
    QCOMPARE(u.run(100), Messages{msg(0x80, 0, 0, 50)});
    u.send(0xB0, 18, 3);
    QCOMPARE(u.run(1000), Messages());
}

void TestSimCalibration::quietAfterEveryMessage()
{
    Unit u;
    u.unit.setBackground(1000);
    u.setThreshold(5);
    u.unit.setAnswerDelayMs(100);
    u.run(100);
    u.send(0xB0, 48, 124);
    u.run(10);
    // An answer due 100 ms after this read: nothing goes out before it, nor
    // in the 50 ms after it.
    QCOMPARE(u.send(0xB7, 127, 2).size(), 1);
    const Messages got = u.run(1000);
    QCOMPARE(got, Messages({msg(0x80, 0, 0, 150), msg(0x90, 1000 >> 7, 1000 & 0x7F, 270)}));
}

void TestSimCalibration::requestInThePauseWaitsForTheStart()
{
    Unit u;
    u.unit.setBackground(1000);
    u.setThreshold(5);
    u.send(0xC0, 17, 0);
    u.run(100);
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000), Messages());
    u.send(0xC0, 0, 0);
    QCOMPARE(u.run(1000), Messages({msg(0x80, 0, 0, 60), msg(0x90, 1000 >> 7, 1000 & 0x7F, 180)}));

    // A pause after the detection holds the report while it lasts, but it
    // is a message of the tool, so the level is gone.
    u.send(0xB0, 48, 124);
    u.run(70);
    u.send(0xC0, 17, 0);
    QCOMPARE(u.run(1000), Messages());
    u.send(0xC0, 0, 0);
    QCOMPARE(u.run(1000), Messages());

    // A detection not yet out waits through the pause.
    u.send(0xB0, 48, 124);
    u.run(20);
    u.send(0xC0, 17, 0);
    QCOMPARE(u.run(500), Messages());
    u.send(0xC0, 0, 0);
    QCOMPARE(u.run(80), Messages{msg(0x80, 0, 0, 50)});
}

void TestSimCalibration::handOnCue()
{
    Unit u;
    u.unit.setBackground(1000);
    u.unit.setHand(SimHand::Cue, 3000);
    u.setThreshold(1333);
    u.run(100);
    // Running: the hand does not come for a request.
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000), Messages());
    // Received in the pause, the request brings the hand at the start.
    u.send(0xC0, 17, 0);
    u.send(0xB0, 48, 124);
    u.send(0xC0, 0, 0);
    QCOMPARE(u.run(1000), Messages({msg(0x80, 0, 0, 60), msg(0x90, 3000 >> 7, 3000 & 0x7F, 180)}));
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000).size(), 2);
    // The end of the calibration sends it away.
    u.send(0xB0, 48, 122);
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000), Messages());
}

void TestSimCalibration::learningCycle()
{
    Unit u;
    u.unit.setHand(SimHand::Cue, 3000);
    u.unit.setLearnedAngle(3, -123);
    u.send(0xC0, 17, 0);
    u.send(0xB0, 48, 3);
    u.run(500);
    QCOMPARE(u.angle(3), -450);
    u.send(0xC0, 0, 0);
    // The angle is the learned one from the start of the cycle on.
    QCOMPARE(u.angle(3), -123);
    QCOMPARE(u.run(1000), Messages({msg(0x80, 0, 0, 60), msg(0x90, 0, 0, 180)}));
    // Without a hand nothing is learned or reported.
    u.send(0xB0, 48, 122);
    u.unit.setHand(SimHand::Off);
    u.unit.setLearnedAngle(4, 77);
    u.send(0xC0, 17, 0);
    u.send(0xB0, 48, 4);
    u.send(0xC0, 0, 0);
    QCOMPARE(u.run(1000), Messages());
    QCOMPARE(u.angle(4), -350);
}

void TestSimCalibration::automaticCalibrationCycles_data()
{
    QTest::addColumn<int>("beams");
    QTest::newRow("5 beams") << 5;
    QTest::newRow("1 beam") << 1;
}

void TestSimCalibration::automaticCalibrationCycles()
{
    QFETCH(int, beams);
    Unit u;
    u.unit.setHand(SimHand::Cue, 3000);
    u.unit.setLearnedAngle(0, 11);
    u.send(0xB1, 32, beams);
    u.send(0xC0, 17, 0);
    u.send(0xB0, 48, 127);
    u.send(0xC0, 0, 0);
    const Messages cycle{msg(0x80, 0, 0, 60), msg(0x90, 0, 0, 180)};
    QCOMPARE(u.run(1000), cycle);
    QCOMPARE(u.angle(0), 11);
    u.unit.setLearnedAngle(beams - 1, 22);
    u.send(0xC0, 17, 0);
    QCOMPARE(u.run(1000), Messages());
    u.send(0xC0, 0, 0);
    QCOMPARE(u.angle(beams - 1), 22);
    QCOMPARE(u.run(1000), cycle);
    // Two cycles only.
    u.send(0xC0, 17, 0);
    u.send(0xC0, 0, 0);
    QCOMPARE(u.run(1000), Messages());
}

void TestSimCalibration::scriptedReplies()
{
    Unit u;
    u.unit.setBackground(1000);
    u.setThreshold(5);
    u.run(100);
    // Something else than the detection, as a unit that went wrong.
    u.unit.scriptReplies({msg(0xB0, 1, 2, 10), msg(0x80, 0, 0, 100)});
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000), Messages({msg(0xB0, 1, 2, 50), msg(0x80, 0, 0, 150)}));
    // A detection without its level, not withdrawn by the tool's messages.
    u.unit.scriptReplies({msg(0x80, 0, 0, 60)});
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000), Messages{msg(0x80, 0, 0, 60)});
    // Silence, then the model again.
    u.unit.scriptReplies({});
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000), Messages());
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000).size(), 2);
    // A message at once keeps the unit quiet for a while too.
    QCOMPARE(u.unit.sendNow(msg(0x80, 0, 0, 99)), Messages{msg(0x80, 0, 0, 0)});
    u.send(0xB0, 48, 124);
    u.run(30);
    QCOMPARE(u.unit.sendNow(msg(0xA0, 1, 1)), Messages{msg(0xA0, 1, 1, 0)});
    QCOMPARE(u.run(1000).value(0), msg(0x80, 0, 0, 50));
}

void TestSimCalibration::commands_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Messages>("sent");         // by the commands at once
    QTest::addColumn<Messages>("reports");      // by a measurement after them
    QTest::addColumn<bool>("ok");

    const Messages level1000{msg(0x80, 0, 0, 60), msg(0x90, 1000 >> 7, 1000 & 0x7F, 180)};
    const Messages level3000{msg(0x80, 0, 0, 60), msg(0x90, 3000 >> 7, 3000 & 0x7F, 180)};
    QTest::newRow("background") << QStringList{"background 1000"} << Messages() << level1000 << true;
    QTest::newRow("hand") << QStringList{"hand 3000"} << Messages() << level3000 << true;
    QTest::newRow("hand too slow") << QStringList{"set 5 13", "hand 3000 13"} << Messages()
                                   << Messages() << true;
    QTest::newRow("hand seen") << QStringList{"set 5 12", "hand 3000 13"} << Messages()
                               << level3000 << true;
    QTest::newRow("hand on cue") << QStringList{"hand cue 3000"} << Messages() << Messages() << true;
    QTest::newRow("hand off") << QStringList{"hand 3000", "hand off"} << Messages() << Messages()
                              << true;
    QTest::newRow("reply") << QStringList{"reply 0xA0 1 2 5 0x90 3 4 200"} << Messages()
                           << Messages({msg(0xA0, 1, 2, 50), msg(0x90, 3, 4, 250)}) << true;
    QTest::newRow("reply none") << QStringList{"background 1000", "reply none"} << Messages()
                                << Messages() << true;
    QTest::newRow("send") << QStringList{"send 0x80 0 0"} << Messages{msg(0x80, 0, 0)}
                          << Messages() << true;
    QTest::newRow("send a data byte of 8 bits") << QStringList{"send 0x80 128 0"} << Messages()
                                                << Messages() << false;
    QTest::newRow("reply cut short") << QStringList{"reply 0x80 0 0"} << Messages() << Messages()
                                     << false;
    QTest::newRow("hand off with a level") << QStringList{"hand off 5"} << Messages()
                                           << Messages() << false;
    QTest::newRow("angle beyond the beams") << QStringList{"angle 16 5"} << Messages()
                                            << Messages() << false;
}

void TestSimCalibration::commands()
{
    QFETCH(QStringList, lines);
    QFETCH(Messages, sent);
    QFETCH(Messages, reports);
    QFETCH(bool, ok);
    Unit u;
    u.setThreshold(5);
    Messages got;
    bool allOk = true;
    for (const QString &line : lines) {
        Messages send;
        QString reply, error;
        const bool done = runSimCommand(u.unit, line, &send, &reply, &error);
        QCOMPARE(error.isEmpty(), done);
        allOk = allOk && done;
        got += send;
    }
    QCOMPARE(allOk, ok);
    QCOMPARE(got, sent);
    u.run(100);
    u.send(0xB0, 48, 124);
    QCOMPARE(u.run(1000), reports);
}

QTEST_GUILESS_MAIN(TestSimCalibration)
#include "tst_simcalibration.moc"
