// Detection settings of the main tab: frame rate, threshold, minimum and
// maximum interaction time, note-off release and hardware gain.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "editors/encodings.h"
#include "editors/feedback.h"
#include "editors/ownwrites.h"
#include "editors/settingwrites.h"
#include "editors/slidervalue.h"

#include <QScopedValueRollback>

namespace {
// A setting written from its slider as one Control Change on channel 1 and
// read back from one parameter.
struct SliderSetting {
    int data1;
    int parameter;
    int code;
    int (*sent)(int value);
    int (*shown)(int raw);
};

const SliderSetting frameRate{
    20, 4, 311, [](int v) { return (v - 50) & 0xFF; }, [](int raw) { return raw + 50; }};
const SliderSetting minimumTime{18, 5, 309, detectionSpeedSent, detectionSpeedShown};
const SliderSetting maximumTime{19, 6, 310, speedSelectivitySent, speedSelectivityShown};
const SliderSetting release{
    21, 9, 312, [](int v) { return v & 0xFF; }, [](int raw) { return raw; }};

// Writes the slider's value and shows what the unit holds afterwards. A
// value shown that differs from the slider's runs this once more for it.
void writeSlider(QWidget *window, const SliderSetting &setting, QSlider *slider,
                 QSpinBox *spinBox, int value)
{
    if (OwnWrites::instance().putOff(slider, [=, &setting] {
            writeSlider(window, setting, slider, spinBox, slider->value());
        }))
        return;
    const UnitSetting written{0xB0, setting.data1, setting.parameter, setting.code};
    const int raw = writeAndReadBack(window, written, setting.sent(value), noFeedbackText());
    if (raw >= 0)
        showSliderValue(slider, spinBox, setting.shown(raw));
}
} // namespace

void MainWindow::on_FPSspinBox_editingFinished()
{
    copyToSlider(ui->FPSspinBox, ui->FPSSlider);
}

void MainWindow::on_detLevelspinBox_editingFinished()
{
    copyToSlider(ui->detLevelspinBox, ui->detLevelSlider);
}

void MainWindow::on_minTimeSpinBox_editingFinished()
{
    copyToSlider(ui->minTimeSpinBox, ui->minTimeSlider);
}

void MainWindow::on_maxTimeSpinBox_editingFinished()
{
    copyToSlider(ui->maxTimeSpinBox, ui->maxTimeSlider);
}

void MainWindow::on_releaseSpinBox_editingFinished()
{
    copyToSlider(ui->releaseSpinBox, ui->releaseSlider);
}

void MainWindow::on_FPSSlider_valueChanged(int value)
{
    writeSlider(this, frameRate, ui->FPSSlider, ui->FPSspinBox, value);
}

void MainWindow::on_minTimeSlider_valueChanged(int value)
{
    writeSlider(this, minimumTime, ui->minTimeSlider, ui->minTimeSpinBox, value);
}

void MainWindow::on_maxTimeSlider_valueChanged(int value)
{
    writeSlider(this, maximumTime, ui->maxTimeSlider, ui->maxTimeSpinBox, value);
}

void MainWindow::on_releaseSlider_valueChanged(int value)
{
    writeSlider(this, release, ui->releaseSlider, ui->releaseSpinBox, value);
}

// Two halves, each read back before the next goes out. The flag keeps the
// slider's own change, when the value read is shown, from writing again; a
// step the slider makes on its own during the waits is put off.
void MainWindow::on_detLevelSlider_valueChanged(int value)
{
    if (OwnWrites::instance().putOffSlot(this, ui->detLevelSlider,
                                         &MainWindow::on_detLevelSlider_valueChanged))
        return;
    if (thresholdWriteActive)
        return;
    const QScopedValueRollback<bool> active(thresholdWriteActive, true);
    const ThresholdBytes bytes = thresholdBytes(value);
    comZt4q.sendMessage(0xB0, 16, bytes.low);
    const int low = comZt4q.readParameter(2);
    if (low < 0) {
        showNoFeedback(this, 307);
        return;
    }
    comZt4q.sendMessage(0xB0, 17, bytes.high);
    const int high = comZt4q.readParameter(3);
    if (high < 0) {
        showNoFeedback(this, 308);
        return;
    }
    showSliderValue(ui->detLevelSlider, ui->detLevelspinBox, thresholdValue(low, high));
}

void MainWindow::on_hardAmpComboBox_currentIndexChanged(int index)
{
    // A combo left without an item (a gain beyond the list) has nothing to send.
    if (updatingUi || index < 0)
        return;
    comZt4q.sendMessage(0xB0, 15, index & 0xFF);
    if (comZt4q.readParameter(8) != index)
        showNoFeedback(this, 10136);
}
