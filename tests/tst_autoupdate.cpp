// The automatic firmware update end to end: the web notes name a newer
// firmware, the user accepts it for a unit found in its normal mode, the
// unit goes to its updater, the signed file is downloaded, verified and
// flashed, and the unit comes back with the new version. A file that does
// not verify is never sent.
#include "tests/tst_firmware_fixture.h"
#include "tests/tst_update_fixture.h"

#include <QtTest>

using namespace connection;
using namespace update;

namespace {
const QString firmwareName = QStringLiteral("FWZT_V805.ztf");
const QByteArray firmwarePath = resources + "FWZT_V805.ztf";

bool seenTitle(const ModalWatcher &watcher, const QString &title)
{
    for (const ModalWatcher::Seen &seen : watcher.seen()) {
        if (seen.title == title)
            return true;
    }
    return false;
}
} // namespace

class TestAutoUpdate : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    const QByteArray firmware = firmwarefixture::firmwareBytes(2, 5);

    // Starts the window beside a unit at 8.03 with notes naming firmware
    // 8.05, and accepts the offer.
    void startAccepted()
    {
        f->unit->unit.setFirmwareAfterFlash(8, 5);
        f->server.setFile(notesPath, notesFile("3.54", "8.05"));
        f->watcher->answer(QMessageBox::Yes);
        f->startWindow();
    }

private slots:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void signedFirmwareFlashed()
    {
        f->serveSigned(firmwareName, firmware);
        startAccepted();
        QTRY_COMPARE_WITH_TIMEOUT(f->window->ui->statusLabel->text(),
                                  QStringLiteral("ZT4Q connected: Firmware version: 8.05 - S/N: 1234"),
                                  30000);
        QCOMPARE(f->watcher->seen().value(0).title, QStringLiteral("Firmware outdated"));
        QVERIFY(f->watcher->seen().value(0).text.contains(
            QStringLiteral("The new firmware version 8.05 is available.")));
        QCOMPARE(f->unit->unit.bootloader().image(), firmwarefixture::pagesOf(firmware));
        QCOMPARE(f->unit->unit.bootloader().acknowledgedEnds(), 1);
        QVERIFY(seenTitle(*f->watcher, QStringLiteral("SUCCESS")));
        QVERIFY(!seenTitle(*f->watcher, QStringLiteral("Error on automatic update")));
        QVERIFY(!seenTitle(*f->watcher, QStringLiteral("Device connected")));
        QCOMPARE(f->unit->unit.mode(), SimMode::Normal);
        QCOMPARE(comZt4q.versionPart(ComHwZt4q::FirmwareMinor), 5);
        QCOMPARE(f->server.requestedPaths(),
                 (QList<QByteArray>{notesPath, firmwarePath, firmwarePath + ".minisig"}));
        QCOMPARE(downloadFolderFiles(), QStringList{firmwareName});
        // Offered once: the unit read back at 8.05 is up to date.
        int offers = 0;
        for (const ModalWatcher::Seen &seen : f->watcher->seen())
            offers += seen.title == QLatin1String("Firmware outdated") ? 1 : 0;
        QCOMPARE(offers, 1);
    }

    // Quit during the flash of the update: the flash runs to its end and its
    // result box, the unit is sent back to its normal mode, then the window
    // closes without looking for it again, and "Exit Ok" ends the log.
    void quitDuringTheFlash()
    {
        f->serveSigned(firmwareName, firmware);
        bool quit = false;
        f->unit->platform.onSend = [&, forward = f->unit->platform.onSend](
                                       const QString &output, quint8 s, quint8 d1, quint8 d2) {
            forward(output, s, d1, d2);
            if (s == 0xB2 && !quit) {
                quit = true;
                QTimer::singleShot(0, f->window.get(),
                                   [this] { f->window->ui->actionQuit->trigger(); });
            }
        };
        startAccepted();
        f->window->show();
        QTRY_VERIFY_WITH_TIMEOUT(quit && !f->window->isVisible(), 30000);
        QTest::qWait(200);

        QCOMPARE(f->unit->unit.bootloader().image(), firmwarefixture::pagesOf(firmware));
        QCOMPARE(f->unit->unit.bootloader().acknowledgedEnds(), 1);
        QVERIFY(seenTitle(*f->watcher, QStringLiteral("SUCCESS")));
        QCOMPARE(f->unit->unit.mode(), SimMode::Normal);
        const QList<FakeMidiPlatform::Sent> exits =
            matching(f->unit->platform.sentTo(QStringLiteral("YV Firmware Updater")), 0xC4, 126, 0);
        QCOMPARE(exits.size(), 1);
        for (const FakeMidiPlatform::Sent &sent : f->unit->platform.sentTo(unitOut))
            QVERIFY2(sent.ms < exits.constFirst().ms, "the unit was read after its way back");
        QCOMPARE(firmwarefixture::exitNotLast(), QString());
    }

    // Unsigned or tampered: 903, then "Error on automatic update"; an empty
    // answer, signed or not: no signature asked for, no 903, the same error.
    // Nothing of the transfer nor the exit is sent and the unit stays in its
    // updater.
    void refusedFirmwareNotSent_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<QString>("reason");   // of 903; "" none
        QTest::newRow("unsigned") << false << false
                                  << QStringLiteral("No signature was found for this file.");
        QTest::newRow("tampered") << false << true
                                  << QStringLiteral("The signature does not match this file.");
        QTest::newRow("empty, signed") << true << true << QString();
        QTest::newRow("empty, unsigned") << true << false << QString();
    }
    void refusedFirmwareNotSent()
    {
        QFETCH(bool, empty);
        QFETCH(bool, isSigned);
        QFETCH(QString, reason);
        QByteArray served;
        if (!empty) {
            served = firmware;
            served[100] = char(served[100] ^ 0x40);
        }
        f->server.setFile(firmwarePath, served);
        if (isSigned)
            f->server.setFile(firmwarePath + ".minisig",
                              f->signer.sign(empty ? QByteArray() : firmware, firmwareName));
        startAccepted();
        QTRY_VERIFY_WITH_TIMEOUT(seenTitle(*f->watcher, QStringLiteral("Error on automatic update")),
                                 30000);
        if (reason.isEmpty()) {
            QVERIFY(!seenTitle(*f->watcher, QStringLiteral("Warning")));
            QCOMPARE(f->server.requestedPaths(), (QList<QByteArray>{notesPath, firmwarePath}));
        } else {
            QCOMPARE(f->warning().text,
                     QStringLiteral("The downloaded file FWZT_V805.ztf cannot be verified and "
                                    "will not be used.\n\n")
                         + reason + QStringLiteral("\n\nWarning code: 903"));
        }
        QTest::qWait(2500);
        QVERIFY(comDfu.isConnected());
        QCOMPARE(f->unit->unit.mode(), SimMode::Updater);
        QVERIFY(f->unit->unit.bootloader().committedPages().isEmpty());
        QVERIFY(downloadFolderFiles().isEmpty());

        // The unit was told once to go to its updater; there it got nothing
        // but parameter reads.
        QCOMPARE(matching(f->unit->platform.sentTo(unitOut), 0xC4, 126, 0).size(), 1);
        const QList<FakeMidiPlatform::Sent> sent =
            f->unit->platform.sentTo(QStringLiteral("YV Firmware Updater"));
        QVERIFY(!sent.isEmpty());
        for (const FakeMidiPlatform::Sent &s : sent)
            QVERIFY2(s.status() == 0xB7, qPrintable(QString::number(s.status(), 16)));
        QVERIFY(!seenTitle(*f->watcher, QStringLiteral("SUCCESS")));
    }
};

QTEST_MAIN(TestAutoUpdate)
#include "tst_autoupdate.moc"
