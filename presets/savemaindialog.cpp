#include "presets/savemaindialog.h"
#include "ui_savemaindialog.h"

#include "presets/mainconfigfile.h"
#include "presets/presetfile.h"

#include <QMessageBox>

namespace {
constexpr int cannotReadCode = 702;
}

SaveMainDialog::SaveMainDialog(int index, QWidget *parent)
    : QDialog(parent), ui(new Ui_SaveMainDialog)
{
    ui->setupUi(this);
    destinationExists = false;
    ui->saveListComboBox->clear();
    // The first entry becomes current as it is added: slot 1's label fills
    // the field, and stays there when the preselected slot has none.
    for (const QString &text : mainconfig::slotEntryTexts(*mainconfig::read()))
        ui->saveListComboBox->addItem(text);
    ui->saveListComboBox->setCurrentIndex(index >= 1 ? index - 1 : 0);
}

SaveMainDialog::~SaveMainDialog()
{
    delete ui;
}

void SaveMainDialog::on_saveListComboBox_currentIndexChanged(int index)
{
    const std::shared_ptr<const PresetFile> file = mainconfig::read();
    const bool exists = mainconfig::slotExists(*file, index + 1);
    // An empty slot keeps whatever the field holds.
    if (exists)
        ui->nameLineEdit->setText(mainconfig::slotLabel(*file, index + 1));
    destinationExists = exists;
}

void SaveMainDialog::on_savePushButton_clicked()
{
    const int slot = ui->saveListComboBox->currentIndex() + 1;
    // A file that cannot be written is reported before any question.
    if (!mainconfig::read()->checkReadable(this, cannotReadCode))
        return;
    if (destinationExists
        && QMessageBox::information(this, tr("Configuration already exists"),
                                    tr("Configuration ") + QString::number(slot)
                                        + tr(" already exists.\nDo you want to overwrite it?"),
                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
               != QMessageBox::Ok)
        return;
    emit saveConfigValidated(slot, ui->nameLineEdit->text(), ui->includeDetCheckBox->isChecked(),
                             ui->includeHeightCheckBox->isChecked(),
                             ui->includeAnglesCheckBox->isChecked(),
                             ui->includeNotesCheckBox->isChecked(),
                             ui->includeVarsXCheckBox->isChecked());
    close();
}

void SaveMainDialog::on_cancelPushButton_clicked()
{
    close();
}
