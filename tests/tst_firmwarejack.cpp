// A firmware file flashed over a real MIDI transport: a private JACK server,
// zt4q-sim in its updater mode on virtual ports, the production RtMidi
// backend, and the window as the user runs it.
#include "tests/tst_firmware_fixture.h"
#include "tests/support/jackserver.h"
#include "tests/support/pagechecks.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace firmwarefixture;

namespace {
// The simulated unit writes each line of its trace at once.
QString readTrace(const QString &path)
{
    QFile trace(path);
    return trace.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromLatin1(trace.readAll())
                                                            : QString();
}
} // namespace

class TestFirmwareJack : public QObject
{
    Q_OBJECT
private slots:
    void init() { JackRetry::caseStarts(); }
    void cleanup() { JackRetry::caseEnds(); }

    void flashOverJack()
    {
        if (!JackServer::available())
            QSKIP("jackd is not installed (scripts/test.sh installs jackd2)");
        JackServer jack;
        QVERIFY2(jack.start(), qPrintable(jack.errorText()));
        qputenv("ZT4Q_MIDI_API", "jack");

        QTemporaryDir dir;
        const QString imagePath = dir.filePath(QStringLiteral("image.bin"));
        const QString tracePath = dir.filePath(QStringLiteral("trace.txt"));
        QProcess sim;
        QVERIFY(startSimulatedUnit(sim, {QStringLiteral("--updater"), QStringLiteral("--image"),
                                         imagePath, QStringLiteral("--trace"), tracePath}));

        resetDeviceState();
        QFile::remove(logFileName());
        writeSession(returningUser());
        ModalWatcher watcher;
        {
            // The window finds the updater and asks for its version.
            const JackRetry::Exchange exchange;
            MainWindow w;
            QVERIFY(exchange.eventCame(QTest::qWaitFor(
                [&watcher] { return comDfu.isConnected() && watcher.count() == 1; },
                startTimeoutMs)));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(watcher.last().title, QStringLiteral("Device connected"));
            QCOMPARE(w.ui->firmwareVersionValue->text(), QStringLiteral("2.3"));

            const QByteArray file = firmwareBytes(2);
            const QString path = writeFile(QStringLiteral("jack.ztf"), file);
            QElapsedTimer timer;
            timer.start();
            const JackRetry::Exchange flash;
            QVERIFY(w.updateFirmware(path));
            qInfo("2 pages flashed over JACK in %lld ms", timer.elapsed());
            QCOMPARE(watcher.last().title, QStringLiteral("SUCCESS"));
            // Confirmed at the first attempt: no page was sent again, neither
            // refused by the unit nor for a lost acknowledge.
            QString why;
            QVERIFY2(everyPageConfirmed(flash, readTrace(tracePath),
                                        int(logLines(QStringLiteral("failLoadPage=")).size()), &why),
                     qPrintable(why));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(imagePath).size() == 2 * 2048, startTimeoutMs);
            QFile image(imagePath);
            QVERIFY(image.open(QIODevice::ReadOnly));
            QCOMPARE(image.readAll(), pagesOf(file));
        }
        stopProcess(sim);
        const QString text = readTrace(tracePath);
        // Every data message arrived: two pages of 2048, sent once.
        QCOMPARE(text.count(QStringLiteral(" recv B0 ")), 2 * 2048);
        QVERIFY(text.contains(QStringLiteral("sent C7 00 00")));
    }
};

ZT4Q_JACK_TEST_MAIN(QApplication, TestFirmwareJack)
#include "tst_firmwarejack.moc"
