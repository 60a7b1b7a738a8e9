#include "mainwindow/deferredinput.h"

#include "app/messages.h"
#include "app/unitwaits.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <iterator>

namespace {
using Event = DeferredInput::Event;
using System = QWindowSystemInterfacePrivate;

template <class Kind>
std::unique_ptr<Event> copyAs(const Event *event)
{
    return std::make_unique<Kind>(*static_cast<const Kind *>(event));
}

// The user's input that is held, and how its platform data is kept.
struct HeldKind {
    System::EventType type;
    std::unique_ptr<Event> (*copy)(const Event *);
};
constexpr HeldKind heldKinds[] = {
    {System::Mouse, copyAs<System::MouseEvent>}, {System::Wheel, copyAs<System::WheelEvent>},
    {System::Key, copyAs<System::KeyEvent>},     {System::Enter, copyAs<System::EnterEvent>},
    {System::Leave, copyAs<System::LeaveEvent>},
};

const HeldKind *heldKindOf(const Event *event)
{
    const auto *kind = std::find_if(std::begin(heldKinds), std::end(heldKinds),
                                    [event](const HeldKind &k) { return k.type == event->type; });
    return kind == std::end(heldKinds) ? nullptr : kind;
}

const System::KeyEvent *keyOf(const Event *event)
{
    return event->type == System::Key ? static_cast<const System::KeyEvent *>(event) : nullptr;
}

const System::MouseEvent *mouseOf(const Event *event, QEvent::Type buttonType)
{
    const auto *mouse =
        event->type == System::Mouse ? static_cast<const System::MouseEvent *>(event) : nullptr;
    return mouse && mouse->buttonType == buttonType ? mouse : nullptr;
}

// The window the platform gives the input to; a key without one goes to the
// focus window, as Qt sends it.
QWindow *windowOf(const Event *event)
{
    switch (event->type) {
    case System::Enter:
        return static_cast<const System::EnterEvent *>(event)->enter;
    case System::Leave:
        return static_cast<const System::LeaveEvent *>(event)->leave;
    default:
        break;
    }
    QWindow *window = static_cast<const System::UserEvent *>(event)->window;
    return window || event->type != System::Key ? window : QGuiApplication::focusWindow();
}

// The repeats of `key` that a held key made.
bool isRepeatOf(const Event *event, int key)
{
    const System::KeyEvent *k = keyOf(event);
    return k && k->repeat && k->key == key;
}
} // namespace

DeferredInput::DeferredInput(QWidget *window) : QObject(window), window(window)
{
    System::installWindowSystemEventHandler(this);
    qApp->installEventFilter(this);
    connect(&UnitWaits::instance(), &UnitWaits::editBegan, this, [this] {
        keysAtEditStart = keysDown;
        buttonsAtEditStart = QGuiApplication::mouseButtons() & ~Qt::MouseButtons(pressOnItsWay);
        modalAtEditStart = QApplication::activeModalWidget();
    });
}

DeferredInput::~DeferredInput()
{
    System::removeWindowSystemEventhandler(this);
}

void DeferredInput::passAlways(QAction *action)
{
    passing << action;
}

// Every event of the window system comes here before Qt handles it, from
// its queue and delivered at once alike.
bool DeferredInput::sendEvent(Event *event)
{
    const bool replayed = !replaying.empty() && replaying.front() == event;
    if (replayed)
        replaying.pop_front();
    if (heldKindOf(event)) {
        // A closing window takes no more input, also of what it handed back.
        if (replayed && (closing || window->property(windowClosingProperty).toBool()))
            return true;
        // Input that comes once the edit has returned ends it, before the
        // end check posted for it: a loop that the input opens (a context
        // menu) is no box of the edit, and takes its input. It is held
        // first and handed back with what the edit held, so that it keeps
        // its place, also before what a widget's write carried out at the
        // edit's end holds.
        UnitWaits &waits = UnitWaits::instance();
        if (!replayed && waits.editReturned(editsBoxOpen())) {
            hold(event);
            waits.endReturnedEdit();
            return true;
        }
        // A key's release ends its held repeats, wherever it goes.
        const System::KeyEvent *key = keyOf(event);
        if (key && key->keyType == QEvent::KeyRelease && !key->repeat) {
            held.erase(std::remove_if(held.begin(), held.end(),
                                      [key](const std::unique_ptr<Event> &h) {
                                          return isRepeatOf(h.get(), key->key);
                                      }),
                       held.end());
        }
        if (holds(event)) {
            hold(event);
            return true;
        }
    }
    deliver(event);
    return true;
}

bool DeferredInput::holds(const Event *event)
{
    const bool editing = UnitWaits::instance().editGoingOn();
    // Once held, input keeps its order until the replay.
    if (!editing && held.empty())
        return false;
    if (isPassing(event) || (editing && inEditsBox(event)))
        return false;
    return !endsGestureOfEditStart(event);
}

// Quit's shortcut, and its entry in an open menu: a click on it, or Return
// while it is the menu's active entry.
bool DeferredInput::isPassing(const Event *event) const
{
    const auto passes = [this](const QAction *action) {
        return action && std::any_of(passing.begin(), passing.end(),
                                     [action](const QPointer<QAction> &a) { return a == action; });
    };
    const auto *menu = qobject_cast<const QMenu *>(QApplication::activePopupWidget());
    if (const System::KeyEvent *key = keyOf(event)) {
        if (key->keyType != QEvent::KeyPress)
            return false;
        const QKeySequence typed(QKeyCombination(key->modifiers, Qt::Key(key->key)));
        const bool shortcut = std::any_of(
            passing.begin(), passing.end(),
            [&typed](const QPointer<QAction> &a) { return a && a->shortcuts().contains(typed); });
        const bool enter = key->key == Qt::Key_Return || key->key == Qt::Key_Enter;
        return shortcut || (enter && menu && passes(menu->activeAction()));
    }
    const System::MouseEvent *click = mouseOf(event, QEvent::MouseButtonPress);
    if (!click)
        click = mouseOf(event, QEvent::MouseButtonRelease);
    return click && menu && passes(menu->actionAt(menu->mapFromGlobal(click->globalPos.toPoint())));
}

bool DeferredInput::editsBoxOpen() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != modalAtEditStart;
}

// A modal window opened since the edit began is the edit's own box; a popup
// opened from it (a list of its own) belongs to it.
bool DeferredInput::inEditsBox(const Event *event) const
{
    const QWidget *modal = QApplication::activeModalWidget();
    QWindow *target = windowOf(event);
    if (!editsBoxOpen() || !target)
        return false;
    const QWidget *widget = QWidget::find(target->winId());
    for (const QWidget *w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == modal)
            return true;
    }
    return false;
}

// The release of a key or a button that was down as the edit began ends
// that gesture (a spin box's or a slider's own repeat) where the user ended
// it. A press of it held since is the release's own, and a drag whose moves
// wait in the hold ends after the newest of them.
bool DeferredInput::endsGestureOfEditStart(const Event *event)
{
    const auto inHold = [this](auto matches) {
        return std::any_of(held.begin(), held.end(),
                           [&matches](const std::unique_ptr<Event> &h) { return matches(h.get()); });
    };
    if (const System::KeyEvent *key = keyOf(event)) {
        if (key->keyType != QEvent::KeyRelease || key->repeat || !keysAtEditStart.contains(key->key)
            || inHold([key](const Event *h) {
                   const System::KeyEvent *k = keyOf(h);
                   return k && k->keyType == QEvent::KeyPress && !k->repeat && k->key == key->key;
               }))
            return false;
        keysAtEditStart.remove(key->key);
        return true;
    }
    const System::MouseEvent *release = mouseOf(event, QEvent::MouseButtonRelease);
    if (!release || !(buttonsAtEditStart & release->button)
        || inHold([release](const Event *h) {
               const System::MouseEvent *press = mouseOf(h, QEvent::MouseButtonPress);
               const System::MouseEvent *move = mouseOf(h, QEvent::MouseMove);
               return (press && press->button == release->button)
                      || (move && (move->buttons & release->button));
           }))
        return false;
    buttonsAtEditStart &= ~release->button;
    return true;
}

void DeferredInput::hold(const Event *event)
{
    if (closing)
        return;
    std::unique_ptr<Event> copy = heldKindOf(event)->copy(event);
    // Of the pointer's moves in a row only the newest counts.
    const System::MouseEvent *move = mouseOf(event, QEvent::MouseMove);
    const System::MouseEvent *before =
        held.empty() ? nullptr : mouseOf(held.back().get(), QEvent::MouseMove);
    if (move && before && before->window == move->window && before->buttons == move->buttons) {
        held.back() = std::move(copy);
        return;
    }
    held.push_back(std::move(copy));
}

// What Qt has had of the keys and the buttons.
void DeferredInput::deliver(Event *event)
{
    const System::KeyEvent *key = keyOf(event);
    if (key && !key->repeat) {
        if (key->keyType == QEvent::KeyPress)
            keysDown.insert(key->key);
        else
            keysDown.remove(key->key);
    }
    if (const System::MouseEvent *press = mouseOf(event, QEvent::MouseButtonPress)) {
        const QScopedValueRollback onItsWay(pressOnItsWay, press->button);
        QWindowSystemEventHandler::sendEvent(event);
    } else {
        QWindowSystemEventHandler::sendEvent(event);
    }
}

// A press goes to its window first, which then finds the widget under it.
bool DeferredInput::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && receiver->isWidgetType())
        pressOnItsWay = Qt::NoButton;
    return false;
}

// In front of what came since, in order. An event that starts an edit of
// its own has those behind it held again as its waits take them, and once
// that edit has returned the rest goes on. What the window system has
// queued meanwhile joins the hold first, so that a drag's newest move stands
// in for the one held before it.
void DeferredInput::replay()
{
    while (!held.empty() && !UnitWaits::instance().editGoingOn()) {
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            replaying.push_front(it->get());
            System::windowSystemEventQueue.prepend(it->release());
        }
        held.clear();
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    }
}

void DeferredInput::drop()
{
    closing = true;
    held.clear();
}
