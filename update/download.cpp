// Downloads from the web resources folder with their progress dialog, the
// check of their signature, and the firmware download of the automatic
// update.
#include "mainwindow/mainwindow.h"

#include "app/messages.h"
#include "update/webrequest.h"
#include "update/websettings.h"

#include <QDebug>
#include <QDir>
#include <QProgressDialog>
#include <QSaveFile>

namespace {
// Relative, so the folder lies under the program's current directory.
const QString downloadFolder = QStringLiteral("sw_fw");

// Why a downloaded file is refused, by SignatureVerifier::Result.
const char *const refusalReasons[] = {
    "",
    QT_TRANSLATE_NOOP("MainWindow", "This program was built without a public key for updates: "
                                    "downloaded files cannot be verified."),
    QT_TRANSLATE_NOOP("MainWindow", "No signature was found for this file."),
    QT_TRANSLATE_NOOP("MainWindow", "The signature does not match this file."),
    QT_TRANSLATE_NOOP("MainWindow", "The file was signed with an unknown key."),
    QT_TRANSLATE_NOOP("MainWindow", "The signature was made for another file."),
};
} // namespace

// Blocks until the request ends, handing the data to consume as it arrives. The caller learns only
// whether the result was Received; downloadCanceled, cleared at each start and set when the dialog
// is canceled, tells a cancel from a failure.
bool MainWindow::downloadFile(const QString &name,
                              const std::function<bool(const QByteArray &)> &consume)
{
    WebRequest request(QUrl(webResourcesAddress() + name), consume);
    downloadCanceled = false;
    delete progressDialog;
    progressDialog = new QProgressDialog(QStringLiteral("Downloading files..."),
                                         QStringLiteral("Cancel"), 0, 100, this);
    progressDialog->setModal(true);
    progressDialog->show();
    // The request is the context object because the lambda refers to this local variable: the
    // connection ends with it.
    connect(progressDialog, &QProgressDialog::canceled, &request, [this, &request] {
        downloadCanceled = true;
        request.cancel();
    });
    connect(&request, &WebRequest::progress, this, &MainWindow::updateProgressDial);
    const WebRequest::Result result = request.run();
    delete progressDialog;
    // Must be null once the dialog is gone: updateProgressDial tests it, and the next download
    // deletes what it points to.
    progressDialog = nullptr;
    return result == WebRequest::Received;
}

void MainWindow::updateProgressDial(qint64 ist, qint64 max)
{
    if (!progressDialog)
        return;
    // An unknown size shows a busy bar.
    if (max < 0) {
        progressDialog->setRange(0, 0);
        return;
    }
    // Set again with each report, replacing the first range of 0 to 100 or a busy bar.
    progressDialog->setRange(0, int(max));
    progressDialog->setValue(int(ist));
}

// The order carries the rule: keys, data, signature, check, and only then the final name. A
// refusal shows a message under refusalCode; a failed write or download just returns false from
// here.
bool MainWindow::downloadVerified(const QString &name, int refusalCode)
{
    const auto refuse = [this, &name, refusalCode](SignatureVerifier::Result reason) {
        // The reason is the index, so the texts must keep the order of the enum.
        const QString why = tr(refusalReasons[reason]);
        showMessage(this,
                    tr("The downloaded file %1 cannot be verified and will not be used.\n\n")
                            .arg(name)
                        + why,
                    refusalCode, tr("Download refused: %1 - ").arg(name) + why, true);
        return false;
    };
    // Tested before any request, so that nothing is fetched that could not be checked.
    if (!updateVerifier.hasKeys())
        return refuse(SignatureVerifier::NoKey);

    // Written as it arrives to a temporary file, which takes the name only
    // once verified; any other end removes it.
    QSaveFile file(downloadFolder + QLatin1Char('/') + name);
    if (!QDir().mkpath(downloadFolder) || !file.open(QIODevice::WriteOnly)) {
        qDebug() << "Cannot write file";
        return false;
    }
    SignatureVerifier::Digest digest;
    // The digest takes the same pieces as the file, which saves reading it back; a short write is
    // reported as false.
    const bool received = downloadFile(name, [&file, &digest](const QByteArray &data) {
        digest.addData(data);
        return file.write(data) == data.size();
    });
    if (!received)
        return false;

    QByteArray signature;
    WebRequest signatureRequest(
        QUrl(webResourcesAddress() + name + QStringLiteral(".minisig")),
        [&signature](const QByteArray &data) {
            signature += data;
            return signature.size() <= SignatureVerifier::maxSignatureSize;
        });
    // A signature cut short by a failed request is emptied, but one that went over the size limit
    // is kept for verify to judge.
    if (signatureRequest.run() != WebRequest::Received
        && signature.size() <= SignatureVerifier::maxSignatureSize)
        signature.clear();
    const SignatureVerifier::Result check = updateVerifier.verify(digest.result(), signature, name);
    if (check != SignatureVerifier::Verified)
        return refuse(check);
    // Until here an older file of this name stays as it was.
    if (!file.commit()) {
        qDebug() << "Cannot write file";
        return false;
    }
    return true;
}

// Version 213 is fetched as FWZT_V213.ztf. Passing a path makes updateFirmware skip its file
// dialog.
bool MainWindow::downloadFirmware()
{
    const QString name =
        QStringLiteral("FWZT_V") + QString::number(latestFirmwareVersion) + QStringLiteral(".ztf");
    if (!downloadVerified(name, 903))
        return false;
    return updateFirmware(downloadFolder + QLatin1Char('/') + name);
}
