#include "mainwindow/deferredinput.h"

#include "app/unitwaits.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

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
} // namespace

DeferredInput::DeferredInput(QWidget *window) : QObject(window), window(window)
{
    qApp->installEventFilter(this);
    connect(&UnitWaits::instance(), &UnitWaits::editBegan, this,
            [this] { buttonsAtEditStart = QGuiApplication::mouseButtons(); });
}

// Input comes from the window system to the window's own platform window,
// which then finds the widget; a key that is a shortcut reaches the action.
// Replayed once the edit is over, it passes.
bool DeferredInput::eventFilter(QObject *receiver, QEvent *event)
{
    // Once held, input keeps its order until the replay; the event being
    // replayed goes through.
    if (event == replayed || (held.empty() && !UnitWaits::instance().editGoingOn()))
        return false;
    // The release of the press that began the edit ends that gesture (a spin
    // box's or a slider's repeat) where it is.
    if (event->type() == QEvent::MouseButtonRelease
        && (static_cast<QMouseEvent *>(event)->button() & buttonsAtEditStart)) {
        buttonsAtEditStart &= ~static_cast<QMouseEvent *>(event)->button();
        return false;
    }
    const bool input = isUserInput(event->type()) && receiver == window->windowHandle();
    const auto *action =
        event->type() == QEvent::Shortcut ? qobject_cast<QAction *>(receiver) : nullptr;
    const auto *owner = action ? qobject_cast<QWidget *>(action->parent()) : nullptr;
    const bool shortcut = owner && (owner == window || window->isAncestorOf(owner));
    if (!input && !shortcut)
        return false;
    held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

// An event replayed here may start an edit of its own; what comes during it
// is held for after it in turn.
void DeferredInput::replay()
{
    std::vector<Held> events;
    events.swap(held);
    for (Held &h : events) {
        replayed = h.event.get();
        if (h.receiver)
            QCoreApplication::sendEvent(h.receiver, h.event.get());
    }
    replayed = nullptr;
}
