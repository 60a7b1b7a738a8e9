#pragma once

#include <QDialog>
#include <QString>

class Ui_SaveNotesDialog;

// Chooses where a port's notes are saved: a user slot, or a numbered notes
// preset with an optional name. Asks before a used preset is overwritten,
// then emits userSaved or presetSaved while still open. Writes nothing itself.
class SaveNotesDialog : public QDialog
{
    Q_OBJECT

public:
    // index: the port's preset list entry, 0 for its prompt, n for preset n.
    SaveNotesDialog(int index, QWidget *parent);
    ~SaveNotesDialog() override;

    Ui_SaveNotesDialog *ui;

signals:
    void presetSaved(int indPreset, QString namePreset);
    void userSaved(int numUser);

private slots:
    void on_custRadio_toggled(bool checked);
    void on_saveListComboBox_currentIndexChanged(int index);
    void on_savePushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    // The preset selected in the list exists.
    bool destinationExists = false;
};
