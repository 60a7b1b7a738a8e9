#pragma once

#include <QEventLoop>
#include <QObject>

// The tool waits for the unit by passing through the event loop, so whatever
// the user or the controller can reach would run inside its waits. A run
// (runGoingOn) lets the user's input through its waits: its lock keeps every
// door shut but its own Stop and Quit. Outside a run a wait belongs to an
// edit, one setting changed as the user changes it with its writes, waits
// and read-backs: the window holds the user's input that its passes take,
// and the controller's messages, until the edit has ended, so that nothing
// nests inside it and nothing the user did is lost.
class UnitWaits : public QObject
{
    Q_OBJECT
public:
    static UnitWaits &instance();

    // One event pass inside a wait, `flags` added. The user's input is taken
    // from the platform as it comes: a run lets it through to its Stop and
    // Quit, an edit's window holds it (DeferredInput). Excluding it instead
    // would leave it in the platform's own queue (xcb keeps excluded input
    // aside), where the next loop that takes input, a box of the edit, would
    // get it.
    static void pass(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // A wait for the unit is under way (an edit's or a run's).
    bool waiting() const { return waitDepth > 0 || passDepth > 0; }
    // An edit has waited for the unit and not yet come back to the event
    // loop it was started from: its waits, and a box it shows after them.
    bool editGoingOn() const;
    // The edit's code has returned, the check that ends it not yet run: it
    // waits no more and is back at the loop it was started from, or, with
    // no box of its own open, in a loop that came after it (a context menu
    // whose opening took the focus from a typed value, which wrote it).
    bool editReturned(bool boxOfItsOwnOpen) const;
    // Ends such an edit now: input that comes then may open a loop of its
    // own (a context menu), which is no box of the edit.
    void endReturnedEdit();
    // Called as the edit's wait ends and before a box of the edit shows.
    void handOverUserInput();
    // A run has begun: whatever edit came before it has ended, and the
    // run's rules hold from here on, also for the rest of that edit's code.
    void endEditForRun();

    // Marks one wait, from its first event pass to its last.
    class Wait
    {
    public:
        Wait() { instance().beginWait(); }
        ~Wait() { instance().endWait(); }
        Wait(const Wait &) = delete;
        Wait &operator=(const Wait &) = delete;
    };
    // Marks one event pass for its lifetime.
    class Pass
    {
    public:
        Pass() { ++instance().passDepth; }
        ~Pass() { --instance().passDepth; }
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;
    };

signals:
    // The first wait of an edit begins.
    void editBegan();
    // One of an edit's waits begins, its first or one after a box of the
    // edit.
    void editWaitBegan();
    // The edit no longer waits for the unit (a box of its own may be open).
    void editWaitsOver();
    // The edit has come back to the event loop it was started from, or a
    // run has begun.
    void editEnded();

private:
    UnitWaits() = default;
    void beginWait();
    void endWait();
    void checkEditEnd();

    int waitDepth = 0;
    int passDepth = 0;
    // The event loop level the edit was started from; -1: no edit.
    int editLoopLevel = -1;
    bool endCheckPosted = false;
    bool handingOver = false;
};
