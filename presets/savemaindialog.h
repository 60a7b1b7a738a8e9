#pragma once

#include <QDialog>
#include <QString>

class Ui_SaveMainDialog;

// Chooses the slot, the label and the include groups of a main
// configuration; asks before a used slot is overwritten, then emits
// saveConfigValidated while still open. Writes nothing itself.
class SaveMainDialog : public QDialog
{
    Q_OBJECT

public:
    // index: the main window's list entry, 0 for its prompt, n for slot n.
    SaveMainDialog(int index, QWidget *parent);
    ~SaveMainDialog() override;

    Ui_SaveMainDialog *ui;

signals:
    void saveConfigValidated(int numConfig, QString nameConfig, bool incDet, bool incHeight,
                             bool incAngles, bool incNotes, bool incVarsX);

private slots:
    void on_saveListComboBox_currentIndexChanged(int index);
    void on_savePushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    // The selected slot holds a configuration.
    bool destinationExists = false;
};
