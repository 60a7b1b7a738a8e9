// The About and Version dialogs.

#include "mainwindow/aboutdialog.h"
#include "mainwindow/versiondialog.h"
#include "ui_aboutdialog.h"
#include "ui_versiondialog.h"

#include "tests/support/modalwatcher.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// Checks both dialogs through the widgets of their generated forms, with no main window involved.
// init() deletes the notes file before each test, so a test that needs notes calls writeNotes()
// first and only then builds the VersionDialog, whose label is already filled when the constructor
// returns. missingNotes() relies on that deletion and writes nothing. The tests share the one
// notes file and so cannot run in parallel.
class TestMainWindowDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void about();
    void versionNotes_data();
    void versionNotes();
    void longNotesScrollVertically();
    void missingNotes();

private:
    // Based on the folder of the executable, so the path does not depend on the directory the test
    // is started from.
    static QString notesPath()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/VersionNotes.txt");
    }
    // Truncate leaves just these bytes in the file. The QFile's destructor flushes and closes it
    // on return, so a dialog built right afterwards reads them all.
    static void writeNotes(const QByteArray &utf8)
    {
        QFile file(notesPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(utf8);
    }
};

void TestMainWindowDialogs::init()
{
    QFile::remove(notesPath());
}

void TestMainWindowDialogs::about()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About ZT4Q Raviv Ivez Iduvazure"));
    QCOMPARE(dialog.minimumSize(), QSize(405, 220));
    QCOMPARE(dialog.maximumSize(), QSize(405, 220));
    const QStringList lines = dialog.ui->label->text().split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 5);
    // split() keeps empty parts, so the blank lines of the text count: they are items 2 and 4.
    QCOMPARE(lines.mid(0, 5), QStringList({"ZT4Q Raviv Ivez Iduvazure", "Version: 3.54", "",
                                           "Date: 5th February 2023", ""}));
    QCOMPARE(dialog.ui->label->alignment(), Qt::AlignCenter);
    QCOMPARE(dialog.ui->label_2->minimumSize(), QSize(167, 128));
    QCOMPARE(dialog.ui->label_2->maximumSize(), QSize(167, 128));
    QVERIFY(dialog.ui->label_2->hasScaledContents());
    QVERIFY(!dialog.ui->label_2->pixmap().isNull());
    QCOMPARE(dialog.ui->closeButton->text(), QStringLiteral("Close"));
    QVERIFY(dialog.ui->closeButton->minimumHeight() >= 30);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(405, 220));
    QTest::mouseClick(dialog.ui->closeButton, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void TestMainWindowDialogs::versionNotes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("notes") << QByteArray("V3.54\n- new\n") << QStringLiteral("V3.54\n- new\n");
    // The escapes \xc3\xa9 are the two UTF-8 bytes of é, so the row passes only if the file is
    // decoded as UTF-8.
    QTest::newRow("utf-8") << QByteArray("Mise à jour – «\xc3\xa9t\xc3\xa9»")
                           << QStringLiteral("Mise à jour – «été»");
    // An empty file is not a missing one: the label is empty and no warning is expected.
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestMainWindowDialogs::versionNotes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    writeNotes(file);
    // Must exist before the dialog, since a warning would open during construction.
    ModalWatcher watcher;
    VersionDialog dialog;
    QCOMPARE(watcher.count(), 0);
    QCOMPARE(dialog.windowTitle(),
             QStringLiteral("ZT4Q Raviv Ivez Iduvazure - What's new in this version?"));
    QCOMPARE(dialog.minimumSize(), QSize(1050, 600));
    QCOMPARE(dialog.maximumSize(), QSize(1050, 600));
    QCOMPARE(dialog.ui->label->text(), shown);
    QVERIFY(dialog.ui->label->wordWrap());
    QCOMPARE(dialog.ui->closePushButton->text(), QStringLiteral("Close"));
    QCOMPARE(dialog.ui->closePushButton->minimumSize(), QSize(120, 30));
}

void TestMainWindowDialogs::longNotesScrollVertically()
{
    QByteArray notes;
    // Each line carries 30 times 12 characters, 360 in all, to force wrapping; 200 such lines
    // exceed the height of 600.
    for (int i = 0; i < 200; ++i)
        notes += "Version line " + QByteArray::number(i) + ":" + QByteArray(" a long text").repeated(30)
                 + "\n";
    writeNotes(notes);
    VersionDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(1050, 600));
    QCOMPARE(dialog.ui->scrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Retried, because the layout of the wrapped label may settle only after the window is
    // exposed.
    QTRY_VERIFY(dialog.ui->scrollArea->verticalScrollBar()->maximum() > 0);
    QVERIFY(dialog.ui->label->width() <= dialog.ui->scrollArea->viewport()->width());
    QTest::mouseClick(dialog.ui->closePushButton, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void TestMainWindowDialogs::missingNotes()
{
    ModalWatcher watcher;
    VersionDialog dialog;
    // The box has come and gone inside the constructor; the dialog still opens, with a fallback
    // text.
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, QStringLiteral("Warning"));
    QCOMPARE(watcher.last().text, QStringLiteral("Cannot open VersionNotes.txt\n\nWarning code: 800"));
    QCOMPARE(watcher.last().icon, QMessageBox::Warning);
    QCOMPARE(dialog.ui->label->text(), QStringLiteral("Version file not found"));
}

QTEST_MAIN(TestMainWindowDialogs)
#include "tst_mainwindow_dialogs.moc"
