#pragma once

// Shared set-up of the update tests (the watcher's default answer hides a
// progress dialog, and the download goes on): a main window whose web base address is
// a loopback server of the test, a key pair whose public key the window
// trusts, the simulated unit on the fake MIDI system, and a recorder in
// place of starting setup programs.

#include "tests/support/httpserver.h"
#include "tests/support/minisigner.h"
#include "tests/tst_connection_helpers.h"
#include "update/setuplauncher.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>

namespace update {

inline const QByteArray resources = QByteArrayLiteral("/Ressources/");
inline const QByteArray notesPath = resources + "VersionNotes.txt";
inline const QByteArray separator(43, '=');

// Notes whose newest entry is `version`, with two lines of notes, and the
// firmware tag when `firmware` is given ("8.05").
inline QByteArray notesFile(const QByteArray &version, const QByteArray &firmware = {})
{
    QByteArray text = "ZT4Q version notes\r\n" + separator + "\r\nV" + version
                      + " (December 2026)\r\nNew <b>keyboard</b> &amp; presets\r\nFixes\r\n"
                      + separator + "\r\nV3.54 (2025)\r\nOlder\r\n" + separator + "\r\n";
    if (!firmware.isEmpty())
        text += "< FIRMWARE V" + firmware + " >\r\n";
    return text;
}

// Files of the download folder, temporary ones included.
inline QStringList downloadFolderFiles()
{
    return QDir(QStringLiteral("sw_fw"))
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A port on 127.0.0.1 on which nothing listens.
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Clicks the Cancel button of the download's progress dialog `afterMs`
// after it appeared; *canceledAt gets the time of the click.
inline void cancelProgressAfter(QObject *context, int afterMs, QElapsedTimer *canceledAt)
{
    auto shownAt = std::make_shared<QElapsedTimer>();
    connection::whenModal(context, [afterMs, canceledAt, shownAt](QWidget *modal) {
        auto *dialog = qobject_cast<QProgressDialog *>(modal);
        if (!dialog)
            return false;
        if (!shownAt->isValid())
            shownAt->start();
        if (shownAt->elapsed() < afterMs)
            return false;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Cancel")) {
                canceledAt->start();
                button->click();
                return true;
            }
        }
        return false;
    });
}

class Fixture
{
public:
    std::unique_ptr<UnitFixture> unit = std::make_unique<UnitFixture>();
    std::unique_ptr<ModalWatcher> watcher = std::make_unique<ModalWatcher>();
    HttpServer server;
    MiniSigner signer;
    QStringList launched;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        fixture::resetDeviceState();
        QFile::remove(logFileName());
        QDir(QStringLiteral("sw_fw")).removeRecursively();
        installSetupLauncher([this](const QString &path) {
            launched << path;
            return true;
        });
    }
    ~Fixture()
    {
        window.reset();
        installSetupLauncher({});
        watcher.reset();
        unit.reset();
    }

    void removeUnitPorts()
    {
        unit->platform.removeInput(connection::unitIn);
        unit->platform.removeOutput(connection::unitOut);
    }

    // Serves data at the resources path `name` and its signature beside it.
    void serveSigned(const QString &name, const QByteArray &data)
    {
        server.setFile(resources + name.toUtf8(), data);
        server.setFile(resources + name.toUtf8() + ".minisig", signer.sign(data, name));
    }

    // Builds the window with its web base address (the server by default)
    // and the test's key, and lets its start-up run until it has looked for
    // the unit's ports or closed itself.
    void startWindow(const QString &base = {}, bool trustKey = true)
    {
        QVariantMap values = fixture::returningUser();
        values.insert(QStringLiteral("Global Settings/WebBaseAddress"),
                      base.isEmpty() ? server.baseAddress() : base);
        fixture::writeSession(values);
        window = std::make_unique<MainWindow>();
        window->updateVerifier = trustKey ? SignatureVerifier({signer.publicKeyLine()})
                                          : SignatureVerifier();
    }
    bool startUpDone() const
    {
        return connection::refreshCount() > 0 || (window && window->windowClosing);
    }

    // The last warning box shown.
    ModalWatcher::Seen warning() const
    {
        const QList<ModalWatcher::Seen> seen = watcher->seen();
        for (auto it = seen.crbegin(); it != seen.crend(); ++it) {
            if (it->title == QLatin1String("Warning"))
                return *it;
        }
        return {};
    }

    // Message boxes shown, by title.
    QStringList titles() const
    {
        QStringList list;
        for (const ModalWatcher::Seen &seen : watcher->seen())
            list << seen.title;
        return list;
    }
};

} // namespace update
