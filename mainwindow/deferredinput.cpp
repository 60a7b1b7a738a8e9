#include "mainwindow/deferredinput.h"

#include "app/messages.h"
#include "app/unitwaits.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QThread>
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

// The top-level widget that a platform window shows: the window system
// delivers the user's input to that window, which then finds the widget.
QWidget *topLevelOf(const QObject *receiver)
{
    if (!receiver || !receiver->isWindowType())
        return nullptr;
    QWidget *widget = QWidget::find(static_cast<const QWindow *>(receiver)->winId());
    return widget ? widget->window() : nullptr;
}

// The window an event's receiver belongs to: a platform window's widget, a
// widget's window, or the window of the widget a shortcut (an action's, a
// QShortcut's) lives in.
QWidget *windowOf(const QObject *receiver)
{
    if (receiver->isWindowType())
        return topLevelOf(receiver);
    if (receiver->isWidgetType())
        return static_cast<const QWidget *>(receiver)->window();
    const auto *owner = qobject_cast<const QWidget *>(receiver->parent());
    return owner ? owner->window() : nullptr;
}

constexpr int everyKey = -1;

int keyOf(const QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    return key ? static_cast<const QKeyEvent *>(event)->key() : 0;
}

// The key of a shortcut event made by one key.
int shortcutKey(const QEvent *event)
{
    if (event->type() != QEvent::Shortcut)
        return 0;
    const QKeySequence &sequence = static_cast<const QShortcutEvent *>(event)->key();
    return sequence.count() == 1 ? int(sequence[0].key()) : 0;
}

QWidget *widgetAt(QWidget *top, const QEvent *event)
{
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    QWidget *at = top->childAt(mouse->position().toPoint());
    return at ? at : top;
}
} // namespace

DeferredInput::DeferredInput(QWidget *window) : QObject(window), window(window)
{
    qApp->installEventFilter(this);
    connect(&UnitWaits::instance(), &UnitWaits::editBegan, this, [this] {
        buttonsAtEditStart = QGuiApplication::mouseButtons();
        modalAtEditStart = QApplication::activeModalWidget();
    });
}

void DeferredInput::passAlways(QAction *action)
{
    passing << action;
}

// Input comes from the window system to a platform window of the tool,
// which then finds the widget; a key that is a shortcut reaches the action.
// Replayed once the edit is over, it passes.
bool DeferredInput::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A press gives the focus before the widget under it gets the press: a
    // typed value's edit may run in between, and the press's release must
    // not reach the widget before the press does.
    if (type == QEvent::MouseButtonPress)
        pressInDelivery = receiver->isWindowType();
    // A key's shortcut comes right behind its override, which tells whether
    // the key repeats.
    if (type == QEvent::ShortcutOverride)
        overrideRepeats = static_cast<QKeyEvent *>(event)->isAutoRepeat();
    if (event == replayed || passes(receiver, event))
        return false;
    const bool editing = UnitWaits::instance().editGoingOn();
    // A box of the edit takes the keyboard: a key held as it opens ends its
    // repeat there, also when its release reaches only the blocked window,
    // which drops it.
    if (type == QEvent::WindowBlocked && editing && receiver->isWindowType())
        endRepeatsOf(everyKey);
    // Once held, input keeps its order until the replay.
    if (held.empty() && !editing) {
        // A button's release that passes ends what a dropped press left.
        if (type == QEvent::MouseButtonRelease && receiver->isWindowType())
            droppedButtons &= ~static_cast<QMouseEvent *>(event)->button();
        return false;
    }
    // A replayed event that runs a loop of its own (a context menu's) takes
    // the input of that loop; the rest of the hold waits for its end.
    if (!editing && replayed && QThread::currentThread()->loopLevel() > replayLoopLevel)
        return false;
    // The input of the tool's windows as the platform gives it, the text an
    // input method gives a widget, and shortcuts.
    const bool input = (isUserInput(type) && receiver->isWindowType())
                       || (type == QEvent::InputMethod && receiver->isWidgetType());
    if (!input && type != QEvent::Shortcut)
        return false;
    // A key's release ends its repeat, wherever the release goes.
    if (type == QEvent::KeyRelease && !static_cast<const QKeyEvent *>(event)->isAutoRepeat())
        endRepeatsOf(static_cast<const QKeyEvent *>(event)->key());
    // The edit's own box takes its answer.
    if (inEditsBox(receiver))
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

// Quit's shortcut, and its entry in an open menu: a click on it, or Return
// while it is the menu's active entry.
bool DeferredInput::passes(QObject *receiver, const QEvent *event) const
{
    const QEvent::Type type = event->type();
    const auto isPassing = [this](const QObject *action) {
        return action && std::any_of(passing.begin(), passing.end(),
                                     [action](const QPointer<QAction> &a) { return a == action; });
    };
    if (type == QEvent::Shortcut)
        return isPassing(receiver);
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
    const bool enter = type == QEvent::KeyPress
                       && (static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Return
                           || static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Enter);
    if ((!click && !enter) || !receiver->isWindowType())
        return false;
    const auto *menu = qobject_cast<const QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    if (enter)
        return isPassing(menu->activeAction());
    return menu->windowHandle() == receiver
           && isPassing(
               menu->actionAt(static_cast<const QMouseEvent *>(event)->position().toPoint()));
}

// A modal window opened since the edit began is the edit's own box; a popup
// opened from it (a list of its own) belongs to it.
bool DeferredInput::inEditsBox(const QObject *receiver) const
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == modalAtEditStart)
        return false;
    for (const QWidget *w = windowOf(receiver); w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == modal)
            return true;
    }
    return false;
}

// The auto-repeats of `key` (or of every key) still held give way: the
// key's own events and the shortcut it repeats.
void DeferredInput::endRepeatsOf(int key)
{
    held.erase(std::remove_if(held.begin(), held.end(),
                              [key](const Held &h) {
                                  const QEvent *e = h.event.get();
                                  if (key == everyKey)
                                      return h.repeat || repeatOf(e, keyOf(e)) != nullptr;
                                  return repeatOf(e, key) || (h.repeat && shortcutKey(e) == key);
                              }),
               held.end());
}

void DeferredInput::hold(QObject *receiver, const QEvent *event)
{
    const QEvent::Type type = event->type();
    Held h{receiver, std::unique_ptr<QEvent>(event->clone()), nullptr,
           type == QEvent::Shortcut && overrideRepeats};
    if (isPress(type)) {
        if (QWidget *top = topLevelOf(receiver))
            h.target = widgetAt(top, event);
    }
    // Of the pointer's moves in a row only the newest counts.
    if (type == QEvent::MouseMove && !held.empty()
        && held.back().event->type() == QEvent::MouseMove && held.back().receiver == receiver) {
        held.back() = std::move(h);
        return;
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
        QWidget *top = topLevelOf(h.receiver);
        const bool meant = h.target && top && h.target == widgetAt(top, mouse)
                           && h.target->isVisible() && h.target->isEnabled();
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
        const int outerLevel = replayLoopLevel;
        replayed = h.event.get();
        replayLoopLevel = QThread::currentThread()->loopLevel();
        QCoreApplication::sendEvent(h.receiver, h.event.get());
        replayed = outer;
        replayLoopLevel = outerLevel;
    }
}

void DeferredInput::drop()
{
    held.clear();
}
