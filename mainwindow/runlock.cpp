// The run mark and the one lock it drives. A run waits for the unit by
// spinning the event loop, so whatever the user or the controller can reach
// would run inside its waits: while a run lasts, every action but Stop and
// Quit, the page tabs and the settings or mapping page on screen are
// disabled, and the controller's rows ask the same lock before they act.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QActionGroup>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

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
    if (runLockedPage)
        runLockedPage->setEnabled(true);
    runLockedPage = shown;
    if (runLockedPage)
        runLockedPage->setEnabled(false);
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
    if (locked != runLockHeld) {
        runLockHeld = locked;
        ++runLockChanges;
        for (QActionGroup *group : std::as_const(runLockedGroups))
            group->setEnabled(!locked);
        ui->tabWidget->tabBar()->setEnabled(!locked);
        lockShownPage();
    }
    // A refused close's notice lasts as long as the run that refused it.
    if (!firmwareRunInProgress() && ui->statusBar->currentMessage() == firmwareRunNotice())
        ui->statusBar->clearMessage();
    // A close put off for a run comes once the run has returned.
    if (closeAfterRun && !writingRunInProgress()) {
        closeAfterRun = false;
        QTimer::singleShot(0, this, &MainWindow::close);
    }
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
