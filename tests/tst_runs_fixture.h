#pragma once

// What the tests of the runs share: a row by its key, the unit's whole
// parameter table, the log, a configuration and notes that differ from the
// unit's, so that their loads write to it, and the kinds of run.

#include "tests/tst_calibration_fixture.h"

#include "app/messages.h"
#include "mapping/mappingtable.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>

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

// The codes of the failures logged.
inline QList<int> loggedCodes(const QString &log)
{
    QList<int> codes;
    static const QRegularExpression err(QStringLiteral("> Err (\\d+) _"));
    for (auto it = err.globalMatch(log); it.hasNext();)
        codes << it.next().captured(1).toInt();
    return codes;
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

// Every kind of run the tests start, over a unit read into the window.
enum class Run {
    ReadOut,
    MainConfig,
    NotesPreset,
    UserNotes,
    Assistant,
    Learning,
    LearnAll,
    Automatic,
    ToneShift,
    NotesSave,
    PortCount,
    Restart,
    QuickMode,
    OutputSwitch,
    // Not a run: one setting written and read back (the gain).
    SettingWrite
};

// Starts `run` on the presets savePresetsUnlikeTheUnit wrote; returns at its end.
inline void start(MainWindow *w, Run run)
{
    switch (run) {
    case Run::ReadOut:
        w->readDeviceParameters(false);
        break;
    case Run::MainConfig:
        w->loadPresetMain(1);
        break;
    case Run::NotesPreset:
        w->loadNotesPreset(0, 1);
        break;
    case Run::UserNotes:
        w->loadNotesUser(0, QStringLiteral("_User1"));
        break;
    case Run::Assistant:
        w->detectionAssistant();
        break;
    case Run::Learning:
        w->learnOneAngle(0);
        break;
    case Run::LearnAll:
        w->ui->actionLearn_All_One_by_One->trigger();
        break;
    case Run::Automatic:
        w->autoCalibration();
        break;
    case Run::ToneShift:
        w->toneShiftClicked(0, 0);
        break;
    case Run::NotesSave:
        w->saveNotesUser(0, 2);
        break;
    case Run::PortCount:
        w->on_nbPortsCombo_currentIndexChanged(1);
        break;
    case Run::Restart:
        w->restartDevice();
        break;
    case Run::QuickMode:
        w->on_thereminEnabPushButton_clicked();
        break;
    case Run::OutputSwitch:
        w->on_enableEffect1Button_clicked();
        break;
    case Run::SettingWrite: {
        QComboBox *gain = w->ui->hardAmpComboBox;
        gain->setCurrentIndex((gain->currentIndex() + 1) % gain->count());
        break;
    }
    }
}

} // namespace runs

Q_DECLARE_METATYPE(runs::Run)
