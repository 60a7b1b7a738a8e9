// Messages of the external controller: echoed to the external output, then
// learned by the row that learns or matched against the mapping rows. Each
// waits its turn in the window's queue: one handling at a time, begun from
// the event loop, never inside an edit's or a run's waits, each at least
// 10 ms after the previous one began.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/unitwaits.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QElapsedTimer>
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
} // namespace

void MainWindow::onExtInCalled(uchar data1, uchar data2, uchar data3)
{
    // The close reset the hand-over; this call was posted before it.
    if (windowClosing)
        return;
    // The router only raises the count, so a count seen above 0 stays so.
    if (extInWaiting.load() > 0)
        --extInWaiting;
    ExtInMessage message{data1, data2, data3, runLockChanges};
    // What a message meets as it comes decides whether its rows may act:
    // a run it came during, a dialog open at its arrival.
    message.underPortsDialog = portsDialogOpen;
    message.underDialog = QApplication::activeModalWidget() != nullptr;
    if (extInQueue.size() < extInWaitingBound) {
        extInQueue.append(message);
    } else if (!replaceWaitingValue(message)) {
        ++extInDropped;
        return;
    }
    handleWaitingExtIn();
}

// The message matches a row, and every row it matches is a value row that
// `newer` also gives a value: it has nothing to act on of its own.
bool MainWindow::onlyValueRowsOf(const ExtInMessage &message,
                                 const std::function<bool(const int *)> &newer) const
{
    bool matched = false;
    for (int row = 0; row < mappingRowCount; ++row) {
        const int *values = mappingValues[row];
        if (!rowMatches(values, message.status, message.data1, message.data2))
            continue;
        if (!mappingValueRows[row] || !newer(values))
            return false;
        matched = true;
    }
    return matched;
}

// At the bound, a message of a value row takes the place of that row's older
// waiting message, so that a fader's last value is never the one dropped;
// only an older one that nothing but the new one's value rows would act on.
bool MainWindow::replaceWaitingValue(const ExtInMessage &message)
{
    const auto alsoNew = [&message](const int *values) {
        return rowMatches(values, message.status, message.data1, message.data2);
    };
    for (int i = extInQueue.size() - 1; i >= 0; --i) {
        if (onlyValueRowsOf(extInQueue[i], alsoNew)) {
            extInQueue.removeAt(i);
            extInQueue.append(message);
            return true;
        }
    }
    return false;
}

// The waiting message at `index` has nothing to do but its echo: every row
// it matches is a value row with a newer message waiting.
bool MainWindow::extInSuperseded(int index) const
{
    return mappingLearnRow.load() < 0
           && onlyValueRowsOf(extInQueue[index], [this, index](const int *values) {
                  return matchWaits(values, extInQueue, index + 1);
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
        const int dropped = extInDropped.exchange(0);
        if (dropped > 0)
            qDebug() << "External MIDI In: dropped" << dropped << "messages beyond the"
                     << extInWaitingBound << "waiting";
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
            // A fader's older values only wait for their echo: they go in this
            // turn, so that its newest value follows without a growing lag.
            while (extInQueue.size() > 1 && extInSuperseded(0) && !windowClosing)
                handleExtIn(extInQueue.takeFirst());
            if (!extInQueue.isEmpty() && !windowClosing)
                handleExtIn(extInQueue.takeFirst());
        }
    }
    if (windowClosing)
        extInQueue.clear();
    else
        extInSpacingTimer.start(int(extInSpacingMs));
}

void MainWindow::handleExtIn(const ExtInMessage &message)
{
    const int status = message.status;
    const int d1 = message.data1;
    const int d2 = message.data2;

    // Thru to the external output; a failed send closes it without a word.
    if (ui->extMidiOutComboBox->currentIndex() > 0
        && extOutPort.sendShortMessage(status, d1, d2) != 0)
        ui->extMidiOutComboBox->setCurrentIndex(0);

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
    // that row. A value row acts only on its newest message: while a newer
    // one of the same row waits, this one is skipped. An action may rebuild
    // the table (row 3): each row's values are read when the scan reaches it.
    // A close, also one that waits for the action's end, ends the scan after
    // the running action.
    const auto scan = std::make_shared<ExtInScan>();
    scan->stamp = message.arrival;
    scan->underDialog = message.underDialog;
    scan->underPortsDialog = message.underPortsDialog;
    scan->scanning = true;
    for (int row = 0; row < mappingRowCount && !windowClosing && !closeAfterEdit; ++row) {
        const int *values = mappingValues[row];
        if (!rowMatches(values, status, d1, d2))
            continue;
        // Skipped for a newer message, it is still logged where it would be dropped.
        if (mappingValueRows[row] && matchWaits(values, extInQueue, 0)) {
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

void MainWindow::resetExtInHandOver()
{
    extInSpacingTimer.stop();
    extInQueue.clear();
    extInDelayedRows.clear();
    extInWaiting = 0;
    extInDropped = 0;
}
