#pragma once

// A main window beside the simulated unit in its firmware-updater mode, with
// firmware files in the program folder and looks into what the unit received.

#include "tests/tst_connection_helpers.h"

#include <QDir>
#include <QFile>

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

// The window entered the updater mode and its "Device connected" box (and
// any box before it) has been answered.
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
        if (!QTest::qWaitFor([this] { return comDfu.isConnected() && deviceConnectedShown(); },
                             10000))
            return false;
        return QTest::qWaitFor([this] { return !QApplication::activeModalWidget(); }, 2000);
    }

    bool deviceConnectedShown() const
    {
        for (const ModalWatcher::Seen &seen : watcher->seen()) {
            if (seen.title == QLatin1String("Device connected") && seen.closedMs > 0)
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
