#include "presets/manageslotsdialog.h"

#include "presets/presetfile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>

ManageSlotsDialog::ManageSlotsDialog(const Kind &kind, QWidget *parent)
    : QDialog(parent), kind(kind)
{
}

void ManageSlotsDialog::attach(QComboBox *slotA, QComboBox *slotB, QLineEdit *nameEdit, int index)
{
    listA = slotA;
    listB = slotB;
    renameEdit = nameEdit;
    refillLists();
    const int entry = index >= 1 ? index - 1 : 0;
    listA->setCurrentIndex(entry);
    listB->setCurrentIndex(entry);
}

// The lists' signals stay live: the refill runs the selection of slot A as
// entries come and go, which can put slot 1's name into the field.
void ManageSlotsDialog::refillLists()
{
    const int a = listA->currentIndex();
    const int b = listB->currentIndex();
    listA->clear();
    listB->clear();
    for (const QString &entry : kind.file.entryTexts()) {
        listA->addItem(entry);
        listB->addItem(entry);
    }
    listA->setCurrentIndex(a);
    listB->setCurrentIndex(b);
}

QString ManageSlotsDialog::text(const char *source) const
{
    return QCoreApplication::translate(kind.context, source);
}

bool ManageSlotsDialog::confirm(const QString &title, const QString &message)
{
    return QMessageBox::information(this, title, message, QMessageBox::Ok | QMessageBox::Cancel,
                                    QMessageBox::Ok)
           != QMessageBox::Cancel;
}

bool ManageSlotsDialog::fileReadable()
{
    return PresetFile::checkReadable(this, kind.file.fileName, kind.cannotReadCode);
}

bool ManageSlotsDialog::commit(QSettings &settings)
{
    return PresetFile::commit(this, settings, kind.file.fileName, kind.cannotWriteCode);
}

void ManageSlotsDialog::on_closePushButton_clicked()
{
    emit updateNow();
    close();
}

void ManageSlotsDialog::on_confAComboBox_currentIndexChanged(int index)
{
    // Entry -1 (an empty list) stands for slot 0, which never exists.
    QSettings settings(kind.file.fileName, QSettings::IniFormat);
    const int slot = index + 1;
    if (kind.file.exists(settings, slot) && kind.file.hasName(settings, slot))
        renameEdit->setText(kind.file.name(settings, slot));
}

bool ManageSlotsDialog::operate(const char *missingTitle, const char *missingText,
                                const std::function<bool(QSettings &, int, int)> &change)
{
    if (!fileReadable())
        return false;
    const int a = listA->currentIndex() + 1;
    const int b = listB->currentIndex() + 1;
    QSettings settings(kind.file.fileName, QSettings::IniFormat);
    if (!kind.file.exists(settings, a)) {
        QMessageBox::warning(this, text(missingTitle), text(missingText));
        return false;
    }
    if (!change(settings, a, b) || !commit(settings))
        return false;
    refillLists();
    return true;
}

void ManageSlotsDialog::on_renamePushButton_clicked()
{
    operate(kind.renameMissingTitle, kind.renameMissingText, [this](QSettings &settings, int a, int) {
        settings.beginGroup(kind.file.storedGroup(settings, a));
        settings.setValue(kind.file.nameKey, renameEdit->text());
        settings.endGroup();
        return true;
    });
}

// B becomes a copy of A: its own keys go. A is read first, so that a slot
// copied onto itself stays as it is.
void ManageSlotsDialog::on_copyPushButton_clicked()
{
    operate(kind.copyMissingTitle, kind.copyMissingText, [this](QSettings &settings, int a, int b) {
        const SlotFile &file = kind.file;
        const GroupContent content = readGroup(settings, file.storedGroup(settings, a));
        if (file.exists(settings, b)
            && !confirm(text(kind.copyTitle) + QString::number(a),
                        file.groupName(b) + text(kind.overwriteText)))
            return false;
        replaceGroup(settings, file.storedGroup(settings, b), content);
        return true;
    });
}

// A and B exchange their contents whole: each ends with exactly the keys
// the other had.
void ManageSlotsDialog::on_swapPushButton_clicked()
{
    operate(kind.copyMissingTitle, kind.copyMissingText, [this](QSettings &settings, int a, int b) {
        const SlotFile &file = kind.file;
        if (!file.exists(settings, b)) {
            QMessageBox::warning(this, text(kind.swapMissingTitle), text(kind.swapMissingText));
            return false;
        }
        const QString groupA = file.storedGroup(settings, a);
        const QString groupB = file.storedGroup(settings, b);
        const GroupContent contentA = readGroup(settings, groupA);
        const GroupContent contentB = readGroup(settings, groupB);
        replaceGroup(settings, groupA, contentB);
        replaceGroup(settings, groupB, contentA);
        return true;
    });
}

void ManageSlotsDialog::on_deletePushButton_clicked()
{
    int removed = 0;
    const bool done = operate(kind.removeMissingTitle, kind.removeMissingText,
                              [this, &removed](QSettings &settings, int a, int) {
                                  const QString number = QString::number(a);
                                  if (!confirm(text(kind.removeTitle) + number,
                                               text(kind.removeText) + number + QLatin1Char('?')))
                                      return false;
                                  settings.remove(kind.file.storedGroup(settings, a));
                                  removed = a;
                                  return true;
                              });
    if (done)
        QMessageBox::information(this, text(kind.removedTitle),
                                 kind.file.groupName(removed) + text(kind.removedText));
}
