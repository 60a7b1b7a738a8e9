// Main configurations: the key table, the list of slots, saving a slot and
// the Save button. Loading a slot is in mainconfigload.cpp.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "presets/mainconfigfile.h"
#include "presets/mainconfigkeys.h"
#include "presets/presetfile.h"
#include "presets/savemaindialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSpinBox>

namespace {
using mainconfig::Encoding;
using mainconfig::KeyDescriptor;

constexpr int cannotReadCode = 702;
constexpr int cannotWriteCode = 703;

// The value a key stores, taken from the window as it stands.
QVariant savedValue(const MainWindow &window, const KeyDescriptor &d)
{
    switch (d.encoding) {
    case Encoding::ComboIndex:
        return window.findChild<QComboBox *>(d.widget)->currentIndex();
    case Encoding::SliderValue:
    case Encoding::SpinValue:
        return window.findChild<QSpinBox *>(d.widget)->value();
    case Encoding::CheckState:
        return int(window.findChild<QCheckBox *>(d.widget)->checkState());
    case Encoding::Angle:
        return window.angleSpinBoxes[d.index]->value();
    case Encoding::Mask:
        return window.beamEnableMasks[d.port];
    case Encoding::Checked:
        return window.findChild<QCheckBox *>(d.widget)->isChecked();
    case Encoding::EnableBits:
        return (window.portEnableStates[d.port] & mainconfig::enableBits[d.index]) != 0;
    case Encoding::Note:
        return window.noteCombos[d.port][d.index]->currentIndex();
    }
    return QVariant();
}
} // namespace

void MainWindow::initMainConfigKeys()
{
    const QList<KeyDescriptor> &table = mainconfig::keyTable();
    for (int k = 0; k < mainconfig::keyCount; ++k)
        mainConfigKeys[k] = table[k].key;
    updatePresetsMain();
}

void MainWindow::updatePresetsMain()
{
    QComboBox *list = ui->mainConfigComboBox;
    const int previous = list->currentIndex();
    QScopedValueRollback<bool> guard(updatingUi, true);
    const std::shared_ptr<const PresetFile> file = mainconfig::read();
    list->clear();
    list->addItem(tr("[Select Main Config]"));
    list->addItems(mainconfig::slotEntryTexts(*file));
    list->setCurrentIndex(previous > 0 && mainconfig::slotExists(*file, previous) ? previous : 0);
    QCoreApplication::processEvents();
}

void MainWindow::savePresetMain(int indPre, QString nameConfig, bool incDet, bool incHeight,
                                bool incAngles, bool incNotes, bool incVarsX)
{
    PresetFile file(mainconfig::fileName);
    // A file the settings class cannot parse would lose its unparsed lines.
    if (!file.checkReadable(this, cannotReadCode))
        return;
    QSettings &settings = file.settings();
    // The group as the file spells it, so that no second one is made.
    settings.beginGroup(file.spelling(mainconfig::groupName(indPre)));
    settings.remove(QString());
    settings.setValue(mainconfig::labelKey, nameConfig);
    // By mainconfig::Include: detection, height, X effects, angles, notes.
    const bool included[] = {incDet, incHeight, incVarsX, incAngles, incNotes};
    // Ports 3 and 4 only when the unit has that many port pairs.
    const int lastPort = qMax(0, ui->nbPortsCombo->currentIndex());
    for (const KeyDescriptor &d : mainconfig::keyTable()) {
        if (included[int(d.include)] && d.port <= lastPort)
            settings.setValue(d.key, savedValue(*this, d));
    }
    settings.endGroup();
    if (!file.commit(this, cannotWriteCode))
        return;
    ui->statusBar->showMessage(tr("===== Main Preset ") + QString::number(indPre)
                                   + tr(" saved ====="),
                               5000);
    updatePresetsMain();
    // Another slot than the selected one is loaded through the selection.
    ui->mainConfigComboBox->setCurrentIndex(indPre);
}

void MainWindow::on_mainConfigComboBox_currentIndexChanged(int index)
{
    if (updatingUi || index <= 0)
        return;
    loadPresetMain(index);
}

void MainWindow::on_mainSaveAsButton_clicked()
{
    SaveMainDialog dialog(ui->mainConfigComboBox->currentIndex(), this);
    dialog.setModal(true);
    connect(&dialog, &SaveMainDialog::saveConfigValidated, this, &MainWindow::savePresetMain);
    dialog.exec();
}
