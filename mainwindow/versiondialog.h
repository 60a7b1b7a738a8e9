#pragma once

#include <QDialog>

class Ui_VersionDialog;

// Shows the local version notes of the program folder, whole.
class VersionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VersionDialog(QWidget *parent = nullptr);
    ~VersionDialog() override;

    Ui_VersionDialog *ui;

private slots:
    void on_closePushButton_clicked();
};
