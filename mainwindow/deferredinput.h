#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

// The user's input to one window that reaches it while an edit goes on:
// the edit's waits leave it queued, each wait hands it over here as it ends,
// before a box of the edit could take it (a window under a modal box drops
// it), and it is given back to the window, in order, once the edit is over.
class DeferredInput : public QObject
{
    Q_OBJECT
public:
    explicit DeferredInput(QWidget *window);

    // Hands the held input to its receivers, oldest first.
    void replay();

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    QWidget *window;
    std::vector<Held> held;
};
