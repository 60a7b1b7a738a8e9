// Downloads from the web resources folder of a loopback server: what counts
// as received, the progress dialog and its Cancel, redirects, the transfer
// time-out, and the signature check before a file takes its name.
#include "tests/tst_update_fixture.h"
#include "update/webrequest.h"

#include <QtTest>

#include <algorithm>

// Drives MainWindow's download code against a loopback HTTP server and compares what it returns,
// writes to disk, shows and logs with what each case expects. The data functions describe a server
// answer, a signature and a base address; the test then publishes them, calls the download, which
// blocks until it ends, and reads the server's request list, the watched dialogs and the download
// folder. The cases share one fixture pointer, rebuilt for each row, so resources, settings and
// the window's public fields must be set after init() and before the call. Transfer failures are
// expected to be silent, while a failed verification is expected to give a warning with its
// reason.
Q_DECLARE_METATYPE(HttpServer::Resource)

using namespace connection;
using namespace update;

namespace {
// The 805 here has to agree with the latestFirmwareVersion that emptyBody() sets, from which
// downloadFirmware() derives the name it asks for.
const QString firmwareName = QStringLiteral("FWZT_V805.ztf");
const QByteArray firmwarePath = resources + "FWZT_V805.ztf";
// The 3.55 has to match the version given to notesFile() in emptyBody(), or the expected request
// path would be wrong.
const QString setupName = QStringLiteral("ZT4Q_v3.55_setup.exe");

// Gives the same 4097 bytes at each call, so the served body, the signature and the final
// comparison agree. The pattern is i * 7 cut to one byte, for example 3 for i = 37 (259 - 256);
// since 7 is odd it passes through every byte value, zeros and line ends included, so a transfer
// that treats the body as text would show.
QByteArray firmwareData()
{
    QByteArray data;
    for (int i = 0; i < 2 * 2048; ++i)
        data += char(i * 7);
    return data + char(2);
}
// The progress dialog of a long download stays open until it is deleted.
constexpr int whileDownloading = 600000;
} // namespace

class TestDownload : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;

private slots:
    // Runs before each row. The unit's ports go before the window starts, so that it finds none.
    // What the start-up itself asked for and showed is then cleared, because the tests compare
    // exact request lists and dialog counts.
    void init()
    {
        f = std::make_unique<Fixture>();
        f->removeUnitPorts();
        f->startWindow();
        QTRY_VERIFY_WITH_TIMEOUT(f->startUpDone(), 20000);
        f->server.clearRequests();
        f->watcher->clear();
    }
    void cleanup() { f.reset(); }

    // Each resource is a copy of a good one with one thing changed, so a row fails for that reason
    // alone. Qt Test calls this function before init(), when there is no fixture yet: signatures
    // and the server's port are therefore given as keywords and placeholders that download() fills
    // in.
    void download_data()
    {
        QTest::addColumn<HttpServer::Resource>("file");
        QTest::addColumn<QByteArray>("signature");   // "" none; "signed": of the file
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("warning");        // "" none

        const QByteArray data = firmwareData();
        HttpServer::Resource ok;
        ok.body = data;
        const QByteArray good = "signed";

        QTest::newRow("200, signed") << ok << good << QString() << true << QString();
        HttpServer::Resource noLength = ok;
        noLength.sendLength = false;
        QTest::newRow("no length, signed") << noLength << good << QString() << true << QString();
        HttpServer::Resource drip = ok;
        drip.dripBytes = 512;
        drip.dripMs = 20;
        QTest::newRow("in pieces, signed") << drip << good << QString() << true << QString();
        // Body and signature are both good, so the status alone has to cause the refusal.
        HttpServer::Resource notFound = ok;
        notFound.status = 404;
        QTest::newRow("404 with the file as body") << notFound << good << QString() << false
                                                   << QString();
        // The connection closes after 3000 of the 4097 bytes. The announced length shows that 1097
        // are missing, so the transfer itself fails and no warning about a signature is expected.
        HttpServer::Resource cut = ok;
        cut.closeAfter = 3000;
        QTest::newRow("cut short") << cut << good << QString() << false << QString();
        // Without a length the early close looks like a normal end of the body. The signature made
        // for the whole file is what reveals the loss, hence the warning here and none in the row
        // above.
        HttpServer::Resource cutNoLength = cut;
        cutNoLength.sendLength = false;
        QTest::newRow("cut short without length, signed for the whole")
            << cutNoLength << good << QString() << false
            << QStringLiteral("The signature does not match this file.");
        QTest::newRow("unsigned") << ok << QByteArray() << QString() << false
                                  << QStringLiteral("No signature was found for this file.");
        QTest::newRow("signature of other bytes")
            << ok << QByteArray("other") << QString() << false
            << QStringLiteral("The signature does not match this file.");
        // The signature fits the bytes but was made for the 804 name. Refusing it keeps an older,
        // properly signed file from being passed off as a newer one.
        QTest::newRow("signature of another name")
            << ok << QByteArray("name") << QString() << false
            << QStringLiteral("The signature was made for another file.");
        HttpServer::Resource toLoopback;
        toLoopback.status = 302;
        toLoopback.redirectTo = "/Ressources/real/FWZT_V805.ztf";
        QTest::newRow("redirect on this server")
            << toLoopback << good << QString() << true << QString();
        // An absolute address needs the port, which is known once the fixture's server runs;
        // download() replaces the %1.
        HttpServer::Resource toLocalhost = toLoopback;
        toLocalhost.redirectTo = "http://localhost:%1/Ressources/real/FWZT_V805.ztf";
        QTest::newRow("redirect to localhost")
            << toLocalhost << good << QString() << true << QString();
        // Leaving the loopback host over plain http is refused like a failed transfer, without a
        // warning, although the signature is good.
        HttpServer::Resource elsewhere = toLoopback;
        elsewhere.redirectTo = "http://192.0.2.1/Ressources/FWZT_V805.ztf";
        QTest::newRow("redirect to http elsewhere")
            << elsewhere << good << QString() << false << QString();
        QTest::newRow("http base elsewhere")
            << ok << good << QStringLiteral("http://192.0.2.1") << false << QString();
    }
    void download()
    {
        QFETCH(HttpServer::Resource, file);
        QFETCH(QByteArray, signature);
        QFETCH(QString, base);
        const QByteArray data = firmwareData();
        if (file.redirectTo.contains("%1"))
            file.redirectTo = QString::fromLatin1(file.redirectTo).arg(f->server.port()).toLatin1();
        f->server.setResource(firmwarePath, file);
        // Served in every row, so a refused redirect cannot be mistaken for a missing target. The
        // signature below is published beside the name first asked for, not beside this one, so
        // the redirected rows pass only if it is looked up there.
        f->server.setFile(resources + "real/FWZT_V805.ztf", data);
        if (signature == "signed")
            f->server.setFile(firmwarePath + ".minisig", f->signer.sign(data, firmwareName));
        else if (signature == "other")
            f->server.setFile(firmwarePath + ".minisig", f->signer.sign(data + "x", firmwareName));
        else if (signature == "name")
            f->server.setFile(firmwarePath + ".minisig",
                              f->signer.sign(data, QStringLiteral("FWZT_V804.ztf")));
        // Written after the window has started, so the row also relies on the address being read
        // when the download begins.
        if (!base.isEmpty())
            fixture::writeSession({{QStringLiteral("Global Settings/WebBaseAddress"), base}});
        QFETCH(bool, accepted);
        QCOMPARE(f->window->downloadVerified(firmwareName, 903), accepted);
        QVERIFY(!f->window->progressDialog);
        // An exact list, so a partial file or a signature left in the folder fails the row as
        // well.
        QCOMPARE(downloadFolderFiles(), accepted ? QStringList{firmwareName} : QStringList());
        if (accepted) {
            QFile saved(QStringLiteral("sw_fw/") + firmwareName);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), data);
        }
        QFETCH(QString, warning);
        // The reason stands between the fixed sentence and the code, and the code is the 903
        // passed to downloadVerified(). Rows without a reason may show the progress dialog but no
        // box titled "Warning".
        const QList<ModalWatcher::Seen> seen = f->watcher->seen();
        if (warning.isEmpty()) {
            QVERIFY(!f->titles().contains(QStringLiteral("Warning")));
        } else {
            QVERIFY(!seen.isEmpty());
            QCOMPARE(seen.last().text, QStringLiteral("The downloaded file FWZT_V805.ztf cannot be "
                                                      "verified and will not be used.\n\n")
                                           + warning + QStringLiteral("\n\nWarning code: 903"));
        }
        // A base address that is refused must not fall back to the loopback server.
        if (!base.isEmpty())
            QVERIFY(f->server.requests().isEmpty());
        // The real path may be reached through the two followed redirects and in no other row.
        QCOMPARE(f->server.requestedPaths().contains(resources + "real/FWZT_V805.ztf"),
                 file.status == 302 && !file.redirectTo.contains("192.0.2.1"));
        // By default Qt offers compression and unpacks the answer itself. Asking for identity
        // keeps the received bytes the same as those the server's length counts.
        for (const HttpServer::Request &request : f->server.requests())
            QCOMPARE(request.headers.value("accept-encoding"), QByteArray("identity"));
    }

    // A 200 answer without a byte is no download, even with a signature that
    // matches the empty file: the signature is not asked for, nothing is
    // reported or kept, and the caller gives up as after a Cancel.
    void emptyBody_data()
    {
        QTest::addColumn<bool>("setupProgram");
        QTest::addColumn<bool>("sendLength");
        QTest::addColumn<bool>("signedEmpty");
        QTest::newRow("firmware, length 0, signed") << false << true << true;
        QTest::newRow("firmware, no length, unsigned") << false << false << false;
        QTest::newRow("setup program, no length, signed") << true << false << true;
        QTest::newRow("setup program, length 0, unsigned") << true << true << false;
    }
    void emptyBody()
    {
        QFETCH(bool, setupProgram);
        QFETCH(bool, sendLength);
        QFETCH(bool, signedEmpty);
        const QString name = setupProgram ? setupName : firmwareName;
        const QByteArray path = resources + name.toUtf8();
        HttpServer::Resource empty;
        empty.sendLength = sendLength;
        f->server.setResource(path, empty);
        if (signedEmpty)
            f->server.setFile(path + ".minisig", f->signer.sign(QByteArray(), name));

        // The exact requests expected, in order. A lookup of the signature would add a path here
        // whether or not the server has one.
        QList<QByteArray> requested{path};
        if (setupProgram) {
            // The setup program is reached through the update check: the notes announce 3.55, the
            // queued Yes accepts it, and the notes' path therefore comes first. Afterwards nothing
            // may have been launched and the window must not be closing.
            f->server.setFile(notesPath, notesFile("3.55"));
            f->watcher->answer(QMessageBox::Yes);
            QVERIFY(!f->window->checkForUpdates());
            requested.prepend(notesPath);
            QVERIFY(f->launched.isEmpty());
            QVERIFY(!f->window->windowClosing);
        } else {
            f->window->latestFirmwareVersion = 805;
            QVERIFY(!f->window->downloadFirmware());
        }
        // Qt asks once more when a body without length ends before its
        // first byte: the same file, never its signature.
        QList<QByteArray> paths = f->server.requestedPaths();
        // Drops neighbouring repeats only: notes, setup, setup becomes notes, setup, while a
        // signature request between two equal paths would remain and fail the comparison.
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        QCOMPARE(paths, requested);
        QVERIFY(downloadFolderFiles().isEmpty());
        QVERIFY(!f->window->progressDialog);
        // Only the question and the progress dialog came up.
        for (const ModalWatcher::Seen &seen : f->watcher->seen())
            QVERIFY2(seen.className == QLatin1String("QProgressDialog")
                         || seen.title == QLatin1String("New version available"),
                     qPrintable(seen.title + QLatin1Char(' ') + seen.text));
        QVERIFY(logLines(QStringLiteral("> Err ")).isEmpty());
    }

    // Cancel ends a slow download at once; nothing is kept and nothing is
    // reported.
    void cancelWhileDripping()
    {
        // 4097 bytes in pieces of 64 make 65 pieces, about 6.5 s at 100 ms each, so the Cancel
        // after 500 ms falls well inside the transfer.
        HttpServer::Resource drip;
        drip.body = firmwareData();
        drip.dripBytes = 64;
        drip.dripMs = 100;
        f->server.setResource(firmwarePath, drip);
        f->server.setFile(firmwarePath + ".minisig", f->signer.sign(drip.body, firmwareName));
        f->watcher->answer(QMessageBox::NoButton, whileDownloading);
        QElapsedTimer canceledAt;
        // Has to be armed before the call below, which does not return until the download is over.
        cancelProgressAfter(this, 500, &canceledAt);
        QVERIFY(!f->window->downloadVerified(firmwareName, 903));
        // Shows that the Cancel really happened; the limit on the next line, measured from it,
        // would mean nothing otherwise.
        QVERIFY(canceledAt.isValid());
        QVERIFY2(canceledAt.elapsed() < 300, qPrintable(QString::number(canceledAt.elapsed())));
        QVERIFY(f->window->downloadCanceled);
        QVERIFY(!f->window->progressDialog);
        QVERIFY(downloadFolderFiles().isEmpty());
        QCOMPARE(f->watcher->count(), 1);
        // The signature was not asked for.
        QCOMPARE(f->server.requestedPaths(), QList<QByteArray>{firmwarePath});
    }

    // The time-out counts time without data: a download that keeps
    // receiving for longer still arrives.
    void slowButSteady()
    {
        // 4097 / 12 + 1 gives pieces of 342 bytes, thus 12 pieces a second apart. The total has to
        // exceed the time-out and each gap has to stay below it, so a change of transferTimeoutMs
        // may need other numbers here.
        HttpServer::Resource drip;
        drip.body = firmwareData();
        drip.dripBytes = int(drip.body.size() / 12) + 1;
        drip.dripMs = 1000;
        f->server.setResource(firmwarePath, drip);
        f->server.setFile(firmwarePath + ".minisig", f->signer.sign(drip.body, firmwareName));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(f->window->downloadVerified(firmwareName, 903));
        QVERIFY(clock.elapsed() > WebRequest::transferTimeoutMs);
        QCOMPARE(downloadFolderFiles(), QStringList{firmwareName});
    }

    // No key: nothing is asked of the server, and 903 says why.
    void noKeyBuiltIn()
    {
        // A default-constructed verifier holds no key. The file is on the server all the same, so
        // the empty request list shows that the check comes before the transfer.
        f->window->updateVerifier = SignatureVerifier();
        f->server.setFile(firmwarePath, firmwareData());
        QVERIFY(!f->window->downloadVerified(firmwareName, 903));
        QVERIFY(f->server.requests().isEmpty());
        QCOMPARE(f->watcher->count(), 1);
        QVERIFY(f->watcher->last().text.endsWith(
            QStringLiteral("This program was built without a public key for updates: downloaded "
                           "files cannot be verified.\n\nWarning code: 903")));
        QVERIFY(!QDir(QStringLiteral("sw_fw")).exists() || downloadFolderFiles().isEmpty());
    }

    // The dialog shows the progress; an unknown size shows a busy bar and
    // keeps the dialog.
    void progressDialog()
    {
        auto *dialog = new QProgressDialog(f->window.get());
        f->window->progressDialog = dialog;
        f->window->updateProgressDial(300, 1000);
        QCOMPARE(dialog->maximum(), 1000);
        QCOMPARE(dialog->value(), 300);
        // A total of -1 stands for an unknown size; a range from 0 to 0 is what makes
        // QProgressDialog show a busy bar.
        f->window->updateProgressDial(400, -1);
        QCOMPARE(f->window->progressDialog, dialog);
        QCOMPARE(dialog->minimum(), 0);
        QCOMPARE(dialog->maximum(), 0);
        // Cleared before the delete, so the window keeps no pointer to a dead dialog. The last
        // call then checks that progress arriving without a dialog does not crash.
        f->window->progressDialog = nullptr;
        delete dialog;
        f->window->updateProgressDial(1, 2);
    }
};

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
