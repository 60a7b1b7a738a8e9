// The check of the web version notes at start-up and the update of the
// software by its setup program.
#include "mainwindow/mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "update/notesparser.h"
#include "update/setuplauncher.h"
#include "update/webrequest.h"
#include "update/websettings.h"

#include <QDebug>
#include <QDir>
#include <QMessageBox>

// Returns true only once the setup program has started. Being up to date, a declined question and
// every failure on the way all give false.
bool MainWindow::checkForUpdates()
{
    QByteArray bytes;
    WebRequest request(QUrl(webResourcesAddress() + tr("VersionNotes.txt")),
                       [&bytes](const QByteArray &data) {
                           bytes += data;
                           return true;
                       });
    // An error page or a cut file says nothing about the versions.
    if (request.run() != WebRequest::Received)
        bytes.clear();

    // After a failed request the bytes are empty, which the parser reports as NoSeparator, so a
    // lost connection and a wrong file end in the same branch.
    const VersionNotes notes = parseVersionNotes(bytes);
    if (notes.status == VersionNotes::NoSeparator) {
        logLine(QStringLiteral("Cannot connect to Website"));
        return false;
    }
    // Stored before the software entry is judged, so an unreadable software entry does not lose
    // the firmware version; -1 keeps the earlier value.
    if (notes.firmwareVersion >= 0)
        latestFirmwareVersion = notes.firmwareVersion;
    if (notes.status == VersionNotes::Unparsable) {
        logLine(QStringLiteral("Cannot parse Version file"));
        return false;
    }
    if (notes.version == softwareVersion) {
        qDebug() << "Software up to date";
        return false;
    }
    // Versions compare as major * 100 + minor, so 2 and 5 give 205. A text that is no version
    // number counts as 0 and also ends here while softwareVersion is above 0.
    if (notes.version < softwareVersion) {
        logLine(QStringLiteral("Living in the future?"));
        return false;
    }

    newVersionNotes += notes.notes;
    logLine(QStringLiteral("Update Requested - Actual Version = ")
            + QString::number(softwareVersion));
    // The notes come from the web: shown as they are, never as markup.
    QMessageBox question(QMessageBox::Question, tr("New version available"),
                         tr("Version ") + notes.versionText
                             + tr(" is available.\n\nDo you want to update and restart now?\n\n"
                                  "Content of this new version:\n")
                             + newVersionNotes,
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setTextFormat(Qt::PlainText);
    if (question.exec() != QMessageBox::Yes)
        return false;

    // The version goes in as written in the notes, not as the number: "1.05" gives
    // "ZT4Q_v1.05_setup.exe".
    const QString name = QStringLiteral("ZT4Q_v") + notes.versionText + QStringLiteral("_setup.exe");
    if (!downloadVerified(name, 902))
        return false;
    // The path starts at the current directory, so that directory must not change between the
    // download and the launch.
    const QString path = QDir::currentPath() + QStringLiteral("/sw_fw/") + name;
    if (!launchSetupProgram(path)) {
        showMessage(this, tr("Setup program cannot be executed at following path: ") + path, 901,
                    tr("Setup program cannot be executed"), true);
        return false;
    }
    return true;
}
