/*
 * Checks that a ModalWatcher can answer a modal dialog while the call that opened it is still
 * blocking. The answer is set first, then the dialog is run; the watcher closes it from inside its
 * event loop, and afterwards last() tells what was shown. One test covers the static file dialogs,
 * accepted and cancelled, the other a plain QDialog answered by a callback.
 */
#include "tests/support/modalwatcher.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

// The watcher's answers to file dialogs and to dialogs of the tool's own.
class TestModalWatcher : public QObject
{
    Q_OBJECT
private slots:
    void fileDialogs_data();
    void fileDialogs();
    void customDialog();
};

void TestModalWatcher::fileDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("open") << false << false;
    QTest::newRow("open, cancelled") << false << true;
    QTest::newRow("save") << true << false;
    QTest::newRow("save, cancelled") << true << true;
}

void TestModalWatcher::fileDialogs()
{
    QFETCH(bool, save);
    QFETCH(bool, cancel);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapping.ztmap"));
    // An open dialog accepts only an existing file, so one is created. For saving, the path stays
    // free, which avoids the question about overwriting.
    if (!save) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ModalWatcher watcher;
    if (cancel)
        watcher.answerReject();
    else
        watcher.answerFile(path);
    const QString filter = QStringLiteral("*.ztmap");
    const QString title = QStringLiteral("Choose a file");
    const QString chosen = save ? QFileDialog::getSaveFileName(nullptr, title, dir.path(), filter)
                                : QFileDialog::getOpenFileName(nullptr, title, dir.path(), filter);
    // Cancelling makes the static functions return a null string.
    QCOMPARE(chosen, cancel ? QString() : path);
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, title);
    QCOMPARE(watcher.last().nameFilters, QStringList{filter});
    QCOMPARE(watcher.last().directory, dir.path());
}

void TestModalWatcher::customDialog()
{
    ModalWatcher watcher;
    QWidget *handed = nullptr;
    watcher.answerWith([&handed](QWidget *widget) {
        handed = widget;
        widget->setProperty("filled", true);
        // done() ends exec() below with its argument as the result, so 7 proves that the callback
        // closed the dialog.
        qobject_cast<QDialog *>(widget)->done(7);
    });
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Save"));
    QCOMPARE(dialog.exec(), 7);
    QCOMPARE(handed, &dialog);
    QVERIFY(dialog.property("filled").toBool());
    QCOMPARE(watcher.last().title, QStringLiteral("Save"));
}

QTEST_MAIN(TestModalWatcher)
#include "tst_modalwatcher.moc"
