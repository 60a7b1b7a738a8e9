#include "mainwindow/deferredinput.h"

#include "app/messages.h"
#include "app/unitwaits.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace {
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

const QKeyEvent *repeatOf(const QEvent *event, int key)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return nullptr;
    const auto *keyEvent = static_cast<const QKeyEvent *>(event);
    return keyEvent->isAutoRepeat() && keyEvent->key() == key ? keyEvent : nullptr;
}
} // namespace

DeferredInput::DeferredInput(QWidget *window) : QObject(window), window(window)
{
    qApp->installEventFilter(this);
    connect(&UnitWaits::instance(), &UnitWaits::editBegan, this,
            [this] { buttonsAtEditStart = QGuiApplication::mouseButtons(); });
}

void DeferredInput::passAlways(QAction *action)
{
    passing << action;
}

// Input comes from the window system to the window's own platform window,
// which then finds the widget; a key that is a shortcut reaches the action.
// Replayed once the edit is over, it passes.
bool DeferredInput::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A press gives the focus before the widget under it gets the press: a
    // typed value's edit may run in between, and the press's release must
    // not reach the widget before the press does.
    if (type == QEvent::MouseButtonPress)
        pressInDelivery = receiver == window->windowHandle();
    if (event == replayed)
        return false;
    if (type == QEvent::Shortcut && passing.contains(receiver))
        return false;
    // Once held, input keeps its order until the replay.
    if (held.empty() && !UnitWaits::instance().editGoingOn()) {
        // A button's release that passes ends what a dropped press left.
        if (type == QEvent::MouseButtonRelease && receiver == window->windowHandle())
            droppedButtons &= ~static_cast<QMouseEvent *>(event)->button();
        return false;
    }
    const bool input = isUserInput(type) && receiver == window->windowHandle();
    const auto *action = type == QEvent::Shortcut ? qobject_cast<QAction *>(receiver) : nullptr;
    const auto *owner = action ? qobject_cast<QWidget *>(action->parent()) : nullptr;
    const bool shortcut = owner && (owner == window || window->isAncestorOf(owner));
    if (!input && !shortcut)
        return false;
    // The release of the press that began the edit ends that gesture (a spin
    // box's or a slider's repeat) where it is, when nothing waits before it.
    if (type == QEvent::MouseButtonRelease && held.empty() && !pressInDelivery) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button & buttonsAtEditStart) {
            buttonsAtEditStart &= ~button;
            droppedButtons &= ~button;
            return false;
        }
    }
    hold(receiver, event);
    return true;
}

QWidget *DeferredInput::widgetAt(const QEvent *event) const
{
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    QWidget *at = window->childAt(mouse->position().toPoint());
    return at ? at : window;
}

void DeferredInput::hold(QObject *receiver, const QEvent *event)
{
    const QEvent::Type type = event->type();
    Held h{receiver, std::unique_ptr<QEvent>(event->clone()), nullptr};
    if (isPress(type))
        h.target = widgetAt(event);
    // Of the pointer's moves in a row only the newest counts.
    if (type == QEvent::MouseMove && !held.empty()
        && held.back().event->type() == QEvent::MouseMove && held.back().receiver == receiver) {
        held.back() = std::move(h);
        return;
    }
    // A key's release ends its repeat: the repeats still held give way.
    if (type == QEvent::KeyRelease && !static_cast<const QKeyEvent *>(event)->isAutoRepeat()) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [key](const Held &other) {
                                      return repeatOf(other.event.get(), key) != nullptr;
                                  }),
                   held.end());
    }
    held.push_back(std::move(h));
}

// A held click acts on the widget it was made on, if that widget is still
// there to take it; otherwise it is dropped, with its moves and release, and
// never lands on another widget.
bool DeferredInput::stillMeant(const Held &h)
{
    const QEvent::Type type = h.event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
        && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return true;
    const auto *mouse = static_cast<const QMouseEvent *>(h.event.get());
    if (isPress(type)) {
        const bool meant = h.target && h.target == widgetAt(mouse) && h.target->isVisible()
                           && h.target->isEnabled();
        if (meant)
            droppedButtons &= ~mouse->button();
        else
            droppedButtons |= mouse->button();
        return meant;
    }
    if (type == QEvent::MouseButtonRelease && (droppedButtons & mouse->button())) {
        droppedButtons &= ~mouse->button();
        return false;
    }
    return type != QEvent::MouseMove || !(mouse->buttons() & droppedButtons);
}

// An event replayed here may start an edit of its own; what comes during it
// is held behind the rest in turn. Before each event what the window system
// has queued meanwhile joins the hold, so that a key's release that has come
// already ends the repeat waiting before it.
void DeferredInput::replay()
{
    while (!held.empty() && !window->property(windowClosingProperty).toBool()) {
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
        if (held.empty() || window->property(windowClosingProperty).toBool())
            break;
        Held h = std::move(held.front());
        held.pop_front();
        if (!h.receiver || !stillMeant(h))
            continue;
        const QEvent *outer = replayed;
        replayed = h.event.get();
        QCoreApplication::sendEvent(h.receiver, h.event.get());
        replayed = outer;
    }
}

void DeferredInput::drop()
{
    held.clear();
}
