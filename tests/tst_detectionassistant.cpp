// The detection assistant over a simulated unit with a background and a
// hand: its sequence, the branches and warnings of its table, its stops.

#include "tests/tst_calibration_fixture.h"

#include "app/messages.h"

#include <QStatusBar>

using namespace calibration;

// Runs the detection assistant from start to end against a simulated unit and checks what it sent,
// which boxes it showed and what the unit and the widgets hold afterwards. prepare() sets
// background and hand and queues the answers to the first two boxes, since detectionAssistant()
// returns only when the run is over. Whatever must happen during a run is therefore hooked in
// beforehand, through box answers or onSent(). Sent messages are compared as text, either as a
// whole sequence or as a run of neighbours found by containsRun().
Q_DECLARE_METATYPE(SimMessage)

namespace {

using Messages = QList<SimMessage>;

// Takes plain ints so that callers can pass split levels such as 1000 >> 7 and 1000 & 0x7F. The
// casts are needed because brace initialisation rejects narrowing from int to quint8.
SimMessage msg(int status, int data1, int data2, int delayMs)
{
    return {quint8(status), quint8(data1), quint8(data2), delayMs};
}

// True when part occurs in all as neighbouring elements in the same order. The bars at both ends
// make a match begin and end at whole elements, so "p1" is not found inside "p10". An empty part
// becomes "||" and is not found in an ordinary list, so callers with an optional run test for that
// first.
bool containsRun(const QStringList &all, const QStringList &part)
{
    return (QLatin1Char('|') + all.join(QLatin1Char('|')) + QLatin1Char('|'))
        .contains(QLatin1Char('|') + part.join(QLatin1Char('|')) + QLatin1Char('|'));
}

// The unit's defaults as the window shows them: threshold 500, times 5 and 15.
const QStringList restoredSettings = threshold(500) + checked(0xB0, 18, 6, 5)
                                   + checked(0xB0, 19, 31, 6);

// A hand on cue; the interaction cycle scripted when `script` is set.
void prepare(Bench &b, int background, int hand, int speedLimit,
             const std::optional<Messages> &script = std::nullopt)
{
    // These settings must be in place before the run starts, as the first cycle already measures
    // them. A hand of 0 switches the simulated hand off, which leaves the interaction to the
    // script or to silence.
    b.unit->unit.setBackground(background);
    b.unit->unit.setHand(hand > 0 ? SimHand::Cue : SimHand::Off, hand, speedLimit);
    b.watcher.answer(QMessageBox::Ok);
    // Answers the second box, "Background calibrated". Loading the script here rather than earlier
    // keeps the background cycles from using it up. The script is captured by value because this
    // runs long after prepare() has returned; the bench is captured by reference and has to
    // outlive the run.
    b.watcher.answerWith([&b, script](QWidget *box) {
        if (script)
            b.unit->unit.scriptReplies(*script);
        press(box, QMessageBox::Ok);
    });
}

// A snapshot of every parameter, taken before and after a run to show that a stop leaves no
// setting changed, including those no test names.
QList<int> parameterTable(const SimulatedUnit &unit)
{
    QList<int> table;
    for (int index = 0; index < SimulatedUnit::parameterCount; ++index)
        table.append(unit.parameter(index));
    return table;
}

QString statusText(const Bench &b)
{
    return b.window->ui->statusBar->currentMessage();
}

} // namespace

// Qt Test calls the private slots as tests and feeds each one from the slot of the same name
// ending in _data, if there is one.
class TestDetectionAssistant : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wholeRun();
    void outcomes_data();
    void outcomes();
    void backgroundFollowsLaterLevels();
    void stopInEachWait_data();
    void stopInEachWait();
    void cancelLeavesTheUnitPaused();
};

// Called before each test and each data row, so a log line found by outcomes() was written by that
// row and not by an earlier one.
void TestDetectionAssistant::init()
{
    QFile::remove(logFileName());
}

// Compares the sequence in three parts: everything up to the last box, the read-out after it, and
// the three closing messages.
void TestDetectionAssistant::wholeRun()
{
    auto b = readout::connectedBench();
    QVERIFY(b);
    prepare(*b, 1000, 3000, 13);
    int readOutFrom = -1;
    // The third answer, for the closing box. The number of messages sent when it opens marks where
    // the read-out begins.
    b->watcher.answerWith([&](QWidget *box) {
        readOutFrom = int(b->sent().size());
        press(box, QMessageBox::Ok);
    });
    b->window->detectionAssistant();

    const QStringList pause{"C0 11 00", "p0"}, start{"C0 00 00", "p0"};
    QStringList expected = pause;
    // The run starts from a threshold of 5, sent as low half 5 and high half 0, so that even a
    // weak background is detected.
    expected += checked(0xB0, 16, 5, 2) + checked(0xB0, 17, 0, 3) + checked(0xB0, 18, 0, 5)
              + checked(0xB0, 19, 63, 6) + start;
    // Background 1000: the threshold goes to 1333, where the unit sees nothing.
    expected << "B0 30 7C";
    expected += threshold(1333);
    expected << "B0 30 7C";
    expected += pause;
    // The hand (3000) comes with the start; the threshold goes to half of it.
    expected << "B0 30 7C";
    // Half of 3000 is 1500, which lies above the 1333 set for the background, so it is taken
    // without a warning.
    expected += start + pause + start + threshold(1500);
    // Detected while the detection speed is below 13: 12 times.
    for (int i = 2; i <= 13; ++i)
        expected += QStringList{"B0 30 7C"} + checked(0xB0, 18, i, 5);
    expected << "B0 30 7C";
    // The cycle at speed 13 sees no hand, which ends the search. The final value is 4, a third of
    // 13 rounded down.
    expected += checked(0xB0, 18, 4, 5) + pause + checked(0xB0, 19, 5, 6);

    const QStringList sent = texts(b->sent());
    QVERIFY(readOutFrom > 0);
    QCOMPARE(sent.mid(0, readOutFrom), expected);
    QCOMPARE(sent.mid(sent.size() - 3), QStringList({"B0 30 7A", "C0 00 00", "p0"}));
    // The read-out shows the raw speeds 4 and 5 as 4 and 5, whose sliders
    // write them back in their own encoding: 4 and 6.
    const QStringList readOut = sent.mid(readOutFrom, sent.size() - 3 - readOutFrom);
    QVERIFY(containsRun(readOut, checked(0xB0, 19, 6, 6)));
    // The threshold is split into 7-bit halves: 11 * 128 + 92 = 1500.
    QCOMPARE(b->unit->unit.parameter(2), 92);
    QCOMPARE(b->unit->unit.parameter(3), 11);
    QCOMPARE(b->unit->unit.parameter(5), 4);
    QCOMPARE(b->unit->unit.parameter(6), 6);
    QCOMPARE(titles(b->watcher), QStringList({"Start calibration", "Background calibrated",
                                              "Autoset detection parameters"}));
    QCOMPARE(statusText(*b), QStringLiteral("Calibration done!"));
    // The window has to be usable again: Stop gives way to Pause, and the assistant and the
    // sliders are enabled.
    QVERIFY(!b->window->ui->actionStopCal->isVisible());
    QVERIFY(b->window->ui->actionPause->isVisible());
    QVERIFY(b->window->ui->actionDetection_Assistant->isEnabled());
    QVERIFY(b->window->ui->detLevelSlider->isEnabled());
    QCOMPARE(b->window->ui->detLevelSlider->value(), 1500);
}

// Several rows come in pairs on both sides of a limit, such as 3072 and 3071 or 3686 and 3685;
// keep both when a limit changes. A speed limit of 128 is above any 7-bit data byte, so the hand
// is seen at every speed.
void TestDetectionAssistant::outcomes_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("hand");
    QTest::addColumn<int>("speedLimit");
    QTest::addColumn<std::optional<Messages>>("script");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("run");       // sent in this order, at some point
    QTest::addColumn<int>("threshold");         // at the end; -1: not looked at
    QTest::addColumn<QString>("log");           // a log line's end
    QTest::addColumn<bool>("aborted");

    const std::optional<Messages> none;
    const QStringList noRun;
    // 900 raises the threshold to 1200, but half of the signal is only 1000. The higher value
    // stays and 306 is shown.
    QTest::newRow("signal close to the background")
        << 900 << 2000 << 13 << none << QList<int>{306} << threshold(1200) << 1200
        << "Signal Level: 2000, BG Level: 1200" << false;
    // The limit case: 750 gives 1000 and half of 2000 is 1000 too, so there is no warning.
    QTest::newRow("signal twice the background")
        << 750 << 2000 << 13 << none << QList<int>() << threshold(1000) << 1000 << "" << false;
    // The scripted level is 6 * 128 + 32 = 800, below the background of 1000, so the threshold
    // stays at 1333.
    QTest::newRow("signal weaker than the background")
        << 1000 << 0 << 128 << std::optional<Messages>({msg(0x80, 0, 0, 60), msg(0x90, 6, 32, 120)})
        << QList<int>{305} << QStringList({"C0 11 00", "p0", "B0 13 05", "p6"}) << 1333 << ""
        << false;
    // Four thirds of 3072 would be 4096, which is held at 4095. With 3071 the result is 4094 and
    // code 300 no longer appears.
    QTest::newRow("background of 3072") << 3072 << 4500 << 13 << none << QList<int>{300, 302, 306}
                                        << threshold(4095) << 4095 << "Background is high = 4095"
                                        << false;
    QTest::newRow("background of 3071") << 3071 << 4500 << 13 << none << QList<int>{302, 306}
                                        << threshold(4094) << 4094 << "" << false;
    QTest::newRow("signal of 3686") << 1000 << 3686 << 13 << none << QList<int>{302} << noRun
                                    << 1843 << "" << false;
    QTest::newRow("signal of 3685") << 1000 << 3685 << 13 << none << QList<int>() << noRun
                                    << 1842 << "" << false;
    QTest::newRow("hand seen at every speed")
        << 1000 << 3000 << 128 << none << QList<int>()
        << (QStringList{"B0 30 7C"} + checked(0xB0, 18, 31, 5) + QStringList{"C0 11 00", "p0"}
            + checked(0xB0, 19, 41, 6))
        << 1500 << "" << false;
    QTest::newRow("detection speed 2")
        << 1000 << 3000 << 7 << none << QList<int>()
        << (checked(0xB0, 18, 7, 5) + QStringList{"B0 30 7C"} + checked(0xB0, 18, 2, 5)
            + QStringList{"C0 11 00", "p0"} + checked(0xB0, 19, 5, 6))
        << 1500 << "" << false;
    // This row and the next two break the interaction cycle in different ways. Each one aborts the
    // run and must bring back the settings from before it.
    QTest::newRow("no level after the detection")
        << 1000 << 0 << 128 << std::optional<Messages>({msg(0x80, 0, 0, 60), msg(0xA0, 0, 0, 100)})
        << QList<int>{303} << restoredSettings << 500 << "" << true;
    QTest::newRow("no detection first")
        << 1000 << 0 << 128 << std::optional<Messages>({msg(0x90, 0, 0, 60)}) << QList<int>{304}
        << restoredSettings << 500 << "" << true;
    QTest::newRow("level too late") << 1000 << 0 << 128
                                    << std::optional<Messages>({msg(0x80, 0, 0, 60)})
                                    << QList<int>{301} << restoredSettings << 500 << "" << true;
}

void TestDetectionAssistant::outcomes()
{
    QFETCH(int, background);
    QFETCH(int, hand);
    QFETCH(int, speedLimit);
    QFETCH(std::optional<Messages>, script);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, run);
    // This local hides the helper threshold(), just as codes hides calibration::codes(), which is
    // why that one is called with its namespace below.
    QFETCH(int, threshold);
    QFETCH(QString, log);
    QFETCH(bool, aborted);
    auto b = readout::connectedBench();
    QVERIFY(b);
    prepare(*b, background, hand, speedLimit, script);
    b->window->detectionAssistant();

    QCOMPARE(calibration::codes(b->watcher), codes);
    const QStringList sent = texts(b->sent());
    QVERIFY2(run.isEmpty() || containsRun(sent, run), qPrintable(sent.join(QLatin1Char(' '))));
    if (threshold >= 0)
        QCOMPARE(thresholdOf(b->unit->unit), threshold);
    QCOMPARE(titles(b->watcher).contains("Autoset detection parameters"), !aborted);
    QCOMPARE(statusText(*b), aborted ? QStringLiteral("Calibration aborted")
                                     : QStringLiteral("Calibration done!"));
    QCOMPARE(sent.mid(sent.size() - 3), QStringList({"B0 30 7A", "C0 00 00", "p0"}));
    if (!log.isEmpty()) {
        QFile file(logFileName());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // The separator before the text and the line break after it pin the match to the whole end
        // of a log line.
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral(" _ ") + log + '\n'));
    }
}

// A later, weaker background level still raises the threshold by 10.
void TestDetectionAssistant::backgroundFollowsLaterLevels()
{
    auto b = readout::connectedBench();
    QVERIFY(b);
    prepare(*b, 0, 3000, 13);
    // The first cycle reports 1000, which leads to the threshold of 1333.
    b->unit->unit.scriptReplies({msg(0x80, 0, 0, 60), msg(0x90, 1000 >> 7, 1000 & 0x7F, 120)});
    auto writes = std::make_shared<int>(0);
    // "B0 11 0A" is the high half of 1333, as 10 * 128 + 53 = 1333. At that point the first script
    // is used up and the next cycle has not begun, so the level of 900 reaches the second cycle.
    // 1343 has the same high half, so without the counter a third cycle would get a level too.
    onSent(
        *b, [writes](const QString &t) { return t == QStringLiteral("B0 11 0A") && ++*writes == 1; },
        [&b] { b->unit->unit.scriptReplies({msg(0x80, 0, 0, 60), msg(0x90, 900 >> 7, 900 & 0x7F, 120)}); });
    b->window->detectionAssistant();
    const QStringList sent = texts(b->sent());
    QVERIFY(containsRun(sent, threshold(1333) + QStringList{"B0 30 7C"} + threshold(1343)
                                  + QStringList{"B0 30 7C", "C0 11 00"}));
}

void TestDetectionAssistant::stopInEachWait_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("hand");
    QTest::addColumn<std::optional<Messages>>("firstCycle");
    QTest::addColumn<std::optional<Messages>>("interaction");
    QTest::addColumn<QString>("trigger");   // the stop comes after this message
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QList<int>>("codes");

    const std::optional<Messages> none;
    const std::optional<Messages> detectionOnly = Messages{msg(0x80, 0, 0, 60)};
    // A stopped background phase still shows its box; the user's Stop is no
    // unexpected answer, in the wait for the hand or before it.
    QTest::newRow("background, no detection") << 0 << 0 << none << none << "B0 30 7C" << 1 << 100
                                              << QList<int>();
    QTest::newRow("background, no level") << 0 << 0 << detectionOnly << none << "B0 30 7C" << 1
                                          << 300 << QList<int>();
    // With a background of 1000, the first cycle measures it and the second confirms 1333, so the
    // third "B0 30 7C" opens the wait for the hand.
    QTest::newRow("interaction") << 1000 << 0 << none << none << "B0 30 7C" << 3 << 300
                                 << QList<int>();
    // The detection comes after 60 ms and no level follows, so a stop at 400 ms falls into the
    // wait for the level.
    QTest::newRow("interaction's level") << 1000 << 0 << none << detectionOnly << "B0 30 7C" << 3
                                         << 400 << QList<int>();
    // The search writes speeds from 2 upwards, so 3 is its second step. The hand is seen at every
    // speed here, so the search is still going when the stop comes.
    QTest::newRow("speed search") << 1000 << 3000 << none << none << "B0 12 03" << 1 << 30
                                  << QList<int>();
}

void TestDetectionAssistant::stopInEachWait()
{
    QFETCH(int, background);
    QFETCH(int, hand);
    QFETCH(std::optional<Messages>, firstCycle);
    QFETCH(std::optional<Messages>, interaction);
    QFETCH(QString, trigger);
    QFETCH(int, n);
    QFETCH(int, delayMs);
    QFETCH(QList<int>, codes);
    auto b = readout::connectedBench();
    QVERIFY(b);
    prepare(*b, background, hand, 128, interaction);
    if (firstCycle)
        b->unit->unit.scriptReplies(*firstCycle);
    const QList<int> tableAtStart = parameterTable(b->unit->unit);
    // Shared pointers, because the handlers are stored and called during the run; -1 means that
    // the stop never happened.
    auto stoppedAt = std::make_shared<int>(-1);
    auto seen = std::make_shared<int>(0);
    onSent(
        *b, [=](const QString &t) { return t == trigger && ++*seen == n; },
        [&b, stoppedAt] {
            *stoppedAt = int(b->sent().size());
            // The position is recorded before the stop, so messages sent by the stop itself count
            // as coming after it.
            b->window->on_actionStopCal_triggered();
        },
        delayMs);
    b->window->detectionAssistant();

    // Guards the checks below: without a stop they would look at the whole sequence.
    QVERIFY(*stoppedAt > 0);
    const QStringList sent = texts(b->sent());
    QVERIFY(!sent.mid(*stoppedAt).contains(QStringLiteral("B0 30 7C")));
    QVERIFY(containsRun(sent.mid(*stoppedAt), restoredSettings));
    QCOMPARE(calibration::codes(b->watcher), codes);
    QVERIFY(titles(b->watcher).contains("Background calibrated"));
    QVERIFY(!titles(b->watcher).contains("Autoset detection parameters"));
    QCOMPARE(thresholdOf(b->unit->unit), 500);
    // The unit holds encoded times: 6 stands for the slider's 5, and 31 for its 15.
    QCOMPARE(b->unit->unit.parameter(5), 6);
    QCOMPARE(b->unit->unit.parameter(6), 31);
    // Nothing else of the unit's settings changed either.
    QCOMPARE(parameterTable(b->unit->unit), tableAtStart);
    QCOMPARE(b->window->ui->detLevelSlider->value(), 500);
    QCOMPARE(b->window->ui->minTimeSlider->value(), 5);
    QCOMPARE(b->window->ui->maxTimeSlider->value(), 15);
    QCOMPARE(statusText(*b), QStringLiteral("Calibration aborted"));
}

// Cancelling the first box ends the run after the pause: no start follows and the threshold is
// untouched.
void TestDetectionAssistant::cancelLeavesTheUnitPaused()
{
    auto b = readout::connectedBench();
    QVERIFY(b);
    b->watcher.answer(QMessageBox::Cancel);
    b->window->detectionAssistant();
    QCOMPARE(texts(b->sent()), QStringList({"C0 11 00", "p0"}));
    QCOMPARE(b->unit->unit.parameter(0), 1);
    QCOMPARE(thresholdOf(b->unit->unit), 500);
    QCOMPARE(b->watcher.count(), 1);
    // The run is over: another one starts.
    b->watcher.answer(QMessageBox::Cancel);
    // A run still marked as active would show no second box, and the count would stay at 1.
    b->window->detectionAssistant();
    QCOMPARE(b->watcher.count(), 2);
}

// Supplies main() for this test program. The moc include has to follow because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(TestDetectionAssistant)
#include "tst_detectionassistant.moc"
