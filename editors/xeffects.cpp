// X-axis effect editors: ranges and substitute values of position, width and
// glide, glide stabilisation, inversion bits and substitute-enable bits.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "editors/ownwrites.h"
#include "editors/settingwrites.h"
#include "editors/slidervalue.h"

namespace {
// Sent as 0xB0, 23, value and read back through parameter 11; 1209 is the code shown on failure.
const UnitSetting glideStabilisation{0xB0, 23, 11, 1209};

// The two bytes of bits, written whole: the inversion of position, width and
// glide, and the substitute values switched on per port and effect.
UnitSetting inversionByte(int code)
{
    // Three check boxes share this message and parameter 10, so only the code tells which of them
    // failed.
    return {0xB4, 127, 10, code};
}

UnitSetting substituteEnableByte(int code)
{
    return {0xB7, 70, 84, code};
}

// Read, modify, write, verify. The other bits keep what the unit reported;
// a byte that cannot be read is not built, so nothing is sent. The check
// box keeps the user's state whatever happens.
void setUnitBit(QWidget *parent, const UnitSetting &byte, int bit, bool on)
{
    // The byte is read anew for each toggle, not kept here, so the bits of the other check boxes
    // go back as the unit holds them now.
    const int reported = comZt4q.readParameter(byte.parameter);
    if (reported < 0) {
        showMessage(parent, noFeedbackText(), byte.code, QStringLiteral("xxx"), true);
        return;
    }
    // With 0x05 reported, switching bit 0x02 on sends 0x07 and switching bit 0x04 off sends 0x01.
    // A bit that already stands as wanted is sent all the same.
    writeAndCheck(parent, byte, on ? reported | bit : reported & ~bit, noFeedbackText());
}
} // namespace

// This slot and the eight after it differ only in spin box, cell and message. Qt emits
// editingFinished on Enter or loss of focus even without a change; the comparison with the cell
// keeps such an edit from being sent.
void MainWindow::on_minPosXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->minPosXSpinBox, spinValueCache[minPosXCell], {0xB0, 112, 74, 1210});
}

void MainWindow::on_maxPosXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->maxPosXSpinBox, spinValueCache[maxPosXCell], {0xB0, 113, 75, 1211});
}

void MainWindow::on_minWidthXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->minWidthXSpinBox, spinValueCache[minWidthXCell],
                  {0xB0, 114, 76, 1212});
}

void MainWindow::on_maxWidthXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->maxWidthXSpinBox, spinValueCache[maxWidthXCell],
                  {0xB0, 115, 77, 1213});
}

void MainWindow::on_minGlideXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->minGlideXSpinBox, spinValueCache[minGlideXCell],
                  {0xB0, 116, 78, 1217});
}

void MainWindow::on_maxGlideXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->maxGlideXSpinBox, spinValueCache[maxGlideXCell],
                  {0xB0, 117, 79, 1218});
}

// The substitute values use status 0xB7 with data 1 from 0 to 2, where the limits above use 0xB0
// with 112 to 117. The read-back parameters run on from 74 to 82 across both groups.
void MainWindow::on_subPosXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->subPosXSpinBox, spinValueCache[subPosXCell], {0xB7, 0, 80, 1214});
}

void MainWindow::on_subWidthXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->subWidthXSpinBox, spinValueCache[subWidthXCell], {0xB7, 1, 81, 1215});
}

void MainWindow::on_subGlideXSpinBox_editingFinished()
{
    sendIfChanged(this, ui->subGlideXSpinBox, spinValueCache[subGlideXCell], {0xB7, 2, 82, 1216});
}

// The write follows from the slider's valueChanged, which Qt emits only on a change: finishing at
// the value the slider already has sends nothing.
void MainWindow::on_stabGlideSpinBox_editingFinished()
{
    copyToSlider(ui->stabGlideSpinBox, ui->stabGlideSlider);
}

void MainWindow::on_stabGlideSlider_valueChanged(int value)
{
    if (OwnWrites::instance().putOffSlot(this, ui->stabGlideSlider,
                                         &MainWindow::on_stabGlideSlider_valueChanged))
        return;
    const int reported = writeAndReadBack(this, glideStabilisation, value, noFeedbackText());
    // A reported value within the range that differs from the slider's moves it and runs this slot
    // again. If 50 is sent and 48 reported, 48 is sent next; once the unit reports 48 too, the
    // slider no longer changes and the exchange ends.
    if (reported >= 0)
        showSliderValue(ui->stabGlideSlider, ui->stabGlideSpinBox, reported);
}

// Qt emits toggled for changes made in code as well, so setting this box without blocking its
// signals also writes to the unit.
void MainWindow::on_invertPosXCheckBox_toggled(bool checked)
{
    setUnitBit(this, inversionByte(1200), 0x01, checked);
}

void MainWindow::on_invertWidthXCheckBox_toggled(bool checked)
{
    setUnitBit(this, inversionByte(1201), 0x02, checked);
}

void MainWindow::on_invertGlideXCheckBox_toggled(bool checked)
{
    setUnitBit(this, inversionByte(1202), 0x04, checked);
}

// The six boxes take neighbouring bits of one byte in pairs: 0x01 and 0x02 here, then 0x04 and
// 0x08, then 0x10 and 0x20.
void MainWindow::on_activSubEffect11CheckBox_toggled(bool checked)
{
    setUnitBit(this, substituteEnableByte(1203), 0x01, checked);
}

void MainWindow::on_activSubEffect12CheckBox_toggled(bool checked)
{
    setUnitBit(this, substituteEnableByte(1204), 0x02, checked);
}

void MainWindow::on_activSubEffect31CheckBox_toggled(bool checked)
{
    setUnitBit(this, substituteEnableByte(1205), 0x04, checked);
}

void MainWindow::on_activSubEffect32CheckBox_toggled(bool checked)
{
    setUnitBit(this, substituteEnableByte(1206), 0x08, checked);
}

void MainWindow::on_activSubEffect41CheckBox_toggled(bool checked)
{
    setUnitBit(this, substituteEnableByte(1207), 0x10, checked);
}

void MainWindow::on_activSubEffect42CheckBox_toggled(bool checked)
{
    setUnitBit(this, substituteEnableByte(1208), 0x20, checked);
}
