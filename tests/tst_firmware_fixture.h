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

#include <functional>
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

// The parameters the window asked the updater for, in order.
inline QList<int> readIndices(const QList<FakeMidiPlatform::Sent> &sent)
{
    QList<int> indices;
    for (const FakeMidiPlatform::Sent &s : sent) {
        if (s.status() == 0xB7 && s.data1() == 127)
            indices << s.data2();
    }
    return indices;
}

// The reads of the bootloader's identity, as the updater mode's entry and a
// flash's start make them, up to `index`, which is sent `tries` times: the
// version (125, 126), then the Unique ID's pairs from (72, 73) down.
inline QList<int> identityReadsUntil(int index, int tries)
{
    QList<int> all = {125, 126};
    for (int k = 72; k >= 50; k -= 2)
        all << k << k + 1;
    QList<int> reads = all.mid(0, all.indexOf(index));
    for (int i = 0; i < tries; ++i)
        reads << index;
    return reads;
}

// Runs `action` when the window first sends (status, ?, data2), before the
// unit gets it; the request reaches the unit when `action` returns true.
inline void atFirstRequest(UnitFixture &unit, quint8 status, quint8 data2,
                           std::function<bool()> action)
{
    const auto forward = unit.platform.onSend;
    unit.platform.onSend = [forward, status, data2, action, done = false](
                               const QString &output, quint8 s, quint8 d1, quint8 d2) mutable {
        bool reaches = true;
        if (s == status && d2 == data2 && !done) {
            done = true;
            reaches = action();
        }
        if (reaches)
            forward(output, s, d1, d2);
    };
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

// What the window shows of a lost updater link: its disconnected state, with
// no control of the updater and no text of a connected one; "" when so.
inline QString lostLinkMismatch(MainWindow *w)
{
    QStringList wrong;
    if (comDfu.isConnected() || comZt4q.isConnected())
        wrong << QStringLiteral("still connected");
    if (w->ui->statusLabel->text() != QLatin1String("ZT4Q not connected"))
        wrong << QStringLiteral("status label: ") + w->ui->statusLabel->text();
    if (w->ui->firmwareStatusValue->text() != QLatin1String("Not connected"))
        wrong << QStringLiteral("firmware status: ") + w->ui->firmwareStatusValue->text();
    if (w->ui->tabWidget->indexOf(w->ui->firmwareTab) >= 0)
        wrong << QStringLiteral("the firmware page shown");
    if (!controlsDisabled(w) || w->ui->actionLoad_now->isVisible())
        wrong << QStringLiteral("an updater control offered");
    return wrong.join(QStringLiteral("; "));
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

// "" when the log ends with its one "Exit Ok"; else the log's end.
inline QString exitNotLast()
{
    const QString log = logLines(QString()).join(QLatin1Char('\n'));
    if (log.endsWith(QLatin1String("> Exit Ok\n=====================\n"))
        && log.count(QLatin1String("> Exit Ok")) == 1)
        return QString();
    return log.right(400);
}

// The window entered the updater mode and its last box (and any box before
// it) has been answered: "Device connected", in the language installed, or
// the refusal of a legacy bootloader by a build without its coding.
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
            if ((seen.title == MainWindow::tr("Device connected")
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
