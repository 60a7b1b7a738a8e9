/*
 * Holds at most one pending write per live widget: putOff stores it while an edit goes on, and
 * carryOut later empties the list and runs what is still wanted.
 */
#include "editors/ownwrites.h"

#include "app/globals.h"
#include "app/unitwaits.h"

#include <algorithm>

OwnWrites &OwnWrites::instance()
{
    static OwnWrites writes;
    return writes;
}

QList<OwnWrites::Waiting>::iterator OwnWrites::waitingOf(const QObject *widget)
{
    return std::find_if(waiting.begin(), waiting.end(),
                        [widget](const Waiting &w) { return w.widget == widget; });
}

bool OwnWrites::waitsFor(const QObject *widget) const
{
    return std::any_of(waiting.cbegin(), waiting.cend(),
                       [widget](const Waiting &w) { return w.widget == widget; });
}

bool OwnWrites::putOff(QObject *widget, std::function<void()> write)
{
    if (!UnitWaits::instance().editGoingOn())
        return false;
    const auto same = waitingOf(widget);
    // Replacing in place keeps the widget's turn: requests A, B, A run as the newer A, then B.
    if (same != waiting.end())
        same->write = std::move(write);
    else
        waiting.append({widget, std::move(write)});
    return true;
}

void OwnWrites::carryOut()
{
    if (runGoingOn.load() || UnitWaits::instance().editGoingOn())
        return;
    // Emptied before any write runs, so a write that calls putOff changes the new list, not the
    // one being looped over.
    const QList<Waiting> due = std::exchange(waiting, {});
    // A widget destroyed since it asked reads as null here, and its write is dropped.
    for (const Waiting &w : due) {
        // A newer request of the widget, put off by a write carried out
        // before it, waits in its place.
        if (w.widget && waitingOf(w.widget) == waiting.end())
            w.write();
    }
}
