#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <qpa/qwindowsysteminterface_p.h>

#include <deque>
#include <memory>

class QAction;
class QWidget;

// The user's input to the tool's windows, their menus and popups included,
// while an edit goes on: taken as the platform gives it (its window,
// positions, buttons, keys, text and time stamps), before Qt handles it, and
// held here until the edit is over or a run begins. Then it goes back to the
// front of the window system's queue, in order, and Qt handles it as new
// input of that moment: its shortcuts meet the focus of then, a click acts on
// what stands under its place then, and a popup that an earlier click opened
// takes it. A replayed event that starts an edit of its own has the input
// behind it held again. Only the edit's own boxes take their input at once,
// and Quit passes. A gesture ends where the user ended it: the release of a
// key or a button that was down as the edit began passes at once and ends
// that key's held repeats; of held pointer moves only the newest counts.
// The tool has one main window: the first one takes the window system's
// events.
class DeferredInput : public QObject, public QWindowSystemEventHandler
{
    Q_OBJECT
public:
    using Event = QWindowSystemInterfacePrivate::WindowSystemEvent;

    explicit DeferredInput(QWidget *window);
    ~DeferredInput() override;

    // `action` is never held (Quit): neither its shortcut nor a click on
    // its entry in an open menu, nor Return on that entry.
    void passAlways(QAction *action);
    // Hands the held input back to the window system, oldest first, and
    // has it handled.
    void replay();
    // Forgets the held input: a closing window takes no more.
    void drop();

    bool sendEvent(Event *event) override;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    bool holds(const Event *event);
    bool isPassing(const Event *event) const;
    bool inEditsBox(const Event *event) const;
    // A modal window opened since the edit began: the edit's own box.
    bool editsBoxOpen() const;
    bool endsGestureOfEditStart(const Event *event);
    void hold(const Event *event);
    void deliver(Event *event);

    QWidget *window;
    std::deque<std::unique_ptr<Event>> held;
    // Replayed events still in the window system's queue, oldest first.
    std::deque<const Event *> replaying;
    QList<QPointer<QAction>> passing;
    bool closing = false;
    // Keys whose press Qt has had and not yet their release.
    QSet<int> keysDown;
    // The keys and buttons down when the edit began, their release not yet
    // come.
    QSet<int> keysAtEditStart;
    Qt::MouseButtons buttonsAtEditStart;
    // The modal window open when the edit began: one opened later is the
    // edit's own box.
    QPointer<QWidget> modalAtEditStart;
    // A press that has reached its window and not yet the widget under it:
    // an edit begun by the focus it gives comes before the widget has it.
    Qt::MouseButton pressOnItsWay = Qt::NoButton;
};
