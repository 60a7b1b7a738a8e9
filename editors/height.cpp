// Height (Z) editors: smoothing and attack filters, amplitude, stabilisation,
// modulation, inversion, and the minimum, centre, maximum and substitute
// heights.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "editors/heightencodings.h"
#include "editors/ownwrites.h"
#include "editors/settingwrites.h"
#include "editors/slidervalue.h"

namespace {
const UnitSetting smoothing{0xB6, 15, 19, 1304};
const UnitSetting attack{0xB6, 48, 20, 1305};
const UnitSetting amplitude{0xB6, 32, 18, 1306};
const UnitSetting stabilisation{0xB6, 1, 17, 1307};
// The two modulation entries differ only in their last number, as do the two inversion entries;
// the choice itself travels as the value 1 or 0.
const UnitSetting relativeModulation{0xB6, 16, 15, 1308};
const UnitSetting absoluteModulation{0xB6, 16, 15, 1309};
const UnitSetting inversionOn{0xB6, 127, 16, 1310};
const UnitSetting inversionOff{0xB6, 127, 16, 1311};
// The numbers do not follow the order of the heights: middle has 66 and 23, highest 65 and 22. The
// substitute height also has another first byte, 0xB7.
const UnitSetting lowestHeight{0xB6, 64, 21, 1300};
const UnitSetting middleHeight{0xB6, 66, 23, 1301};
const UnitSetting highestHeight{0xB6, 65, 22, 1302};
const UnitSetting substituteHeight{0xB7, 3, 83, 1303};

SmoothingScale unitSmoothingScale()
{
    // Worked out at each call, with nothing remembered: 8 and 2 still give the straight line, 8
    // and 3 the curve.
    return smoothingScale(comZt4q.versionPart(ComHwZt4q::FirmwareMajor),
                          comZt4q.versionPart(ComHwZt4q::FirmwareMinor));
}
} // namespace

void MainWindow::on_smoothZSpinBox_editingFinished()
{
    // Nothing is sent from here. Moving the slider triggers its valueChanged slot, which does the
    // write; an unchanged value triggers nothing.
    copyToSlider(ui->smoothZSpinBox, ui->smoothZSlider);
}

void MainWindow::on_filterZSpinBox_editingFinished()
{
    copyToSlider(ui->filterZSpinBox, ui->filterZSlider);
}

void MainWindow::on_ampZSpinBox_editingFinished()
{
    copyToSlider(ui->ampZSpinBox, ui->ampZSlider);
}

void MainWindow::on_stabZSpinBox_editingFinished()
{
    copyToSlider(ui->stabZSpinBox, ui->stabZSlider);
}

// The sliders write whatever sets them, the read-out included, and show the
// value the unit reports; a value beyond the slider's range is shown clamped
// without being written back.
void MainWindow::on_smoothZSlider_valueChanged(int value)
{
    // A true result ends the slot before anything is encoded or sent.
    if (OwnWrites::instance().putOffSlot(this, ui->smoothZSlider,
                                         &MainWindow::on_smoothZSlider_valueChanged))
        return;
    // One scale serves both directions of this write. A 15 goes out as 2 on the line and as 69 on
    // the curve; the 2 decoded on the curve would show 39.
    const SmoothingScale scale = unitSmoothingScale();
    const int reported =
        writeAndReadBack(this, smoothing, smoothingSent(value, scale), selectInputText());
    // A negative result carries no value, so slider and spin box stay as they are; 0 is a valid
    // report.
    if (reported >= 0)
        showSliderValue(ui->smoothZSlider, ui->smoothZSpinBox, smoothingShown(reported, scale));
}

void MainWindow::on_filterZSlider_valueChanged(int value)
{
    if (OwnWrites::instance().putOffSlot(this, ui->filterZSlider,
                                         &MainWindow::on_filterZSlider_valueChanged))
        return;
    // Attack needs no encoding: the slider's value is used as it is in both directions.
    const int reported = writeAndReadBack(this, attack, value, selectInputText());
    if (reported >= 0)
        showSliderValue(ui->filterZSlider, ui->filterZSpinBox, reported);
}

void MainWindow::on_ampZSlider_valueChanged(int value)
{
    if (OwnWrites::instance().putOffSlot(this, ui->ampZSlider,
                                         &MainWindow::on_ampZSlider_valueChanged))
        return;
    // Inverted around 40: a 40 is sent as 0 and a 1 as 39, and the report is turned back the same
    // way.
    const int reported = writeAndReadBack(this, amplitude, amplitudeSent(value), selectInputText());
    if (reported >= 0)
        showSliderValue(ui->ampZSlider, ui->ampZSpinBox, amplitudeShown(reported));
}

void MainWindow::on_stabZSlider_valueChanged(int value)
{
    if (OwnWrites::instance().putOffSlot(this, ui->stabZSlider,
                                         &MainWindow::on_stabZSlider_valueChanged))
        return;
    const int reported = writeAndReadBack(this, stabilisation, value, selectInputText());
    if (reported >= 0)
        showSliderValue(ui->stabZSlider, ui->stabZSpinBox, reported);
}

// Relative modulation is the unit's 1. The read-out sets the combo under the
// guard, so a re-read does not write it back.
void MainWindow::on_modulationZComboBox_currentIndexChanged(int index)
{
    if (updatingUi)
        return;
    const bool relative = index == 0;
    writeAndCheck(this, relative ? relativeModulation : absoluteModulation, relative ? 1 : 0,
                  selectInputText());
    // Follows the choice made, whatever the outcome of the write.
    ui->nbAbsoluteLabel->setVisible(!relative);
}

void MainWindow::on_invertZCheckBox_toggled(bool checked)
{
    // updatingUi is not consulted here: a toggle made by code is written like a click.
    writeAndCheck(this, checked ? inversionOn : inversionOff, checked ? 1 : 0, selectInputText());
}

void MainWindow::on_minHeightSpinBox_editingFinished()
{
    // editingFinished also fires when the box merely loses focus, hence the cache: each height box
    // has its own cell to compare with.
    sendIfChanged(this, ui->minHeightSpinBox, spinValueCache[minHeightCell], lowestHeight);
}

void MainWindow::on_centerHeightSpinBox_editingFinished()
{
    sendIfChanged(this, ui->centerHeightSpinBox, spinValueCache[centerHeightCell], middleHeight);
}

void MainWindow::on_maxHeightSpinBox_editingFinished()
{
    sendIfChanged(this, ui->maxHeightSpinBox, spinValueCache[maxHeightCell], highestHeight);
}

void MainWindow::on_subHeightSpinBox_editingFinished()
{
    sendIfChanged(this, ui->subHeightSpinBox, spinValueCache[subHeightCell], substituteHeight);
}
