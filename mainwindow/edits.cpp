// The edits beside the runs: an edit locks nothing; its waits leave the
// user's input for after it (UnitWaits), the controller's messages wait in
// the dispatch's queue, and a close that comes meanwhile waits for its end.
#include "mainwindow/mainwindow.h"

#include "app/unitwaits.h"

#include <QApplication>

namespace {
// An edit that waits longer than this shows the busy cursor.
constexpr int editCursorDelayMs = 200;
} // namespace

void MainWindow::followEdits()
{
    UnitWaits &waits = UnitWaits::instance();
    editCursorTimer.setSingleShot(true);
    editCursorTimer.setInterval(editCursorDelayMs);
    connect(&editCursorTimer, &QTimer::timeout, this, [this] {
        if (!editCursorShown) {
            editCursorShown = true;
            QApplication::setOverrideCursor(Qt::BusyCursor);
        }
    });
    connect(&waits, &UnitWaits::editBegan, this, [this] {
        if (isVisible())
            editCursorTimer.start();
    });
    connect(&waits, &UnitWaits::editWaitsOver, this, &MainWindow::hideEditCursor);
    connect(&waits, &UnitWaits::editEnded, this, [this] {
        hideEditCursor();
        // The close first: a closing window handles no more messages.
        if (closeAfterEdit) {
            closeAfterEdit = false;
            close();
        }
        handleWaitingExtIn();
    });
    extInSpacingTimer.setSingleShot(true);
    connect(&extInSpacingTimer, &QTimer::timeout, this, &MainWindow::handleWaitingExtIn);
}

void MainWindow::hideEditCursor()
{
    editCursorTimer.stop();
    if (editCursorShown) {
        editCursorShown = false;
        QApplication::restoreOverrideCursor();
    }
}
