#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

class QAction;
class QWidget;

// The user's input to the tool's windows, its menus and popups included,
// while an edit goes on: the edit's waits take it from the platform as it
// comes and it is held here, before a box of the edit could take it (a
// window under a modal box drops it), then given back, in order, once the
// edit is over or a run begins. Only the boxes the edit itself shows take
// their input at once. A gesture ends where the user ended it: of held
// pointer moves only the newest counts, a key's held repeat gives way to its
// release, and a held click acts only on the widget it was made on.
class DeferredInput : public QObject
{
    Q_OBJECT
public:
    explicit DeferredInput(QWidget *window);

    // `action` is never held (Quit): neither its shortcut nor a click on
    // its entry in an open menu, nor Return on that entry.
    void passAlways(QAction *action);
    // Hands the held input to its receivers, oldest first.
    void replay();
    // Forgets the held input: a closing window takes no more.
    void drop();

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        // The widget a press was made on.
        QPointer<QWidget> target;
        // A shortcut that a key's auto-repeat made.
        bool repeat = false;
    };
    void hold(QObject *receiver, const QEvent *event);
    bool stillMeant(const Held &h);
    bool passes(QObject *receiver, const QEvent *event) const;
    bool inEditsBox(const QObject *receiver) const;
    void endRepeatsOf(int key);

    QWidget *window;
    std::deque<Held> held;
    QList<QPointer<QAction>> passing;
    const QEvent *replayed = nullptr;
    // The event loop level the replayed event was sent from.
    int replayLoopLevel = 0;
    bool overrideRepeats = false;
    Qt::MouseButtons buttonsAtEditStart;
    // The modal window open when the edit began: one opened later is the
    // edit's own box.
    QPointer<QWidget> modalAtEditStart;
    // Buttons whose held press was dropped: their moves and release go too.
    Qt::MouseButtons droppedButtons;
    // A press has reached its window and not yet the widget under it.
    bool pressInDelivery = false;
};
