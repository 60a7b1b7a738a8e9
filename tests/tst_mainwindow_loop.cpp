// The start-up loop: a window per turn, a new turn after a language change.

#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include "mainwindow/applicationloop.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/modalwatcher.h"
#include "tests/tst_firmware_fixture.h"

#include <QDir>
#include <QPointer>
#include <QStatusBar>
#include <QtTest>

#include <functional>

using namespace fixture;

class TestMainWindowLoop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sessionLanguage_data();
    void sessionLanguage();
    void restartAfterLanguageChange();
    void restartAfterRefusedClose();
    void sessionWarningInWindowLanguage();
    void exitCodes_data();
    void exitCodes();

private:
    // Runs the loop; `onWindow` is called once for each new window, with its
    // number in the run.
    int run(const std::function<void(MainWindow *, int)> &onWindow);

    FakeMidiPlatform platform;
    QList<QPointer<MainWindow>> windows;
};

void TestMainWindowLoop::initTestCase()
{
    MidiPlatform::install(&platform);
}

void TestMainWindowLoop::init()
{
    // A simulated unit below installs a platform of its own.
    MidiPlatform::install(&platform);
    resetDeviceState();
    windows.clear();
}

int TestMainWindowLoop::run(const std::function<void(MainWindow *, int)> &onWindow)
{
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<MainWindow *>(top);
            if (!window || !window->isVisible() || windows.contains(window))
                continue;
            windows << window;
            // Outside the timer's slot, since the action may run a modal box.
            const int number = int(windows.size());
            QTimer::singleShot(0, window, [=] { onWindow(window, number); });
        }
    });
    poll.start(10);
    return runApplicationLoop(*qApp);
}

void TestMainWindowLoop::sessionLanguage_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stored") << QVariant("fr") << "fr";
    QTest::newRow("empty stays empty") << QVariant("") << "";
    QTest::newRow("absent") << QVariant()
                            << QLocale::system().name().section(QLatin1Char('_'), 0, 0);
}

void TestMainWindowLoop::sessionLanguage()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    QVariantMap session = returningUser();
    if (stored.isValid())
        session.insert("lang", stored);
    writeSession(session);
    QCOMPARE(::sessionLanguage(), expected);
}

void TestMainWindowLoop::restartAfterLanguageChange()
{
    QVariantMap session = returningUser();
    session.insert("lang", "en");
    writeSession(session);
    ModalWatcher watcher;
    watcher.answer(QMessageBox::Yes);
    QStringList texts;
    QStringList names;   // a first-key selector's note 60, a data selector's first source
    const int code = run([&](MainWindow *window, int number) {
        texts << QCoreApplication::translate("QObject", "Timeout - Device is Busy");
        names << window->ui->startKeyComboBox->itemText(60)
              << window->ui->NoteNoteComboBox->itemText(0);
        if (number == 1)
            window->ui->actionFrench->trigger();
        else
            window->close();
    });
    QCOMPARE(code, 0);
    QCOMPARE(windows.size(), 2);
    QVERIFY(windows.at(0).isNull());   // each turn's window is gone with its turn
    QVERIFY(windows.at(1).isNull());
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(texts.at(0), QStringLiteral("Timeout - Device is Busy"));
    QCOMPARE(texts.at(1), QStringLiteral("Délai dépassé - L'appareil est occupé"));
    QCOMPARE(names, (QStringList{"C 4", "Var - Keyboard", "Do 4", "Var - Clavier"}));
    QCOMPARE(sessionValue("lang").toString(), QStringLiteral("fr"));
    QVERIFY(!restartRequested);
    // The translation of a turn leaves with it.
    QCOMPARE(QCoreApplication::translate("QObject", "Timeout - Device is Busy"),
             QStringLiteral("Timeout - Device is Busy"));
}

// During a flash the language choice is locked and a close is put off with
// the notice; the window closes after the flash with no second close, and the
// loop ends in the language it had.
void TestMainWindowLoop::restartAfterRefusedClose()
{
    using namespace firmwarefixture;
    UnitFixture unit(SimMode::Updater);
    // A slow check keeps the flash in its wait.
    unit.unit.bootloader().scriptCheckFault(0, 0, SimFault::delay(400));
    QVariantMap session = returningUser();
    session.insert("lang", "en");
    writeSession(session);
    const QByteArray file = firmwareBytes(2);
    const QString path = writeFile(QStringLiteral("restart.ztf"), file);
    ModalWatcher watcher;
    bool asked = false;
    unit.platform.onSend = [&, forward = unit.platform.onSend](const QString &output, quint8 s,
                                                               quint8 d1, quint8 d2) {
        forward(output, s, d1, d2);
        if (s == 0xB2 && !asked) {
            asked = true;
            QTimer::singleShot(0, windows.first(), [this] {
                windows.first()->ui->actionFrench->trigger();
                windows.first()->ui->actionQuit->trigger();
            });
        }
    };
    const QString refusal =
        QStringLiteral("Firmware update in progress: the tool will close at its end");
    bool flashed = false;
    bool openAfterFlash = false;
    bool secondClose = false;
    QStringList notices;
    QString noticeAfterFlash;
    const int code = run([&](MainWindow *window, int number) {
        if (number == 1)
            connect(window->ui->statusBar, &QStatusBar::messageChanged, window,
                    [&notices](const QString &text) { notices << text; });
        // Once the window has entered the updater mode and its box is
        // answered; the second window speaks French.
        auto *ready = new QTimer(window);
        connect(ready, &QTimer::timeout, window, [&, window, number, ready] {
            if (!comDfu.isConnected() || QApplication::activeModalWidget()
                || window->ui->statusLabel->text()
                       != QCoreApplication::translate("MainWindow", "DFU connected"))
                return;
            ready->stop();
            if (number != 1) {
                window->close();
                return;
            }
            flashed = window->updateFirmware(path);
            openAfterFlash = window->isVisible();
            noticeAfterFlash = window->ui->statusBar->currentMessage();
            // The second close that a window left open would need.
            QTimer::singleShot(5000, window, [window, &secondClose] {
                secondClose = true;
                window->close();
            });
        });
        ready->start(10);
    });
    QCOMPARE(code, 0);
    QVERIFY(asked);
    QVERIFY(flashed);
    // The close that followed the answer was put off during the flash.
    QVERIFY(notices.contains(refusal));
    QVERIFY(openAfterFlash);
    QVERIFY(noticeAfterFlash != refusal);
    QVERIFY(!secondClose);
    QCOMPARE(unit.unit.bootloader().image(), pagesOf(file));
    for (const auto &seen : watcher.seen())
        QVERIFY(seen.title != QStringLiteral("Restart to apply changes"));
    QCOMPARE(sessionValue("lang").toString(), QStringLiteral("en"));
    QCOMPARE(windows.size(), 1);
    QVERIFY(!restartRequested);
}

// The session is first read to find the language, before its translation is
// installed; what that read found is told in the window's language.
void TestMainWindowLoop::sessionWarningInWindowLanguage()
{
    QVariantMap session = returningUser();
    session.insert("lang", "fr");
    writeSession(session);
    int strayLine = 0;
    {
        QFile file(sessionFile);
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Append));
        file.write("stray words\n");
        QVERIFY(file.seek(0));
        strayLine = int(file.readAll().count('\n'));
    }
    const QString kept = sessionFile + QStringLiteral(".unreadable");
    QFile::remove(kept);
    ModalWatcher watcher;
    const int code = run([&watcher](MainWindow *window, int) {
        auto *told = new QTimer(window);
        connect(told, &QTimer::timeout, window, [&watcher, window, told] {
            if (watcher.count() == 0 || QApplication::activeModalWidget())
                return;
            told->stop();
            window->close();
        });
        told->start(10);
    });
    QCOMPARE(code, 0);
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().text,
             QStringLiteral("Lignes du fichier de session illisibles\u00a0: 1 (la première\u00a0: "
                            "ligne %1). Leur contenu est perdu\u202f; le reste de la session est "
                            "utilisé.\nLe fichier de session tel qu'il était est conservé sous\u00a0:\n")
                     .arg(strayLine)
                 + QDir::toNativeSeparators(QDir::current().absoluteFilePath(kept))
                 + QStringLiteral("\n\nWarning code: 603"));
    QVERIFY(QFile::remove(kept));
}

void TestMainWindowLoop::exitCodes_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("turns");
    QTest::newRow("closed") << 0 << false << 1;
    QTest::newRow("failure with a restart requested") << 3 << true << 1;
    QTest::newRow("failure") << 2 << false << 1;
}

void TestMainWindowLoop::exitCodes()
{
    QFETCH(int, exitCode);
    QFETCH(bool, restart);
    QFETCH(int, turns);
    writeSession(returningUser());
    const int code = run([&](MainWindow *window, int) {
        restartRequested = restart;
        if (exitCode == 0)
            window->close();
        else
            QCoreApplication::exit(exitCode);
    });
    QCOMPARE(code, exitCode);
    QCOMPARE(windows.size(), turns);
}

QTEST_MAIN(TestMainWindowLoop)
#include "tst_mainwindow_loop.moc"
