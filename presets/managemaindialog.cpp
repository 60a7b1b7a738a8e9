/*
 * Supplies the shared slot manager with the file, message codes and texts for main configurations,
 * plus the form they appear in. The base class does the work; this class sets up the form first,
 * then hands over its lists and name field.
 */
#include "presets/managemaindialog.h"
#include "ui_managemaindialog.h"

namespace {
// Filled by position, so the entries must follow the field order of Kind. QT_TRANSLATE_NOOP only
// marks each text for extraction; the base translates it on use, in the context named first.
const ManageSlotsDialog::Kind mainManager{
    "ManageMainDialog",
    presetslots::mainConfigs,
    702,
    703,
    QT_TRANSLATE_NOOP("ManageMainDialog", "Conf does not exist"),
    QT_TRANSLATE_NOOP("ManageMainDialog",
                      "Cannot rename this configuration.\nThis configuration does not exist."),
    QT_TRANSLATE_NOOP("ManageMainDialog", "Conf A does not exist"),
    QT_TRANSLATE_NOOP("ManageMainDialog",
                      "Cannot copy this configuration.\nThis configuration (A) does not exist."),
    QT_TRANSLATE_NOOP("ManageMainDialog", "Conf B does not exist"),
    QT_TRANSLATE_NOOP("ManageMainDialog",
                      "Cannot copy this configuration.\nThis configuration (B) does not exist."),
    QT_TRANSLATE_NOOP("ManageMainDialog", "Copy Configuration "),
    QT_TRANSLATE_NOOP("ManageMainDialog", " already exists, do you want to overwrite it?"),
    QT_TRANSLATE_NOOP("ManageMainDialog", "Conf does not exist"),
    QT_TRANSLATE_NOOP("ManageMainDialog",
                      "Cannot remove this configuration.\nThis configuration does not exist."),
    QT_TRANSLATE_NOOP("ManageMainDialog", "Remove Configuration "),
    QT_TRANSLATE_NOOP("ManageMainDialog", "Are you sure you want to Remove CONFIG_%1?"),
    QT_TRANSLATE_NOOP("ManageMainDialog", "Configuration removed"),
    QT_TRANSLATE_NOOP("ManageMainDialog", " has been correctly removed."),
};
} // namespace

ManageMainDialog::ManageMainDialog(int index, QWidget *parent)
    : ManageSlotsDialog(mainManager, parent), ui(new Ui_ManageMainDialog)
{
    ui->setupUi(this);
    attach(ui->confAComboBox, ui->confBComboBox, ui->renameLineEdit, index);
}

// Frees only the holder of the form's pointers; Qt deletes the widgets as children of the dialog.
ManageMainDialog::~ManageMainDialog()
{
    delete ui;
}

void ManageMainDialog::updateConfigCombos()
{
    refillLists();
}
