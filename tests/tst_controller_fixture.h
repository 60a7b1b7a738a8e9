#pragma once

// A unit read into a window with an external controller on the fake MIDI
// system: its messages reach the window through the real router.

#include "tests/tst_readout_fixture.h"

#include "mapping/mapspinbox.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace controller {

const QString padsIn = QStringLiteral("Pads");
const QString padsOut = QStringLiteral("Pads Out");

// A unit read into a window, with a controller whose input and output the
// window has chosen.
inline std::unique_ptr<readout::Bench> controlledBench(const QMap<int, int> &unit = {})
{
    auto b = readout::connectedBench(unit);
    if (!b)
        return nullptr;
    FakeMidiPlatform &platform = b->unit->platform;
    platform.addInput(padsIn);
    platform.addOutput(padsOut);
    MainWindow *w = b->window.get();
    // The rows are given their values through their boxes.
    w->makeMappingWidgets(MainWindow::mappingRowCount);
    {
        const QSignalBlocker in(w->ui->extMidiInComboBox);
        const QSignalBlocker out(w->ui->extMidiOutComboBox);
        w->ui->extMidiInComboBox->addItem(padsIn);
        w->ui->extMidiInComboBox->setCurrentIndex(w->ui->extMidiInComboBox->count() - 1);
        w->ui->extMidiOutComboBox->addItem(padsOut);
        w->ui->extMidiOutComboBox->setCurrentIndex(w->ui->extMidiOutComboBox->count() - 1);
    }
    if (extInPort.openByName(padsIn, w) != 0 || extInPort.currentPortName() != padsIn
        || extInPort.start() != 0 || extOutPort.openByName(padsOut) != 0
        || extOutPort.currentPortName() != padsOut)
        return nullptr;
    platform.clearSent();
    return b;
}

// Gives a row its match values as the boxes do.
inline void mapRow(MainWindow *w, int row, int channel, int data1, int data2)
{
    const int values[3] = {channel, data1, data2};
    for (int c = 0; c < 3; ++c)
        w->mappingSpins[row][c]->setValue(values[c]);
    w->updateMappingRow(row);
}

} // namespace controller
