#pragma once

#include <QDialog>

class Ui_AboutDialog;

// The maker's logo, the software's name, version and date, and the contact lines.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    Ui_AboutDialog *ui;

private slots:
    void on_closeButton_clicked();
};
