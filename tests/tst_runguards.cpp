// The runs and the unit's ports over a simulated unit: no port refresh
// inside a run, and no run under the MIDI ports dialog, whose own choice is
// applied at its close. Each case compares the unit's whole side (what it
// was asked, what it holds) with the same run left alone.

#include "tests/tst_runs_fixture.h"

#include "app/messages.h"
#include "mapping/mappingtable.h"

#include <QComboBox>
#include <QSlider>

using namespace calibration;
using namespace runs;

namespace {

bool stoppedByHand(Run run)
{
    return run == Run::Assistant || run == Run::Learning || run == Run::Automatic;
}

// What the unit saw of one run, and the window around it.
struct Outcome {
    QStringList sent;
    QList<int> before;
    QList<int> after;
    bool tried = false;
    bool actionsOff = false;
    bool actionsBack = false;
    bool connected = false;
    QString outPort;
};

} // namespace


class TestRunGuards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QFile::remove(logFileName()); }
    void noRefreshInsideARun_data();
    void noRefreshInsideARun();
    void remoteRowsUnderPortsDialog_data();
    void remoteRowsUnderPortsDialog();
    void retryWaitsForPortsDialog();

private:
    // One run over a freshly read unit; with `press`, F5 and the remote
    // restart row come inside the wait that follows the n-th message that
    // starts with `trigger`.
    Outcome runOnce(Run run, const QString &trigger, int n, bool press);
};

// A configuration and notes that differ from the unit's, so that their
// loads write to it.
void TestRunGuards::initTestCase()
{
    QVERIFY(runs::savePresetsUnlikeTheUnit(QStringLiteral("Guards")));
}

Outcome TestRunGuards::runOnce(Run run, const QString &trigger, int n, bool press)
{
    Outcome outcome;
    auto b = readout::connectedBench();
    if (!b)
        return outcome;
    MainWindow *w = b->window.get();
    outcome.before = parametersOf(b->unit->unit);
    auto seen = std::make_shared<int>(0);
    onSent(
        *b, [=](const QString &t) { return t.startsWith(trigger) && ++*seen == n; },
        [&, w] {
            outcome.tried = true;
            outcome.actionsOff = !w->ui->actionUpdate_All->isEnabled()
                                 && !w->ui->actionMidi_configuration->isEnabled();
            if (press) {
                w->ui->actionUpdate_All->trigger();
                w->on_actionUpdate_All_triggered();
                w->runMappingAction(rowOf(QStringLiteral("Restart ZT4Q")), 0);
            }
            if (stoppedByHand(run))
                QTimer::singleShot(250, w, [w] { w->on_actionStopCal_triggered(); });
        },
        stoppedByHand(run) ? 150 : 0);
    start(w, run);
    // Whatever a refresh would have queued has its turn.
    QTest::qWait(200);
    outcome.sent = texts(b->sent());
    outcome.after = parametersOf(b->unit->unit);
    outcome.actionsBack = w->ui->actionUpdate_All->isEnabled()
                          && w->ui->actionMidi_configuration->isEnabled();
    outcome.connected = comZt4q.isConnected();
    outcome.outPort = ztOutPort.currentPortName();
    return outcome;
}

void TestRunGuards::noRefreshInsideARun_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<QString>("trigger");   // the run waits after a message that starts so
    QTest::addColumn<int>("n");
    QTest::newRow("read-out") << Run::ReadOut << "p90" << 1;
    // The interaction's wait, which has no limit of its own.
    QTest::newRow("detection assistant") << Run::Assistant << "B0 30 7C" << 2;
    QTest::newRow("angle learning") << Run::Learning << "C0 00 00" << 1;
    QTest::newRow("automatic calibration") << Run::Automatic << "C0 00 00" << 1;
    QTest::newRow("main configuration") << Run::MainConfig << "p2" << 1;
    // A beam note's write.
    QTest::newRow("notes preset") << Run::NotesPreset << "B4 " << 1;
    QTest::newRow("user notes") << Run::UserNotes << "B4 " << 1;
}

// F5 and a remote restart inside a run change nothing of what the unit is
// asked or holds: a stopped calibration still restores the unit and ends its
// calibration mode.
void TestRunGuards::noRefreshInsideARun()
{
    QFETCH(Run, run);
    QFETCH(QString, trigger);
    QFETCH(int, n);
    const Outcome alone = runOnce(run, trigger, n, false);
    const Outcome pressed = runOnce(run, trigger, n, true);

    QVERIFY(alone.tried);
    QVERIFY(pressed.tried);
    QVERIFY(pressed.actionsOff);
    QVERIFY(pressed.actionsBack);
    QCOMPARE(pressed.sent, alone.sent);
    QCOMPARE(pressed.after, alone.after);
    QVERIFY(pressed.connected);
    QCOMPARE(pressed.outPort, QStringLiteral("ZT4Q Interactive"));
    QVERIFY(logText().contains(
        QStringLiteral("Remote control row Restart ZT4Q dropped: a run is going on")));
    if (stoppedByHand(run)) {
        QCOMPARE(pressed.after, pressed.before);
        QVERIFY(pressed.sent.contains(QStringLiteral("B0 30 7A")));
    } else {
        QVERIFY(pressed.after != pressed.before || run == Run::ReadOut);
    }
}

void TestRunGuards::remoteRowsUnderPortsDialog_data()
{
    QTest::addColumn<QString>("key");
    for (const char *key : {"Detection Assistant", "Auto Calibration", "Learn One", "Learn All",
                            "Invert X", "Restart ZT4Q", "Main Config #1",
                            "Notes Preset #1 - Port 1", "User Notes 1 - Port 1"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// A remote row that would start a run or a load under the open dialog is
// dropped: the unit hears nothing until the dialog's close reads it, as
// after the same dialog with no remote message.
void TestRunGuards::remoteRowsUnderPortsDialog()
{
    QFETCH(QString, key);
    const int row = rowOf(key);
    QVERIFY(row >= 0);
    Outcome outcomes[2];
    QStringList sentUnder[2];
    for (int remote = 0; remote < 2; ++remote) {
        auto b = readout::connectedBench();
        QVERIFY(b);
        MainWindow *w = b->window.get();
        w->setMappingRowValues(row, {0xB0, 21, -1});
        outcomes[remote].before = parametersOf(b->unit->unit);
        b->watcher.answerWith([&, w](QWidget *dialog) {
            outcomes[remote].tried = true;
            if (remote) {
                w->onExtInCalled(0xB0, 21, 0);
                // The assistant's row starts it after 100 ms.
                QTest::qWait(300);
            }
            sentUnder[remote] = texts(b->sent());
            // Once this answer is over, so that the watcher answers the boxes
            // of the read-out that the close starts.
            QTimer::singleShot(0, dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")),
                               &QPushButton::click);
        });
        w->ui->actionMidi_configuration->trigger();
        QTest::qWait(200);
        outcomes[remote].sent = texts(b->sent());
        outcomes[remote].after = parametersOf(b->unit->unit);
        outcomes[remote].connected = comZt4q.isConnected();
    }
    QVERIFY(outcomes[1].tried);
    QCOMPARE(sentUnder[1], QStringList());
    QCOMPARE(outcomes[1].sent, outcomes[0].sent);
    QCOMPARE(outcomes[1].after, outcomes[0].after);
    QCOMPARE(outcomes[1].after, outcomes[1].before);
    QVERIFY(outcomes[1].connected);
    QVERIFY(logText().contains(QStringLiteral("Remote control row ") + key
                               + QStringLiteral(" dropped: the MIDI ports dialog is open")));
}

// The looks of a retry series wait while the dialog is open; the dialog's
// close finds the unit and ends the series: the unit is read once, as by
// one refresh.
void TestRunGuards::retryWaitsForPortsDialog()
{
    QStringList sent[2];
    QStringList sentUnder;
    int boxes[2] = {};
    for (int dialog = 0; dialog < 2; ++dialog) {
        readout::Bench b;
        MainWindow *w = b.window.get();
        if (dialog) {
            b.watcher.answerWith([&, w](QWidget *box) {
                w->retryConnection(5);
                QTest::qWait(3500);
                sentUnder = texts(b.sent());
                QTimer::singleShot(0, box->findChild<QPushButton *>(QStringLiteral("cancelButton")),
                                   &QPushButton::click);
            });
            w->ui->actionMidi_configuration->trigger();
        } else {
            w->refreshAllPorts();
        }
        QTest::qWait(3500);
        sent[dialog] = texts(b.sent());
        boxes[dialog] = b.watcher.count();
        QVERIFY(comZt4q.isConnected());
    }
    QCOMPARE(sentUnder, QStringList());
    QVERIFY(!sent[0].isEmpty());
    QCOMPARE(sent[1], sent[0]);
    // The dialog, and no message 200.
    QCOMPARE(boxes[1], boxes[0] + 1);
}

QTEST_MAIN(TestRunGuards)
#include "tst_runguards.moc"
