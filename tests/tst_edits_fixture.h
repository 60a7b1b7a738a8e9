#pragma once

// The user's input to a shown window through the window system's queue, as
// the platform delivers it, and the end of the exchanges it starts. On X11
// (the tests' private X server) the input goes through the X server as a
// keyboard's and a mouse's; offscreen it is queued into Qt's window-system
// queue.

#include "tests/tst_readout_fixture.h"

#include "tests/tst_calibration_fixture.h"

#include "tests/support/x11input.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

namespace edits {

using Async = QWindowSystemInterface::AsynchronousDelivery;

// The bench's window on screen and active, for the user's input. Without a
// window manager to give a new window the keyboard, the window asks for it.
inline std::unique_ptr<readout::Bench> shown(std::unique_ptr<readout::Bench> b)
{
    if (!b)
        return nullptr;
    b->window->show();
    b->window->activateWindow();
    return QTest::qWaitForWindowActive(b->window.get()) ? std::move(b) : nullptr;
}

// Waits until the unit has been asked nothing for a while and no request
// is unanswered: the edit and all that came after it are over.
inline bool settle(const readout::Bench &b)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    qsizetype count = -1;
    while (clock.elapsed() < 20000) {
        const qsizetype now = b.sent().size();
        if (now != count || comZt4q.isBusy()) {
            count = now;
            quiet.restart();
        } else if (quiet.elapsed() >= 300) {
            return true;
        }
        QTest::qWait(10);
    }
    return false;
}

// One mouse event of a button (the left one unless said) at `at` in
// `widget`, queued.
inline void mouse(QWidget *widget, QPoint at, QEvent::Type type,
                  Qt::MouseButton which = Qt::LeftButton)
{
    if (x11input::active()) {
        x11input::moveTo(widget->mapToGlobal(at));
        if (type != QEvent::MouseMove)
            x11input::button(type == QEvent::MouseButtonPress, which);
        return;
    }
    QWidget *top = widget->window();
    const QPoint inTop = widget->mapTo(top, at);
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which);
    QWindowSystemInterface::handleMouseEvent<Async>(top->windowHandle(), inTop,
                                                    top->mapToGlobal(inTop), buttons, which,
                                                    type);
}

inline void press(QWidget *widget)
{
    mouse(widget, widget->rect().center(), QEvent::MouseButtonPress);
}

inline void release(QWidget *widget)
{
    mouse(widget, widget->rect().center(), QEvent::MouseButtonRelease);
}

// A key of the window, queued; `repeat` as the key's auto-repeat sends it.
// On X11 the key goes to the window that has the keyboard's focus, and the
// X server makes a held key's repeats itself.
inline void key(QWidget *window, QEvent::Type type, QKeyCombination combination,
                bool repeat = false)
{
    if (x11input::active()) {
        x11input::key(combination, type == QEvent::KeyPress);
        return;
    }
    QWindowSystemInterface::handleKeyEvent<Async>(window->windowHandle(), type,
                                                  combination.key(),
                                                  combination.keyboardModifiers(), QString(),
                                                  repeat);
}

inline void keyClick(QWidget *window, QKeyCombination combination)
{
    key(window, QEvent::KeyPress, combination);
    key(window, QEvent::KeyRelease, combination);
}

// Digits and other printable ASCII typed into the focus widget of the window, key by key.
inline void type(QWidget *window, const QString &text)
{
    if (x11input::active()) {
        x11input::type(text);
        return;
    }
    for (const QChar c : text) {
        const auto code = Qt::Key(c.toUpper().unicode());
        for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<Async>(window->windowHandle(), t, code,
                                                          Qt::NoModifier, QString(c));
    }
}

// The page of `widget` in front and `widget` scrolled into view.
inline void bringIntoView(QWidget *widget)
{
    for (QWidget *up = widget; up; up = up->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(up->parentWidget()
                                                        ? up->parentWidget()->parentWidget()
                                                        : nullptr))
            tabs->setCurrentWidget(up);
        if (auto *area = qobject_cast<QScrollArea *>(up))
            area->ensureWidgetVisible(widget);
    }
    QTest::qWait(50);
}

// A slider's handle where it is now, in the slider's coordinates.
inline QRect handleOf(QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.upsideDown = slider->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                           slider);
}

// A gesture on the Frames Per Second slider: a drag of its handle, or its
// Up key held down with the key's auto-repeat.
enum class Gesture { Drag, HeldKey };

struct GestureOutcome {
    bool done = false;
    int atRelease = -1;          // the value the slider showed when the user let go
    // Input of the gesture was still queued by the window system then: a
    // repeat made before the release that the slider has yet to show.
    bool queuedAtRelease = false;
    int slider = -1;             // at the end
    int spinBox = -1;
    int unit = -1;               // the rate the unit holds
    int writesAfterRelease = 0;
    qint64 lastWriteAfterReleaseMs = 0;   // negative: the last write came before
};

constexpr int fpsParameter = 4;
constexpr int fpsData1 = 20;
constexpr int dragSteps = 50;
constexpr int dragStepMs = 10;
constexpr int heldKeyMs = 2000;
constexpr int keyRepeatDelayMs = 500;
constexpr int keyRepeatMs = 30;

// Plays `gesture` through the window system from rate 50, on a timer that
// goes on inside the unit's waits as the user's hand does; returns once it
// is over and the window is quiet again. A drag ends two thirds along.
inline GestureOutcome perform(readout::Bench &b, Gesture gesture)
{
    GestureOutcome outcome;
    MainWindow *w = b.window.get();
    QSlider *slider = w->ui->FPSSlider;
    bringIntoView(slider);
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(slider->minimum());
    }
    if (!settle(b))
        return outcome;
    b.clearSent();
    FakeMidiPlatform &platform = b.unit->platform;
    qsizetype sentAtRelease = -1;
    qint64 releaseMs = -1;
    const bool x11 = x11input::active();
    if (x11)
        x11input::watchKeys(w->windowHandle());
    auto letGo = [&] {
        outcome.atRelease = slider->value();
        outcome.queuedAtRelease = x11 ? x11input::keyPressesQueued()
                                      : QWindowSystemInterface::windowSystemEventsQueued() > 0;
        sentAtRelease = b.sent().size();
        releaseMs = platform.elapsedMs();
    };

    QTimer hand;
    hand.setTimerType(Qt::PreciseTimer);
    int step = 0;
    std::function<void()> next;
    if (gesture == Gesture::Drag) {
        const QPoint from = handleOf(slider).center();
        const int length = (slider->width() - handleOf(slider).width()) * 2 / 3;
        auto at = [=](int k) { return from + QPoint(length * k / dragSteps, 0); };
        hand.setInterval(dragStepMs);
        next = [&, at] {
            if (step == 0) {
                mouse(slider, at(0), QEvent::MouseButtonPress);
            } else if (step <= dragSteps) {
                mouse(slider, at(step), QEvent::MouseMove);
            } else {
                letGo();
                mouse(slider, at(dragSteps), QEvent::MouseButtonRelease);
                hand.stop();
            }
            ++step;
        };
    } else {
        slider->setFocus();
        // The X server repeats the held key itself.
        const int repeats = x11 ? 0 : (heldKeyMs - keyRepeatDelayMs) / keyRepeatMs;
        if (x11)
            x11input::setKeyRepeat(keyRepeatDelayMs, keyRepeatMs);
        hand.setInterval(keyRepeatMs);
        next = [&, repeats] {
            if (step == 0) {
                key(w, QEvent::KeyPress, Qt::Key_Up);
                hand.setInterval(x11 ? heldKeyMs : keyRepeatDelayMs);
            } else if (step <= repeats) {
                hand.setInterval(keyRepeatMs);
                key(w, QEvent::KeyRelease, Qt::Key_Up, true);
                key(w, QEvent::KeyPress, Qt::Key_Up, true);
            } else if (x11) {
                // What the server repeated until it took the release.
                key(w, QEvent::KeyRelease, Qt::Key_Up);
                letGo();
                hand.stop();
            } else {
                letGo();
                key(w, QEvent::KeyRelease, Qt::Key_Up);
                hand.stop();
            }
            ++step;
        };
    }
    QObject::connect(&hand, &QTimer::timeout, w, [&] { next(); });
    hand.start();
    if (!QTest::qWaitFor([&] { return releaseMs >= 0; }, 30000) || !settle(b))
        return outcome;

    const QList<FakeMidiPlatform::Sent> sent = b.sent();
    qint64 lastWriteMs = -1;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        if (sent[i].status() != 0xB0 || sent[i].data1() != fpsData1)
            continue;
        lastWriteMs = sent[i].ms;
        if (i >= sentAtRelease)
            ++outcome.writesAfterRelease;
    }
    outcome.lastWriteAfterReleaseMs = lastWriteMs - releaseMs;
    outcome.slider = slider->value();
    outcome.spinBox = w->ui->FPSspinBox->value();
    outcome.unit = b.unit->unit.parameter(fpsParameter) + 50;
    outcome.done = true;
    return outcome;
}

// Where the drag ends with the slider's writes left out: the value of the
// place where the user lets go.
inline int dragTarget(readout::Bench &b)
{
    QSlider *slider = b.window->ui->FPSSlider;
    const QSignalBlocker quiet(slider);
    const GestureOutcome dry = perform(b, Gesture::Drag);
    return dry.done ? dry.slider : -1;
}

} // namespace edits
