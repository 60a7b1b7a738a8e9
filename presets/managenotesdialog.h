#pragma once

#include "presets/manageslotsdialog.h"

class Ui_ManageNotesDialog;

// The slot manager of the notes presets.
class ManageNotesDialog : public ManageSlotsDialog
{
    Q_OBJECT

public:
    // index: the main window's list entry, 0 for its prompt, n for slot n.
    ManageNotesDialog(int index, QWidget *parent);
    ~ManageNotesDialog() override;

    Ui_ManageNotesDialog *ui;

    // Refills both lists from the file.
    void updatePresetCombos();
};
