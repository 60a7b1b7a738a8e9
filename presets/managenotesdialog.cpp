/*
 * Gives the shared slot manager its notes-preset setup: file, error codes, wording and form. The
 * order in the constructor matters, since the base has no lists or name field until attach() runs.
 */
#include "presets/managenotesdialog.h"
#include "ui_managenotesdialog.h"

namespace {
// The base keeps a reference to this object, not a copy, so it must outlive each dialog; static
// storage sees to that.
const ManageSlotsDialog::Kind notesManager{
    "ManageNotesDialog",
    presetslots::notesPresets,
    1014,
    1015,
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Preset does not exist"),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Cannot rename this preset.\nThis preset does not exist."),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Preset A does not exist"),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Cannot copy this preset.\nThis preset (A) does not exist."),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Preset B does not exist"),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Cannot copy this preset.\nThis preset (B) does not exist."),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Copy Preset "),
    QT_TRANSLATE_NOOP("ManageNotesDialog", " already exists, do you want to overwrite it?"),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Preset does not exist"),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Cannot remove this preset.\nThis preset does not exist."),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Remove Preset "),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Are you sure you want to Remove PRST_%1?"),
    QT_TRANSLATE_NOOP("ManageNotesDialog", "Preset removed"),
    QT_TRANSLATE_NOOP("ManageNotesDialog", " has been correctly removed."),
};
} // namespace

ManageNotesDialog::ManageNotesDialog(int index, QWidget *parent)
    : ManageSlotsDialog(notesManager, parent), ui(new Ui_ManageNotesDialog)
{
    ui->setupUi(this);
    // Needs the widgets that setupUi() creates. It also fills both lists and selects the slots, so
    // no separate refill is needed here.
    attach(ui->confAComboBox, ui->confBComboBox, ui->renameLineEdit, index);
}

ManageNotesDialog::~ManageNotesDialog()
{
    delete ui;
}

// Opens the base's protected refill to outside callers.
void ManageNotesDialog::updatePresetCombos()
{
    refillLists();
}
