// Notes presets and the user notes files of the three ports: the preset
// lists, loading into a port, saving a port's notes, and the Save and Manage
// buttons; the Manage button of the main configurations as well.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "editors/keyboard.h"
#include "presets/managemaindialog.h"
#include "presets/managenotesdialog.h"
#include "presets/presetfile.h"
#include "presets/presetvalue.h"
#include "presets/savenotesdialog.h"
#include "presets/slotfile.h"

#include <QComboBox>
#include <QScopedValueRollback>
#include <QSettings>

#include <array>
#include <optional>

namespace {
constexpr int presetNoteFailCode = 1009;
constexpr int missingPresetCode = 1010;
constexpr int userNoteFailCode = 1011;
constexpr int missingUserFileCode = 1012;
constexpr int unreadNoteCode = 1013;
constexpr int cannotReadCode = 1014;
constexpr int cannotWriteCode = 1015;

const SlotFile &presets = presetslots::notesPresets;
const QString validKey = QStringLiteral("Valid");
const QString nameKey = QStringLiteral("NamePreset");

QString noteKey(int beam)
{
    return QStringLiteral("Note") + QString::number(beam);
}

QString userFileName(int numUser)
{
    return QStringLiteral("_User") + QString::number(numUser) + QStringLiteral("_Notes.preset");
}

using PortNotes = std::array<int, MainWindow::beamCount>;

// The port's 16 notes as the unit reports them; none when a read fails, so
// that a save never mixes notes of this port with older ones.
std::optional<PortNotes> readPortNotes(int nPort)
{
    PortNotes notes;
    for (int i = 0; i < MainWindow::beamCount; ++i) {
        notes[i] = comZt4q.readParameter(128 + 16 * nPort + i);
        if (notes[i] < 0)
            return std::nullopt;
    }
    return notes;
}

// Saves the port's notes into `fileName`: into preset `slot`'s group, with
// `name` when it is not empty, or at the top level for a slot of 0. True
// when written; nothing happens without a unit.
bool saveNotes(MainWindow *window, int nPort, const QString &fileName, int slot,
               const QString &name)
{
    if (!comZt4q.isConnected())
        return false;
    // A file the settings class cannot parse would lose its unparsed lines.
    if (!PresetFile::read(fileName)->checkReadable(window, cannotReadCode))
        return false;
    std::optional<PortNotes> notes;
    {
        const MainWindow::RunMark reading(window, window->unitExchangeRunning);
        notes = readPortNotes(nPort);
    }
    if (!notes) {
        showMessage(window, MainWindow::tr("Notes not saved: a note could not be read from the unit."),
                    unreadNoteCode, QStringLiteral("xxx"), true);
        return false;
    }
    // Read again after the unit's waits, so that the write starts from the
    // file as it is now.
    PresetFile file(fileName);
    if (!file.checkReadable(window, cannotReadCode))
        return false;
    QSettings &settings = file.settings();
    settings.setValue(validKey, true);
    // The group as the file spells it, so that no second one is made.
    if (slot > 0)
        settings.beginGroup(presets.storedGroup(file, slot));
    if (!name.isEmpty())
        settings.setValue(nameKey, name);
    for (int i = 0; i < MainWindow::beamCount; ++i)
        settings.setValue(noteKey(i), (*notes)[i]);
    if (slot > 0)
        settings.endGroup();
    return file.commit(window, cannotWriteCode);
}
} // namespace

void MainWindow::updateNotesPresetList()
{
    const std::shared_ptr<const PresetFile> file = presets.read();
    const QStringList entries = presets.entryTexts(*file);
    for (QComboBox *combo : notesPresetCombos) {
        const int previous = combo->currentIndex();
        QScopedValueRollback<bool> guard(updatingUi, true);
        combo->clear();
        combo->addItem(tr("[Select Preset]"));
        combo->addItems(entries);
        combo->setCurrentIndex(previous > 0 && presets.exists(*file, previous) ? previous : 0);
        QCoreApplication::processEvents();
    }
}

void MainWindow::notesPresetComboChanged(int nPort, int index)
{
    if (updatingUi || index <= 0)
        return;
    loadNotesPreset(nPort, index);
}

void MainWindow::loadNotesPreset(int nPort, int nPreset)
{
    if (!comZt4q.isConnected())
        return;
    const std::shared_ptr<const PresetFile> file = presets.read();
    if (!file->checkReadable(this, cannotReadCode)) {
        notesPresetCombos[nPort]->setCurrentIndex(0);
        return;
    }
    if (!presets.exists(*file, nPreset)) {
        showMessage(this,
                    tr("Cannot open PRST_") + QString::number(nPreset)
                        + QStringLiteral("\nIn _zt4qNotes.preset"),
                    missingPresetCode, QStringLiteral("xxx"), true);
        notesPresetCombos[nPort]->setCurrentIndex(0);
        return;
    }
    const QString group = presets.storedGroup(*file, nPreset);
    if (!loadBeamNotes(nPort, file->keys(group), group, presetNoteFailCode))
        return;
    ui->statusBar->showMessage(tr("===== Notes Preset ") + QString::number(nPreset)
                                   + tr(" loaded ====="),
                               5000);
}

void MainWindow::notePresetClicked(int nPort, int user)
{
    if (updatingUi)
        return;
    loadNotesUser(nPort, QStringLiteral("_User") + QString::number(user + 1));
}

void MainWindow::loadNotesUser(int nPort, QString userName)
{
    if (!comZt4q.isConnected())
        return;
    const QString fileName = userName + QStringLiteral("_Notes.preset");
    const std::shared_ptr<const PresetFile> file = PresetFile::read(fileName);
    if (!file->checkReadable(this, cannotReadCode))
        return;
    const QVariantMap values = file->keys(QString());
    if (!values.contains(validKey)) {
        showMessage(this, tr("Cannot open ") + fileName, missingUserFileCode,
                    QStringLiteral("xxx"), true);
        return;
    }
    if (!loadBeamNotes(nPort, values, fileName, userNoteFailCode))
        return;
    ui->statusBar->showMessage(tr("===== ") + userName + tr(" loaded ====="), 5000);
}

bool MainWindow::loadBeamNotes(int nPort, const QVariantMap &values, const QString &source,
                               int failCode)
{
    const RunMark loading(this, presetLoadRunning);
    QList<int> notesInUse;
    for (int i = 0; i < beamCount; ++i) {
        if (!comZt4q.isConnected())
            return false;
        const QString key = noteKey(i);
        const auto stored = values.constFind(key);
        if (stored == values.cend())
            continue;
        const QVariant value = *stored;
        const auto note = presetvalue::integerIn(value, 0, 127);
        if (!note) {
            logLine(QStringLiteral("Preset value ignored: ") + source + QLatin1Char(' ') + key
                    + QLatin1Char('=') + presetvalue::fileText(value));
            continue;
        }
        writeBeamNote(nPort, i, *note, failCode);
        if (ui->nBeamsXComboBox->currentIndex() >= i)
            notesInUse << *note;
    }
    if (!comZt4q.isConnected())
        return false;
    // Looked up only now: the waits above may have replaced the keyboard.
    if (!updatingUi && keyboards[nPort])
        keyboards[nPort]->setAssignedNotes(notesInUse);
    return true;
}

void MainWindow::saveNotesPreset(int nPort, int indPreset, QString custName)
{
    if (saveNotes(this, nPort, presets.fileName, indPreset, custName))
        updateNotesPresetList();
}

void MainWindow::saveNotesUser(int nPort, int numUser)
{
    if (saveNotes(this, nPort, userFileName(numUser), 0, QString()))
        updateNotesPresetList();
}

void MainWindow::saveNotesDialogClicked(int nPort)
{
    if (!comZt4q.isConnected())
        return;
    SaveNotesDialog dialog(notesPresetCombos[nPort]->currentIndex(), this);
    dialog.setModal(true);
    connect(&dialog, &SaveNotesDialog::presetSaved, this,
            [this, nPort](int indPreset, QString namePreset) {
                saveNotesPreset(nPort, indPreset, namePreset);
            });
    connect(&dialog, &SaveNotesDialog::userSaved, this,
            [this, nPort](int numUser) { saveNotesUser(nPort, numUser); });
    dialog.exec();
}

void MainWindow::manageNotesDialogClicked(int nPort)
{
    ManageNotesDialog dialog(notesPresetCombos[nPort]->currentIndex(), this);
    dialog.setModal(true);
    connect(&dialog, &ManageNotesDialog::updateNow, this, &MainWindow::updateNotesPresetList);
    dialog.exec();
}

void MainWindow::on_mainManageButton_clicked()
{
    ManageMainDialog dialog(ui->mainConfigComboBox->currentIndex(), this);
    dialog.setModal(true);
    connect(&dialog, &ManageMainDialog::updateNow, this, [this] { updatePresetsMain(); });
    dialog.exec();
}
