// Edits over a simulated unit: one setting changed as the user changes it,
// with its writes, waits and read-backs, locks nothing, and what the user
// and the controller do meanwhile waits for its end; a long edit shows the
// busy cursor; Quit during a setting's write that the unit leaves
// unanswered comes right after the write, which logs all it has to say
// before "Exit Ok".

#include "tests/tst_controller_fixture.h"
#include "tests/tst_edits_fixture.h"
#include "tests/tst_runs_fixture.h"

#include "editors/keyboard.h"
#include "editors/ownwrites.h"
#include "editors/keyboardkey.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <utility>
#include <numeric>

using calibration::onSent;
using calibration::texts;
using readout::Bench;
using edits::settle;
using edits::shown;

namespace {

// One setting changed as a user changes it, each kind of edit once.
enum class Edit {
    OutputSwitch,
    Setting,
    BeamCount,
    EffectKind,
    BeamNote,
    BeamEnable,
    KeyAssignment,
    ModeSelector,
    // Frames Per Second, from the controller's row and from a value typed
    // in its spin box.
    RateRow,
    RateTyped
};

// The unit's defaults, but for Effect 1 of port 1 switched on (kind 4) for
// the edit of its kind.
QMap<int, int> unitFor(Edit edit)
{
    return edit == Edit::EffectKind ? QMap<int, int>{{25, 1 | (4 + 2) << 1}} : QMap<int, int>{};
}

// The next item of a combo, as a user picks it.
void pickNext(QComboBox *combo)
{
    combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
}

// The first key of a keyboard's grids in a page's layout.
KeyboardKey *keyIn(QLayout *layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (auto *key = qobject_cast<KeyboardKey *>(item->widget()))
            return key;
        if (KeyboardKey *key = item->layout() ? keyIn(item->layout()) : nullptr)
            return key;
    }
    return nullptr;
}

// Starts the edit from its widget; returns at its end.
void start(MainWindow *w, Edit edit)
{
    switch (edit) {
    case Edit::OutputSwitch:
        w->ui->enableEffect1Button->click();
        break;
    case Edit::Setting:
        pickNext(w->ui->hardAmpComboBox);
        break;
    case Edit::BeamCount:
        pickNext(w->ui->nBeamsXComboBox);
        break;
    case Edit::EffectKind:
        pickNext(w->ui->DescCC1ComboBox);
        break;
    case Edit::BeamNote:
        pickNext(w->noteCombos[0][0]);
        break;
    case Edit::BeamEnable:
        w->beamEnableButtons[0][0]->click();
        break;
    case Edit::KeyAssignment:
        // Beam 2's assign button, then a key.
        w->beamAssignButtons[0][1]->click();
        keyIn(w->ui->keyboardLayout)->click();
        break;
    case Edit::ModeSelector:
        pickNext(w->midiModeCombos[0][0][0]);
        break;
    case Edit::RateRow:
    case Edit::RateTyped:
        break;
    }
}

// What a user and the controller do: a click on port 1's notes switch and
// the Save in Memory shortcut, through the window system's queue as the
// platform delivers them, and a controller message of the Frames Per
// Second row (0xB0, 7, 64: the rate 114) through the router.
enum class Input { Click, Key, Row };
constexpr Input inputs[] = {Input::Click, Input::Key, Input::Row};
constexpr int rowChannel = 0xB0;
constexpr int rowData1 = 7;

void give(Bench &b, Input input)
{
    MainWindow *w = b.window.get();
    switch (input) {
    case Input::Click:
        edits::press(w->ui->enableNotesOnOffButton);
        edits::release(w->ui->enableNotesOnOffButton);
        break;
    case Input::Key:
        edits::keyClick(w, w->ui->actionSave_in_Memory->shortcut()[0]);
        break;
    case Input::Row:
        b.unit->platform.deliver(controller::padsIn, rowChannel, rowData1, 64);
        break;
    }
}

// The rate's edits, each to 120 from the 100 set here: the controller's
// row (0xB0, 7, 55) through the router, or 120 typed in the spin box and
// ended by Return through the window system.
constexpr int rowData2For120 = 55;

void setRate100(MainWindow *w)
{
    controller::mapRow(w, runs::rowOf(QStringLiteral("Frames Per Second")), rowChannel, rowData1,
                       -1);
    const QSignalBlocker quiet(w->ui->FPSSlider);
    const QSignalBlocker quietBox(w->ui->FPSspinBox);
    w->ui->FPSSlider->setValue(100);
    w->ui->FPSspinBox->setValue(100);
}

void startRate(Bench &b, Edit edit)
{
    MainWindow *w = b.window.get();
    if (edit == Edit::RateRow) {
        b.unit->platform.deliver(controller::padsIn, rowChannel, rowData1, rowData2For120);
        return;
    }
    QSpinBox *box = w->ui->FPSspinBox;
    edits::bringIntoView(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("120"));
    edits::keyClick(w, Qt::Key_Return);
}

// Opens `menu` from the menu bar with a click through the window system,
// as a user does before a controller starts an edit.
bool openMenu(MainWindow *w, QMenu *menu)
{
    QMenuBar *bar = w->menuBar();
    const QPoint title = bar->actionGeometry(menu->menuAction()).center();
    edits::mouse(bar, title, QEvent::MouseButtonPress);
    edits::mouse(bar, title, QEvent::MouseButtonRelease);
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
        return false;
    QTest::qWait(100);
    return true;
}

// A click on `entry` of the open `menu`, through the window system.
void clickEntry(QMenu *menu, QAction *entry)
{
    const QPoint at = menu->actionGeometry(entry).center();
    edits::mouse(menu, at, QEvent::MouseMove);
    edits::mouse(menu, at, QEvent::MouseButtonPress);
    edits::mouse(menu, at, QEvent::MouseButtonRelease);
}

// Counts the presses of a key that the platform gives the tool's windows as
// new ones, not as auto-repeats, before any box blocks them. Under load
// Qt's xcb platform takes a repeat whose paired press came late for a new
// press: each such press acts once, as the user's own would.
class NewPresses : public QObject
{
public:
    explicit NewPresses(int key) : key(key) { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous()
            && receiver->isWindowType() && !QApplication::activeModalWidget()) {
            const auto *press = static_cast<QKeyEvent *>(event);
            if (press->key() == key && !press->isAutoRepeat())
                ++count;
        }
        return false;
    }

private:
    const int key;
};

// How the user quits: the action itself, Ctrl+Q or the menu's Quit entry
// through the window system.
enum class Quitter { Action, Keys, MenuEntry };

struct Outcome {
    bool tried = false;
    QStringList sent;            // the unit's requests from the edit on
    qsizetype atTrigger = -1;    // how many of them had gone when the trigger came
    bool unlockedAtTrigger = false;
    quint64 lockChanges = 0;
    // Without inputs during the edit: the requests of each input given
    // after it, one at a time at rest.
    QList<QStringList> atRest;
};

// One edit over a freshly read unit; with `during`, the inputs come in the
// wait for the answer to the trigger request, which the unit gives late.
Outcome editOnce(Edit edit, const QString &trigger, bool during)
{
    Outcome outcome;
    auto b = shown(controller::controlledBench(unitFor(edit)));
    if (!b)
        return outcome;
    MainWindow *w = b->window.get();
    controller::mapRow(w, runs::rowOf(QStringLiteral("Frames Per Second")), rowChannel, rowData1,
                       -1);
    {
        // A rate of 100, so that the row's 114 is a change.
        const QSignalBlocker quiet(w->ui->FPSSlider);
        w->ui->FPSSlider->setValue(100);
    }
    b->clearSent();
    b->rules << Bench::Rule{trigger.mid(1).toInt(), 1, 1, SimFault::delay(60)};
    const quint64 lockChanges = w->runLockChanges;
    auto seen = std::make_shared<int>(0);
    onSent(
        *b, [=](const QString &t) { return t == trigger && ++*seen == 1; },
        [&, w] {
            outcome.tried = true;
            outcome.atTrigger = b->sent().size();
            outcome.unlockedAtTrigger = w->ui->tabWidget->currentWidget()->isEnabled()
                                        && w->ui->tabWidget->tabBar()->isEnabled();
            if (during) {
                for (Input input : inputs)
                    give(*b, input);
            }
        });
    start(w, edit);
    if (!settle(*b))
        return Outcome();
    if (!during) {
        for (Input input : inputs) {
            const qsizetype before = b->sent().size();
            give(*b, input);
            if (!settle(*b))
                return Outcome();
            outcome.atRest << texts(b->sent()).mid(before);
        }
    }
    outcome.sent = texts(b->sent());
    outcome.lockChanges = w->runLockChanges - lockChanges;
    return outcome;
}

// Whether `list` is the lists of `parts` one after the other, in some order.
bool concatenationOf(const QStringList &list, const QList<QStringList> &parts)
{
    QList<int> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    do {
        QStringList joined;
        for (int k : order)
            joined += parts[k];
        if (joined == list)
            return true;
    } while (std::next_permutation(order.begin(), order.end()));
    return false;
}

// The time of day of a log line.
QTime timeOf(const QString &line)
{
    return QTime::fromString(line.section(QLatin1Char(' '), 1, 1), QStringLiteral("hh:mm:ss.zzz"));
}

// What the user does after a click made during an edit.
enum class AfterClick { PointerMoved, ClickElsewhere, BoxAnsweredByMouse };

// A click through the window system on a widget, as a user makes it.
void click(QWidget *widget)
{
    edits::press(widget);
    edits::release(widget);
}

// The unit's requests that are output switches of port 1.
qsizetype port1Switches(const QStringList &sent)
{
    return std::count_if(sent.cbegin(), sent.cend(),
                         [](const QString &t) { return t.startsWith(QStringLiteral("B7 40")); });
}

// Keys typed into the rate's spin box once a click has put the focus there:
// each ends with Return, which writes the value 120.
enum class Typing { SelectAllThenDigits, SpaceThenDigits };

void typeInto(MainWindow *w, Typing typing)
{
    switch (typing) {
    case Typing::SelectAllThenDigits:
        edits::keyClick(w, QKeySequence(QKeySequence::SelectAll)[0]);
        edits::type(w, QStringLiteral("120"));
        break;
    case Typing::SpaceThenDigits:
        // The value selected from its end, then replaced.
        edits::keyClick(w, Qt::Key_End);
        edits::keyClick(w, Qt::SHIFT | Qt::Key_Home);
        edits::type(w, QStringLiteral(" 120"));
        break;
    }
    edits::keyClick(w, Qt::Key_Return);
}

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Quitter)
Q_DECLARE_METATYPE(AfterClick)
Q_DECLARE_METATYPE(Typing)

class TestEdits : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(logFileName()); }
    void inputWaitsForAnEdit_data();
    void inputWaitsForAnEdit();
    void busyCursorDuringALongEdit();
    void quitDuringASilentWrite_data();
    void quitDuringASilentWrite();
    void quitDuringAKeysBeamCountRead();
    void busyCursorAfterAnEditsBox();
    void unitReportDuringAnEdit();
    void quitWithTogglesWaiting();
    void menuEntryDuringAnEdit();
    void contextMenuAfterAnEdit_data();
    void contextMenuAfterAnEdit();
    void keysAfterAnEditWithAWidgetsWriteWaiting();
    void keyReleasedInAnEditsBox();
    void heldClickActsWhereItWasMade_data();
    void heldClickActsWhereItWasMade();
    void heldKeysMeetTheFocusOfTheirMoment_data();
    void heldKeysMeetTheFocusOfTheirMoment();
    void quitInAMenuThatHeldInputOpened_data();
    void quitInAMenuThatHeldInputOpened();
    void typedValueWaitsForARowsBoxes();
};

void TestEdits::inputWaitsForAnEdit_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("trigger");   // the inputs come while this read waits
    QTest::newRow("output switch") << Edit::OutputSwitch << "p25";
    QTest::newRow("a setting's write") << Edit::Setting << "p8";
    // The count's read-back, before every port's notes are read.
    QTest::newRow("beam count") << Edit::BeamCount << "p1";
    QTest::newRow("effect kind") << Edit::EffectKind << "p25";
    QTest::newRow("beam note") << Edit::BeamNote << "p128";
    QTest::newRow("beam enable switch") << Edit::BeamEnable << "p65";
    // Beam 2's note read back.
    QTest::newRow("key assignment") << Edit::KeyAssignment << "p129";
    QTest::newRow("mode selector") << Edit::ModeSelector << "p31";
}

// A click, a key and a controller row that come while an edit waits for
// the unit are each handled after it: the unit hears the edit whole, as
// without them, and then each of them whole; the window is never locked.
void TestEdits::inputWaitsForAnEdit()
{
    QFETCH(Edit, edit);
    QFETCH(QString, trigger);
    const Outcome alone = editOnce(edit, trigger, false);
    const Outcome during = editOnce(edit, trigger, true);

    QVERIFY(alone.tried);
    QVERIFY(during.tried);
    QCOMPARE(alone.atRest.size(), qsizetype(std::size(inputs)));
    qsizetype inputsLength = 0;
    for (const QStringList &requests : alone.atRest) {
        QVERIFY(!requests.isEmpty());
        inputsLength += requests.size();
    }
    QVERIFY(alone.atRest[0].first().startsWith(QStringLiteral("B7 40")));
    QCOMPARE(alone.atRest[1], QStringList{QStringLiteral("p122")});
    QCOMPARE(alone.atRest[2], (QStringList{QStringLiteral("B0 14 40"), QStringLiteral("p4")}));
    const QStringList editAlone = alone.sent.mid(0, alone.sent.size() - inputsLength);
    QVERIFY(during.atTrigger <= editAlone.size());
    QCOMPARE(during.sent.mid(0, editAlone.size()), editAlone);
    const QStringList after = during.sent.mid(editAlone.size());
    QVERIFY2(concatenationOf(after, alone.atRest), qPrintable(after.join(QLatin1Char(' '))));
    QVERIFY(alone.unlockedAtTrigger);
    QVERIFY(during.unlockedAtTrigger);
    QCOMPARE(alone.lockChanges, quint64(0));
    QCOMPARE(during.lockChanges, quint64(0));
}

// The beam count against a unit that answers after 20 ms: some 50 reads,
// the busy cursor from a moment in until the end, and none after.
void TestEdits::busyCursorDuringALongEdit()
{
    auto b = shown(readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    b->unit->unit.setAnswerDelayMs(20);
    QList<bool> busy;
    onSent(
        *b, [](const QString &) { return true; },
        [&busy] {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            busy << (cursor && cursor->shape() == Qt::BusyCursor);
        });
    QVERIFY(!QGuiApplication::overrideCursor());
    start(w, Edit::BeamCount);
    QVERIFY(settle(*b));

    QVERIFY(busy.size() > 20);
    QVERIFY(!busy.first());
    QVERIFY(busy.last());
    // Once shown, it stays until the end.
    QVERIFY(std::is_sorted(busy.cbegin(), busy.cend()));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestEdits::quitDuringASilentWrite_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("index");         // the read-back the unit leaves unanswered
    QTest::addColumn<int>("silentTries");
    QTest::addColumn<QList<int>>("codes");  // the boxes of the write's failure
    QTest::addColumn<Quitter>("quitter");
    QTest::newRow("no answer") << Edit::Setting << 8 << 3 << QList<int>{505, 10136}
                               << Quitter::Action;
    QTest::newRow("no answer, Ctrl+Q") << Edit::Setting << 8 << 3 << QList<int>{505, 10136}
                                       << Quitter::Keys;
    QTest::newRow("no answer, the menu's Quit")
        << Edit::Setting << 8 << 3 << QList<int>{505, 10136} << Quitter::MenuEntry;
    QTest::newRow("the second try answered") << Edit::Setting << 8 << 1 << QList<int>{}
                                             << Quitter::Action;
    QTest::newRow("beam count, no answer, Ctrl+Q")
        << Edit::BeamCount << 1 << 3 << QList<int>{505, 1104} << Quitter::Keys;
    QTest::newRow("rate from the controller, no answer, Ctrl+Q")
        << Edit::RateRow << 4 << 3 << QList<int>{505, 311} << Quitter::Keys;
    QTest::newRow("rate typed, no answer, Ctrl+Q")
        << Edit::RateTyped << 4 << 3 << QList<int>{505, 311} << Quitter::Keys;
}

// Quit during the wait for a setting's read-back that the unit does not
// answer: the write runs to its end with its tries and boxes, all it logs
// comes before "Exit Ok", nothing after, and the window closes right after
// the write's end, from the one Quit.
void TestEdits::quitDuringASilentWrite()
{
    QFETCH(Edit, edit);
    QFETCH(int, index);
    QFETCH(int, silentTries);
    QFETCH(QList<int>, codes);
    QFETCH(Quitter, quitter);
    const bool rate = edit == Edit::RateRow || edit == Edit::RateTyped;
    auto b = shown(rate ? controller::controlledBench() : readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    if (rate) {
        setRate100(w);
        QVERIFY(settle(*b));
    }
    // The menu open before the edit: a click on its title during the edit
    // would wait for the edit's end.
    if (quitter == Quitter::MenuEntry)
        QVERIFY(openMenu(w, w->ui->menuMenu));
    // As after the connection: a read that fails for good drops it.
    QObject::connect(&comZt4q, &ComHwZt4q::comFailed, w, &MainWindow::setDisconnectedState,
                     Qt::UniqueConnection);
    b->rules << Bench::Rule{index, 1, silentTries, SimFault::silence()};
    // The user reads each box for a second.
    b->watcher.setDefaultDelay(1000);
    QStringList notices;
    QObject::connect(w->ui->statusBar, &QStatusBar::messageChanged, w,
                     [&notices](const QString &text) { notices << text; });
    bool tried = false;
    const QString read = QStringLiteral("p%1").arg(index);
    onSent(
        *b, [read](const QString &t) { return t == read; },
        [&, w] {
            if (tried)
                return;
            tried = true;
            switch (quitter) {
            case Quitter::Action:
                w->ui->actionQuit->trigger();
                break;
            case Quitter::Keys:
                edits::keyClick(w, w->ui->actionQuit->shortcut()[0]);
                break;
            case Quitter::MenuEntry:
                clickEntry(w->ui->menuMenu, w->ui->actionQuit);
                break;
            }
        },
        rate ? 300 : 100);
    if (rate)
        startRate(*b, edit);
    else
        start(w, edit);
    QVERIFY(QTest::qWaitFor([w] { return !w->isVisible(); }, 15000));
    const qsizetype atClose = b->sent().size();
    QTest::qWait(300);

    QVERIFY(tried);
    const QString log = runs::logText();
    QVERIFY2(log.endsWith(QStringLiteral("> Exit Ok\n=====================\n")),
             qPrintable(log.right(600)));
    QCOMPARE(log.count(QStringLiteral("> Exit Ok")), 1);
    QCOMPARE(runs::loggedCodes(log), codes);
    QCOMPARE(calibration::codes(b->watcher), codes);
    QCOMPARE(b->sent().size(), atClose);
    QVERIFY(notices.contains(MainWindow::closingNotice()));
    for (int attempt = 2; attempt <= std::min(silentTries + 1, 3); ++attempt)
        QVERIFY(log.contains(QStringLiteral("CheckFeedback fail - CommIndex = %1: try no%2")
                                 .arg(index)
                                 .arg(attempt)));
    // The close follows the write's last line at once.
    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= 3);
    const int gapMs = timeOf(lines[lines.size() - 3]).msecsTo(timeOf(lines[lines.size() - 2]));
    QVERIFY2(gapMs >= 0 && gapMs < 500, qPrintable(log.right(600)));
}

// A click on a key of port 1 asks the beam to assign once the beam count is
// read; Ctrl+Q during that read closes the window: no question, no note.
void TestEdits::quitDuringAKeysBeamCountRead()
{
    auto b = shown(readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    b->rules << Bench::Rule{1, 1, 1, SimFault::delay(200)};
    onSent(
        *b, [](const QString &t) { return t == QStringLiteral("p1"); },
        [w] { edits::keyClick(w, w->ui->actionQuit->shortcut()[0]); }, 50);
    keyIn(w->ui->keyboardLayout)->click();
    QVERIFY(QTest::qWaitFor([w] { return !w->isVisible(); }, 10000));

    QCOMPARE(b->watcher.count(), 0);
    for (const QString &t : texts(b->sent()))
        QVERIFY2(!t.startsWith(QStringLiteral("B4")), qPrintable(t));
    const QString log = runs::logText();
    QVERIFY2(log.endsWith(QStringLiteral("> Exit Ok\n=====================\n")),
             qPrintable(log.right(600)));
}

// A key's assignment against a unit answering after 100 ms: the beam's
// question, then the note written and the port's notes read back, with the
// busy cursor from a moment after the question on.
void TestEdits::busyCursorAfterAnEditsBox()
{
    auto b = shown(readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    b->unit->unit.setAnswerDelayMs(100);
    b->watcher.answerValue(QStringLiteral("2"), 300);
    QList<bool> busyAfterBox;
    onSent(
        *b, [](const QString &) { return true; },
        [&] {
            if (b->watcher.count() == 0)
                return;
            const QCursor *cursor = QGuiApplication::overrideCursor();
            busyAfterBox << (cursor && cursor->shape() == Qt::BusyCursor);
        });
    keyIn(w->ui->keyboardLayout)->click();
    QVERIFY(settle(*b));

    QCOMPARE(b->watcher.count(), 1);
    QVERIFY2(busyAfterBox.size() >= 5, qPrintable(QString::number(busyAfterBox.size())));
    QVERIFY(busyAfterBox.last());
    QVERIFY(std::is_sorted(busyAfterBox.cbegin(), busyAfterBox.cend()));
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The unit's Start/Pause button pressed during an output switch's wait: its
// pause and read come after the switch's exchange, whole, as at rest.
void TestEdits::unitReportDuringAnEdit()
{
    bool heldDuring = false;
    auto exchange = [&heldDuring](bool during) {
        QStringList sent;
        auto b = shown(readout::connectedBench());
        if (!b)
            return sent;
        MainWindow *w = b->window.get();
        const QString switched = QStringLiteral("B7 40");
        auto report = [b = b.get()] {
            for (const SimMessage &m : b->unit->unit.pressButton(false))
                b->unit->platform.deliver(b->unit->unit.toolInputPortName(), m.status, m.data1,
                                          m.data2);
        };
        if (during) {
            onSent(*b, [switched](const QString &t) { return t.startsWith(switched); }, report,
                   30);
            // The switch's first read-back, past its wait: the report came
            // in the wait and waits for the switch's end.
            auto reads = std::make_shared<int>(0);
            onSent(
                *b,
                [reads](const QString &t) { return t.startsWith(QLatin1Char('p')) && ++*reads == 1; },
                [&heldDuring, w] { heldDuring = w->waitingHarpReport != 0; });
        }
        start(w, Edit::OutputSwitch);
        if (!during) {
            settle(*b);
            report();
        }
        if (settle(*b))
            sent = texts(b->sent());
        return sent;
    };
    const QStringList alone = exchange(false);
    const QStringList during = exchange(true);
    const QStringList pause{QStringLiteral("C0 11 00"), QStringLiteral("p0")};
    QVERIFY2(alone.size() > 2 && alone.mid(alone.size() - 2) == pause,
             qPrintable(alone.join(QLatin1Char(' '))));
    QVERIFY(heldDuring);
    QCOMPARE(during, alone);
}

// Ten "Toggle Effect 2 - Port 1" messages against a unit answering after
// 20 ms, each toggle an edit of half a second; Ctrl+Q through the window
// system 300 ms in: the toggle under way ends, the rest are dropped with one
// line, and the window closes within a second of the unit's last message.
void TestEdits::quitWithTogglesWaiting()
{
    auto b = shown(controller::controlledBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Toggle Effect 2 - Port 1")),
                           {0x90, 1, -1});
    b->unit->unit.setAnswerDelayMs(20);
    b->clearSent();
    for (int i = 0; i < 10; ++i)
        b->unit->platform.deliver(controller::padsIn, 0x90, 1, 100, 20 * i);
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(300, w, [w] { edits::keyClick(w, w->ui->actionQuit->shortcut()[0]); });
    QVERIFY(QTest::qWaitFor([w] { return !w->isVisible(); }, 30000));
    const qint64 closedMs = b->unit->platform.elapsedMs();
    const qint64 quitToCloseMs = clock.elapsed() - 300;

    const QList<FakeMidiPlatform::Sent> traffic = b->sent();
    QVERIFY(!traffic.isEmpty());
    const QStringList heard = texts(traffic);
    const auto switches = std::count_if(heard.cbegin(), heard.cend(), [](const QString &t) {
        return t.startsWith(QStringLiteral("B7 40"));
    });
    QVERIFY2(switches <= 2, qPrintable(heard.join(QLatin1Char(' '))));
    QVERIFY2(closedMs - traffic.last().ms < 1000,
             qPrintable(QStringLiteral("closed %1 ms after the unit's last message, %2 ms "
                                       "after the Quit")
                            .arg(closedMs - traffic.last().ms)
                            .arg(quitToCloseMs)));
    const QString log = runs::logText();
    QCOMPARE(log.count(QStringLiteral("External MIDI In: dropped")), 1);
    QVERIFY2(log.endsWith(QStringLiteral("> Exit Ok\n=====================\n")),
             qPrintable(log.right(600)));
}

// Pause clicked in the open Commands menu while a controller's Enable
// Effect 1 waits for the unit: the unit hears the switch whole, then the
// pause, as when the click comes after the switch.
void TestEdits::menuEntryDuringAnEdit()
{
    auto exchange = [](bool during) {
        QStringList sent;
        auto b = shown(controller::controlledBench());
        if (!b)
            return sent;
        MainWindow *w = b->window.get();
        w->setMappingRowValues(runs::rowOf(QStringLiteral("Enable Effect 1 - Port 1")),
                               {0x90, 1, -1});
        QMenu *menu = w->ui->menuCommands;
        if (!openMenu(w, menu) || !w->ui->actionPause->isVisible())
            return sent;
        auto clickPause = [menu, w] { clickEntry(menu, w->ui->actionPause); };
        b->clearSent();
        if (during) {
            onSent(
                *b, [](const QString &t) { return t.startsWith(QStringLiteral("B7 40")); },
                clickPause, 30);
        }
        b->unit->platform.deliver(controller::padsIn, 0x90, 1, 100);
        if (!settle(*b))
            return sent;
        if (!during) {
            clickPause();
            if (!settle(*b))
                return sent;
        }
        sent = texts(b->sent());
        return sent;
    };
    const QStringList alone = exchange(false);
    const QStringList during = exchange(true);
    QVERIFY2(alone.size() > 14 && alone.first().startsWith(QStringLiteral("B7 40")),
             qPrintable(alone.join(QLatin1Char(' '))));
    QCOMPARE(during, alone);
}

namespace {
// When the right click on the rate's spin box comes.
enum class RightClick { DuringTheWrite, AsTheEditReturns, AfterATypedValue };
} // namespace

void TestEdits::contextMenuAfterAnEdit_data()
{
    QTest::addColumn<RightClick>("when");
    QTest::newRow("during the write") << RightClick::DuringTheWrite;
    QTest::newRow("as the edit returns, before its end check") << RightClick::AsTheEditReturns;
    QTest::newRow("after a typed value, written as the menu opens")
        << RightClick::AfterATypedValue;
}

// A right click on the rate's spin box during a setting's write: once the
// write is over its context menu opens, inside the hand-back of the input
// held behind it, and takes the user's Esc at once. An edit that has
// returned is over, also before the check that ends it has run: a right
// click that the platform gives right then opens its menu, whose loop takes
// its input too, also when the menu's opening takes the focus from a typed
// value, whose write then runs just before the menu's loop.
void TestEdits::contextMenuAfterAnEdit()
{
    QFETCH(RightClick, when);
    auto b = shown(readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QSpinBox *box = w->ui->FPSspinBox;
    edits::bringIntoView(box);
    QVERIFY(settle(*b));
    if (when == RightClick::DuringTheWrite) {
        b->rules << Bench::Rule{8, 1, 1, SimFault::delay(300)};
        onSent(
            *b, [](const QString &t) { return t == QStringLiteral("p8"); },
            [box] {
                const QPoint at = box->rect().center();
                edits::mouse(box, at, QEvent::MouseMove);
                edits::mouse(box, at, QEvent::MouseButtonPress, Qt::RightButton);
                edits::mouse(box, at, QEvent::MouseButtonRelease, Qt::RightButton);
            },
            50);
    }
    // The menu's loop runs inside the test's own waits: a watch gives the
    // Esc as the menu shows, and should it not close the menu, closes it
    // itself so that the test can fail.
    QElapsedTimer shownFor;
    bool escaped = false;
    bool forced = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, w, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (!escaped) {
            escaped = true;
            shownFor.start();
            QTest::qWait(100);
            edits::keyClick(menu, Qt::Key_Escape);
        } else if (shownFor.elapsed() > 5000) {
            forced = true;
            menu->close();
        }
    });
    watch.start();
    if (when == RightClick::AfterATypedValue) {
        box->setFocus();
        box->selectAll();
        const int typed = box->value() == 120 ? 110 : 120;
        edits::type(w, QString::number(typed));
        QTRY_COMPARE(box->value(), typed);
    } else {
        start(w, Edit::Setting);
    }
    if (when != RightClick::DuringTheWrite) {
        // At once, before the posted events, as the platform's event source
        // hands the click over.
        QWidget *top = box->window();
        const QPoint at = box->mapTo(top, box->rect().center());
        for (const auto &[type, buttons] :
             {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::RightButton)},
              std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
            QWindowSystemInterface::handleMouseEvent<edits::Async>(
                top->windowHandle(), at, top->mapToGlobal(at), buttons, Qt::RightButton, type);
        }
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    }
    QVERIFY(QTest::qWaitFor([&] { return escaped && !QApplication::activePopupWidget(); },
                            15000));
    QVERIFY(!forced);
    QVERIFY(settle(*b));
}

// A setting's write returns with a slider's own write waiting for its end
// (a step the slider made during its waits); keys typed before the end check
// runs end the edit, and the slider's write carried out then holds the keys
// behind them: the field gets them in the order typed.
void TestEdits::keysAfterAnEditWithAWidgetsWriteWaiting()
{
    auto b = shown(readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QSpinBox *box = w->ui->FPSspinBox;
    edits::bringIntoView(box);
    QVERIFY(settle(*b));
    box->setFocus();
    box->selectAll();
    QSlider *slider = w->ui->smoothZSlider;
    const int step =
        slider->value() == slider->minimum() ? slider->minimum() + 1 : slider->minimum();
    QTimer::singleShot(0, w, [slider, step] { slider->setValue(step); });
    start(w, Edit::Setting);
    QVERIFY(OwnWrites::instance().anyWaiting());
    edits::type(w, QStringLiteral("12"));
    if (!x11input::active())
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    QVERIFY(settle(*b));
    QTRY_COMPARE(box->cleanText(), QStringLiteral("12"));
    QCOMPARE(slider->value(), step);
}

// Up held on the rate's slider while a setting's write goes unanswered: its
// press and repeats wait behind the write, and the key is let go while the
// write's box shows. Only the press acts after the write, one step: the box
// ends the repeats held before it, whether the release reaches the box or
// only the window under it, which drops it. (Should the platform give a
// repeat as a new press, that press makes its step too.)
void TestEdits::keyReleasedInAnEditsBox()
{
    auto b = shown(readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QSlider *slider = w->ui->FPSSlider;
    edits::bringIntoView(slider);
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(100);
    }
    slider->setFocus();
    b->rules << Bench::Rule{8, 1, 3, SimFault::silence()};
    b->watcher.setDefaultDelay(500);
    bool pressed = false;
    const NewPresses presses(Qt::Key_Up);
    onSent(
        *b, [](const QString &t) { return t == QStringLiteral("p8"); },
        [&pressed, w] {
            if (pressed)
                return;
            pressed = true;
            edits::key(w, QEvent::KeyPress, Qt::Key_Up);
            // The X server repeats a held key itself.
            if (!x11input::active()) {
                for (int i = 0; i < 8; ++i) {
                    edits::key(w, QEvent::KeyRelease, Qt::Key_Up, true);
                    edits::key(w, QEvent::KeyPress, Qt::Key_Up, true);
                }
            }
        },
        50);
    bool released = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, w, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (box && pressed && !released) {
            released = true;
            edits::key(box, QEvent::KeyRelease, Qt::Key_Up);
        }
    });
    watch.start();
    start(w, Edit::Setting);
    QVERIFY(settle(*b));

    QVERIFY(released);
    QCOMPARE(calibration::codes(b->watcher), (QList<int>{505, 10136}));
    QVERIFY(presses.count >= 1);
    QCOMPARE(slider->value(), 100 + presses.count);
}

void TestEdits::heldClickActsWhereItWasMade_data()
{
    QTest::addColumn<AfterClick>("after");
    QTest::newRow("pointer moved away") << AfterClick::PointerMoved;
    QTest::newRow("a click on the status bar") << AfterClick::ClickElsewhere;
    QTest::newRow("the edit's boxes answered with the mouse") << AfterClick::BoxAnsweredByMouse;
}

// A click on port 1's "Enable Effect 1" while the controller's rate row
// waits for the unit's read-back (answered after 400 ms, or left unanswered
// so that the write's boxes show), then more of the user's pointer: the
// click acts on the switch it was made on, once, after the edit.
void TestEdits::heldClickActsWhereItWasMade()
{
    QFETCH(AfterClick, after);
    auto b = shown(controller::controlledBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    setRate100(w);
    QPushButton *effect = w->ui->enableEffect1Button;
    edits::bringIntoView(effect);
    QVERIFY(settle(*b));
    if (after == AfterClick::BoxAnsweredByMouse) {
        b->rules << Bench::Rule{4, 1, 3, SimFault::silence()};
        for (int k = 0; k < 2; ++k) {
            b->watcher.answerWith(
                [](QWidget *modal) {
                    auto *box = qobject_cast<QMessageBox *>(modal);
                    QAbstractButton *ok = box ? box->defaultButton() : nullptr;
                    if (ok)
                        click(ok);
                    else
                        modal->close();
                },
                300);
        }
    } else {
        b->rules << Bench::Rule{4, 1, 1, SimFault::delay(400)};
    }
    b->clearSent();
    bool clicked = false;
    onSent(
        *b, [](const QString &t) { return t == QStringLiteral("p4"); },
        [&, w, effect] {
            if (clicked)
                return;
            clicked = true;
            click(effect);
            QWidget *elsewhere = w->ui->statusBar;
            if (after == AfterClick::PointerMoved)
                edits::mouse(elsewhere, elsewhere->rect().center(), QEvent::MouseMove);
            else if (after == AfterClick::ClickElsewhere)
                click(elsewhere);
        },
        50);
    b->unit->platform.deliver(controller::padsIn, rowChannel, rowData1, rowData2For120);
    QVERIFY(settle(*b));

    QVERIFY(clicked);
    if (after == AfterClick::BoxAnsweredByMouse)
        QCOMPARE(calibration::codes(b->watcher), (QList<int>{505, 311}));
    const QStringList sent = texts(b->sent());
    QVERIFY2(port1Switches(sent) == 1, qPrintable(sent.join(QLatin1Char(' '))));
}

void TestEdits::heldKeysMeetTheFocusOfTheirMoment_data()
{
    QTest::addColumn<Typing>("typing");
    QTest::newRow("Ctrl+A, digits, Return") << Typing::SelectAllThenDigits;
    QTest::newRow("Space, digits, Return") << Typing::SpaceThenDigits;
}

// A click on port 1's "Enable Effect 1" writes the switch, and while its
// read-back waits the user clicks into the rate's spin box and types a value
// there: after the edit the keys go to the spin box, which the click gave
// the focus, as they would at rest; Ctrl+A opens no About box and Space
// pauses nothing, and Return writes the value.
void TestEdits::heldKeysMeetTheFocusOfTheirMoment()
{
    QFETCH(Typing, typing);
    auto b = shown(controller::controlledBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    setRate100(w);
    QPushButton *effect = w->ui->enableEffect1Button;
    QSpinBox *box = w->ui->FPSspinBox;
    edits::bringIntoView(box);
    edits::bringIntoView(effect);
    QVERIFY(!effect->visibleRegion().isEmpty() && !box->visibleRegion().isEmpty());
    QVERIFY(settle(*b));
    b->rules << Bench::Rule{25, 1, 1, SimFault::delay(400)};
    b->clearSent();
    bool typed = false;
    onSent(
        *b, [](const QString &t) { return t == QStringLiteral("p25"); },
        [&, w, box] {
            if (typed)
                return;
            typed = true;
            click(box);
            typeInto(w, typing);
        },
        50);
    click(effect);
    QVERIFY(QTest::qWaitFor([&] { return typed; }, 5000));
    QVERIFY(settle(*b));

    const QStringList sent = texts(b->sent());
    QCOMPARE(b->watcher.count(), 0);
    QCOMPARE(box->value(), 120);
    QCOMPARE(b->unit->unit.parameter(edits::fpsParameter) + 50, 120);
    QVERIFY2(sent.filter(QRegularExpression(QStringLiteral("^C0 11"))).isEmpty(),
             qPrintable(sent.join(QLatin1Char(' '))));
    QCOMPARE(port1Switches(sent), 1);
}

void TestEdits::quitInAMenuThatHeldInputOpened_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("a click where the Quit entry shows") << false;
    QTest::newRow("Ctrl+Q with the menu open") << true;
}

// A setting's write that the unit leaves unanswered, and during its wait a
// click on the "Menu" title: once the write's boxes are over the menu opens,
// and a click made as the first box showed, where the menu's Quit entry
// shows once open, or Ctrl+Q once it is open, closes the window.
void TestEdits::quitInAMenuThatHeldInputOpened()
{
    QFETCH(bool, byKeys);
    auto b = shown(readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QMenu *menu = w->ui->menuMenu;
    QVERIFY(openMenu(w, menu));
    const QPoint quitAt = menu->mapToGlobal(menu->actionGeometry(w->ui->actionQuit).center());
    menu->close();
    QVERIFY(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 5000));
    QTest::qWait(100);
    b->unit->unit.setAnswerDelayMs(60);
    b->rules << Bench::Rule{8, 1, 3, SimFault::silence()};
    b->watcher.setDefaultDelay(300);
    bool titleClicked = false;
    onSent(
        *b, [](const QString &t) { return t == QStringLiteral("p8"); },
        [&, w, menu] {
            if (titleClicked)
                return;
            titleClicked = true;
            QMenuBar *bar = w->menuBar();
            const QPoint title = bar->actionGeometry(menu->menuAction()).center();
            edits::mouse(bar, title, QEvent::MouseButtonPress);
            edits::mouse(bar, title, QEvent::MouseButtonRelease);
        },
        50);
    bool quitGiven = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, w, [&, menu, w] {
        if (quitGiven || !titleClicked)
            return;
        const bool boxShown = QApplication::activeModalWidget() != nullptr;
        if (!byKeys && boxShown) {
            quitGiven = true;
            const QPoint at = w->mapFromGlobal(quitAt);
            edits::mouse(w, at, QEvent::MouseMove);
            edits::mouse(w, at, QEvent::MouseButtonPress);
            edits::mouse(w, at, QEvent::MouseButtonRelease);
        } else if (byKeys && !boxShown && menu->isVisible()) {
            quitGiven = true;
            QTest::qWait(100);
            edits::keyClick(menu, w->ui->actionQuit->shortcut()[0]);
        }
    });
    watch.start();
    start(w, Edit::Setting);
    const bool closed = QTest::qWaitFor([w] { return !w->isVisible(); }, 15000);
    // Should the Quit not act, the menu closes so that the test can end.
    if (!closed && menu->isVisible())
        menu->close();
    QVERIFY(quitGiven);
    QVERIFY(closed);
    QCOMPARE(calibration::codes(b->watcher), (QList<int>{505, 10136}));
    const QString log = runs::logText();
    QVERIFY2(log.endsWith(QStringLiteral("> Exit Ok\n=====================\n")),
             qPrintable(log.right(600)));
}

// 80 typed in the rate's spin box and not entered, then the controller's
// "Hardware Amplification" row, whose read-back the unit leaves unanswered:
// the row's boxes take the focus from the spin box, which ends the typed
// value there. Its write waits for the row's edit: only the row's two boxes
// show, and the rate goes out after them, read back as written.
void TestEdits::typedValueWaitsForARowsBoxes()
{
    auto b = shown(controller::controlledBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    setRate100(w);
    QComboBox *gain = w->ui->hardAmpComboBox;
    controller::mapRow(w, runs::rowOf(QStringLiteral("Hardware Amplification")), rowChannel,
                       rowData1 + 1, -1);
    QSpinBox *box = w->ui->FPSspinBox;
    edits::bringIntoView(box);
    box->setFocus();
    box->selectAll();
    edits::type(w, QStringLiteral("80"));
    QTRY_COMPARE(box->value(), 80);
    QVERIFY(settle(*b));
    b->clearSent();
    b->rules << Bench::Rule{8, 1, 3, SimFault::silence()};
    b->watcher.setDefaultDelay(300);
    // The rate's writes, each with the boxes shown by then and whether one
    // is open.
    struct RateWrite {
        int value;
        int boxesSeen;
        bool inBox;
    };
    QList<RateWrite> rateWrites;
    FakeMidiPlatform &platform = b->unit->platform;
    const auto forward = platform.onSend;
    platform.onSend = [&](const QString &out, quint8 s, quint8 d1, quint8 d2) {
        if (s == 0xB0 && d1 == edits::fpsData1)
            rateWrites << RateWrite{d2 + 50, b->watcher.count(),
                                    QApplication::activeModalWidget() != nullptr};
        forward(out, s, d1, d2);
    };
    b->unit->platform.deliver(controller::padsIn, rowChannel, rowData1 + 1,
                              gain->currentIndex() == 0 ? 127 : 0);
    QVERIFY(QTest::qWaitFor([&] { return b->watcher.count() >= 2; }, 10000));
    QVERIFY(settle(*b));
    platform.onSend = forward;

    QCOMPARE(calibration::codes(b->watcher), (QList<int>{505, 10136}));
    QCOMPARE(rateWrites.size(), qsizetype(1));
    QCOMPARE(rateWrites[0].value, 80);
    QCOMPARE(rateWrites[0].boxesSeen, 2);
    QVERIFY(!rateWrites[0].inBox);
    QCOMPARE(w->ui->FPSSlider->value(), 80);
    QCOMPARE(b->unit->unit.parameter(edits::fpsParameter) + 50, 80);
}

QTEST_MAIN(TestEdits)
#include "tst_edits.moc"
