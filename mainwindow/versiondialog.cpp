/*
 * Fills the dialog's label at construction with a notes file from the program's folder, whose name
 * goes through translation; if the file cannot be opened, a message appears instead.
 */
#include "mainwindow/versiondialog.h"
#include "ui_versiondialog.h"

#include "app/messages.h"

#include <QCoreApplication>
#include <QFile>

VersionDialog::VersionDialog(QWidget *parent) : QDialog(parent), ui(new Ui_VersionDialog)
{
    // The notes file has a name of its own in every language.
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/')
                       + tr("VersionNotes.txt");
    ui->setupUi(this);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Decoded as UTF-8 whatever the system's own encoding.
        ui->label->setText(QString::fromUtf8(file.readAll()));
        ui->label->setWordWrap(true);
    } else {
        showMessage(this, tr("Cannot open VersionNotes.txt"), 800, QStringLiteral("xxx"), true);
    }
}

VersionDialog::~VersionDialog()
{
    delete ui;
}

void VersionDialog::on_closePushButton_clicked()
{
    close();
}
