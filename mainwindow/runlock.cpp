// The run mark and the one lock it drives. A run waits for the unit by
// spinning the event loop, so whatever the user or the controller can reach
// would run inside its waits: while a run lasts, every action but Stop and
// Quit, the page tabs and the settings or mapping page on screen are
// disabled, the menu titles with nothing left to use are dimmed, and the
// controller's rows ask the same lock before they act. What the run says on
// the status line stays there until the run changes it.
#include "mainwindow/mainwindow.h"
#include "mainwindow/deferredinput.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/unitwaits.h"
#include "editors/ownwrites.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

// Every action of the menus and the tool bar is a door to a run's waits but
// the run's own Stop and Quit, which ends the run first. An action that has a
// group of its own (the languages) is locked through that group.
void MainWindow::buildRunLock()
{
    auto *ownGroup = new QActionGroup(this);
    ownGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    runLockedGroups = {ownGroup};
    QList<QAction *> doors = ui->toolBar->actions();
    for (QMenu *menu : ui->menuBar->findChildren<QMenu *>())
        doors += menu->actions();
    for (QAction *action : std::as_const(doors)) {
        if (action->isSeparator() || action->menu() || action == ui->actionStopCal
            || action == ui->actionQuit || runLockedActions.contains(action))
            continue;
        runLockedActions << action;
        if (QActionGroup *group = action->actionGroup()) {
            if (!runLockedGroups.contains(group))
                runLockedGroups << group;
        } else {
            ownGroup->addAction(action);
        }
    }
    // A title of the menu bar is dimmed while a run lasts exactly when
    // nothing in its menu can be used: the lock holds its items, and the
    // run's own Stop and Quit, if there, are hidden or off. Its group keeps
    // the state the window gives the title, which shows once the lock goes.
    for (QAction *title : ui->menuBar->actions()) {
        if (!title->menu())
            continue;
        auto *group = new QActionGroup(this);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        group->addAction(title);
        runLockedTitles << group;
        // Stop comes and goes during a calibration.
        for (QAction *item : title->menu()->actions()) {
            if (!item->isSeparator() && !runLockedActions.contains(item))
                connect(item, &QAction::changed, this, &MainWindow::lockTitles);
        }
    }
    // The firmware page keeps its own controls off during its runs, and its
    // progress stays readable.
    runLockedPages = {ui->mainTab, ui->mappingTab};
    // Only the page on screen is disabled: the locked tabs keep the others
    // out of reach, and the page that code brings forward is locked in turn.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MainWindow::lockShownPage);
}

// Disabling a page reaches each of its thousands of widgets; the hidden one
// is left alone.
void MainWindow::lockShownPage()
{
    QWidget *current = ui->tabWidget->currentWidget();
    QWidget *shown = runLockHeld && runLockedPages.contains(current) ? current : nullptr;
    if (shown == runLockedPage)
        return;
    if (runLockedPage) {
        runLockedPage->setEnabled(true);
        // The focus goes back to where the user was on the page, unless a
        // box of the run or another window holds it now.
        QWidget *now = QApplication::focusWidget();
        if (runLockFocus && runLockFocus->isVisible() && (!now || now->window() == this))
            runLockFocus->setFocus();
    }
    runLockFocus = nullptr;
    runLockedPage = shown;
    if (runLockedPage) {
        // The window's own focus, also while another application is active.
        QWidget *focus = focusWidget();
        if (focus && runLockedPage->isAncestorOf(focus))
            runLockFocus = focus;
        // The focus leaves the page: a spin box would take that as the end
        // of an edit and write its value inside the run.
        const QSignalBlocker quiet(runLockFocus.data());
        runLockedPage->setEnabled(false);
    }
}

void MainWindow::lockTitles()
{
    for (QActionGroup *title : std::as_const(runLockedTitles)) {
        const QList<QAction *> items = title->actions().constFirst()->menu()->actions();
        const bool usable = std::any_of(items.cbegin(), items.cend(), [this](QAction *item) {
            return !item->isSeparator() && !runLockedActions.contains(item) && item->isVisible()
                   && item->isEnabled();
        });
        title->setEnabled(!runLockHeld || usable);
    }
}

// Hovering the menus sends status tips, empty ones here, which would wipe
// what the status line says while a run lasts (its step, a refused close's
// notice): only the run changes it then.
bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip && runInProgress()
        && !ui->statusBar->currentMessage().isEmpty())
        return true;
    return QMainWindow::event(event);
}

bool MainWindow::runInProgress() const
{
    return updaterExchangeRunning() || calibrationRunning || readoutRunning
           || presetLoadRunning || unitExchangeRunning;
}

bool MainWindow::runLockCovers(const QObject *door) const
{
    if (const auto *action = qobject_cast<const QAction *>(door))
        return runLockedActions.contains(action);
    if (const auto *widget = qobject_cast<const QWidget *>(door)) {
        for (const QWidget *page : runLockedPages) {
            if (widget == page || page->isAncestorOf(widget))
                return true;
        }
    }
    return false;
}

// The lock follows the mark; a group or page disabled here keeps the states
// the run sets on its actions and widgets, which show once the lock goes.
void MainWindow::runsChanged()
{
    const bool locked = runInProgress();
    runGoingOn = locked;
    if (locked != runLockHeld) {
        runLockHeld = locked;
        ++runLockChanges;
        for (QActionGroup *group : std::as_const(runLockedGroups))
            group->setEnabled(!locked);
        ui->tabWidget->tabBar()->setEnabled(!locked);
        lockShownPage();
        lockTitles();
    }
    // A run ends the edit it starts from: the input held before the run,
    // also what came behind the click that started it, is handed on now,
    // where the lock refuses what it refuses, and the run's Stop and Quit
    // act at once.
    if (locked) {
        UnitWaits::instance().endEditForRun();
        if (deferredInput)
            deferredInput->replay();
    }
    // A refused close's notice lasts as long as the run that refused it.
    if (!firmwareRunInProgress() && ui->statusBar->currentMessage() == firmwareRunNotice())
        ui->statusBar->clearMessage();
    // A close put off for a run comes once the run has returned.
    if (closeAfterRun && !writingRunInProgress()) {
        closeAfterRun = false;
        QTimer::singleShot(0, this, &MainWindow::close);
    }
    // The rows the run dropped have their line at its end, so that the next
    // run counts its own; the controller's messages that came meanwhile get
    // their turn after it.
    if (!locked)
        logRunDrops();
    if (!locked && (!extInQueue.isEmpty() || !extInDelayedRows.isEmpty()))
        QMetaObject::invokeMethod(this, &MainWindow::handleWaitingExtIn, Qt::QueuedConnection);
    // A widget's own write put off by an edit that a run ended waits for
    // the run's end.
    if (!locked && OwnWrites::instance().anyWaiting())
        QMetaObject::invokeMethod(this, [this] {
            if (!windowClosing)
                OwnWrites::instance().carryOut();
        }, Qt::QueuedConnection);
}

MainWindow::RunMark::RunMark(MainWindow *window, bool &flag, bool value)
    : window(window), flag(flag), previous(flag)
{
    flag = value;
    window->runsChanged();
}

MainWindow::RunMark::~RunMark()
{
    flag = previous;
    window->runsChanged();
}
