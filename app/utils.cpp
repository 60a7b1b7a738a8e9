#include "app/utils.h"
#include "app/unitwaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>

void processEventsOrSleep(const QElapsedTimer &clock, qint64 limitMs)
{
    const UnitWaits::Pass pass;
    // Wakes the sleep once the clock has passed the limit; it may fire inside
    // a nested wait too, which then just makes one more pass.
    QTimer wake;
    if (limitMs >= 0) {
        const qint64 left = limitMs + 1 - clock.elapsed();
        if (left <= 0) {
            UnitWaits::pass();
            return;
        }
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(int(std::min<qint64>(left, INT_MAX)));
    }
    UnitWaits::pass(QEventLoop::WaitForMoreEvents);
    // Qt's plain Unix event dispatcher (without GLib) returns from its sleep
    // before it delivers the posted events that woke it, such as a queued
    // signal from the MIDI thread: they belong to this pass.
    QCoreApplication::sendPostedEvents();
}

void processPendingEvents()
{
    const UnitWaits::Wait wait;
    const UnitWaits::Pass pass;
    UnitWaits::pass();
}

void processEventsOrSleep()
{
    processEventsOrSleep(QElapsedTimer(), -1);
}

void waitMs(int ms)
{
    if (ms <= 0)
        return;
    const UnitWaits::Wait wait;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < qint64(ms))
        processEventsOrSleep(timer, qint64(ms) - 1);
}

void clearLayout(QLayout *layout, bool deleteWidgets)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (deleteWidgets) {
            if (QWidget *widget = item->widget())
                widget->deleteLater();
        }
        if (QLayout *child = item->layout())
            clearLayout(child, deleteWidgets);
        delete item;
    }
}

int tabIndexByText(QTabWidget *tabs, const QString &text)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == text)
            return i;
    }
    return -1;
}
