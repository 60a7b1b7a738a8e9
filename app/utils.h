#pragma once

#include <QString>

class QElapsedTimer;
class QLayout;
class QTabWidget;

// One pass of the event loop for a wait that tests its condition (and its
// clock) after each pass: it handles the events that are pending or, when
// none is, sleeps until the next one arrives and handles it, at the latest
// until `clock` shows more than limitMs milliseconds (limitMs < 0: no limit).
// Every condition such a wait tests must change by an event of this thread
// (a queued signal, a timer, user input), or the wait sleeps on until its limit.
// The wait's loop marks itself with a UnitWaits::Wait.
void processEventsOrSleep(const QElapsedTimer &clock, qint64 limitMs);
// The same pass without a time limit.
void processEventsOrSleep();
// Handles the events that are pending and returns. Both passes take the
// user's input as it comes; outside a run the edit's window holds it for
// after the edit (UnitWaits).
void processPendingEvents();
// Waits at least ms milliseconds while processing events, so the window stays
// alive; the thread sleeps between events.
void waitMs(int ms);
// Empties a layout, nested layouts included; deleteWidgets schedules the
// widgets for deletion.
void clearLayout(QLayout *layout, bool deleteWidgets);
// Index of the first tab whose title is exactly `text`, or -1.
int tabIndexByText(QTabWidget *tabs, const QString &text);
