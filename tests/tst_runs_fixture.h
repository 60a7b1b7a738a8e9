#pragma once

// What the tests of the runs share: a row by its key, the unit's whole
// parameter table, the log, and a configuration and notes that differ from
// the unit's, so that their loads write to it.

#include "tests/tst_calibration_fixture.h"

#include "app/messages.h"
#include "mapping/mappingtable.h"

#include <QFile>

namespace runs {

inline int rowOf(const QString &key)
{
    const QList<MappingRowDefinition> &rows = mappingRowDefinitions();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].key() == key)
            return row;
    }
    return -1;
}

inline QList<int> parametersOf(const SimulatedUnit &unit)
{
    QList<int> values;
    for (int index = 0; index < SimulatedUnit::parameterCount; ++index)
        values << unit.parameter(index);
    return values;
}

inline QString logText()
{
    QFile file(logFileName());
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

// Main configuration 1, notes preset 1 and user notes 1 of port 1, named `name`.
inline bool savePresetsUnlikeTheUnit(const QString &name)
{
    auto b = readout::connectedBench();
    if (!b)
        return false;
    MainWindow *w = b->window.get();
    w->ui->detLevelSlider->setValue(1200);
    w->updatingUi = true;
    for (int beam = 0; beam < MainWindow::beamCount; ++beam)
        w->noteCombos[0][beam]->setCurrentIndex(70 - beam);
    w->updatingUi = false;
    w->savePresetMain(1, name, true, true, true, true, true);
    w->saveNotesPreset(0, 1, name);
    w->saveNotesUser(0, 1);
    return true;
}

} // namespace runs
