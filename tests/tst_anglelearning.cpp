// Learning one angle, the learn-all chain and the automatic calibration over
// a simulated unit with a hand on cue; a run at a time; a lost unit; a close.

#include "tests/tst_calibration_fixture.h"

#include "editors/encodings.h"
#include "editors/keyboard.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>

using namespace calibration;

// Runs the window's angle calibrations on a simulated unit and checks what the unit receives,
// which boxes open and how the widgets end up. Each test prepares a bench first: the learned
// angles, scripted replies or faults, and the answers to the boxes. The call that starts a run
// returns only when the run is over, so whatever must happen during it is tied beforehand to a
// sent message, through onSent or stopAt. The message trace, the box titles and the window's state
// are then compared. Beams count from 0 in the code and from 1 in the box titles.
Q_DECLARE_METATYPE(SimMessage)

namespace {

using Messages = QList<SimMessage>;

// Beams in use and a hand that comes in with each learning.
std::unique_ptr<Bench> learningBench(int beams = 8)
{
    // Parameter 1 of the unit is its number of beams. A bench that did not connect comes back
    // null, and the caller's QVERIFY has to catch it before any use.
    auto b = readout::connectedBench({{1, beams}});
    if (b)
        b->unit->unit.setHand(SimHand::Cue, 3000);
    return b;
}

double shownAngle(const Bench &b, int beam)
{
    return b.window->angleSpinBoxes[beam]->value();
}

bool writesAngle(const QStringList &sent, int beam)
{
    // Writing an angle takes two messages, the low part to 0x50 + beam and the high part to 0x60 +
    // beam; finding the low one is enough. Beam 2 gives "B1 52 " and beam 10 "B1 5A ", whose hex
    // letter needs toUpper(). The closing space ends the prefix at the value, so any value
    // matches.
    const QString low = QStringLiteral("B1 %1 ").arg(0x50 + beam, 2, 16, QLatin1Char('0')).toUpper();
    for (const QString &t : sent)
        if (t.startsWith(low))
            return true;
    return false;
}

QString statusText(const Bench &b)
{
    return b.window->ui->statusBar->currentMessage();
}

// The window's runs, by the way a user starts them.
enum class Run { Assistant, Learning, LearnAll, Automatic };

// Blocks until the run has ended, box and waits included. Learning is that of beam 0, so a test
// that goes through here has to look at beam 0's widgets.
void start(Bench &b, Run run)
{
    switch (run) {
    case Run::Assistant:
        b.window->detectionAssistant();
        break;
    case Run::Learning:
        b.window->learnOneAngle(0);
        break;
    case Run::LearnAll:
        b.window->ui->actionLearn_All_One_by_One->trigger();
        break;
    case Run::Automatic:
        b.window->autoCalibration();
        break;
    }
}

} // namespace

// Stands outside the anonymous namespace because the macro specialises a Qt template, which must
// be done at global scope.
Q_DECLARE_METATYPE(Run)

class TestAngleLearning : public QObject
{
    Q_OBJECT

private slots:
    void oneBeam();
    void cancelSendsNothing();
    void stopRestoresTheSavedAngle_data();
    void stopRestoresTheSavedAngle();
    void stopShowsItsEndAtOnce_data();
    void stopShowsItsEndAtOnce();
    void learnAll();
    void learnAllCancelledAndStartedAgain();
    void automaticCalibration_data();
    void automaticCalibration();
    void silentUnitEndsTheRun_data();
    void silentUnitEndsTheRun();
    void lostAnswerInALearning();
    void secondTriggersRefused_data();
    void secondTriggersRefused();
    void closeInAWait_data();
    void closeInAWait();
};

void TestAngleLearning::oneBeam()
{
    auto b = learningBench();
    QVERIFY(b);
    // Learned angles are given in tenths of a degree: 123 is shown as 12.3.
    b->unit->unit.setLearnedAngle(2, 123);
    QSignalSpy done(b->window.get(), &MainWindow::oneAngleCalibrated);
    // The button is red only while the run waits and is plain again when learnOneAngle() returns,
    // so its style has to be picked up in the middle of the run.
    QString styleWhileWaiting;
    onSent(
        *b, [](const QString &t) { return t == QStringLiteral("C0 00 00"); },
        [&] { styleWhileWaiting = b->window->angleLearnButtons[2]->styleSheet(); });
    b->window->learnOneAngle(2);

    // The trace opens with the read of the angle to fall back on: parameter 90 + beam holds its
    // low part and 106 + beam its high part, here p92 and p108.
    const QStringList sent = texts(b->sent());
    // The end of the calibration mode comes before the read-out.
    QCOMPARE(sent.mid(0, 8), QStringList({"p92", "p108", "C0 11 00", "p0", "B0 30 02", "C0 00 00",
                                          "p0", "B0 30 7A"}));
    // The unit stores a learned angle by itself; the window only reads it back. A write here would
    // mean that the fallback angle had been sent over the new one.
    QVERIFY(!writesAngle(sent, 2));
    QCOMPARE(titles(b->watcher), QStringList{"Interact with beams n°3"});
    QCOMPARE(b->watcher.last().text,
             QStringLiteral("Interact with the beam n°3, until it plays the corresponding note."));
    QCOMPARE(shownAngle(*b, 2), 12.3);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toInt(), 2);
    QCOMPARE(styleWhileWaiting, QStringLiteral("background-color:#C22;"));
    QCOMPARE(b->window->angleLearnButtons[2]->styleSheet(), QString());
    QVERIFY(statusText(*b).startsWith(QStringLiteral("Calibration done! - t=")));
    QVERIFY(!b->window->ui->actionStopCal->isVisible());
    QVERIFY(b->window->ui->actionLearn_One_Angle->isEnabled());
}

void TestAngleLearning::cancelSendsNothing()
{
    auto b = learningBench();
    QVERIFY(b);
    // The answer is queued before the run, as the box opens and closes inside learnOneAngle().
    b->watcher.answer(QMessageBox::Cancel);
    const double before = shownAngle(*b, 1);
    b->window->learnOneAngle(1);
    // Not even the read of the saved angle may go out before the box is accepted.
    QVERIFY(b->sent().isEmpty());
    QCOMPARE(shownAngle(*b, 1), before);
    QCOMPARE(b->watcher.count(), 1);
}

void TestAngleLearning::stopRestoresTheSavedAngle_data()
{
    QTest::addColumn<std::optional<Messages>>("script");
    QTest::addColumn<int>("delayMs");     // after the start
    QTest::addColumn<bool>("unread");     // the saved angle's low byte fails to read

    // An optional that holds an empty list, which is not the same as an empty optional: the unit
    // has a script, and the script says nothing. Every row must hold a value, since the test
    // dereferences it unchecked.
    const std::optional<Messages> silence = Messages();
    const std::optional<Messages> interaction = Messages{{0x80, 0, 0, 60}};
    QTest::newRow("waiting for the interaction") << silence << 300 << false;
    QTest::newRow("waiting for the end") << interaction << 300 << false;
    QTest::newRow("saved angle unread") << interaction << 300 << true;
}

void TestAngleLearning::stopRestoresTheSavedAngle()
{
    QFETCH(std::optional<Messages>, script);
    QFETCH(int, delayMs);
    QFETCH(bool, unread);
    auto b = learningBench();
    QVERIFY(b);
    const int beam = 3;
    b->unit->unit.setLearnedAngle(beam, 250);
    b->unit->unit.scriptReplies(*script);
    // Reads 1 to 3 of the low part stay unanswered, which uses up all the tries of one read. The
    // read-out after the stop comes later than these three and is answered, so the box can still
    // show the learned 25.0.
    if (unread)
        b->rules << Bench::Rule{90 + beam, 1, 3, SimFault::silence()};
    QSignalSpy done(b->window.get(), &MainWindow::oneAngleCalibrated);
    stopAt(*b, QStringLiteral("C0 00 00"), 1, delayMs);
    b->window->learnOneAngle(beam);

    const QStringList sent = texts(b->sent());
    const int end = int(sent.lastIndexOf(QStringLiteral("B0 30 7A")));
    QVERIFY(end > 0);
    QCOMPARE(done.count(), 0);
    QCOMPARE(statusText(*b), QStringLiteral("Calibration aborted"));
    if (unread) {
        // Nothing to restore: the unit's learned angle stays.
        QVERIFY(!writesAngle(sent, beam));
        QCOMPARE(shownAngle(*b, beam), 25.0);
    } else {
        // The saved -45.0 goes back to the unit, which learned 25.0.
        const AngleTenths saved = angleTenths(-45.0);
        // Both parts are written before either is read back, so only the write is taken from each
        // checked() pair and the two reads follow. An angle goes out as its tenths plus 8064,
        // split in 7-bit parts: -450 + 8064 = 7614 = 59 * 128 + 62, so low is 62 and high 59, sent
        // to 0x53 and 0x63 and read from 93 and 109.
        QCOMPARE(sent.mid(sent.size() - 4),
                 checked(0xB1, 0x53, saved.low, 93).mid(0, 1)
                     + checked(0xB1, 0x63, saved.high, 109).mid(0, 1)
                     + QStringList({"p93", "p109"}));
        QCOMPARE(shownAngle(*b, beam), -45.0);
        QCOMPARE(b->unit->unit.parameter(90 + beam), saved.low);
        QCOMPARE(b->unit->unit.parameter(106 + beam), saved.high);
    }
}

void TestAngleLearning::stopShowsItsEndAtOnce_data()
{
    QTest::addColumn<Run>("run");
    QTest::newRow("one beam") << Run::Learning;
    QTest::newRow("automatic") << Run::Automatic;
}

// Once stopped, the learn buttons, the status and the keyboard are back
// while the unit is read again, not only once that read-out ends.
void TestAngleLearning::stopShowsItsEndAtOnce()
{
    QFETCH(Run, run);
    auto b = learningBench();
    QVERIFY(b);
    b->unit->unit.scriptReplies(Messages());
    stopAt(*b, QStringLiteral("C0 00 00"), 1, 100);
    // A QPointer turns null when its keyboard is deleted, so a keyboard replaced during the run
    // cannot pass for the first one.
    MainWindow *w = b->window.get();
    // The keyboard of the run's start, still there while the unit is read.
    const QPointer<Keyboard> before = w->keyboards[0];
    QVERIFY(before);
    QStringList learnStyles;
    QString status;
    bool keyboardShown = false;
    bool seen = false;
    // The first request of the read-out after the end of the calibration mode.
    auto ended = std::make_shared<bool>(false);
    // The match has a memory: p123 counts only after "B0 30 7A" has gone by. The flag is shared
    // because the match holds a copy of what it captures, while the value must last from one
    // message to the next.
    onSent(
        *b,
        [ended](const QString &t) {
            if (t == QStringLiteral("B0 30 7A"))
                *ended = true;
            return *ended && t == QStringLiteral("p123");
        },
        [&] {
            // Only the first match is kept; a later p123 would overwrite the picture with a more
            // advanced state.
            if (seen)
                return;
            seen = true;
            // Names are collected rather than a count, so a failure tells which buttons kept their
            // colour.
            for (QPushButton *button : w->angleLearnButtons)
                if (!button->styleSheet().isEmpty())
                    learnStyles << button->objectName();
            status = statusText(*b);
            // The null test comes first because a deleted keyboard leaves both sides null, and
            // those would compare equal.
            keyboardShown = w->keyboards[0] && w->keyboards[0] == before;
        });
    start(*b, run);
    QVERIFY(seen);
    QCOMPARE(learnStyles, QStringList());
    QCOMPARE(status, QStringLiteral("Calibration aborted"));
    QVERIFY(keyboardShown);
    QCOMPARE(statusText(*b), QStringLiteral("Calibration aborted"));
    // After the read-out only the presence of a keyboard is required, not that it is the same one.
    QVERIFY(w->keyboards[0]);
}

void TestAngleLearning::learnAll()
{
    auto b = learningBench(3);
    QVERIFY(b);
    for (int beam = 0; beam < 3; ++beam)
        b->unit->unit.setLearnedAngle(beam, 11 * (beam + 1));
    b->window->ui->actionLearn_All_One_by_One->trigger();
    QCOMPARE(titles(b->watcher), QStringList({"Interact with beams n°1", "Interact with beams n°2",
                                              "Interact with beams n°3"}));
    // The learned 11, 22 and 33 tenths show as 1.1, 2.2 and 3.3. QCOMPARE compares doubles with a
    // tolerance, so the rounding in 1.1 * 3 does no harm.
    for (int beam = 0; beam < 3; ++beam)
        QCOMPARE(shownAngle(*b, beam), 1.1 * (beam + 1));
    // The chain's connection is gone: a learned beam starts no other.
    b->watcher.answer(QMessageBox::Cancel);
    // Plays the end of a learning by hand. Were the chain still connected, a fourth box would
    // open; the Cancel queued above would close it, and the count would show it.
    emit b->window->oneAngleCalibrated(0);
    QCOMPARE(b->watcher.count(), 3);
}

void TestAngleLearning::learnAllCancelledAndStartedAgain()
{
    auto b = learningBench(3);
    QVERIFY(b);
    b->watcher.answer(QMessageBox::Ok);
    b->watcher.answer(QMessageBox::Cancel);
    b->window->ui->actionLearn_All_One_by_One->trigger();
    QCOMPARE(titles(b->watcher), QStringList({"Interact with beams n°1", "Interact with beams n°2"}));
    // Forgets the boxes of the cancelled chain. The second one must begin again at the first beam
    // and show each box once; a connection left over from the first would add boxes.
    b->watcher.clear();
    b->window->ui->actionLearn_All_One_by_One->trigger();
    QCOMPARE(titles(b->watcher), QStringList({"Interact with beams n°1", "Interact with beams n°2",
                                              "Interact with beams n°3"}));
}

void TestAngleLearning::automaticCalibration_data()
{
    QTest::addColumn<int>("beams");
    QTest::newRow("5 beams") << 5;
    QTest::newRow("1 beam") << 1;
}

void TestAngleLearning::automaticCalibration()
{
    QFETCH(int, beams);
    auto b = learningBench(beams);
    QVERIFY(b);
    // With a single beam this is 0, so the first and the last beam are the same one and both
    // cycles work on the same button and angle.
    const int last = beams - 1;
    b->unit->unit.setLearnedAngle(0, -612);
    QStringList styles;   // at each start: learn button 0, the last's, the beam count's
    onSent(
        *b, [](const QString &t) { return t == QStringLiteral("C0 00 00"); },
        [&] {
            styles << b->window->angleLearnButtons[0]->styleSheet() + "|"
                          + b->window->angleLearnButtons[last]->styleSheet() + "|"
                          + b->window->ui->nBeamsXComboBox->styleSheet() + "|"
                          + b->window->ui->nBeamsXLabelName->styleSheet();
        });
    // The answers are used in order: this one for the first cycle's box, the next for the
    // second's. With one beam the second replaces the learned -612 by 704, which is why -61.2 is
    // checked only with several beams.
    b->watcher.answer(QMessageBox::Ok);
    // The last beam learns its own angle once the first is done.
    b->watcher.answerWith([&](QWidget *box) {
        b->unit->unit.setLearnedAngle(last, 704);
        press(box, QMessageBox::Ok);
    });
    b->window->autoCalibration();

    QCOMPARE(titles(b->watcher), QStringList({"Interact with beams", "Interact with beams"}));
    QVERIFY(b->watcher.seen().at(0).text.endsWith(
        QStringLiteral("You have currently set the number of beams to %1.").arg(beams)));
    const QString red = QStringLiteral("background-color:#C22;");
    const QString orange = QStringLiteral("color:#FF4400;");
    if (beams > 1) {
        QCOMPARE(shownAngle(*b, 0), -61.2);
        QCOMPARE(styles.mid(0, 2), QStringList({red + "||" + orange + "|" + orange,
                                                "|" + red + "|" + orange + "|" + orange}));
    } else {
        QCOMPARE(styles.mid(0, 2), QStringList({red + "|" + red + "|" + orange + "|" + orange,
                                                red + "|" + red + "|" + orange + "|" + orange}));
    }
    QCOMPARE(shownAngle(*b, last), 70.4);
    QCOMPARE(statusText(*b), QStringLiteral("Calibration done!"));
    QCOMPARE(b->window->ui->nBeamsXComboBox->styleSheet(), QString());
    QCOMPARE(b->window->ui->nBeamsXLabelName->styleSheet(), QString());
    QCOMPARE(b->window->angleLearnButtons[0]->styleSheet(), QString());
    QCOMPARE(b->window->angleLearnButtons[last]->styleSheet(), QString());
    const QStringList sent = texts(b->sent());
    QCOMPARE(sent.count(QStringLiteral("B0 30 7F")), 1);
    QVERIFY(!writesAngle(sent, 0) && !writesAngle(sent, last));
}

void TestAngleLearning::silentUnitEndsTheRun_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<int>("fromRead");   // of parameter 0: the start that gets no answer
    QTest::newRow("assistant's interaction phase") << Run::Assistant << 4;
    // A learning reads parameter 0 after "C0 11 00" and again after "C0 00 00"; the second of
    // these reads is the start that fails.
    QTest::newRow("a learning") << Run::Learning << 2;
    QTest::newRow("second automatic cycle") << Run::Automatic << 4;
}

void TestAngleLearning::silentUnitEndsTheRun()
{
    QFETCH(Run, run);
    QFETCH(int, fromRead);
    auto b = learningBench();
    QVERIFY(b);
    b->unit->unit.setBackground(1000);
    QObject::connect(&comZt4q, &ComHwZt4q::comFailed, b->window.get(),
                     &MainWindow::setDisconnectedState, Qt::UniqueConnection);
    b->rules << Bench::Rule{0, fromRead, 1, std::nullopt};
    start(*b, run);

    QCOMPARE(codes(b->watcher), QList<int>{505});
    QCOMPARE(b->watcher.seen().last().text.startsWith("Timeout"), true);
    QVERIFY(!comZt4q.isConnected());
    // Nothing after the start and its read's three tries.
    const QStringList sent = texts(b->sent());
    // Searching from the last start leaves out the earlier, answered cycles, and comparing to the
    // end of the list proves that not even "B0 30 7A" follows.
    QCOMPARE(sent.mid(sent.lastIndexOf(QStringLiteral("C0 00 00"))),
             QStringList({"C0 00 00", "p0", "p0", "p0"}));
    QVERIFY(!b->window->ui->actionStopCal->isVisible());
    QVERIFY(!b->window->ui->actionPause->isEnabled());
    QVERIFY(!b->window->ui->actionDetection_Assistant->isVisible());
    QCOMPARE(statusText(*b), QStringLiteral("Calibration aborted"));
    QCOMPARE(b->window->ui->nBeamsXComboBox->styleSheet(), QString());
    for (int beam = 0; beam < 16; ++beam)
        QCOMPARE(b->window->angleLearnButtons[beam]->styleSheet(), QString());
    QObject::disconnect(&comZt4q, &ComHwZt4q::comFailed, b->window.get(), nullptr);
}

// One answer lost on the way (the read of the saved angle): its second try
// gets it, and the learning runs to its end, the unit still connected.
void TestAngleLearning::lostAnswerInALearning()
{
    auto b = learningBench();
    QVERIFY(b);
    b->unit->unit.setLearnedAngle(2, 123);
    QObject::connect(&comZt4q, &ComHwZt4q::comFailed, b->window.get(),
                     &MainWindow::setDisconnectedState, Qt::UniqueConnection);
    QSignalSpy done(b->window.get(), &MainWindow::oneAngleCalibrated);
    // Only the first read of parameter 92 is lost, unlike the three in
    // stopRestoresTheSavedAngle(), so p92 appears twice in the trace and p108 follows as usual.
    b->rules << Bench::Rule{92, 1, 1, SimFault::silence()};
    b->window->learnOneAngle(2);
    // Comes before the checks, since a failing one returns from the test at once.
    QObject::disconnect(&comZt4q, &ComHwZt4q::comFailed, b->window.get(), nullptr);

    QCOMPARE(texts(b->sent()).mid(0, 4), QStringList({"p92", "p92", "p108", "C0 11 00"}));
    QCOMPARE(titles(b->watcher), QStringList{"Interact with beams n°3"});
    QVERIFY(comZt4q.isConnected());
    QCOMPARE(done.count(), 1);
    QCOMPARE(shownAngle(*b, 2), 12.3);
    QVERIFY(statusText(*b).startsWith(QStringLiteral("Calibration done! - t=")));
}

void TestAngleLearning::secondTriggersRefused_data()
{
    QTest::addColumn<Run>("run");
    QTest::newRow("assistant") << Run::Assistant;
    QTest::newRow("learning") << Run::Learning;
    QTest::newRow("automatic") << Run::Automatic;
}

// From inside a run's first box, as a remote row can: every start refused.
void TestAngleLearning::secondTriggersRefused()
{
    QFETCH(Run, run);
    auto b = learningBench();
    QVERIFY(b);
    // Stays -1 if no box ever opens, so the comparison with 0 fails instead of passing unnoticed.
    int sentInBox = -1;
    b->watcher.answerWith([&](QWidget *box) {
        // Counted as a difference, because the run may already have sent messages before its box.
        const int before = int(b->sent().size());
        for (Run other : {Run::Assistant, Run::Learning, Run::LearnAll, Run::Automatic})
            start(*b, other);
        b->window->ui->actionLearn_One_Angle->trigger();
        sentInBox = int(b->sent().size()) - before;
        press(box, QMessageBox::Cancel);
    });
    start(*b, run);
    QCOMPARE(sentInBox, 0);
    // A second box would mean that one of the refused starts had got as far as asking the user.
    QCOMPARE(b->watcher.count(), 1);
}

void TestAngleLearning::closeInAWait_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("ending");   // sent after the close, in this order
    QTest::newRow("assistant") << Run::Assistant << "B0 30 7C" << 1
                               << (threshold(500) + checked(0xB0, 18, 6, 5)
                                   + checked(0xB0, 19, 31, 6));
    QTest::newRow("learning") << Run::Learning << "C0 00 00" << 1 << QStringList{"B0 30 7A"};
    QTest::newRow("automatic") << Run::Automatic << "C0 00 00" << 1 << QStringList{"B0 30 7A"};
}

void TestAngleLearning::closeInAWait()
{
    QFETCH(Run, run);
    QFETCH(QString, trigger);
    QFETCH(int, n);
    QFETCH(QStringList, ending);
    auto b = learningBench();
    QVERIFY(b);
    // Without a hand the run cannot move on, so it is still waiting when the close arrives.
    b->unit->unit.setHand(SimHand::Off);
    b->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(b->window.get()));
    int closedAt = -1;
    // Shared, since the match captures by copy and could not change a plain int. It counts the
    // trigger alone: the && skips the increment for other messages.
    auto seen = std::make_shared<int>(0);
    onSent(
        *b, [=](const QString &t) { return t == trigger && ++*seen == n; },
        [&] {
            // Noted before the close, so everything the close causes lies after this index.
            closedAt = int(b->sent().size());
            b->window->close();
        },
        300);
    b->watcher.answer(QMessageBox::Ok);
    start(*b, run);

    QVERIFY(closedAt > 0);
    QCOMPARE(b->watcher.count(), 1);   // the first box only
    // The unit's side of a stopped run, up to the end of the calibration mode.
    const QStringList after = texts(b->sent()).mid(closedAt);
    // Joined into one string, the ending has to appear without a gap and in order, while other
    // messages may stand before or after it.
    QVERIFY2(after.join(' ').contains(ending.join(' ')), qPrintable(after.join(' ')));
    QVERIFY(after.contains(QStringLiteral("B0 30 7A")));
    QVERIFY(!after.contains(QStringLiteral("B0 30 7C")));
    // The close put off comes once the run has returned, and ends all
    // traffic with the unit.
    QVERIFY(b->window->isVisible());
    // Waits with the event loop running, which the postponed close needs; the check above ran
    // before any event could be handled.
    QTRY_VERIFY(!b->window->isVisible());
    const qsizetype atClose = b->sent().size();
    QTest::qWait(300);
    QCOMPARE(b->sent().size(), atClose);
}

QTEST_MAIN(TestAngleLearning)
#include "tst_anglelearning.moc"
