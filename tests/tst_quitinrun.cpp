// Quit inside each kind of run, over a simulated unit. A calibration or the
// assistant ends as its Stop ends it, without the read-out that would only
// refresh the closing window; a run that writes runs to its end; a read-out
// ends at its next read. Each case compares the unit's side and the log with
// the same run stopped at the same moment, or left alone.

#include "tests/tst_runs_fixture.h"

#include <QRegularExpression>
#include <QStatusBar>

using namespace calibration;
using namespace runs;

namespace {

// How the run compares: a calibration with its Stop, a run that writes or
// a read-out with the same run left alone.
enum class Kind { Calibration, Writing, Reading, Single };

// What a user does at the chosen moment of a run.
enum class Act { Nothing, Stop, Quit };

struct Outcome {
    bool tried = false;
    QStringList sent;    // every request of the run
    QStringList after;   // those from the moment on
    QList<int> before;   // the unit's table before the run, and after it
    QList<int> unitAfter;
    QString log;
    bool closedAtOnce = false;
    QString noticeAtQuit;
    bool closed = false;
    bool quietAfterClose = false;
};

// The codes of the failures logged.
QList<int> loggedCodes(const QString &log)
{
    QList<int> codes;
    static const QRegularExpression err(QStringLiteral("> Err (\\d+) _"));
    for (auto it = err.globalMatch(log); it.hasNext();)
        codes << it.next().captured(1).toInt();
    return codes;
}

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

// One run over a freshly read unit; `act` comes in the wait that follows
// the n-th request that starts with `trigger` (after delayMs), where the
// unit has also taken other angles for `beams` meanwhile.
Outcome runOnce(Run run, const QString &trigger, int n, int delayMs, const QList<int> &beams,
                Act act)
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
    qsizetype at = -1;
    auto seen = std::make_shared<int>(0);
    onSent(
        *b, [=](const QString &t) { return t.startsWith(trigger) && ++*seen == n; },
        [&, w] {
            outcome.tried = true;
            at = b->sent().size();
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
    const QString detect = QStringLiteral("C0 00 00");
    // The thresholds the window showed before the assistant: 500, 5 and 15.
    QTest::newRow("detection assistant, background")
        << Run::Assistant << Kind::Calibration << "B0 30 7C" << 1 << 150 << QList<int>()
        << (threshold(500) + checked(0xB0, 18, 6, 5) + checked(0xB0, 19, 31, 6));
    QTest::newRow("angle learning, waiting for a hand")
        << Run::Learning << Kind::Calibration << detect << 1 << 150 << QList<int>{0}
        << QStringList();
    QTest::newRow("automatic calibration, waiting for a hand")
        << Run::Automatic << Kind::Calibration << detect << 1 << 150 << QList<int>{0, 7}
        << QStringList();
    // The first note's read-back, past the unit-wide keys and the angles.
    QTest::newRow("main configuration")
        << Run::MainConfig << Kind::Writing << "p128" << 1 << 0 << QList<int>() << QStringList();
    QTest::newRow("notes preset")
        << Run::NotesPreset << Kind::Writing << "p130" << 1 << 0 << QList<int>() << QStringList();
    QTest::newRow("tone shift")
        << Run::ToneShift << Kind::Writing << "p130" << 1 << 0 << QList<int>() << QStringList();
    QTest::newRow("read-out")
        << Run::ReadOut << Kind::Reading << "p90" << 1 << 0 << QList<int>() << QStringList();
    QTest::newRow("output switch")
        << Run::OutputSwitch << Kind::Writing << "B7 40" << 1 << 0 << QList<int>() << QStringList();
    // One setting's write, no run: Quit in the wait of its read-back.
    QTest::newRow("a setting's write")
        << Run::SettingWrite << Kind::Single << "p8" << 1 << 0 << QList<int>() << QStringList();
}

// Quit inside a run leaves the unit as the run's Stop, or its end, leaves
// it; the window closes once the run has returned, saying meanwhile that it
// closes, and the log ends with "Exit Ok" and tells no failure that the
// same run without the Quit does not tell.
void TestQuitInRun::quitInARun()
{
    QFETCH(Run, run);
    QFETCH(Kind, kind);
    QFETCH(QString, trigger);
    QFETCH(int, n);
    QFETCH(int, delayMs);
    QFETCH(QList<int>, beams);
    QFETCH(QStringList, writeBack);
    const Act reference = kind == Kind::Calibration ? Act::Stop : Act::Nothing;
    const Outcome ref = runOnce(run, trigger, n, delayMs, beams, reference);
    const Outcome quit = runOnce(run, trigger, n, delayMs, beams, Act::Quit);

    QVERIFY(ref.tried);
    QVERIFY(quit.tried);
    QVERIFY(quit.closed);
    QVERIFY(quit.quietAfterClose);
    QVERIFY2(quit.log.endsWith(QStringLiteral("> Exit Ok\n=====================\n")),
             qPrintable(quit.log.right(400)));
    QCOMPARE(quit.log.count(QStringLiteral("> Exit Ok")), 1);
    for (int code : loggedCodes(quit.log))
        QVERIFY2(loggedCodes(ref.log).contains(code), qPrintable(QString::number(code)));

    if (kind == Kind::Reading) {
        // A read-out only reads: the close comes once the request under way
        // is answered, and it asks nothing more.
        QCOMPARE(quit.after, QStringList());
        QCOMPARE(quit.unitAfter, quit.before);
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
    QCOMPARE(quit.unitAfter, quit.before);
    QCOMPARE(ref.unitAfter, ref.before);
}

QTEST_MAIN(TestQuitInRun)
#include "tst_quitinrun.moc"
