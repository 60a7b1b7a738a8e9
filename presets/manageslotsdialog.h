#pragma once

#include "presets/slotfile.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>

class QComboBox;
class QLineEdit;

// The steps shared by the two slot managers: pick a slot A and a slot B of a
// preset file, then rename A, copy A onto B, swap them or remove A. Works on
// the file alone. The dialogs derived from it bring their own form and their
// texts, which are translated in the derived class's context.
class ManageSlotsDialog : public QDialog
{
    Q_OBJECT

public:
    // What differs between the managers. Texts are the source texts of
    // `context`; the group names and numbers joined to them are not translated.
    struct Kind {
        const char *context;
        const SlotFile &file;
        int cannotReadCode;
        int cannotWriteCode;
        const char *renameMissingTitle;
        const char *renameMissingText;
        const char *copyMissingTitle;   // also for a swap without slot A
        const char *copyMissingText;
        const char *swapMissingTitle;   // a swap without slot B
        const char *swapMissingText;
        const char *copyTitle;          // + A
        const char *overwriteText;      // group B +
        const char *removeMissingTitle;
        const char *removeMissingText;
        const char *removeTitle;        // + A
        const char *removeText;         // %1: A
        const char *removedTitle;
        const char *removedText;        // group A +
    };

signals:
    // Asks the main window to refresh its list; only the Close button emits it.
    void updateNow();

protected:
    ManageSlotsDialog(const Kind &kind, QWidget *parent);

    // The form's lists and field, once the derived class has set it up;
    // then selects the slot of `index` (the caller's list entry, 0 for its
    // prompt) in both lists, or slot 1.
    void attach(QComboBox *slotA, QComboBox *slotB, QLineEdit *nameEdit, int index);
    // Refills both lists from the file, keeping their selections.
    void refillLists();

private slots:
    void on_closePushButton_clicked();
    void on_renamePushButton_clicked();
    void on_copyPushButton_clicked();
    void on_swapPushButton_clicked();
    void on_deletePushButton_clicked();
    void on_confAComboBox_currentIndexChanged(int index);

private:
    QString text(const char *source) const;
    // True unless the answer is Cancel.
    bool confirm(const QString &title, const QString &message);
    // One change of the file: when the file may be written and slot A
    // exists (else the warning given), `ask` puts the change's questions
    // with slots A and B; when it returns true, `change` works on a private
    // copy of the file taken then, so that a change another program made
    // while the questions were open is kept; the copy takes the file's place
    // and the lists are refilled. True when all that was done.
    bool operate(const char *missingTitle, const char *missingText,
                 const std::function<bool(const PresetFile &file, int a, int b)> &ask,
                 const std::function<void(PresetFile &file, int a, int b)> &change);

    const Kind &kind;
    QComboBox *listA = nullptr;
    QComboBox *listB = nullptr;
    QLineEdit *renameEdit = nullptr;
};
