/*
 * Carries out rename, copy, swap and remove on the slots of a preset file, for dialogs that bring
 * their own form and texts. Each of these buttons passes operate() a question and a change;
 * operate() checks slot A, asks, opens the file afresh, checks again, changes, commits and refills
 * the lists. Both lists hold the same entries in slot order, so list entry n stands for slot n +
 * 1. attach() must run first, as the later steps use the lists and the field without a null check.
 */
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
    // Set before the refill, because adding entries can fire slot A's handler, which writes to
    // renameEdit.
    listA = slotA;
    listB = slotB;
    renameEdit = nameEdit;
    refillLists();
    // The caller's entry 3 gives entry 2 here, which is slot 3; its prompt, 0, gives slot 1.
    const int entry = index >= 1 ? index - 1 : 0;
    listA->setCurrentIndex(entry);
    // B starts on another slot, the next one (the one before for the last),
    // so that a copy or swap straight away has somewhere to go.
    listB->setCurrentIndex(entry + 1 < listB->count() ? entry + 1 : entry - 1);
}

// The lists' signals stay live: the refill runs the selection of slot A as
// entries come and go, which can put slot 1's name into the field.
void ManageSlotsDialog::refillLists()
{
    // Read before clear(), which resets both to -1. Restoring by position keeps the same slot
    // chosen even when a rename changed its text.
    const int a = listA->currentIndex();
    const int b = listB->currentIndex();
    listA->clear();
    listB->clear();
    for (const QString &entry : kind.file.entryTexts(*kind.file.read())) {
        listA->addItem(entry);
        listB->addItem(entry);
    }
    listA->setCurrentIndex(a);
    listB->setCurrentIndex(b);
}

// tr() would look in this class's own context, while the texts are filed under the derived class's
// name.
QString ManageSlotsDialog::text(const char *source) const
{
    return QCoreApplication::translate(kind.context, source);
}

// Escape counts as Cancel, since the box has that button, and Enter takes Ok.
bool ManageSlotsDialog::confirm(const QString &title, const QString &message)
{
    return QMessageBox::information(this, title, message, QMessageBox::Ok | QMessageBox::Cancel,
                                    QMessageBox::Ok)
           != QMessageBox::Cancel;
}

void ManageSlotsDialog::on_closePushButton_clicked()
{
    emit updateNow();
    close();
}

void ManageSlotsDialog::on_confAComboBox_currentIndexChanged(int index)
{
    // Entry -1 (an empty list) stands for slot 0, which never exists.
    const std::shared_ptr<const PresetFile> file = kind.file.read();
    const int slot = index + 1;
    // A slot without a name leaves the field's text as it was.
    if (kind.file.exists(*file, slot) && kind.file.hasName(*file, slot))
        renameEdit->setText(kind.file.name(*file, slot));
}

bool ManageSlotsDialog::operate(const char *missingTitle, const char *missingText,
                                const std::function<bool(const PresetFile &, int, int)> &ask,
                                const std::function<void(PresetFile &, int, int)> &change)
{
    // Fixed here, so the questions, the checks and the change all mean the same slots.
    const int a = listA->currentIndex() + 1;
    const int b = listB->currentIndex() + 1;
    const auto mayChange = [&](const PresetFile &file) {
        if (!file.checkReadable(this, kind.cannotReadCode))
            return false;
        if (!kind.file.exists(file, a)) {
            QMessageBox::warning(this, text(missingTitle), text(missingText));
            return false;
        }
        return true;
    };
    if (!mayChange(*kind.file.read()) || !ask(*kind.file.read(), a, b))
        return false;
    PresetFile file(kind.file.fileName);
    // Checked again, because slot A may have gone while a question was open.
    if (!mayChange(file))
        return false;
    change(file, a, b);
    // On failure the lists keep what they showed.
    if (!file.commit(this, kind.cannotWriteCode))
        return false;
    refillLists();
    return true;
}

void ManageSlotsDialog::on_renamePushButton_clicked()
{
    operate(
        kind.renameMissingTitle, kind.renameMissingText,
        [](const PresetFile &, int, int) { return true; },
        [this](PresetFile &file, int a, int) {
            QSettings &settings = file.settings();
            settings.beginGroup(kind.file.storedGroup(file, a));
            // The text goes in as typed, and an empty field stores an empty name.
            settings.setValue(kind.file.nameKey, renameEdit->text());
            settings.endGroup();
        });
}

// B becomes a copy of A: its own keys go. A slot copied onto itself would
// only be written back as it is: nothing happens and nothing is asked.
void ManageSlotsDialog::on_copyPushButton_clicked()
{
    if (listA->currentIndex() == listB->currentIndex())
        return;
    operate(
        kind.copyMissingTitle, kind.copyMissingText,
        [this](const PresetFile &file, int a, int b) {
            // An absent B has nothing to lose, so the copy goes ahead unasked.
            return !kind.file.exists(file, b)
                   || confirm(text(kind.copyTitle) + QString::number(a),
                              kind.file.groupName(b) + text(kind.overwriteText));
        },
        [this](PresetFile &file, int a, int b) {
            const SlotFile &slotFile = kind.file;
            QSettings &settings = file.settings();
            const GroupContent content = readGroup(settings, slotFile.storedGroup(file, a));
            replaceGroup(settings, slotFile.storedGroup(file, b), content);
        });
}

// A and B exchange their contents whole: each ends with exactly the keys
// the other had.
void ManageSlotsDialog::on_swapPushButton_clicked()
{
    operate(
        kind.copyMissingTitle, kind.copyMissingText,
        [this](const PresetFile &file, int, int b) {
            // No confirmation, since a swap keeps both contents. B is tested here because
            // operate() checks A alone.
            if (kind.file.exists(file, b))
                return true;
            QMessageBox::warning(this, text(kind.swapMissingTitle), text(kind.swapMissingText));
            return false;
        },
        [this](PresetFile &file, int a, int b) {
            const SlotFile &slotFile = kind.file;
            QSettings &settings = file.settings();
            const QString groupA = slotFile.storedGroup(file, a);
            const QString groupB = slotFile.storedGroup(file, b);
            // Both are read before either is written; otherwise A's keys would be gone before B
            // could receive them.
            const GroupContent contentA = readGroup(settings, groupA);
            const GroupContent contentB = readGroup(settings, groupB);
            replaceGroup(settings, groupA, contentB);
            replaceGroup(settings, groupB, contentA);
        });
}

void ManageSlotsDialog::on_deletePushButton_clicked()
{
    int removed = 0;
    const bool done = operate(
        kind.removeMissingTitle, kind.removeMissingText,
        [this](const PresetFile &, int a, int) {
            const QString number = QString::number(a);
            return confirm(text(kind.removeTitle) + number,
                           text(kind.removeText).arg(number));
        },
        [this, &removed](PresetFile &file, int a, int) {
            // Removing a group's name in QSettings removes the keys below it too.
            file.settings().remove(kind.file.storedGroup(file, a));
            // Kept for the message below: by then the lists have been refilled, and the selection
            // may mean another slot.
            removed = a;
        });
    if (done)
        QMessageBox::information(this, text(kind.removedTitle),
                                 kind.file.groupName(removed) + text(kind.removedText));
}
