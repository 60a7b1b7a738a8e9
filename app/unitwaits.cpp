#include "app/unitwaits.h"
#include "app/globals.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {
// How often an edit's end is looked for while a box it showed is open.
constexpr int boxCheckMs = 50;
// The longest hand-over of the user's input, should events keep coming.
constexpr int handOverLimitMs = 50;
} // namespace

UnitWaits &UnitWaits::instance()
{
    static UnitWaits waits;
    return waits;
}

// An edit that a click or a key began runs inside the platform's delivery of
// that input, which GLib's event source does not repeat while it lasts: what
// the window system queued meanwhile is taken from its queue as well.
void UnitWaits::pass(QEventLoop::ProcessEventsFlags flags)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | flags);
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
}

// The edit's code runs only inside its waits and its boxes: back at its own
// loop level with no wait under way, it has returned, also before the check
// that ends it has run.
bool UnitWaits::editGoingOn() const
{
    return editLoopLevel >= 0
           && (waiting() || QThread::currentThread()->loopLevel() > editLoopLevel);
}

bool UnitWaits::editReturned(bool boxOfItsOwnOpen) const
{
    return editLoopLevel >= 0 && !waiting()
           && (QThread::currentThread()->loopLevel() == editLoopLevel || !boxOfItsOwnOpen);
}

void UnitWaits::endReturnedEdit()
{
    if (editLoopLevel < 0)
        return;
    emit editWaitsOver();
    editLoopLevel = -1;
    emit editEnded();
}

void UnitWaits::beginWait()
{
    if (waitDepth++ > 0 || runGoingOn.load())
        return;
    if (editLoopLevel < 0) {
        editLoopLevel = QThread::currentThread()->loopLevel();
        emit editBegan();
    }
    emit editWaitBegan();
}

// Ends the edit at a run's start; the end check still posted then finds none.
void UnitWaits::endEditForRun()
{
    if (editLoopLevel < 0)
        return;
    editLoopLevel = -1;
    emit editEnded();
}

// The end is looked for once control is back in an event loop, once per
// wait: between two waits of one edit the check finds the next one under way
// and leaves the edit going on.
void UnitWaits::endWait()
{
    if (waitDepth == 1)
        handOverUserInput();
    if (--waitDepth == 0 && editLoopLevel >= 0 && !endCheckPosted) {
        endCheckPosted = true;
        QMetaObject::invokeMethod(this, &UnitWaits::checkEditEnd, Qt::QueuedConnection);
    }
}

// The user's input that came during the edit's waits is taken from the
// platform now, while the edit still waits, into the window's hold: behind
// the input held before it, ahead of a box of the edit.
void UnitWaits::handOverUserInput()
{
    if (editLoopLevel < 0 || runGoingOn.load() || handingOver)
        return;
    handingOver = true;
    {
        // Until nothing is pending, at most for the limit.
        const Wait wait;
        const Pass pass;
        QCoreApplication::processEvents(QEventLoop::AllEvents, handOverLimitMs);
        QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    }
    handingOver = false;
}

void UnitWaits::checkEditEnd()
{
    endCheckPosted = false;
    if (waiting() || editLoopLevel < 0)
        return;
    if (QThread::currentThread()->loopLevel() > editLoopLevel) {
        emit editWaitsOver();
        // A box of the edit runs its own loop; the edit goes on behind it.
        endCheckPosted = true;
        QTimer::singleShot(boxCheckMs, this, &UnitWaits::checkEditEnd);
        return;
    }
    endReturnedEdit();
}
