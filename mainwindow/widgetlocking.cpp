// Locking, showing and restoring the tracked widgets; the calibration actions;
// the wheel filter of the form's value widgets.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

void MainWindow::lockTrackedWidgets(bool hide)
{
    for (QWidget *w : trackedWidgets) {
        if (!w)
            continue;
        w->setEnabled(false);
        if (hide)
            w->hide();
    }
}

void MainWindow::showTrackedWidgets()
{
    for (QWidget *w : trackedWidgets) {
        if (!w)
            continue;
        w->show();
        w->setEnabled(true);
    }
}

// The widget's own flags are kept, not the state it inherits: a section that
// is disabled only through its disabled page must come back enabled.
void MainWindow::saveTrackedWidgetStates()
{
    for (int i = 0; i < trackedWidgetCount; ++i) {
        if (QWidget *w = trackedWidgets[i]) {
            savedEnabledStates[i] = !w->testAttribute(Qt::WA_ForceDisabled);
            savedHiddenStates[i] = w->isHidden();
        }
    }
}

void MainWindow::restoreTrackedWidgetStates()
{
    for (int i = 0; i < trackedWidgetCount; ++i) {
        if (QWidget *w = trackedWidgets[i]) {
            w->setEnabled(savedEnabledStates[i]);
            w->setHidden(savedHiddenStates[i]);
        }
    }
}

void MainWindow::setTrackedWidgetState(int index, bool enable, bool hide)
{
    if (index < 0 || index >= trackedWidgetCount || !trackedWidgets[index])
        return;
    QWidget *w = trackedWidgets[index];
    if (w->isHidden() && enable) {
        w->show();
        w->setEnabled(true);
        return;
    }
    w->setEnabled(enable);
    if (!enable && hide)
        w->hide();
}

void MainWindow::setCalibrationActionsState(bool enabled, bool visible)
{
    QAction *const actions[] = {ui->actionDetection_Assistant, ui->actionAuto_Calibration,
                                ui->actionLearn_One_Angle, ui->actionLearn_All_One_by_One,
                                ui->actionInvert_X_Notes};
    for (QAction *action : actions)
        action->setEnabled(enabled);
    for (QAction *action : actions)
        action->setVisible(visible);
}

void MainWindow::setStatusLabelText(const QString &text)
{
    ui->statusLabel->setText(text);
}

void MainWindow::setFlashButtonText(const QString &text)
{
    ui->flashProgButton->setText(text);
}

// Other events pass untouched: accepting them here would swallow the
// shortcut overrides, and with them Esc, Space, F5 and Ctrl+S while one of
// these widgets has the focus.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->mappingTab) {
        if (event->type() == QEvent::Show)
            mappingPageShown();
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    const bool valueWidget = qobject_cast<QSpinBox *>(watched)
                          || qobject_cast<QDoubleSpinBox *>(watched)
                          || qobject_cast<QSlider *>(watched)
                          || qobject_cast<QComboBox *>(watched);
    if (valueWidget && !static_cast<QWidget *>(watched)->hasFocus()) {
        // Left unaccepted, the turn goes on to the parents: a scroll area scrolls.
        event->ignore();
        return true;
    }
    event->accept();
    return false;
}
