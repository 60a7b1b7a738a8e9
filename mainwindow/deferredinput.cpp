#include "mainwindow/deferredinput.h"

#include "app/unitwaits.h"

#include <QAction>
#include <QApplication>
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
}

// Input comes from the window system to the window's own platform window,
// which then finds the widget; a key that is a shortcut reaches the action.
// Replayed once the edit is over, it passes.
bool DeferredInput::eventFilter(QObject *receiver, QEvent *event)
{
    if (!UnitWaits::instance().editGoingOn())
        return false;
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
        if (h.receiver)
            QCoreApplication::sendEvent(h.receiver, h.event.get());
    }
}
