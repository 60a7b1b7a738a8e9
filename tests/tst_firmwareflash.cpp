// Flashing firmware files into the simulated unit's updater through the
// window: the messages, the retries, the refusals and the results.
#include "tests/support/testnibbletable.h"
#include "tests/tst_firmware_fixture.h"
#include "update/firmwarecoding.h"

#include <QtTest>

#include <tuple>
#include <vector>

using namespace firmwarefixture;

namespace {
const QString successTitle = QStringLiteral("SUCCESS");

quint32 pack(int status, int data1, int data2)
{
    return MidiDevOut::pack(status, data1, data2);
}

QList<quint32> words(const QList<FakeMidiPlatform::Sent> &sent)
{
    QList<quint32> found;
    for (const FakeMidiPlatform::Sent &s : sent)
        found << s.message;
    return found;
}

// What a current bootloader receives for a file sent at the first attempt.
QList<quint32> ztfTransfer(const QByteArray &file)
{
    QList<quint32> expected;
    const int pages = int(file.size() - 1) / 2048;
    for (int page = 0; page < pages; ++page) {
        for (int i = 0; i < 2048; ++i) {
            const auto b = quint8(file[page * 2048 + i]);
            expected << pack(0xB0, b >> 4, b & 0x0F);
        }
        expected << pack(0xB1, 127 - page, page) << pack(0xB2, 0, 127);
    }
    expected << pack(0xC7, 102, 0);
    return expected;
}

// What a current bootloader receives for a flash of a given file: the
// version, the Unique ID, then the transfer.
QList<quint32> ztfRun(const QByteArray &file)
{
    QList<quint32> expected;
    for (int index : {125, 126})
        expected << pack(0xB7, 127, index);
    for (int k = 72; k >= 50; k -= 2)
        expected << pack(0xB7, 127, k) << pack(0xB7, 127, k + 1);
    return expected + ztfTransfer(file);
}

QStringList failLoadPages()
{
    QStringList values;
    for (const QString &line : logLines(QStringLiteral("DFU SendAndCheck err: failLoadPage=")))
        values << line.section(QLatin1Char('='), -1);
    return values;
}

struct RetryCase {
    const char *name;
    int pages;
    std::vector<std::tuple<int, int, SimFault>> checkFaults;   // page, its check, fault
    std::vector<std::pair<int, SimFault>> endFaults;           // end message, fault
    int result;
    int dataMessages, pageEnds, checks, ends;
    QStringList failLoadPage;
};

const std::vector<RetryCase> &retryCases()
{
    static const std::vector<RetryCase> cases = {
        {"not ready, then confirmed: page end and re-check at once",
         2, {{1, 0, SimFault::errorReport(1, 2)}}, {}, 0, 2 * 2048, 3, 3, 1, {"0"}},
        {"another error pair: the page sent again",
         2, {{1, 0, SimFault::errorReport(2, 5)}}, {}, 0, 3 * 2048, 3, 3, 1, {"0"}},
        {"a corrupted byte: the page sent again",
         2, {{0, 0, SimFault::corruptedByte()}}, {}, 0, 3 * 2048, 3, 3, 1, {"0"}},
        {"a silent page: five waits, -10",
         1,
         {{0, 0, SimFault::silence()}, {0, 1, SimFault::silence()}, {0, 2, SimFault::silence()},
          {0, 3, SimFault::silence()}, {0, 4, SimFault::silence()}},
         {}, -10, 3 * 2048, 5, 5, 0, {"0", "1", "2"}},
        {"neither end answered: -1010",
         1, {}, {{0, SimFault::silence()}, {1, SimFault::silence()}}, -1010, 2048, 1, 1, 2, {}},
        {"an end unanswered, then (0xC7, 1, 0): -1002",
         1, {}, {{0, SimFault::silence()}, {1, SimFault::wrongAnswer({0xC7, 1, 0, 5})}}, -1002,
         2048, 1, 1, 2, {}},
        {"a second end that succeeds",
         1, {}, {{0, SimFault::silence()}}, 0, 2048, 1, 1, 2, {}},
    };
    return cases;
}
} // namespace

class TestFirmwareFlash : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(sessionFile); }

    // The whole exchange of a 3-page file chosen in the file dialog.
    void flashChosenFile()
    {
        UpdaterWindow u;
        QVERIFY(u.start());
        const QByteArray file = firmwareBytes(3);
        const QString path = writeFile(QStringLiteral("firmware/new.ztf"), file);
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();
        u.watcher->answerFile(path);

        QVERIFY(u.w->updateFirmware(QString()));

        QCOMPARE(words(since(u.unit->requests(), mark)), ztfRun(file));
        QCOMPARE(u.unit->unit.bootloader().image(), pagesOf(file));
        QCOMPARE(u.unit->unit.bootloader().acknowledgedEnds(), 1);

        QCOMPARE(u.w->ui->flashProgressBar->value(), 6);
        QCOMPARE(u.w->ui->flashProgressBar->maximum(), 6);
        QCOMPARE(u.watcher->count(), 2);
        const ModalWatcher::Seen dialog = u.watcher->seen().at(0);
        QCOMPARE(dialog.className, QStringLiteral("QFileDialog"));
        QVERIFY(dialog.title.startsWith(QStringLiteral("Bootloader Version: 2.3 | Unique ID: ")));
        QVERIFY(dialog.title.endsWith(QStringLiteral(" | Enter firmware ZT file .ztf")));
        QCOMPARE(dialog.nameFilters, QStringList{QStringLiteral("*.ztf")});
        QCOMPARE(u.watcher->last().title, successTitle);
        QCOMPARE(u.watcher->last().text, QStringLiteral("Memory correctly Flashed"));
        QCOMPARE(u.watcher->last().icon, QMessageBox::Information);
        QCOMPARE(u.w->ui->statusLabel->text(), QStringLiteral("Firmware Upgrade complete"));
        QCOMPARE(sessionValue(QStringLiteral("DFU_Settings/LastPath")).toString(),
                 QDir::current().absoluteFilePath(QStringLiteral("firmware")));
        QCOMPARE(logLines(QStringLiteral("> Starting firmware Update")).size(), 1);
        QCOMPARE(logLines(QStringLiteral("> Firmware Update Successful")).size(), 1);
        QVERIFY(failLoadPages().isEmpty());

        // Afterwards: no second flash offered, the way out open.
        QVERIFY(u.w->ui->flashProgButton->isHidden());
        QVERIFY(!u.w->ui->actionLoad_now->isVisible());
        QVERIFY(u.w->ui->exitUpdaterButton->isEnabled());
        QVERIFY(u.w->ui->actionLoad_Firmware_2_0->isEnabled());
        QCOMPARE(u.w->ui->flashProgButton->text(), QStringLiteral("Load Firmware file"));
    }

    // Quit inside the third page's check: the flash runs to its last page
    // and its result box, then the window closes with no second Quit, and
    // nothing reaches the unit after the transfer.
    void quitDuringFlash()
    {
        UpdaterWindow u;
        QVERIFY(u.start());
        u.w->show();
        const QByteArray file = firmwareBytes(6);
        const QString path = writeFile(QStringLiteral("quit.ztf"), file);
        int checks = 0;
        QString notice;
        const auto forward = u.unit->platform.onSend;
        u.unit->platform.onSend = [&](const QString &output, quint8 s, quint8 d1, quint8 d2) {
            forward(output, s, d1, d2);
            if (s == 0xB2 && ++checks == 3) {
                QTimer::singleShot(0, u.w.get(), [&] {
                    u.w->ui->actionQuit->trigger();
                    notice = u.w->ui->statusBar->currentMessage();
                });
            }
        };
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();
        bool openUnderBox = false;
        u.watcher->answerWith(
            [&](QWidget *modal) {
                openUnderBox = u.w->isVisible();
                static_cast<QMessageBox *>(modal)->buttons().first()->click();
            },
            300);

        QVERIFY(u.w->updateFirmware(path));
        QVERIFY(QTest::qWaitFor([&] { return !u.w->isVisible(); }, 5000));
        u.unit->platform.onSend = forward;

        QCOMPARE(notice,
                 QStringLiteral("Firmware update in progress: the tool will close at its end"));
        QCOMPARE(u.unit->unit.bootloader().image(), pagesOf(file));
        QCOMPARE(u.unit->unit.bootloader().acknowledgedEnds(), 1);
        QCOMPARE(words(since(u.unit->requests(), mark)), ztfRun(file));
        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().title, successTitle);
        QVERIFY(openUnderBox);
        QCOMPARE(runningTexts(u.w.get()), QStringList());
        QCOMPARE(exitNotLast(), QString());
    }

    // A look for the unit asked for inside a page check's wait is refused:
    // the flash goes on undisturbed, and the actions that would ask for one
    // are off while it runs.
    void noLookForTheUnitDuringFlash_data() { addIntrusionRows(); }
    void noLookForTheUnitDuringFlash()
    {
        QFETCH(int, intrusion);
        UpdaterWindow u;
        QVERIFY(u.start([](SimulatedUnit &unit) {
            // A slow first check keeps the transfer in its wait.
            unit.bootloader().scriptCheckFault(0, 0, SimFault::delay(400));
        }));
        QVERIFY(prepareIntrusions(u.w.get()));
        const QByteArray file = firmwareBytes(3);
        const QString path = writeFile(QStringLiteral("guarded.ztf"), file);
        bool intruded = false;
        bool actionsOff = false;
        const auto forward = u.unit->platform.onSend;
        u.unit->platform.onSend = [&](const QString &output, quint8 s, quint8 d1, quint8 d2) {
            forward(output, s, d1, d2);
            if (s != 0xB2 || intruded)
                return;
            intruded = true;
            QTimer::singleShot(0, u.w.get(), [&] {
                actionsOff = !u.w->ui->actionMidi_configuration->isEnabled()
                             && !u.w->ui->actionUpdate_All->isEnabled();
                intrude(u.w.get(), intrusion);
            });
        };
        const qint64 mark = u.unit->platform.elapsedMs();
        const int refreshes = refreshCount();
        u.watcher->clear();
        answerClosingPortsDialog(*u.watcher);

        QVERIFY(u.w->updateFirmware(path));
        u.unit->platform.onSend = forward;

        QVERIFY(intruded);
        QVERIFY(actionsOff);
        // Nothing between a page and its check, no second entry's reads.
        QCOMPARE(words(since(u.unit->requests(), mark)), ztfRun(file));
        QCOMPARE(u.unit->unit.bootloader().image(), pagesOf(file));
        QCOMPARE(refreshCount(), refreshes);
        QVERIFY(!portsDialogSeen(*u.watcher));
        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().title, successTitle);
        QVERIFY(comDfu.isConnected());
        QCOMPARE(ztOutPort.currentPortName(), QStringLiteral("YV Firmware Updater"));
        QVERIFY(u.w->ui->actionMidi_configuration->isEnabled());
        QVERIFY(u.w->ui->actionUpdate_All->isEnabled());
    }

    // Whatever ends a failed flash, the texts tell of its end and none of a
    // run under way, also after closes refused during it.
    void textsAfterAFailedFlash_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("unitLost");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("firmwareStatus");
        QTest::newRow("an end never acknowledged")
            << firmwareBytes(1) << false << "Flash Error Code: -202" << "DFU Connected";
        QTest::newRow("a refused file")
            << QByteArray(100, '\7') << false << "Flash Error Code: 99" << "DFU Connected";
        QTest::newRow("the unit lost") << firmwareBytes(2) << true << "ZT4Q not connected"
                                       << "Not connected";
    }
    void textsAfterAFailedFlash()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, unitLost);
        QFETCH(QString, label);
        QFETCH(QString, firmwareStatus);
        UpdaterWindow u;
        QVERIFY(u.start([](SimulatedUnit &unit) {
            for (int end : {0, 1})
                unit.bootloader().scriptEndFault(end, SimFault::wrongAnswer({0xC7, 1, 0, 300}));
        }));
        u.w->show();
        u.unit->platform.addOutput(QStringLiteral("Synth Out"));
        const QString path = writeFile(QStringLiteral("failing.ztf"), file);
        int sends = 0;
        int refusedCloses = 0;
        bool running = true;
        const auto forward = u.unit->platform.onSend;
        u.unit->platform.onSend = [&](const QString &output, quint8 s, quint8 d1, quint8 d2) {
            forward(output, s, d1, d2);
            // Each check and end message: a close, inside its wait.
            if (s == 0xB2 || s == 0xC7) {
                QTimer::singleShot(0, u.w.get(), [&] {
                    if (running)
                        refusedCloses += u.w->close() ? 0 : 1;
                });
            }
            if (unitLost && ++sends == 3000) {
                u.unit->platform.setSendFails(QStringLiteral("YV Firmware Updater"), true);
                u.unit->platform.removeInput(QStringLiteral("YV Firmware Updater"));
                u.unit->platform.removeOutput(QStringLiteral("YV Firmware Updater"));
            }
        };
        u.watcher->clear();

        QVERIFY(!u.w->updateFirmware(path));
        running = false;
        u.unit->platform.onSend = forward;

        QCOMPARE(refusedCloses > 0, file.size() > 100);
        QVERIFY(u.w->isVisible());
        QCOMPARE(runningTexts(u.w.get()), QStringList());
        QCOMPARE(u.w->ui->statusLabel->text(), label);
        QCOMPARE(u.w->ui->firmwareStatusValue->text(), firmwareStatus);
        QCOMPARE(u.w->ui->flashProgButton->text(), QStringLiteral("Load Firmware file"));
        QVERIFY(u.w->close());
    }

    void retries_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < retryCases().size(); ++i)
            QTest::newRow(retryCases()[i].name) << int(i);
    }
    void retries()
    {
        QFETCH(int, row);
        const RetryCase &c = retryCases()[size_t(row)];
        UpdaterWindow u;
        QVERIFY(u.start([&c](SimulatedUnit &unit) {
            for (const auto &[page, check, fault] : c.checkFaults)
                unit.bootloader().scriptCheckFault(page, check, fault);
            for (const auto &[end, fault] : c.endFaults)
                unit.bootloader().scriptEndFault(end, fault);
        }));
        const QByteArray file = firmwareBytes(c.pages);
        const QString path = writeFile(QStringLiteral("retry.ztf"), file);
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();

        QCOMPARE(u.w->updateFirmware(path), c.result == 0);

        const auto sent = u.transfer(mark);
        QCOMPARE(countStatus(sent, 0xB0), c.dataMessages);
        QCOMPARE(countStatus(sent, 0xB1), c.pageEnds);
        QCOMPARE(matching(sent, 0xB2, 0, 127).size(), c.checks);
        QCOMPARE(countStatus(sent, 0xB2), c.checks);
        QCOMPARE(countStatus(sent, 0xC7), c.ends);
        QCOMPARE(failLoadPages(), c.failLoadPage);
        QCOMPARE(u.watcher->count(), 1);
        if (c.result == 0) {
            QCOMPARE(u.watcher->last().title, successTitle);
            QCOMPARE(u.unit->unit.bootloader().image(), pagesOf(file));
        } else {
            QCOMPARE(u.watcher->last().text, QStringLiteral("Flash Error Code: %1\n\nError code: 10701")
                                                 .arg(c.result));
            QCOMPARE(logLines(QStringLiteral("> Err 10701 _")).size(), 1);
        }
        if (QByteArray(c.name).startsWith("not ready")) {
            // No resend: the page end and the re-check follow the report.
            const QList<quint32> tail = {pack(0xB1, 126, 1), pack(0xB2, 0, 127),
                                         pack(0xB1, 126, 1), pack(0xB2, 0, 127),
                                         pack(0xC7, 102, 0)};
            QCOMPARE(words(sent).mid(sent.size() - 5), tail);
        }
        if (c.result == -10) {
            // Only the third send of the page waits 1 ms after each data message.
            QList<qint64> dataTimes;
            for (const FakeMidiPlatform::Sent &s : sent) {
                if (s.status() == 0xB0)
                    dataTimes << s.ms;
            }
            for (int attempt = 0; attempt < 3; ++attempt) {
                const qint64 took = dataTimes[attempt * 2048 + 2047] - dataTimes[attempt * 2048];
                if (attempt == 2)
                    QVERIFY2(took >= 2047, qPrintable(QString::number(took)));
                else
                    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
            }
            QVERIFY(sent.last().ms - mark >= 5 * 2000);
        }
    }

    // Files refused by their layout or size: nothing reaches the unit.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("100 bytes") << QByteArray(100, '\7') << 99;
        QTest::newRow("2,049 bytes ending in 2") << firmwareBytes(1).chopped(1) + char(2) << -2;
        QTest::newRow("the byte 0: no page") << QByteArray(1, '\0') << -3;
        QTest::newRow("100,353 bytes: 49 pages") << firmwareBytes(49) << -4;
    }
    void refusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        UpdaterWindow u;
        QVERIFY(u.start());
        const QString path = writeFile(QStringLiteral("refused.ztf"), file);
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();

        QVERIFY(!u.w->updateFirmware(path));

        QVERIFY(u.transfer(mark).isEmpty());
        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().title, QStringLiteral("Error"));
        QCOMPARE(u.watcher->last().text,
                 QStringLiteral("Flash Error Code: %1\n\nError code: 10701").arg(result));
        QCOMPARE(logLines(QStringLiteral("> Starting firmware Update")).size(), 1);
        const QStringList errors = logLines(QStringLiteral("> Err 10701 _"));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().endsWith(QStringLiteral(" _ Flash Error Code: %1").arg(result)));
        QVERIFY(u.w->ui->flashProgButton->isHidden());
        QVERIFY(u.w->ui->exitUpdaterButton->isEnabled());
    }

    // The legacy coding, with the table the build was given (here the
    // tests'): a counter per attempt, its own first check, no log.
    void legacyFlash()
    {
        installLegacyNibbleTable(testNibbleTable);
        UpdaterWindow u;
        QVERIFY(u.start([](SimulatedUnit &unit) {
            unit.setBootloaderVersion(1, 7);
            unit.bootloader().setLegacyNibbleTable(testNibbleTable);
            unit.bootloader().scriptCheckFault(0, 0, SimFault::errorReport(2, 5));
            unit.bootloader().scriptCheckFault(1, 0, SimFault::errorReport(1, 2));
        }));
        const QByteArray file = firmwareBytes(2, 3);
        const QString path = writeFile(QStringLiteral("legacy.zt4q"), file);
        QFile::remove(logFileName());
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();
        u.watcher->answer(QMessageBox::Ok);
        u.watcher->answerFile(path);

        QVERIFY(u.w->updateFirmware(QString()));

        QCOMPARE(u.watcher->count(), 3);
        QCOMPARE(u.watcher->seen().at(0).title, QStringLiteral("Legacy Bootloader Detected"));
        QCOMPARE(u.watcher->seen().at(0).text,
                 QStringLiteral("Bootloader Version: 1.7\n\nTo obtain your firmware update (.zt4q "
                                "file), please contact Yorvelan:\n\nsupport@zt4q.invalid"));
        QCOMPARE(u.watcher->seen().at(1).title,
                 QStringLiteral("Bootloader Version: 1.7 | Enter firmware ZT file .zt4q"));
        QCOMPARE(u.watcher->seen().at(1).nameFilters, QStringList{QStringLiteral("*.zt4q")});
        QCOMPARE(u.watcher->last().title, successTitle);
        QCOMPARE(u.unit->unit.bootloader().image(), pagesOf(file));
        // Only the version is read: no Unique ID for a legacy bootloader.
        QCOMPARE(since(u.unit->requests(), mark).size() - u.transfer(mark).size(), 2);

        const auto sent = u.transfer(mark);
        // Page 0 twice (an error pair), page 1 once and re-checked; every
        // byte coded through the table with the counter of its attempt.
        const int pageOfAttempt[] = {0, 0, 1};
        const auto code = [](int nibble) { return nibble == 0 ? 0 : int(testNibbleTable[nibble - 1]); };
        QList<quint32> checks;
        int index = 0;   // of the data message in its attempt
        int attempts = 0;
        for (const FakeMidiPlatform::Sent &s : sent) {
            if (s.status() == 0xB0) {
                QVERIFY(attempts < 3);
                const auto byte = quint8(file[pageOfAttempt[attempts] * 2048 + index]);
                QCOMPARE(s.data1(), quint8(code(byte >> 4)));
                QCOMPARE(s.data2(), quint8(16 * (index & 3) + code(byte & 0x0F)));
                ++index;
            } else if (s.status() == 0xB1) {
                attempts += index > 0 ? 1 : 0;
                index = 0;
            } else if (s.status() == 0xB2) {
                checks << s.message;
            }
        }
        QCOMPARE(attempts, 3);
        QCOMPARE(countStatus(sent, 0xB0), 3 * 2048);
        QCOMPARE(checks, (QList<quint32>{pack(0xB2, 8, 0), pack(0xB2, 8, 0), pack(0xB2, 8, 0),
                                         pack(0xB2, 0, 127)}));
        // A zero nibble is sent as 0 plus the counter.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(quint8(file[i * 5]), quint8(0));
            QCOMPARE(sent[i * 5].data1(), quint8(0));
            QCOMPARE(sent[i * 5].data2(), quint8(16 * ((i * 5) % 4)));
        }
        QVERIFY(logLines(QStringLiteral("Starting firmware Update")).isEmpty());
        QVERIFY(logLines(QStringLiteral("DFU SendAndCheck")).isEmpty());
        QVERIFY(logLines(QStringLiteral("Firmware Update Successful")).isEmpty());
    }

    // A build without the legacy coding sends nothing to a legacy bootloader:
    // refused on entering the mode (the updater mode's tests), and refused
    // again by a flash asked for all the same, with error 10703 alone: no
    // box that asks for a .zt4q file, no file dialog, no page, no end of
    // transfer, no way out sent; the window stays in the updater.
    void legacyRefusedWithoutTable_data()
    {
        QTest::addColumn<bool>("givenPath");
        QTest::newRow("file to be chosen") << false;
        QTest::newRow("file given") << true;
    }
    void legacyRefusedWithoutTable()
    {
        QFETCH(bool, givenPath);
        installLegacyNibbleTable(std::nullopt);
        UpdaterWindow u;
        QVERIFY(u.start([](SimulatedUnit &unit) {
            unit.setBootloaderVersion(1, 7);
            unit.bootloader().setLegacyNibbleTable(testNibbleTable);
        }));
        QCOMPARE(u.watcher->count(), 1);
        QVERIFY(u.w->ui->flashProgButton->isHidden());
        const QString path = writeFile(QStringLiteral("legacy.zt4q"), firmwareBytes(2, 3));
        QFile::remove(logFileName());
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();

        QVERIFY(!u.w->updateFirmware(givenPath ? path : QString()));

        const QString refusal = QStringLiteral(
            "This program was built without the legacy bootloader's coding: no firmware can be "
            "sent to this bootloader (.zt4q file).");
        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().title, QStringLiteral("Error"));
        QCOMPARE(u.watcher->last().icon, QMessageBox::Critical);
        QCOMPARE(u.watcher->last().text, refusal + QStringLiteral("\n\nError code: 10703"));
        const QStringList errors = logLines(QStringLiteral("> Err 10703 _"));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().endsWith(QStringLiteral(" _ ") + refusal));

        QTest::qWait(200);
        QVERIFY(u.transfer(mark).isEmpty());
        QVERIFY(u.unit->unit.bootloader().committedPages().isEmpty());
        QCOMPARE(u.unit->unit.mode(), SimMode::Updater);
        QVERIFY(comDfu.isConnected());
        QCOMPARE(u.w->ui->tabWidget->currentWidget(), u.w->ui->firmwareTab);
        QVERIFY(u.w->ui->flashProgButton->isHidden());
        QVERIFY(!u.w->ui->actionLoad_now->isVisible());
        QVERIFY(u.w->ui->exitUpdaterButton->isEnabled());
        QVERIFY(u.w->ui->actionLoad_Firmware_2_0->isEnabled());
        QVERIFY(sessionValue(QStringLiteral("DFU_Settings/LastPath")).isNull());
    }

    // A current bootloader found on entering the mode that falls silent when
    // a flash begins, in both its version reads, in one of them or in a read
    // of the Unique ID, is a lost link, in both builds and for a chosen or a
    // given file (the automatic update): message 505 and the disconnected
    // state, never "Legacy Bootloader Detected", 10703, a legacy transfer or
    // a caption built of a failed read; no read after the failed one.
    void silentCurrentBootloaderIsALostLink_data()
    {
        QTest::addColumn<bool>("givenPath");
        QTest::addColumn<bool>("table");
        QTest::addColumn<int>("silentIndex");
        QTest::addColumn<int>("silences");
        QTest::addColumn<QList<int>>("reads");
        const struct {
            const char *name;
            int index, silences;
            QList<int> reads;
        } silent[] = {
            {"both version reads", 125, 6, identityReadsUntil(125, 3) + QList<int>{126, 126, 126}},
            {"the major version", 125, 3, identityReadsUntil(125, 3) + QList<int>{126}},
            {"the minor version", 126, 3, identityReadsUntil(126, 3)},
            {"a read of the Unique ID", 60, 3, identityReadsUntil(60, 3)},
        };
        for (const auto &row : silent) {
            for (const bool table : {true, false}) {
                for (const bool givenPath : {false, true}) {
                    QTest::addRow("%s silent, file %s%s", row.name, givenPath ? "given" : "to be chosen",
                                  table ? "" : ", no legacy coding")
                        << givenPath << table << row.index << row.silences << row.reads;
                }
            }
        }
    }
    void silentCurrentBootloaderIsALostLink()
    {
        QFETCH(bool, givenPath);
        QFETCH(bool, table);
        QFETCH(int, silentIndex);
        QFETCH(int, silences);
        QFETCH(QList<int>, reads);
        installLegacyNibbleTable(table ? std::optional(testNibbleTable) : std::nullopt);
        UpdaterWindow u;
        QVERIFY(u.start());
        const QString path = writeFile(QStringLiteral("sw_fw/FWZT_V804.ztf"), firmwareBytes(2));
        atFirstRequest(*u.unit, 0xB7, quint8(silentIndex), [&] {
            for (int i = 0; i < silences; ++i)
                u.unit->unit.scriptFault(SimFault::silence());
            return true;
        });
        QFile::remove(logFileName());
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();
        for (int i = 0; i < silences / 3; ++i)
            QTest::ignoreMessage(QtDebugMsg, "Dfu Fail comm");

        QVERIFY(!u.w->updateFirmware(givenPath ? path : QString()));

        QCOMPARE(u.unit->unit.pendingFaults(), 0);
        QCOMPARE(readIndices(since(u.unit->requests(), mark)), reads);
        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().text,
                 QStringLiteral("Timeout - No communication with Device\n\nWarning code: 505"));
        QCOMPARE(logLines(QStringLiteral("> Err ")).size(), 1);
        QVERIFY(u.transfer(mark).isEmpty());
        const QString mismatch = lostLinkMismatch(u.w.get());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Three wrong answers to a version read are a failure, reported by
    // message 507: no version is shown or acted on, and the controls come
    // back for another try.
    void failedVersionReadIsNoVersion()
    {
        installLegacyNibbleTable(std::nullopt);
        UpdaterWindow u;
        QVERIFY(u.start());
        for (int i = 0; i < 3; ++i)
            u.unit->unit.scriptFault(SimFault::wrongAnswer(SimMessage{0xB7, 1, 1, 1}));
        const qint64 mark = u.unit->platform.elapsedMs();
        u.watcher->clear();

        QVERIFY(!u.w->updateFirmware(QString()));

        QCOMPARE(u.watcher->count(), 1);
        QCOMPARE(u.watcher->last().text,
                 QStringLiteral("Error: Incorrect Communication with Device\n\n\nWarning code: 507"));
        QVERIFY(u.transfer(mark).isEmpty());
        QVERIFY(comDfu.isConnected());
        QVERIFY(!u.w->ui->flashProgButton->isHidden());
        QVERIFY(controlsEnabled(u.w.get()));
        QVERIFY(sessionValue(QStringLiteral("DFU_Settings/LastPath")).isNull());
    }

    // The unit vanishes during a flash: a failure, never SUCCESS, and the
    // window tells of the lost link. Unplugged, its sends fail in the middle
    // of page 1; killed, as a system that does not tell its senders, its
    // ports go at the end of the transfer and the sends meet silence.
    void unitVanishes_data()
    {
        QTest::addColumn<bool>("silently");
        QTest::addColumn<int>("pages");          // committed before the unit went
        QTest::addColumn<QStringList>("boxes");  // the start of each box's text
        QTest::newRow("unplugged: the sends fail")
            << false << 1
            << QStringList{"Message not sent", "Flash Error Code: -1\n\nError code: 10701"};
        QTest::newRow("killed: the sends meet silence")
            << true << 2
            << QStringList{"Timeout - No communication with Device\n\nWarning code: 505",
                           "Flash Error Code: -1010\n\nError code: 10701"};
    }
    void unitVanishes()
    {
        QFETCH(bool, silently);
        QFETCH(int, pages);
        QFETCH(QStringList, boxes);
        const QString updater = QStringLiteral("YV Firmware Updater");
        UpdaterWindow u;
        QVERIFY(u.start());
        // Another port stays, so the failed send is not taken for a system
        // without ports.
        u.unit->platform.addOutput(QStringLiteral("Synth Out"));
        const QString path = writeFile(QStringLiteral("vanish.ztf"), firmwareBytes(2));
        int sends = 0;
        const auto forward = u.unit->platform.onSend;
        u.unit->platform.onSend = [&](const QString &output, quint8 s, quint8 d1, quint8 d2) {
            if (silently && s == 0xC7) {
                u.unit->platform.vanish(updater);
                return;
            }
            forward(output, s, d1, d2);
            if (!silently && ++sends == 3000) {
                // Unplugged: its ports go and sends to it fail.
                u.unit->platform.setSendFails(updater, true);
                u.unit->platform.removeInput(updater);
                u.unit->platform.removeOutput(updater);
            }
        };
        u.watcher->clear();

        QVERIFY(!u.w->updateFirmware(path));

        u.unit->platform.onSend = forward;
        QCOMPARE(u.unit->unit.bootloader().acknowledgedEnds(), 0);
        QCOMPARE(u.unit->unit.bootloader().committedPages().size(), pages);
        // The lost link's message, then the flash's.
        QCOMPARE(u.watcher->count(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(u.watcher->seen().at(i).text.startsWith(boxes.at(i)),
                     qPrintable(u.watcher->seen().at(i).text));
        // The window is in its disconnected state, and the end of the flash
        // gave no updater control back.
        const QString mismatch = lostLinkMismatch(u.w.get());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

QTEST_MAIN(TestFirmwareFlash)
#include "tst_firmwareflash.moc"
