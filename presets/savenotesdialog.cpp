#include "presets/savenotesdialog.h"
#include "ui_savenotesdialog.h"

#include "presets/presetfile.h"
#include "presets/slotfile.h"

#include <QMessageBox>

namespace {
const SlotFile &presets = presetslots::notesPresets;
constexpr int cannotReadCode = 1014;
}

SaveNotesDialog::SaveNotesDialog(int index, QWidget *parent)
    : QDialog(parent), ui(new Ui_SaveNotesDialog)
{
    ui->setupUi(this);
    destinationExists = false;
    ui->saveListComboBox->clear();
    // The first entry becomes current as it is added: preset 1's name fills
    // the field, and stays there when the preselected preset has none.
    for (const QString &text : presets.entryTexts(*presets.read()))
        ui->saveListComboBox->addItem(text);
    ui->saveListComboBox->setCurrentIndex(index >= 1 ? index - 1 : 0);
    // Checked and unchecked again, so that the list and the name start disabled.
    ui->custRadio->setChecked(true);
    ui->user1Radio->setChecked(true);
}

SaveNotesDialog::~SaveNotesDialog()
{
    delete ui;
}

void SaveNotesDialog::on_custRadio_toggled(bool checked)
{
    ui->saveListComboBox->setEnabled(checked);
    ui->nameLabel->setEnabled(checked);
    ui->nameLineEdit->setEnabled(checked);
}

void SaveNotesDialog::on_saveListComboBox_currentIndexChanged(int index)
{
    const std::shared_ptr<const PresetFile> file = presets.read();
    const bool exists = presets.exists(*file, index + 1);
    // A free preset keeps whatever the field holds.
    if (exists)
        ui->nameLineEdit->setText(presets.name(*file, index + 1));
    destinationExists = exists;
}

void SaveNotesDialog::on_savePushButton_clicked()
{
    const int preset = ui->saveListComboBox->currentIndex() + 1;
    // A file that cannot be written is reported before any question.
    if (ui->custRadio->isChecked() && !presets.read()->checkReadable(this, cannotReadCode))
        return;
    if (destinationExists && ui->custRadio->isChecked()
        && QMessageBox::information(this, tr("Preset already exists"),
                                    tr("Preset ") + QString::number(preset)
                                        + tr(" already exists.\nDo you want to overwrite it?"),
                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
               == QMessageBox::Cancel)
        return;
    if (ui->user1Radio->isChecked())
        emit userSaved(1);
    else if (ui->user2Radio->isChecked())
        emit userSaved(2);
    else if (ui->user3Radio->isChecked())
        emit userSaved(3);
    else if (ui->custRadio->isChecked())
        emit presetSaved(preset, ui->nameLineEdit->text());
    close();
}

void SaveNotesDialog::on_cancelPushButton_clicked()
{
    close();
}
