// Messages of the external controller: echoed to the external output, then
// learned by the row that learns or matched against the mapping rows. One
// handling at a time, each beginning at least 10 ms after the previous one.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/utils.h"

#include <QComboBox>
#include <QDebug>
#include <QElapsedTimer>
#include <QScopedValueRollback>

namespace {
constexpr qint64 extInSpacingMs = 10;
// When the previous handling began; invalid until the first.
QElapsedTimer extInRateTimer;

// The window takes a message from the hand-over: once none waits, the
// messages the router dropped meanwhile are reported.
void takeFromHandOver()
{
    // The router only raises the count, so a count seen above 0 stays so.
    if (extInWaiting.load() > 0 && --extInWaiting == 0) {
        const int dropped = extInDropped.exchange(0);
        if (dropped > 0)
            qDebug() << "External MIDI In: dropped" << dropped << "messages beyond the"
                     << extInWaitingBound << "waiting";
    }
}
} // namespace

void MainWindow::onExtInCalled(uchar data1, uchar data2, uchar data3)
{
    // The close reset the hand-over; this call was posted before it.
    if (windowClosing)
        return;
    // Actions and the spacing wait process events, which deliver the next
    // calls here: those only queue, so handlings never nest and none starts
    // inside a table build.
    extInQueue.append({data1, data2, data3, runLockChanges});
    handleWaitingExtIn();
}

void MainWindow::handleWaitingExtIn()
{
    if (extInHandling || mappingBuildRunning)
        return;
    QScopedValueRollback<bool> handling(extInHandling, true);
    while (!extInQueue.isEmpty() && !windowClosing) {
        if (extInRateTimer.isValid()) {
            const qint64 left = extInSpacingMs - extInRateTimer.elapsed();
            if (left > 0)
                waitMs(int(left));
        }
        if (windowClosing)
            break;
        extInRateTimer.start();
        const ExtInMessage message = extInQueue.takeFirst();
        takeFromHandOver();
        handleExtIn(message);
    }
    if (windowClosing)
        extInQueue.clear();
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
    // that row. An action may rebuild the table (row 3): each row's values
    // are read when the scan reaches it. A close ends the scan after the
    // running action.
    const auto scan = std::make_shared<ExtInScan>();
    scan->stamp = message.arrival;
    scan->scanning = true;
    for (int row = 0; row < mappingRowCount && !windowClosing; ++row) {
        const int *values = mappingValues[row];
        if (status == values[0] && (values[1] == -1 || d1 == values[1])
            && (values[2] == -1 || d2 == values[2])) {
            const bool current = scan->stamp == runLockChanges;
            if (runMappingAction(row, d2, scan) && current)
                scan->stamp = runLockChanges;
        }
    }
    while (!scan->delayedRows.isEmpty())
        runDelayedRow(scan->delayedRows.takeFirst(), *scan);
    scan->scanning = false;
}

void MainWindow::resetExtInHandOver()
{
    extInQueue.clear();
    extInWaiting = 0;
    extInDropped = 0;
}
