// Numbered message boxes and the monthly log.
#include "app/globals.h"
#include "app/messages.h"
#include "tests/support/modalwatcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

namespace {
// Checks what showMessage() and logLine() put on screen and in the log file. Each test calls them,
// then reads the box back through a ModalWatcher or the log through logLines(), which rereads the
// file every time and gives an empty list when it cannot be opened. A log ending in a line break
// yields a final empty entry, which counts in the sizes compared below. The tests share the logs
// folder in the working directory and the lastComm globals, so init() resets both before each run.
QStringList logLines()
{
    QFile file(logFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Matches the shape of a time stamp, not its values: three pairs of digits, a time with
// milliseconds, then " > ". It has no anchors, so each user adds its own.
const QString stamp = QStringLiteral("\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} > ");
} // namespace

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QDir(QStringLiteral("logs")).removeRecursively();
        // missingOrBlockedFolder() leaves a plain file called logs, which the folder removal above
        // does not delete. Left in place, it would keep later tests from logging.
        QFile::remove(QStringLiteral("logs"));
        // These globals are printed in each numbered log line; the values here give "-1 - 0 0 0".
        lastCommIndex = -1;
        lastCommStatus = lastCommData1 = lastCommData2 = 0;
    }

    // Pins the limit between the two kinds: 10000 still warns and 10001 is an error. Negative
    // codes fall on the warning side.
    void boxKinds_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("10000 warns") << 10000 << "Warning" << int(QMessageBox::Warning)
                                     << "\n\nWarning code: 10000";
        QTest::newRow("10001 errs") << 10001 << "Error" << int(QMessageBox::Critical)
                                    << "\n\nError code: 10001";
        QTest::newRow("negative warns") << -3 << "Warning" << int(QMessageBox::Warning)
                                        << "\n\nWarning code: -3";
    }
    void boxKinds()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, suffix);
        ModalWatcher watcher;
        showMessage(nullptr, QStringLiteral("Something"), code, QStringLiteral("xxx"), true);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().className, QStringLiteral("QMessageBox"));
        QCOMPARE(watcher.last().title, title);
        QCOMPARE(int(watcher.last().icon), icon);
        QCOMPARE(watcher.last().text, QStringLiteral("Something") + suffix);
        // The log carries the code but never the box's suffix.
        const QString line = logLines().value(0);
        QVERIFY(line.contains(QStringLiteral("Err %1 _ ").arg(code)));
        QVERIFY(!line.contains(QStringLiteral("code:")));
    }

    // The log text "xxx" makes the line end with the box's message, while any other text, even
    // "XXX " with its trailing space, is written as given. The three bytes appear in upper-case
    // hexadecimal without padding, so 10 becomes A and 4 stays 4; the code is decimal.
    void lineFormat_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("data1");
        QTest::addColumn<int>("data2");
        QTest::addColumn<QString>("logText");
        QTest::addColumn<QString>("expectedTail");
        QTest::newRow("before any read") << -1 << 0 << 0 << 0 << "xxx"
                                         << "Err 501 _ -1 - 0 0 0 _ No device Out found";
        QTest::newRow("recorded exchange") << 4 << 0xB7 << 4 << 0x7F << "xxx"
                                           << "Err 501 _ 4 - B7 4 7F _ No device Out found";
        QTest::newRow("own text kept as is") << 2 << 0xC6 << 0 << 10 << "XXX "
                                             << "Err 501 _ 2 - C6 0 A _ XXX ";
    }
    void lineFormat()
    {
        QFETCH(int, index);
        QFETCH(int, status);
        QFETCH(int, data1);
        QFETCH(int, data2);
        QFETCH(QString, logText);
        QFETCH(QString, expectedTail);
        lastCommIndex = index;
        lastCommStatus = quint8(status);
        lastCommData1 = quint8(data1);
        lastCommData2 = quint8(data2);
        showMessage(nullptr, QStringLiteral("No device Out found"), 501, logText, false);
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 2);   // the line and the final line end
        // Anchored at both ends, so extra text before the stamp or after the tail fails, including
        // a lost or added trailing space.
        QVERIFY2(QRegularExpression(QLatin1Char('^') + stamp + QRegularExpression::escape(expectedTail)
                                    + QLatin1Char('$'))
                     .match(lines[0])
                     .hasMatch(),
                 qPrintable(lines[0]));
        QVERIFY(QFileInfo(logFileName()).fileName().endsWith(QStringLiteral("_zt354.log")));
        // Together with the ending, the length leaves exactly four characters in front of
        // "_zt354.log". That they are digits for year and month is not checked.
        QCOMPARE(QFileInfo(logFileName()).fileName().size(), int(QStringLiteral("yyMM_zt354.log").size()));
    }

    void plainLineAndLineBreaks()
    {
        logLine(QStringLiteral("Init OK"));
        showMessage(nullptr, QStringLiteral("two\nlines\n"), 7, QStringLiteral("xxx"), false);
        const QStringList lines = logLines();
        QVERIFY(QRegularExpression(QLatin1Char('^') + stamp + QStringLiteral("Init OK$")).match(lines[0]).hasMatch());
        // Only the start of an entry is stamped, so the message's second line stands bare in the
        // log. The text is "xxx" here as well, which is why the message itself is logged.
        QVERIFY(lines[1].endsWith(QStringLiteral("_ two")));
        QCOMPARE(lines[2], QStringLiteral("lines"));
        QCOMPARE(lines[3], QString());   // the text's own line break leaves an empty line
    }

    void lineFollowsTheClosedBox()
    {
        ModalWatcher watcher;
        watcher.answer(QMessageBox::Ok, 150);
        // Starts as true so that the test also fails if the timer below never fires.
        bool loggedWhileOpen = true;
        // Has to fire while the outer box is still open, hence 50 ms against the 150 ms given to
        // the watcher. The box's own event loop runs it, inside the outer showMessage() call.
        QTimer::singleShot(50, [&] {
            loggedWhileOpen = logLines().join(QLatin1Char('\n')).contains(QStringLiteral("outer"));
            // A message raised while the box is open is logged first.
            showMessage(nullptr, QStringLiteral("inner"), 2, QStringLiteral("xxx"), false);
        });
        showMessage(nullptr, QStringLiteral("outer"), 1, QStringLiteral("xxx"), true);
        QVERIFY(!loggedWhileOpen);
        const QStringList lines = logLines();
        QVERIFY(lines[0].endsWith(QStringLiteral("inner")));
        QVERIFY(lines[1].endsWith(QStringLiteral("outer")));
    }

    void missingOrBlockedFolder()
    {
        logLine(QStringLiteral("first"));
        QDir(QStringLiteral("logs")).removeRecursively();
        logLine(QStringLiteral("again"));   // the folder comes back
        // The stamp is cut off at " > ". Finding "again" on the first line shows that the log
        // started afresh with its folder.
        QCOMPARE(logLines().value(0).section(QStringLiteral(" > "), 1), QStringLiteral("again"));

        QDir(QStringLiteral("logs")).removeRecursively();
        // A plain file under the folder's name keeps the folder from being created, so the log
        // cannot be opened.
        QFile blocker(QStringLiteral("logs"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Must come before the call that prints the message. QTest also fails the test if the
        // expected message never appears, so this doubles as the check that the failure is
        // reported.
        QTest::ignoreMessage(QtDebugMsg, "Can't open log file");
        logLine(QStringLiteral("lost"));
        QVERIFY(QFileInfo(QStringLiteral("logs")).isFile());
    }

    void frenchErrorTitle()
    {
        QTranslator translator;
        QVERIFY(translator.load(QCoreApplication::applicationDirPath()
                                + QStringLiteral("/zt4qinterface_fr")));
        QCoreApplication::installTranslator(&translator);
        ModalWatcher watcher;
        showMessage(nullptr, QStringLiteral("x"), 10100, QStringLiteral("xxx"), true);
        showMessage(nullptr, QStringLiteral("x"), 100, QStringLiteral("xxx"), true);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(watcher.seen()[0].title, QStringLiteral("Erreur"));
        // The French suffix has a no-break space before the colon; an ordinary space would not
        // compare equal.
        QCOMPARE(watcher.seen()[0].text, QStringLiteral("x\n\nCode d'erreur\u00a0: 10100"));
        // The warning's title and suffix stay English.
        QCOMPARE(watcher.seen()[1].title, QStringLiteral("Warning"));
        QCOMPARE(watcher.seen()[1].text, QStringLiteral("x\n\nWarning code: 100"));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
