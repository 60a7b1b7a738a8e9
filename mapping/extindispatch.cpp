// Messages of the external controller: echoed to the external output as they
// come (the input router), then learned by the row that learns or matched
// against the mapping rows. A message no row wants is done once echoed; the
// others wait their turn in the window's queue: one handling at a time,
// begun from the event loop, never inside an edit's or a run's waits, each
// at least 10 ms after the previous one began.
#include "mainwindow/mainwindow.h"
#include "mapping/mappingtable.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/unitwaits.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
constexpr qint64 extInSpacingMs = 10;
// Looks again for a unit that is busy outside any wait.
constexpr int extInBusyRetryMs = 10;
// When the previous handling began; invalid until the first.
QElapsedTimer extInRateTimer;

bool rowMatches(const int *values, int status, int d1, int d2)
{
    return status == values[0] && (values[1] == -1 || d1 == values[1])
           && (values[2] == -1 || d2 == values[2]);
}

// Whether one of the waiting messages from `from` on matches the row.
bool matchWaits(const int *values, const QList<MainWindow::ExtInMessage> &queue, int from)
{
    return std::any_of(queue.cbegin() + from, queue.cend(), [values](const auto &m) {
        return rowMatches(values, m.status, m.data1, m.data2);
    });
}

// A row that sets one switch on or off: an output's Enable and Disable rows,
// an Inverted or Not Inverted row, a sub effect's Enable and Disable rows.
bool setsSwitch(const MappingAction &a)
{
    using Kind = MappingActionKind;
    return a.kind == Kind::EnableOutput || a.kind == Kind::DisableOutput
           || (a.kind == Kind::Widget && a.rule == MappingRule::Check);
}

bool sameSwitch(const MappingAction &a, const MappingAction &b)
{
    if (a.kind == MappingActionKind::Widget || b.kind == MappingActionKind::Widget)
        return a.kind == b.kind && qstrcmp(a.widget, b.widget) == 0;
    return a.port == b.port && a.number == b.number;
}

// The rows that settle on their newest message, in groups: a value row alone,
// the rows that set one switch together. Each group is named by its first row.
struct SettleGroups {
    QList<int> groupOf;           // per row; -1: the row acts on every message
    QHash<int, QList<int>> rows;  // per group, its rows
};

const SettleGroups &settleGroups()
{
    static const SettleGroups groups = [] {
        SettleGroups g;
        const QList<MappingRowDefinition> &rows = mappingRowDefinitions();
        for (int row = 0; row < rows.size(); ++row) {
            int group = -1;
            if (rows[row].valueRow) {
                group = row;
            } else if (setsSwitch(rows[row].action)) {
                group = row;
                for (int first : g.rows.keys()) {
                    if (setsSwitch(rows[first].action)
                        && sameSwitch(rows[first].action, rows[row].action))
                        group = first;
                }
            }
            g.groupOf << group;
            if (group >= 0)
                g.rows[group] << row;
        }
        return g;
    }();
    return groups;
}

} // namespace

// A call that comes once the window closes still finds its rows: the close
// line counts what they would have acted on.
void MainWindow::onExtInCalled(uchar data1, uchar data2, uchar data3)
{
    // The router only raises the count, so a count seen above 0 stays so.
    if (extInWaiting.load() > 0)
        --extInWaiting;
    ExtInMessage message{data1, data2, data3, runLockChanges};
    // What a message meets as it comes decides whether its rows may act:
    // a run it came during, a dialog open at its arrival.
    message.underPortsDialog = portsDialogOpen;
    message.underDialog = QApplication::activeModalWidget() != nullptr;
    if (mappingLearnRow.load() < 0 && !extInRowsLeftToAct(message)) {
        handleWaitingExtIn();
        return;
    }
    if (extInQueue.size() >= extInWaitingBound && !makeExtInRoom(message)) {
        ++extInBeyondWaiting;
        return;
    }
    extInQueue.append(message);
    handleWaitingExtIn();
}

// A message with no matching row was done with its echo. One that came
// during a run, or under a dialog, and has no row that may still act, has
// its rows dropped here: under a dialog each is logged at once, as the user
// acts there; during a run they are counted, so that a fader moved through a
// read-out gives one line per row once the run is over.
bool MainWindow::extInRowsLeftToAct(const ExtInMessage &message)
{
    ExtInScan scan;
    scan.stamp = message.arrival;
    scan.underDialog = message.underDialog;
    scan.underPortsDialog = message.underPortsDialog;
    QList<std::pair<int, QString>> dropped;
    for (int row = 0; row < mappingRowCount; ++row) {
        if (!rowMatches(mappingValues[row], message.status, message.data1, message.data2))
            continue;
        const QString reason = remoteRowDropReason(row, scan);
        if (reason.isEmpty())
            return true;
        dropped.append({row, reason});
    }
    for (const auto &drop : std::as_const(dropped)) {
        if (!runInProgress()) {
            logRowDropped(drop.first, drop.second);
            continue;
        }
        const auto counted = std::find_if(
            extInRunDrops.begin(), extInRunDrops.end(), [&drop](const ExtInRowDrops &d) {
                return d.row == drop.first && d.reason == drop.second;
            });
        if (counted != extInRunDrops.end())
            ++counted->messages;
        else
            extInRunDrops.append({drop.first, drop.second, 1});
    }
    return false;
}

// The message matches a row, and each row it matches settles a value or a
// switch whose group `newer` has a newer message for: it has nothing to act
// on of its own.
bool MainWindow::onlySettlingRowsOf(const ExtInMessage &message,
                                    const std::function<bool(int)> &newer) const
{
    const QList<int> &groupOf = settleGroups().groupOf;
    bool matched = false;
    for (int row = 0; row < mappingRowCount; ++row) {
        if (!rowMatches(mappingValues[row], message.status, message.data1, message.data2))
            continue;
        if (groupOf[row] < 0 || !newer(groupOf[row]))
            return false;
        matched = true;
    }
    return matched;
}

// Whether a waiting message from `from` on matches a row of the group.
bool MainWindow::settledGroupWaits(int group, int from) const
{
    const QList<int> rows = settleGroups().rows.value(group);
    return std::any_of(rows.cbegin(), rows.cend(), [this, from](int row) {
        return matchWaits(mappingValues[row], extInQueue, from);
    });
}

// At the bound a waiting message gives way: first the oldest one that a newer
// message of the same values and switches leaves nothing to do, which loses
// nothing; else the oldest one that only sets values or switches, counted
// as dropped. A queue of rows that act on every message keeps its place.
bool MainWindow::makeExtInRoom(const ExtInMessage &message)
{
    const auto alsoNew = [&](int group) {
        const QList<int> rows = settleGroups().rows.value(group);
        return std::any_of(rows.cbegin(), rows.cend(), [&](int row) {
            return rowMatches(mappingValues[row], message.status, message.data1, message.data2);
        });
    };
    for (int i = 0; i < extInQueue.size(); ++i) {
        if (onlySettlingRowsOf(extInQueue[i], [&](int group) {
                return alsoNew(group) || settledGroupWaits(group, i + 1);
            })) {
            extInQueue.removeAt(i);
            return true;
        }
    }
    for (int i = 0; i < extInQueue.size(); ++i) {
        if (onlySettlingRowsOf(extInQueue[i], [](int) { return true; })) {
            extInQueue.removeAt(i);
            ++extInGaveWay;
            return true;
        }
    }
    return false;
}

// The waiting message at `index` has nothing to do: every row it matches
// settles a value or a switch with a newer message waiting.
bool MainWindow::extInSuperseded(int index) const
{
    return mappingLearnRow.load() < 0
           && onlySettlingRowsOf(extInQueue[index], [this, index](int group) {
                  return settledGroupWaits(group, index + 1);
              });
}

bool MainWindow::extInTurnBlocked() const
{
    const UnitWaits &waits = UnitWaits::instance();
    return extInHandling || mappingBuildRunning || runInProgress() || closeAfterEdit
           || waits.waiting() || waits.editGoingOn();
}

// Called whenever a message may get its turn: at its arrival, at the end of
// a handling's spacing, an edit, a run or a table build.
void MainWindow::handleWaitingExtIn()
{
    if (windowClosing || extInTurnBlocked())
        return;
    if (extInDelayedRows.isEmpty() && extInQueue.isEmpty()) {
        logBoundDrops();
        return;
    }
    // A request sent outside any wait has its answer on the way.
    if (comZt4q.isBusy()) {
        extInSpacingTimer.start(extInBusyRetryMs);
        return;
    }
    if (extInRateTimer.isValid()) {
        const qint64 left = extInSpacingMs - extInRateTimer.elapsed();
        if (left > 0) {
            extInSpacingTimer.start(int(left));
            return;
        }
    }
    extInRateTimer.start();
    {
        const QScopedValueRollback<bool> handling(extInHandling, true);
        if (!extInDelayedRows.isEmpty()) {
            const auto [row, scan] = extInDelayedRows.takeFirst();
            runDelayedRow(row, *scan);
        } else {
            // Older values and switches that a newer message settles go in
            // this turn, so that the newest follows without a growing lag.
            while (extInQueue.size() > 1 && extInSuperseded(0) && !windowClosing)
                handleExtIn(extInQueue.takeFirst());
            if (!extInQueue.isEmpty() && !windowClosing)
                handleExtIn(extInQueue.takeFirst());
        }
    }
    if (!windowClosing)
        extInSpacingTimer.start(int(extInSpacingMs));
}

void MainWindow::handleExtIn(const ExtInMessage &message)
{
    const int status = message.status;
    const int d1 = message.data1;
    const int d2 = message.data2;

    const int learning = mappingLearnRow.load();
    if (learning >= 0) {
        setMappingRowValues(learning, {status, d1, mappingValueRows[learning] ? -1 : d2});
        toggleMappingLearn(learning);
        repaint();
        return;
    }

    // Every matching row fires, one after another. A run that a row of this
    // message ran is the message's own and leaves the next rows their turn;
    // a run that came or went before a row's turn without this message drops
    // that row. A value row, and a row that sets a switch, acts only on its
    // newest message: while a newer one of the same value or switch waits,
    // this one is skipped. An action may rebuild the table (row 3): each
    // row's values are read when the scan reaches it. A close, also one that
    // waits for the action's end, ends the scan after the running action.
    const auto scan = std::make_shared<ExtInScan>();
    scan->stamp = message.arrival;
    scan->underDialog = message.underDialog;
    scan->underPortsDialog = message.underPortsDialog;
    scan->scanning = true;
    const QList<int> &groupOf = settleGroups().groupOf;
    for (int row = 0; row < mappingRowCount && !windowClosing && !closeAfterEdit; ++row) {
        if (!rowMatches(mappingValues[row], status, d1, d2))
            continue;
        // Skipped for a newer message, it is still logged where it would be dropped.
        if (groupOf[row] >= 0 && settledGroupWaits(groupOf[row], 0)) {
            remoteRowDropped(row, *scan);
            continue;
        }
        const bool current = scan->stamp == runLockChanges;
        if (runMappingAction(row, d2, scan) && current)
            scan->stamp = runLockChanges;
    }
    while (!scan->delayedRows.isEmpty())
        runDelayedRow(scan->delayedRows.takeFirst(), *scan);
    scan->scanning = false;
}

// What the router or the window had no room for, once the queue is empty:
// one line per cause.
void MainWindow::logBoundDrops()
{
    const int routerDropped = extInRouterDropped.exchange(0);
    if (routerDropped > 0)
        logLine(QStringLiteral("External MIDI In: dropped %1 messages beyond the router's bound "
                               "of %2")
                    .arg(routerDropped)
                    .arg(extInHandOverBound));
    if (extInBeyondWaiting > 0)
        logLine(QStringLiteral("External MIDI In: dropped %1 messages beyond the %2 waiting")
                    .arg(extInBeyondWaiting)
                    .arg(extInWaitingBound));
    if (extInGaveWay > 0)
        logLine(QStringLiteral("External MIDI In: dropped %1 messages that gave way to a newer "
                               "message")
                    .arg(extInGaveWay));
    extInBeyondWaiting = 0;
    extInGaveWay = 0;
}

// The rows of messages that came during a run, at its end.
void MainWindow::logRunDrops()
{
    for (const ExtInRowDrops &d : std::as_const(extInRunDrops))
        logRowDropped(d.row, d.reason, d.messages);
    extInRunDrops.clear();
}

void MainWindow::resetExtInHandOver()
{
    extInSpacingTimer.stop();
    extInQueue.clear();
    extInDelayedRows.clear();
    extInRunDrops.clear();
    extInWaiting = 0;
    extInRouterDropped = 0;
    extInBeyondWaiting = 0;
    extInGaveWay = 0;
}

// A Quit waits for no message: the handling under way ends, and all that
// waits is dropped with one line. The calls still posted, up to the input's
// close, are taken in first; the line counts the messages a row would have
// acted on: none that no row wants, nor one a newer message settles.
void MainWindow::dropWaitingExtIn()
{
    QObject::disconnect(&extInPort, &MidiDevIn::extInCalled, &extInInbox, nullptr);
    QCoreApplication::sendPostedEvents(&extInInbox, QEvent::MetaCall);
    logRunDrops();
    logBoundDrops();
    int waiting = int(extInDelayedRows.size());
    for (int i = 0; i < extInQueue.size(); ++i)
        waiting += !extInSuperseded(i);
    if (waiting > 0)
        logLine(QStringLiteral("External MIDI In: dropped %1 waiting messages at the close")
                    .arg(waiting));
    resetExtInHandOver();
}
