// The user's gestures through the window system while the window waits for
// the unit: a click whose press ends a typed value's edit acts once that
// edit is over, and the run it starts obeys its Stop, Esc and Quit; a drag
// and a held key end where the user let go; a slider's own repeat writes
// nothing inside another write's wait.

#include "tests/tst_controller_fixture.h"
#include "tests/tst_edits_fixture.h"
#include "tests/tst_runs_fixture.h"

#include "app/messages.h"
#include "editors/encodings.h"
#include <QApplication>

#include <QPushButton>
#include <QToolBar>

#include <algorithm>

using calibration::texts;
using readout::Bench;

namespace {

// How the learn started by the click is ended.
enum class Stopper { StopButton, Esc, Quit };

// The calibration's Stop takes about half a second; this leaves a busy
// machine room.
constexpr int stopLimitMs = 5000;

// The user's stop of a learn: a click on its Stop, or a key.
void stop(MainWindow *w, Stopper stopper)
{
    switch (stopper) {
    case Stopper::StopButton: {
        QWidget *button = w->ui->toolBar->widgetForAction(w->ui->actionStopCal);
        edits::press(button);
        edits::release(button);
        break;
    }
    case Stopper::Esc:
        edits::keyClick(w, w->ui->actionStopCal->shortcut()[0]);
        break;
    case Stopper::Quit:
        edits::keyClick(w, w->ui->actionQuit->shortcut()[0]);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Stopper)
Q_DECLARE_METATYPE(edits::Gesture)

class TestGestures : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(logFileName()); }
    void typedValueThenLearn_data();
    void typedValueThenLearn();
    void gestureEndsAtRelease_data();
    void gestureEndsAtRelease();
    void heldGrooveWritesOneAtATime_data();
    void heldGrooveWritesOneAtATime();
    void spinBoxKeyEndsAtRelease();
};

void TestGestures::typedValueThenLearn_data()
{
    QTest::addColumn<Stopper>("stopper");
    QTest::addColumn<int>("tries");
    QTest::newRow("Stop's button") << Stopper::StopButton << 20;
    QTest::newRow("Esc") << Stopper::Esc << 20;
    // Each try closes the window.
    QTest::newRow("Ctrl+Q") << Stopper::Quit << 4;
}

// A value typed in the threshold's spin box, then a press and a release on
// beam 1's "Click to learn" button: the press's focus change writes the
// value, and the release, with a move behind it, comes during that write's
// read-backs or just after, a few ms later at each try. The learn starts once the value is
// read back, every time, and stops at its Stop, Esc or Quit.
void TestGestures::typedValueThenLearn()
{
    QFETCH(Stopper, stopper);
    QFETCH(int, tries);
    std::unique_ptr<Bench> b;
    for (int t = 0; t < tries; ++t) {
        if (!b || !b->window->isVisible()) {
            b.reset();
            b = edits::shown(readout::connectedBench());
            QVERIFY(b);
            // As the window's connection leaves it.
            b->window->ui->actionStopCal->setEnabled(true);
        }
        MainWindow *w = b->window.get();
        QSpinBox *threshold = w->ui->detLevelspinBox;
        QPushButton *learn = w->angleLearnButtons[0];
        edits::bringIntoView(threshold);
        QVERIFY(learn->isVisible());
        b->clearSent();
        b->watcher.clear();

        // The learn runs inside the event pass that delivers the release:
        // the stop comes from a watch once its Stop shows, and should the
        // stop not act, the watch ends the learn itself so that the test
        // can fail.
        bool learning = false;
        bool forced = false;
        QStringList atLearn;
        QElapsedTimer stopping;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, w, [&, w] {
            // As a desktop does once the learn's box has closed, the window
            // is active again for its shortcuts.
            if (!learning && QApplication::activeWindow() != w) {
                w->activateWindow();
            } else if (!learning && w->ui->actionStopCal->isVisible()) {
                learning = true;
                atLearn = texts(b->sent());
                // The Stop's read-out at the unit's full speed.
                b->unit->unit.setAnswerDelayMs(0);
                stopping.start();
                stop(w, stopper);
            } else if (learning && !forced && stopping.elapsed() > stopLimitMs) {
                forced = true;
                w->on_actionStopCal_triggered();
            }
        });
        watch.start();

        threshold->setFocus();
        threshold->selectAll();
        const int typed = threshold->value() == 300 ? 301 : 300;
        edits::type(w, QString::number(typed));
        b->unit->unit.setAnswerDelayMs(30);
        edits::press(learn);
        const int releaseDelayMs = t * (stopper == Stopper::Quit ? 20 : 4);
        // The hand moves a little as it lets go.
        QTimer::singleShot(releaseDelayMs, learn, [learn] {
            edits::release(learn);
            edits::mouse(learn, learn->rect().center() + QPoint(1, 0), QEvent::MouseMove);
        });
        const bool ended = QTest::qWaitFor(
            [&, w] {
                return learning
                       && (stopper == Stopper::Quit ? !w->isVisible() : !w->calibrationRunning);
            },
            3 * stopLimitMs);
        const qint64 stopMs = stopping.isValid() ? stopping.elapsed() : -1;
        watch.stop();
        QVERIFY2(learning, qPrintable(QStringLiteral("try %1: no learn").arg(t)));
        QVERIFY2(ended && !forced,
                 qPrintable(QStringLiteral("try %1: the learn did not stop").arg(t)));
        QVERIFY2(stopMs < stopLimitMs, qPrintable(QString::number(stopMs)));
        const qsizetype readBack = atLearn.indexOf(QStringLiteral("p3"));
        const qsizetype learnFirst = atLearn.indexOf(QStringLiteral("p90"));
        QVERIFY2(readBack >= 0 && learnFirst > readBack,
                 qPrintable(QStringLiteral("try %1: %2").arg(t).arg(atLearn.join(QLatin1Char(' ')))));
        QCOMPARE(threshold->value(), typed);
        if (stopper != Stopper::Quit)
            QVERIFY(edits::settle(*b));
    }
}

void TestGestures::gestureEndsAtRelease_data()
{
    QTest::addColumn<edits::Gesture>("gesture");
    QTest::newRow("drag") << edits::Gesture::Drag;
    QTest::newRow("held Up key") << edits::Gesture::HeldKey;
}

// Against a unit answering after 60 ms, each value of the gesture is an
// edit that outlasts the gesture's steps: the slider, its spin box and the
// unit end at the value of the release, with at most one write after it.
void TestGestures::gestureEndsAtRelease()
{
    QFETCH(edits::Gesture, gesture);
    auto b = edits::shown(readout::connectedBench());
    QVERIFY(b);
    const int target = gesture == edits::Gesture::Drag ? edits::dragTarget(*b) : -1;
    b->unit->unit.setAnswerDelayMs(60);
    const edits::GestureOutcome outcome = edits::perform(*b, gesture);
    QVERIFY(outcome.done);
    int expected = gesture == edits::Gesture::Drag ? target : outcome.atRelease;
    QVERIFY(expected > b->window->ui->FPSSlider->minimum());
    // A repeat that the window system still held at the release is one step
    // the user made before letting go.
    if (gesture == edits::Gesture::HeldKey && outcome.queuedAtRelease
        && outcome.slider == expected + 1)
        expected = outcome.slider;
    QCOMPARE(outcome.slider, expected);
    QCOMPARE(outcome.spinBox, expected);
    QCOMPARE(outcome.unit, expected);
    QVERIFY2(outcome.writesAfterRelease <= 1,
             qPrintable(QStringLiteral("%1 writes after the release, the last %2 ms after it")
                            .arg(outcome.writesAfterRelease)
                            .arg(outcome.lastWriteAfterReleaseMs)));
}

namespace {

// A slider held on its groove, each with its writes and the value the unit
// holds for it.
struct GrooveCase {
    const char *slider;
    const char *spinBox;
    QList<int> writes;   // data 1 of its writes (Control Change, channel 1)
    int (*unitValue)(const SimulatedUnit &unit);
};

const GrooveCase grooveCases[] = {
    {"FPSSlider", "FPSspinBox", {edits::fpsData1},
     [](const SimulatedUnit &unit) { return unit.parameter(edits::fpsParameter) + 50; }},
    // Two halves, each read back before the next goes out.
    {"detLevelSlider", "detLevelspinBox", {16, 17},
     [](const SimulatedUnit &unit) { return thresholdValue(unit.parameter(2), unit.parameter(3)); }},
};

constexpr int grooveHoldMs = 1500;

// The left button held on the slider's groove near its right end for
// grooveHoldMs, let go on a timer that runs inside the unit's waits too;
// returns once the window is quiet again.
bool holdGroove(Bench &b, QSlider *slider)
{
    const QPoint groove(slider->width() - 3, slider->height() / 2);
    edits::mouse(slider, groove, QEvent::MouseButtonPress);
    bool released = false;
    QTimer::singleShot(grooveHoldMs, b.window.get(), [&] {
        edits::mouse(slider, groove, QEvent::MouseButtonRelease);
        released = true;
    });
    return QTest::qWaitFor([&] { return released; }, 10000) && edits::settle(b);
}

} // namespace

void TestGestures::heldGrooveWritesOneAtATime_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("rate") << 0;
    QTest::newRow("threshold") << 1;
}

// The left button held on a slider's groove, far to the right of its
// handle, for 1.5 s against a unit answering after 60 ms: the slider's own
// repeat steps it every 50 ms, inside the waits of its writes. No write
// goes out while a read-back waits for its answer, no step is taken back
// (by the read-back of a value the slider has left), and the slider, its
// spin box and the unit end at one value.
void TestGestures::heldGrooveWritesOneAtATime()
{
    QFETCH(int, index);
    const GrooveCase &c = grooveCases[index];
    auto b = edits::shown(readout::connectedBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    auto *slider = w->findChild<QSlider *>(QLatin1String(c.slider));
    auto *spinBox = w->findChild<QSpinBox *>(QLatin1String(c.spinBox));
    QVERIFY(slider && spinBox);
    edits::bringIntoView(slider);
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(slider->minimum());
    }
    QVERIFY(edits::settle(*b));
    // What the slider shows, looked at every 10 ms, inside the waits too.
    QList<int> shown;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, w, [&] {
        if (shown.isEmpty() || shown.last() != slider->value())
            shown << slider->value();
    });
    look.start();
    b->unit->unit.setAnswerDelayMs(60);
    b->clearSent();
    int writes = 0;
    QStringList nested;
    FakeMidiPlatform &platform = b->unit->platform;
    const auto forward = platform.onSend;
    platform.onSend = [&](const QString &out, quint8 s, quint8 d1, quint8 d2) {
        if (s == 0xB0 && c.writes.contains(d1)) {
            ++writes;
            if (comZt4q.isWaitingFeedback())
                nested << QStringLiteral("B0 %1 %2 at %3 ms")
                              .arg(d1)
                              .arg(d2)
                              .arg(platform.elapsedMs());
        }
        forward(out, s, d1, d2);
    };
    const bool held = holdGroove(*b, slider);
    platform.onSend = forward;
    look.stop();
    QVERIFY(held);

    QVERIFY2(writes > 2, qPrintable(QString::number(writes)));
    QVERIFY2(nested.isEmpty(), qPrintable(nested.join(QStringLiteral(", "))));
    QStringList values;
    for (int v : std::as_const(shown))
        values << QString::number(v);
    QVERIFY2(std::is_sorted(shown.cbegin(), shown.cend()), qPrintable(values.join(QLatin1Char(' '))));
    QCOMPARE(spinBox->value(), slider->value());
    QCOMPARE(c.unitValue(b->unit->unit), slider->value());
}

// Up held for a second in the rate's spin box, which steps on its own timer
// once the key repeats; 0.8 s in, the controller's "Enable Effect 1 - Port 1"
// row starts an edit that outlasts the hold (the unit answers after 60 ms).
// The key's release reaches the spin box at once: it stops where the user
// let go, and Return then writes that value.
void TestGestures::spinBoxKeyEndsAtRelease()
{
    auto b = edits::shown(controller::controlledBench());
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Enable Effect 1 - Port 1")),
                           {0x90, 1, -1});
    QSpinBox *box = w->ui->FPSspinBox;
    edits::bringIntoView(box);
    const int from = box->minimum();
    {
        const QSignalBlocker quiet(w->ui->FPSSlider);
        const QSignalBlocker quietBox(box);
        w->ui->FPSSlider->setValue(from);
        box->setValue(from);
    }
    box->setFocus();
    QVERIFY(edits::settle(*b));
    b->unit->unit.setAnswerDelayMs(60);
    b->clearSent();
    const bool x11 = x11input::active();
    if (x11)
        x11input::setKeyRepeat(edits::keyRepeatDelayMs, edits::keyRepeatMs);
    constexpr int rowAtMs = 800;
    constexpr int releaseAtMs = 1000;
    QElapsedTimer clock;
    int atRelease = -1;
    bool rowSent = false;
    QTimer hand;
    hand.setTimerType(Qt::PreciseTimer);
    hand.setInterval(edits::keyRepeatMs);
    QObject::connect(&hand, &QTimer::timeout, w, [&, w, box] {
        const qint64 now = clock.elapsed();
        if (!rowSent && now >= rowAtMs) {
            rowSent = true;
            b->unit->platform.deliver(controller::padsIn, 0x90, 1, 100);
        }
        if (now >= releaseAtMs) {
            hand.stop();
            atRelease = box->value();
            edits::key(w, QEvent::KeyRelease, Qt::Key_Up);
        } else if (!x11 && now >= edits::keyRepeatDelayMs) {
            // The X server repeats a held key itself.
            edits::key(w, QEvent::KeyRelease, Qt::Key_Up, true);
            edits::key(w, QEvent::KeyPress, Qt::Key_Up, true);
        }
    });
    clock.start();
    edits::key(w, QEvent::KeyPress, Qt::Key_Up);
    hand.start();
    QVERIFY(QTest::qWaitFor([&] { return atRelease >= 0; }, 10000));
    QVERIFY(edits::settle(*b));
    const int stopped = box->value();
    edits::keyClick(w, Qt::Key_Return);
    QVERIFY(edits::settle(*b));

    QVERIFY(rowSent);
    QVERIFY(atRelease > from);
    // A step of the spin box's own timer may come between the release and its
    // arrival.
    QVERIFY2(stopped - atRelease <= 1,
             qPrintable(QStringLiteral("%1 at the release, %2 after it").arg(atRelease).arg(stopped)));
    QCOMPARE(box->value(), stopped);
    QCOMPARE(b->unit->unit.parameter(edits::fpsParameter) + 50, stopped);
    const QList<FakeMidiPlatform::Sent> sent = b->sent();
    QCOMPARE(std::count_if(sent.cbegin(), sent.cend(),
                           [](const FakeMidiPlatform::Sent &s) {
                               return s.status() == 0xB0 && s.data1() == edits::fpsData1;
                           }),
             1);
}

QTEST_MAIN(TestGestures)
#include "tst_gestures.moc"
