#pragma once

// A main window beside the simulated unit in its firmware-updater mode, with
// firmware files in the program folder and looks into what the unit received.

#include "tests/tst_connection_helpers.h"

#include "mainwindow/mididevices.h"
#include "mapping/mappingtable.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace firmwarefixture {

using namespace connection;
using namespace fixture;

// P pages of distinct content (zero bytes among them), then P.
inline QByteArray firmwareBytes(int pages, int seed = 1)
{
    QByteArray bytes(pages * 2048, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 5 == 0 ? 0 : (i * 7 + seed * 31) & 0xFF);
    bytes.append(char(pages));
    return bytes;
}

inline QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir::current().absoluteFilePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The page content of a firmware file: the bytes without the count byte.
inline QByteArray pagesOf(const QByteArray &file)
{
    return file.left(file.size() - 1);
}

inline QList<FakeMidiPlatform::Sent> since(const QList<FakeMidiPlatform::Sent> &sent, qint64 ms)
{
    QList<FakeMidiPlatform::Sent> later;
    for (const FakeMidiPlatform::Sent &s : sent) {
        if (s.ms >= ms)
            later << s;
    }
    return later;
}

inline int countStatus(const QList<FakeMidiPlatform::Sent> &sent, int status)
{
    int n = 0;
    for (const FakeMidiPlatform::Sent &s : sent)
        n += s.status() == status ? 1 : 0;
    return n;
}

// The ways into a port refresh, a new connection or a new entry into the
// updater mode that can be taken inside a wait of the unit exchange.
enum Intrusion {
    portsDialog,
    updateAllAction,
    f5Key,
    refresh,
    retry,
    remoteRestart,
    exitUpdater
};

inline void addIntrusionRows()
{
    QTest::addColumn<int>("intrusion");
    QTest::newRow("the MIDI ports dialog") << int(portsDialog);
    QTest::newRow("the Update All action") << int(updateAllAction);
    QTest::newRow("F5") << int(f5Key);
    QTest::newRow("a refresh") << int(refresh);
    QTest::newRow("the retry") << int(retry);
    QTest::newRow("a remote Restart ZT4Q") << int(remoteRestart);
    QTest::newRow("leaving the updater mode") << int(exitUpdater);
}

// The controller message that the test gives to the "Restart ZT4Q" row.
inline const quint8 restartStatus = 0xBF;
inline const quint8 restartData1 = 119;

inline int restartRow()
{
    const QList<MappingRowDefinition> &rows = mappingRowDefinitions();
    for (int row = 0; row < rows.size(); ++row) {
        if (QByteArray(rows[row].text) == "Restart ZT4Q")
            return row;
    }
    return -1;
}

// The window shown and active, so that its shortcuts work, and its
// "Restart ZT4Q" row mapped to a controller message.
inline bool prepareIntrusions(MainWindow *w)
{
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w) || restartRow() < 0)
        return false;
    w->setMappingRowValues(restartRow(), {restartStatus, restartData1, -1});
    return true;
}

inline void intrude(MainWindow *w, int how)
{
    switch (how) {
    case portsDialog:
        w->ui->actionMidi_configuration->trigger();
        break;
    case updateAllAction:
        w->ui->actionUpdate_All->trigger();
        break;
    case f5Key:
        QTest::keyClick(w, Qt::Key_F5);
        break;
    case refresh:
        w->refreshAllPorts();
        break;
    case retry:
        w->retryConnection(5);
        break;
    case remoteRestart:
        w->onExtInCalled(restartStatus, restartData1, 1);
        break;
    case exitUpdater:
        w->exitUpdaterMode();
        break;
    }
}

// Answers the next modal widget: a ports dialog that opened with its Cancel,
// which hands its names to the window's refresh; a box with its first button.
inline void answerClosingPortsDialog(ModalWatcher &watcher)
{
    watcher.answerWith([](QWidget *modal) {
        if (auto *dialog = qobject_cast<MidiDevices *>(modal))
            dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        else if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->buttons().first()->click();
        else
            static_cast<QDialog *>(modal)->reject();
    });
}

inline bool portsDialogSeen(const ModalWatcher &watcher)
{
    for (const ModalWatcher::Seen &seen : watcher.seen()) {
        if (seen.className == QLatin1String("MidiDevices"))
            return true;
    }
    return false;
}

// The controls that start a flash or leave the updater mode.
inline bool controlsEnabled(MainWindow *w)
{
    return w->ui->flashProgButton->isEnabled() && w->ui->actionLoad_now->isEnabled()
           && w->ui->exitUpdaterButton->isEnabled() && w->ui->actionLoad_Firmware_2_0->isEnabled();
}

inline bool controlsDisabled(MainWindow *w)
{
    return !w->ui->flashProgButton->isEnabled() && !w->ui->actionLoad_now->isEnabled()
           && !w->ui->exitUpdaterButton->isEnabled()
           && !w->ui->actionLoad_Firmware_2_0->isEnabled();
}

// The window's texts that still tell of a firmware run under way: the
// status line, the status label, the flash button and every label.
inline QStringList runningTexts(MainWindow *w)
{
    QStringList texts = {w->ui->statusBar->currentMessage(), w->ui->flashProgButton->text()};
    for (const QLabel *label : w->findChildren<QLabel *>())
        texts << label->text();
    QStringList found;
    for (const QString &text : texts) {
        if (text.contains(QLatin1String("Firmware update in progress"))
            || text.contains(QLatin1String("Upgrading Firmware")))
            found << text;
    }
    return found;
}

// The window entered the updater mode and its last box (and any box before
// it) has been answered: "Device connected", or the refusal of a legacy
// bootloader by a build without its coding.
struct UpdaterWindow {
    std::unique_ptr<UnitFixture> unit;
    std::unique_ptr<ModalWatcher> watcher;
    std::unique_ptr<MainWindow> w;

    // configure runs on the unit before the window starts.
    bool start(const std::function<void(SimulatedUnit &)> &configure = {},
               const QVariantMap &session = returningUser())
    {
        resetDeviceState();
        QFile::remove(logFileName());
        unit = std::make_unique<UnitFixture>(SimMode::Updater);
        if (configure)
            configure(unit->unit);
        watcher = std::make_unique<ModalWatcher>();
        writeSession(session);
        w = std::make_unique<MainWindow>();
        if (!QTest::qWaitFor([this] { return comDfu.isConnected() && entryEnded(); }, 10000))
            return false;
        return QTest::qWaitFor([this] { return !QApplication::activeModalWidget(); }, 2000);
    }

    bool entryEnded() const
    {
        for (const ModalWatcher::Seen &seen : watcher->seen()) {
            if ((seen.title == QLatin1String("Device connected")
                 || seen.text.endsWith(QLatin1String("Error code: 10703")))
                && seen.closedMs > 0)
                return true;
        }
        return false;
    }

    // Requests to the unit that are not parameter reads.
    QList<FakeMidiPlatform::Sent> transfer(qint64 fromMs) const
    {
        QList<FakeMidiPlatform::Sent> found;
        for (const FakeMidiPlatform::Sent &s : since(unit->requests(), fromMs)) {
            if (s.status() != 0xB7)
                found << s;
        }
        return found;
    }

    ~UpdaterWindow()
    {
        w.reset();
        watcher.reset();
        unit.reset();
    }
};

} // namespace firmwarefixture
