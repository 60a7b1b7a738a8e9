// The check of the web version notes at start-up against a loopback server,
// and the update of the software by a downloaded setup program.
#include "tests/tst_update_fixture.h"
#include "update/webrequest.h"

#include <QtTest>

// Drives the start-up check from outside: a test puts resources on the loopback server, queues
// answers for the message boxes, starts the window and waits for startUpDone. Server contents and
// answers must be in place before the window starts, as the check runs during start-up. Results
// are read from the log, the boxes seen, the paths requested and the list of launched programs.
// The declaration below lets a test row carry a whole server resource.
Q_DECLARE_METATYPE(HttpServer::Resource)

using namespace connection;
using namespace update;

namespace {
// Log texts that checkLog recognises. Other lines are dropped, so a new message of the check goes
// unnoticed until it is added here.
const QStringList checkLines = {
    QStringLiteral("Cannot connect to Website"), QStringLiteral("Cannot parse Version file"),
    QStringLiteral("Living in the future?"),
    QStringLiteral("Update Requested - Actual Version = 354")};

// The check's own log lines, in order.
QStringList checkLog()
{
    // Matches the end of the line, so what precedes the last " > " may vary. The outer loop walks
    // the log, which keeps the order of the log rather than that of checkLines.
    QStringList found;
    for (const QString &line : logLines(QStringLiteral(" > "))) {
        for (const QString &text : checkLines) {
            if (line.endsWith(QStringLiteral(" > ") + text))
                found << text;
        }
    }
    return found;
}

// Serves as the last part of the server path, as the file name in sw_fw and as part of the warning
// texts.
const QString setupName = QStringLiteral("ZT4Q_v3.55_setup.exe");
const QByteArray setupData = QByteArray("MZ setup program of 3.55 ") + QByteArray(5000, '\x90');
} // namespace

// Qt Test runs private slots as tests, so the helper startOffered stays outside that section. Its
// time-out check returns from the helper alone: after a failure there the calling test still
// continues.
class TestVersionCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    // Starts the window beside a unit and answers the update question.
    void startOffered(QMessageBox::StandardButton answer)
    {
        f->server.setFile(notesPath, notesFile("3.55", "8.05"));
        f->watcher->answer(answer);
        f->startWindow();
        QTRY_VERIFY_WITH_TIMEOUT(f->startUpDone(), 20000);
    }

private slots:
    void init() { f = std::make_unique<Fixture>(); }
    // Destroys the old fixture before init builds the next. Assignment in init alone would
    // construct the new one while the old one still existed.
    void cleanup() { f.reset(); }

    // What the notes say, or the failure to get them; the unit is looked
    // for afterwards in every case.
    void notes_data()
    {
        // An empty base leads the check to the loopback server. A latest of -1 means that no
        // firmware version was obtained.
        QTest::addColumn<HttpServer::Resource>("notes");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("latest");

        HttpServer::Resource file;
        // Copies the default resource and replaces its body, so that rows do not share changes.
        const auto with = [&file](const QByteArray &body) {
            HttpServer::Resource r = file;
            r.body = body;
            return r;
        };
        const QStringList noConnection = {QStringLiteral("Cannot connect to Website")};
        QTest::newRow("up to date") << with(notesFile("3.54", "8.03")) << QString()
                                    << QStringList() << 803;
        QTest::newRow("up to date, no firmware tag")
            << with(notesFile("3.54")) << QString() << QStringList() << -1;
        QTest::newRow("living in the future")
            << with(notesFile("3.53", "8.03")) << QString()
            << QStringList{QStringLiteral("Living in the future?")} << 803;
        // Taken as a floating-point number, 1e30 would be far above 3.54 and bring an offer; the
        // row expects the message for a lower version instead.
        QTest::newRow("version not a number")
            << with(notesFile("1e30", "8.03")) << QString()
            << QStringList{QStringLiteral("Living in the future?")} << 803;
        // The software version lacks its angle brackets, but the firmware tag is still read. V8.3
        // gives 803, the same as 8.03: the part after the point counts as a whole number, 8 * 100
        // + 3.
        QTest::newRow("unparsable") << with(separator + "\nV3.55\n< FIRMWARE V8.3 >\n")
                                    << QString()
                                    << QStringList{QStringLiteral("Cannot parse Version file")}
                                    << 803;
        // The body would offer 3.55 if the status were ignored.
        HttpServer::Resource notFound = with(notesFile("3.55", "8.05"));
        notFound.status = 404;
        QTest::newRow("404 with a separator") << notFound << QString() << noConnection << -1;
        HttpServer::Resource cut = with(notesFile("3.55", "8.05"));
        // Ends the connection 30 bytes before the end of the body; the partial notes must not be
        // used, not even for the firmware version.
        cut.closeAfter = cut.body.size() - 30;
        QTest::newRow("cut short") << cut << QString() << noConnection << -1;
        QTest::newRow("closed port")
            << file << QStringLiteral("http://127.0.0.1:%1").arg(closedPort()) << noConnection
            << -1;
        QTest::newRow("http to another host")
            << file << QStringLiteral("http://192.0.2.1") << noConnection << -1;
    }
    void notes()
    {
        QFETCH(HttpServer::Resource, notes);
        QFETCH(QString, base);
        // Set even when base points elsewhere; the list of requested paths must then stay empty.
        f->server.setResource(notesPath, notes);
        f->startWindow(base);
        QTRY_VERIFY_WITH_TIMEOUT(f->startUpDone(), 20000);
        // QTEST compares with the row's column of the given name.
        QTEST(checkLog(), "log");
        QTEST(f->window->latestFirmwareVersion, "latest");
        QVERIFY(!f->titles().contains(QStringLiteral("New version available")));
        // The search for the unit may come after start-up is done, hence the retry.
        QTRY_COMPARE(refreshCount(), 1);
        QTRY_VERIFY(comZt4q.isConnected());
        // Only the notes were asked for, and only of this server.
        QCOMPARE(f->server.requestedPaths(),
                 base.isEmpty() ? QList<QByteArray>{notesPath} : QList<QByteArray>());
    }

    // A server that falls silent: the check gives up after the transfer
    // time-out and the unit is looked for.
    void stalledNotes()
    {
        HttpServer::Resource stall;
        stall.body = notesFile("3.55", "8.05");
        // The server sends 20 bytes and then nothing more, leaving the time-out to end the
        // transfer.
        stall.stallAfter = 20;
        f->server.setResource(notesPath, stall);
        QElapsedTimer clock;
        clock.start();
        f->startWindow();
        QTRY_VERIFY_WITH_TIMEOUT(f->startUpDone(), 20000);
        // The lower bound tells a real time-out from an early failure, with 500 ms of tolerance.
        QVERIFY2(clock.elapsed() >= WebRequest::transferTimeoutMs - 500,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < WebRequest::transferTimeoutMs + 5000,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(checkLog(), QStringList{QStringLiteral("Cannot connect to Website")});
        QCOMPARE(f->window->latestFirmwareVersion, -1);
    }

    // A newer version is offered with its notes as plain text; No goes on
    // to the unit without downloading (whose firmware update is declined too).
    void offeredAndDeclined()
    {
        // Together with the answer given in startOffered this makes two: one for the version
        // question, one for the firmware question.
        f->watcher->answer(QMessageBox::No);
        startOffered(QMessageBox::No);
        QCOMPARE(checkLog(), QStringList{QStringLiteral("Update Requested - Actual Version = 354")});
        // value(0) yields a default entry if no box appeared, so the comparisons fail instead of
        // reading past the end.
        const ModalWatcher::Seen question = f->watcher->seen().value(0);
        QCOMPARE(question.title, QStringLiteral("New version available"));
        // The tag and the &amp; must arrive literally, which also needs the plain text format
        // checked below.
        QCOMPARE(question.text,
                 QStringLiteral("Version 3.55 is available.\n\nDo you want to update and restart "
                                "now?\n\nContent of this new version:\nNew <b>keyboard</b> "
                                "&amp; presets\r\nFixes\r\n"));
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.textFormat, Qt::PlainText);
        QCOMPARE(f->window->latestFirmwareVersion, 805);
        QCOMPARE(f->server.requestedPaths(), QList<QByteArray>{notesPath});
        QVERIFY(f->launched.isEmpty());
        QTRY_VERIFY(comZt4q.isConnected());
    }

    // A signed setup program is started once, by its absolute path, and the
    // window closes without opening a port.
    void setupProgramStarted()
    {
        f->serveSigned(setupName, setupData);
        startOffered(QMessageBox::Yes);
        const QString path = QDir::currentPath() + QStringLiteral("/sw_fw/") + setupName;
        QCOMPARE(f->launched, QStringList{path});
        QVERIFY(f->window->windowClosing);
        // An absence cannot be polled for, so a late search for the unit gets 200 ms to show
        // itself.
        QTest::qWait(200);
        QCOMPARE(refreshCount(), 0);
        QVERIFY(f->unit->requests().isEmpty());
        QVERIFY(ztOutPort.currentPortName().isEmpty());
        QCOMPARE(downloadFolderFiles(), QStringList{setupName});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), setupData);
        const QList<HttpServer::Request> requests = f->server.requests();
        // The order counts: notes, program, then its signature.
        QCOMPARE(f->server.requestedPaths(),
                 (QList<QByteArray>{notesPath, resources + setupName.toUtf8(),
                                    resources + setupName.toUtf8() + ".minisig"}));
        // Identity asks for an uncompressed transfer, so the bytes received are those that were
        // signed.
        for (const HttpServer::Request &request : requests)
            QCOMPARE(request.headers.value("accept-encoding"), QByteArray("identity"));
        QVERIFY(!f->titles().contains(QStringLiteral("Warning")));
    }

    // A setup program that does not verify, or a build without a key: 902,
    // nothing started, nothing kept, and the unit is looked for.
    void setupProgramRefused_data()
    {
        QTest::addColumn<bool>("trustKey");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unsigned") << true << false
                                  << QStringLiteral("No signature was found for this file.");
        QTest::newRow("tampered") << true << true
                                  << QStringLiteral("The signature does not match this file.");
        QTest::newRow("no key built in")
            << false << true
            << QStringLiteral("This program was built without a public key for updates: "
                              "downloaded files cannot be verified.");
    }
    void setupProgramRefused()
    {
        QFETCH(bool, trustKey);
        QFETCH(bool, isSigned);
        QFETCH(QString, reason);
        f->server.setFile(resources + setupName.toUtf8(), setupData);
        // The signature covers the data plus one extra byte, so it is well formed but does not fit
        // the file served.
        if (isSigned)
            f->server.setFile(resources + setupName.toUtf8() + ".minisig",
                              f->signer.sign(setupData + "x", setupName));
        // Firmware 8.03 here, unlike the 8.05 of startOffered, whose test has a second question to
        // decline.
        f->server.setFile(notesPath, notesFile("3.55", "8.03"));
        f->watcher->answer(QMessageBox::Yes);
        f->startWindow({}, trustKey);
        QTRY_VERIFY_WITH_TIMEOUT(f->startUpDone(), 20000);

        QVERIFY(f->launched.isEmpty());
        QVERIFY(!f->window->windowClosing);
        QVERIFY(downloadFolderFiles().isEmpty());
        const QString text = QStringLiteral("The downloaded file ") + setupName
                             + QStringLiteral(" cannot be verified and will not be used.\n\n")
                             + reason;
        const ModalWatcher::Seen warning = f->warning();
        QCOMPARE(warning.text, text + QStringLiteral("\n\nWarning code: 902"));
        // The count comes first: on failure it returns before the index below is used.
        QCOMPARE(logLines(QStringLiteral("Err 902 ")).size(), 1);
        QVERIFY(logLines(QStringLiteral("Err 902 "))[0].endsWith(
            QStringLiteral(" _ Download refused: ") + setupName + QStringLiteral(" - ") + reason));
        // Without a key the refusal comes before any download.
        if (!trustKey)
            QCOMPARE(f->server.requestedPaths(), QList<QByteArray>{notesPath});
        QTRY_COMPARE(refreshCount(), 1);
        QTRY_VERIFY(comZt4q.isConnected());
    }

    // Here the setup program is a Windows program without an execute bit:
    // starting it fails with 901 naming its path.
    void setupProgramCannotStart()
    {
        // Replaces the launcher with an empty one, so the start is really attempted and launched
        // plays no part.
        installSetupLauncher({});
        f->serveSigned(setupName, setupData);
        f->server.setFile(notesPath, notesFile("3.55", "8.03"));
        f->watcher->answer(QMessageBox::Yes);
        f->startWindow();
        QTRY_VERIFY_WITH_TIMEOUT(f->startUpDone(), 20000);
        const QString path = QDir::currentPath() + QStringLiteral("/sw_fw/") + setupName;
        QVERIFY(!f->window->windowClosing);
        const ModalWatcher::Seen warning = f->warning();
        QCOMPARE(warning.text,
                 QStringLiteral("Setup program cannot be executed at following path: ") + path
                     + QStringLiteral("\n\nWarning code: 901"));
        QCOMPARE(logLines(QStringLiteral("Err 901 ")).size(), 1);
        QVERIFY(logLines(QStringLiteral("Err 901 "))[0].endsWith(
            QStringLiteral(" _ Setup program cannot be executed")));
        // The download leaves the file without execute permission, which is why the start fails.
        QVERIFY(!(QFile::permissions(path) & QFileDevice::ExeUser));
        QTRY_COMPARE(refreshCount(), 1);
    }
};

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
