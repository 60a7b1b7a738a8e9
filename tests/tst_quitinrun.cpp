// Quit inside each kind of run, over a simulated unit. A calibration or the
// assistant ends as its Stop ends it, without the read-out that would only
// refresh the closing window, and a beam the unit reported done keeps what
// the unit learned; a run that writes runs to its end; a read-out ends at its
// next read. Each case compares the unit's side and the log with the same run
// stopped at the same moment, or left alone.

#include "tests/tst_runs_fixture.h"

#include <QStatusBar>

using namespace calibration;
using namespace runs;

namespace {

// How the run compares: a calibration with its Stop, a run that writes or
// a read-out (a calibration's after its last beam's report included) with
// the same run left alone.
enum class Kind { Calibration, Writing, Reading, Single };

// What a user does at the chosen moment of a run.
enum class Act { Nothing, Stop, Quit };

struct Outcome {
    bool tried = false;
    QStringList sent;    // every request of the run
    QStringList after;   // those from the moment on
    QList<int> before;   // the unit's table before the run, at the Quit, and after it
    QList<int> atQuit;
    QList<int> unitAfter;
    QString log;
    bool closedAtOnce = false;
    QString noticeAtQuit;
    bool closed = false;
    bool quietAfterClose = false;
};

bool isSubsequence(const QStringList &part, const QStringList &whole)
{
    qsizetype at = 0;
    for (const QString &item : part) {
        at = whole.indexOf(item, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

bool containsRun(const QStringList &list, const QStringList &run)
{
    for (qsizetype i = 0; i + run.size() <= list.size(); ++i) {
        if (list.mid(i, run.size()) == run)
            return true;
    }
    return false;
}

// A beam's angle written back and read back, as its editor does it.
QStringList angleWriteBack(const QList<int> &table, int beam)
{
    return {text({QString(), quint32(0xB1 | (0x50 + beam) << 8 | table[90 + beam] << 16), 0}),
            text({QString(), quint32(0xB1 | (0x60 + beam) << 8 | table[106 + beam] << 16), 0}),
            QStringLiteral("p%1").arg(90 + beam), QStringLiteral("p%1").arg(106 + beam)};
}

// The unit's table before the run, but for the angles of `learned` as the
// unit held them when Quit came.
QList<int> keepingLearned(const Outcome &outcome, const QList<int> &learned)
{
    QList<int> table = outcome.before;
    for (int beam : learned) {
        table[90 + beam] = outcome.atQuit[90 + beam];
        table[106 + beam] = outcome.atQuit[106 + beam];
    }
    return table;
}

// One run over a freshly read unit; `act` comes in the wait that follows
// the n-th request that starts with `trigger` (after delayMs), where the
// unit has also taken other angles for `beams` meanwhile. A hand on cue
// lets the unit learn the beams of the first `handCycles` calibration
// cycles (each cycle pauses detection first), each beam at its own angle.
Outcome runOnce(Run run, const QString &trigger, int n, int delayMs, const QList<int> &beams,
                int handCycles, Act act)
{
    Outcome outcome;
    QFile::remove(logFileName());
    auto b = readout::connectedBench();
    if (!b)
        return outcome;
    MainWindow *w = b->window.get();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return outcome;
    outcome.before = parametersOf(b->unit->unit);
    if (handCycles > 0) {
        SimulatedUnit &unit = b->unit->unit;
        unit.setHand(SimHand::Cue, 3000);
        for (int beam = 0; beam < MainWindow::beamCount; ++beam)
            unit.setLearnedAngle(beam, 250 + 10 * beam);
        auto pauses = std::make_shared<int>(0);
        onSent(
            *b,
            [=](const QString &t) {
                return t == QStringLiteral("C0 11 00") && ++*pauses == handCycles + 1;
            },
            [&unit] { unit.setHand(SimHand::Off); });
    }
    qsizetype at = -1;
    auto seen = std::make_shared<int>(0);
    onSent(
        *b, [=](const QString &t) { return t.startsWith(trigger) && ++*seen == n; },
        [&, w] {
            outcome.tried = true;
            at = b->sent().size();
            outcome.atQuit = parametersOf(b->unit->unit);
            for (int beam : beams) {
                b->unit->unit.setParameter(90 + beam, (outcome.before[90 + beam] + 40) & 0x7F);
                b->unit->unit.setParameter(106 + beam, outcome.before[106 + beam] + 1);
            }
            if (act == Act::Stop) {
                w->on_actionStopCal_triggered();
            } else if (act == Act::Quit) {
                w->ui->actionQuit->trigger();
                outcome.closedAtOnce = !w->isVisible();
                outcome.noticeAtQuit = w->ui->statusBar->currentMessage();
            }
        },
        delayMs);
    start(w, run);
    if (act == Act::Quit) {
        outcome.closed = QTest::qWaitFor([w] { return !w->isVisible(); }, 10000);
        const qsizetype atClose = b->sent().size();
        QTest::qWait(300);
        outcome.quietAfterClose = b->sent().size() == atClose;
    } else {
        // Whatever the run's end left behind has its turn.
        QTest::qWait(300);
    }
    outcome.sent = texts(b->sent());
    if (at >= 0)
        outcome.after = outcome.sent.mid(at);
    outcome.unitAfter = parametersOf(b->unit->unit);
    outcome.log = logText();
    return outcome;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestQuitInRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quitInARun_data();
    void quitInARun();
};

// A configuration and notes that differ from the unit's, so that their
// loads write to it.
void TestQuitInRun::initTestCase()
{
    QVERIFY(runs::savePresetsUnlikeTheUnit(QStringLiteral("Quit")));
}

void TestQuitInRun::quitInARun_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("trigger");   // Quit comes after a request that starts so
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QList<int>>("beams");         // whose angles the unit took meanwhile
    QTest::addColumn<QStringList>("writeBack");    // a stopped run's restore, besides them
    QTest::addColumn<int>("handCycles");           // calibration cycles with a hand
    QTest::addColumn<QList<int>>("learned");       // beams the unit reported done by then
    const QString detect = QStringLiteral("C0 00 00");
    const QList<int> none;
    // The thresholds the window showed before the assistant: 500, 5 and 15.
    QTest::newRow("detection assistant, background")
        << Run::Assistant << Kind::Calibration << "B0 30 7C" << 1 << 150 << none
        << (threshold(500) + checked(0xB0, 18, 6, 5) + checked(0xB0, 19, 31, 6)) << 0 << none;
    QTest::newRow("angle learning, waiting for a hand")
        << Run::Learning << Kind::Calibration << detect << 1 << 150 << QList<int>{0}
        << QStringList() << 0 << none;
    QTest::newRow("automatic calibration, waiting for a hand")
        << Run::Automatic << Kind::Calibration << detect << 1 << 150 << QList<int>{0, 7}
        << QStringList() << 0 << none;
    // The first beam done, the last one waiting for the hand.
    QTest::newRow("automatic calibration, the last beam waiting")
        << Run::Automatic << Kind::Calibration << detect << 2 << 150 << QList<int>{7}
        << QStringList() << 1 << QList<int>{0};
    // The read-out after the unit reported the beams done, where no Stop is
    // on offer any more.
    QTest::newRow("angle learning, read-out")
        << Run::Learning << Kind::Reading << "p123" << 1 << 0 << none << QStringList() << 1
        << QList<int>{0};
    QTest::newRow("learn all, the first beam's read-out")
        << Run::LearnAll << Kind::Reading << "p123" << 1 << 0 << none << QStringList()
        << MainWindow::beamCount << QList<int>{0};
    QTest::newRow("automatic calibration, read-out")
        << Run::Automatic << Kind::Reading << "p123" << 1 << 0 << none << QStringList() << 2
        << QList<int>{0, 7};
    // The first note's read-back, past the unit-wide keys and the angles.
    QTest::newRow("main configuration")
        << Run::MainConfig << Kind::Writing << "p128" << 1 << 0 << none << QStringList() << 0
        << none;
    QTest::newRow("notes preset")
        << Run::NotesPreset << Kind::Writing << "p130" << 1 << 0 << none << QStringList() << 0
        << none;
    QTest::newRow("tone shift")
        << Run::ToneShift << Kind::Writing << "p130" << 1 << 0 << none << QStringList() << 0
        << none;
    QTest::newRow("read-out")
        << Run::ReadOut << Kind::Reading << "p90" << 1 << 0 << none << QStringList() << 0 << none;
    QTest::newRow("output switch")
        << Run::OutputSwitch << Kind::Writing << "B7 40" << 1 << 0 << none << QStringList() << 0
        << none;
    // One setting's write, no run: Quit in the wait of its read-back.
    QTest::newRow("a setting's write")
        << Run::SettingWrite << Kind::Single << "p8" << 1 << 0 << none << QStringList() << 0
        << none;
}

// Quit inside a run leaves the unit as the run's Stop, or its end, leaves
// it, but for the angles of the beams the unit reported done, which stay as
// the unit learned them; the window closes once the run has returned,
// saying meanwhile that it closes, and the log ends with "Exit Ok" and tells
// no failure that the same run without the Quit does not tell.
void TestQuitInRun::quitInARun()
{
    QFETCH(Run, run);
    QFETCH(Kind, kind);
    QFETCH(QString, trigger);
    QFETCH(int, n);
    QFETCH(int, delayMs);
    QFETCH(QList<int>, beams);
    QFETCH(QStringList, writeBack);
    QFETCH(int, handCycles);
    QFETCH(QList<int>, learned);
    const Act reference = kind == Kind::Calibration ? Act::Stop : Act::Nothing;
    const Outcome ref = runOnce(run, trigger, n, delayMs, beams, handCycles, reference);
    const Outcome quit = runOnce(run, trigger, n, delayMs, beams, handCycles, Act::Quit);

    QVERIFY(ref.tried);
    QVERIFY(quit.tried);
    QVERIFY(quit.closed);
    QVERIFY(quit.quietAfterClose);
    QVERIFY2(quit.log.endsWith(QStringLiteral("> Exit Ok\n=====================\n")),
             qPrintable(quit.log.right(400)));
    QCOMPARE(quit.log.count(QStringLiteral("> Exit Ok")), 1);
    for (int code : loggedCodes(quit.log))
        QVERIFY2(loggedCodes(ref.log).contains(code), qPrintable(QString::number(code)));
    // What the unit learned of a beam it reported done stays; so the unit
    // must have learned something there.
    const QList<int> kept = keepingLearned(quit, learned);
    for (int beam : learned)
        QVERIFY(kept[90 + beam] != quit.before[90 + beam]
                || kept[106 + beam] != quit.before[106 + beam]);

    if (kind == Kind::Reading) {
        // A read-out only reads: the close comes once the request under way
        // is answered, and it asks nothing more: no angle goes back, no next
        // beam starts. A calibration's read-out comes after its end message.
        QCOMPARE(quit.after, QStringList());
        QCOMPARE(quit.unitAfter, kept);
        if (!learned.isEmpty())
            QVERIFY(quit.sent.contains(QStringLiteral("B0 30 7A")));
        return;
    }
    QVERIFY(!quit.closedAtOnce);
    QCOMPARE(quit.noticeAtQuit, MainWindow::closingNotice());
    if (kind == Kind::Writing || kind == Kind::Single) {
        // The run ends whole before the ports close.
        QCOMPARE(quit.sent, ref.sent);
        QCOMPARE(quit.unitAfter, ref.unitAfter);
        return;
    }
    // The Stop's requests, without its read-out, and what the unit held
    // before comes back, the angles it took meanwhile included.
    QVERIFY2(isSubsequence(quit.after, ref.after), qPrintable(quit.after.join(QLatin1Char(' '))));
    QVERIFY(ref.after.contains(QStringLiteral("p123")));
    QVERIFY(!quit.after.contains(QStringLiteral("p123")));
    QVERIFY(quit.after.contains(QStringLiteral("B0 30 7A")));
    QVERIFY(containsRun(quit.after, writeBack));
    for (int beam : beams)
        QVERIFY2(containsRun(quit.after, angleWriteBack(quit.before, beam)),
                 qPrintable(quit.after.join(QLatin1Char(' '))));
    QCOMPARE(quit.unitAfter, kept);
    QCOMPARE(ref.unitAfter, ref.before);
}

QTEST_MAIN(TestQuitInRun)
#include "tst_quitinrun.moc"
