// Quick modes of Port 1: one click switches its outputs and sets its
// selectors, its effect kinds and two detection settings to fixed values.
// Each widget changed runs its own slot, which writes the unit.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>

namespace {
// A combo set by index, or by the exact text of one of its items when
// `text` is set.
struct ComboValue {
    QComboBox *Ui_MainWindow::*combo;
    int index;
    const char *text = nullptr;
};

struct QuickMode {
    bool outputs[3];   // notes, effect 1, effect 2
    QList<ComboValue> combos;
    bool filterOff;
    int minTime;
    int maxTime;
};

// Port 1's outputs in its enable byte: notes, effect 1, effect 2.
constexpr int outputBits[3] = {0x01, 0x0C, 0x60};

using U = Ui_MainWindow;
const QuickMode basicHarp{{true, false, false},
                          {{&U::ChanNoteComboBox, 2},
                           {&U::NoteNoteComboBox, 0},
                           {&U::VelNoteComboBox, -1, "127"}},
                          false, 5, 15};
const QuickMode harpHeight{{true, true, false},
                           {{&U::ChanNoteComboBox, 2},
                            {&U::NoteNoteComboBox, 0},
                            {&U::VelNoteComboBox, -1, "127"},
                            {&U::ChanCC1ComboBox, 2},
                            {&U::ControlCC1ComboBox, -1, "0"},
                            {&U::ValCC1ComboBox, 3},
                            {&U::DescCC1ComboBox, 4}},
                           false, 5, 15};
const QuickMode trackingEffects{{false, false, true},
                                {{&U::ChanCC2ComboBox, 2},
                                 {&U::ControlCC2ComboBox, -1, "1"},
                                 {&U::ValCC2ComboBox, 2},
                                 {&U::DescCC2ComboBox, 1}},
                                false, 1, 15};
const QuickMode theremin{{true, true, true},
                         {{&U::ChanNoteComboBox, 2},
                          {&U::NoteNoteComboBox, -1, "63"},
                          {&U::VelNoteComboBox, -1, "127"},
                          {&U::ChanCC1ComboBox, 2},
                          {&U::ControlCC1ComboBox, -1, "0"},
                          {&U::ValCC1ComboBox, 2},
                          {&U::ChanCC2ComboBox, 2},
                          {&U::ControlCC2ComboBox, -1, "1"},
                          {&U::ValCC2ComboBox, 4},
                          {&U::DescCC1ComboBox, 4},
                          {&U::DescCC2ComboBox, 1}},
                         true, 1, 15};

void applyQuickMode(MainWindow *window, const QuickMode &mode)
{
    Ui_MainWindow *ui = window->ui;
    // One run from the first switch to the last slider's read-back.
    const MainWindow::RunMark applying(window, window->unitExchangeRunning);
    void (MainWindow::*const toggles[3])() = {&MainWindow::on_enableNotesOnOffButton_clicked,
                                              &MainWindow::on_enableEffect1Button_clicked,
                                              &MainWindow::on_enableEffect2Button_clicked};
    // A toggle reads the enable bytes anew before the next output is tested.
    for (int k = 0; k < 3; ++k) {
        if (bool(window->portEnableStates[0] & outputBits[k]) != mode.outputs[k])
            (window->*toggles[k])();
    }
    for (const ComboValue &value : mode.combos) {
        QComboBox *combo = ui->*value.combo;
        // A text the combo does not list leaves its item as it is.
        const int index = value.text ? combo->findText(QString::fromLatin1(value.text))
                                     : value.index;
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
    if (mode.filterOff)
        ui->enableAngFilterCheckBox->setChecked(false);
    ui->minTimeSlider->setValue(mode.minTime);
    ui->maxTimeSlider->setValue(mode.maxTime);
}
} // namespace

void MainWindow::on_harpEnabPushButton_clicked() { applyQuickMode(this, basicHarp); }
void MainWindow::on_harpHeightEnabPushButton_clicked() { applyQuickMode(this, harpHeight); }
void MainWindow::on_trackingEnabPushButton_clicked() { applyQuickMode(this, trackingEffects); }
void MainWindow::on_thereminEnabPushButton_clicked() { applyQuickMode(this, theremin); }

void MainWindow::resetModeButtonStyles()
{
    const QString style = QStringLiteral(
        "QPushButton {background-color:#336;} QPushButton:hover {background-color:#bb8800;} "
        "QPushButton:pressed {background-color:#bb0000;}");
    for (QPushButton *button : {ui->harpEnabPushButton, ui->harpHeightEnabPushButton,
                                ui->trackingEnabPushButton, ui->thereminEnabPushButton})
        button->setStyleSheet(style);
}
