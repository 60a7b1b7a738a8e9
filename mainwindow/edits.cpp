// The edits beside the runs: an edit locks nothing; its waits leave the
// user's input for after it (UnitWaits, DeferredInput), the writes that the
// widgets start on their own meanwhile (OwnWrites), the controller's
// messages and the unit's own reports wait for its end, and a close that
// comes meanwhile marks the window closing at once and closes it then.
#include "mainwindow/mainwindow.h"
#include "mainwindow/deferredinput.h"
#include "ui_mainwindow.h"

#include "app/unitwaits.h"
#include "editors/ownwrites.h"

#include <QApplication>

namespace {
// An edit that waits longer than this shows the busy cursor.
constexpr int editCursorDelayMs = 200;
} // namespace

void MainWindow::followEdits()
{
    UnitWaits &waits = UnitWaits::instance();
    deferredInput = new DeferredInput(this);
    deferredInput->passAlways(ui->actionQuit);
    // Quit acts from every window of the tool, its open menus and popups
    // included, as it passes the hold.
    ui->actionQuit->setShortcutContext(Qt::ApplicationShortcut);
    editCursorTimer.setSingleShot(true);
    editCursorTimer.setInterval(editCursorDelayMs);
    connect(&editCursorTimer, &QTimer::timeout, this, [this] {
        if (!editCursorShown) {
            editCursorShown = true;
            QApplication::setOverrideCursor(Qt::BusyCursor);
        }
    });
    // Every wait of the edit shows it once it lasts, also after a box.
    connect(&waits, &UnitWaits::editWaitBegan, this, [this] {
        if (isVisible() && !editCursorShown && !editCursorTimer.isActive())
            editCursorTimer.start();
    });
    connect(&waits, &UnitWaits::editWaitsOver, this, &MainWindow::hideEditCursor);
    connect(&waits, &UnitWaits::editEnded, this, [this] {
        hideEditCursor();
        // The close first: a closing window takes no more input.
        if (closeAfterEdit) {
            closeAfterEdit = false;
            OwnWrites::instance().drop();
            close();
            return;
        }
        deferredInput->replay();
        // The widgets' own writes, once the input held before them has
        // acted; a close among that input starts nothing more.
        if (windowClosing)
            OwnWrites::instance().drop();
        else
            OwnWrites::instance().carryOut();
        handleWaitingHarpReport();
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
