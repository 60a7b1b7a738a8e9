#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

class QAction;
class QWidget;

// The user's input to one window that reaches it while an edit goes on:
// the edit's waits leave it queued, each wait hands it over here as it ends,
// before a box of the edit could take it (a window under a modal box drops
// it), and it is given back to the window, in order, once the edit is over
// or a run begins. A gesture ends where the user ended it: of held pointer
// moves only the newest counts, a key's held repeat gives way to its
// release, and a held click acts only on the widget it was made on.
class DeferredInput : public QObject
{
    Q_OBJECT
public:
    explicit DeferredInput(QWidget *window);

    // The shortcut of `action` is never held (Quit). It still waits in the
    // window system's queue through a wait of the unit, up to the wait's
    // end, which hands it over before any box of the edit.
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
    };
    void hold(QObject *receiver, const QEvent *event);
    bool stillMeant(const Held &h);
    QWidget *widgetAt(const QEvent *event) const;

    QWidget *window;
    std::deque<Held> held;
    QList<QPointer<QAction>> passing;
    const QEvent *replayed = nullptr;
    Qt::MouseButtons buttonsAtEditStart;
    // Buttons whose held press was dropped: their moves and release go too.
    Qt::MouseButtons droppedButtons;
    // A press has reached the window and not yet the widget under it.
    bool pressInDelivery = false;
};
