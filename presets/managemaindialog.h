#pragma once

#include "presets/manageslotsdialog.h"

class Ui_ManageMainDialog;

// The slot manager of the main configurations.
class ManageMainDialog : public ManageSlotsDialog
{
    Q_OBJECT

public:
    // index: the main window's list entry, 0 for its prompt, n for slot n.
    ManageMainDialog(int index, QWidget *parent);
    ~ManageMainDialog() override;

    Ui_ManageMainDialog *ui;

    // Refills both lists from the file.
    void updateConfigCombos();
};
