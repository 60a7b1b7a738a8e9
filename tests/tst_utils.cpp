// The busy wait, the layout clearing and the tab look-up.
#include "app/utils.h"
#include "tests/support/modalwatcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

class TestUtils : public QObject
{
    Q_OBJECT
private slots:
    void waitMsZeroOrNegativeProcessesNothing_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("0") << 0;
        QTest::newRow("-5") << -5;
    }
    void waitMsZeroOrNegativeProcessesNothing()
    {
        QFETCH(int, ms);
        bool ran = false;
        QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
        waitMs(ms);
        QVERIFY(!ran);
        QCoreApplication::processEvents();
        QVERIFY(ran);
    }

    void waitMsLastsAndProcessesEvents()
    {
        bool ran = false;
        QTimer::singleShot(50, [&] { ran = true; });
        QElapsedTimer timer;
        timer.start();
        waitMs(200);
        QVERIFY(timer.elapsed() >= 200);
        QVERIFY(ran);
    }

    void modalBoxExtendsTheWait()
    {
        ModalWatcher watcher;
        watcher.answer(QMessageBox::Ok, 300);
        QTimer::singleShot(20, [] { QMessageBox::information(nullptr, "t", "inside the wait"); });
        QElapsedTimer timer;
        timer.start();
        waitMs(100);
        QVERIFY(timer.elapsed() >= 300);
        QCOMPARE(watcher.count(), 1);
    }

    void clearLayoutNested()
    {
        QWidget host;
        auto *grid = new QGridLayout(&host);
        QPointer<QLabel> direct = new QLabel("a");
        grid->addWidget(direct, 0, 0);
        auto *nested = new QGridLayout;
        QPointer<QLabel> inner = new QLabel("b");
        nested->addWidget(inner, 0, 0);
        auto *deeper = new QHBoxLayout;
        QPointer<QLabel> deepest = new QLabel("c");
        deeper->addWidget(deepest);
        nested->addLayout(deeper, 1, 0);
        grid->addLayout(nested, 1, 0);
        QPointer<QGridLayout> nestedGuard = nested;

        clearLayout(grid, true);
        QCOMPARE(grid->count(), 0);
        QVERIFY(nestedGuard.isNull());
        QVERIFY(!direct.isNull());   // scheduled, not yet deleted
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(direct.isNull());
        QVERIFY(inner.isNull());
        QVERIFY(deepest.isNull());

        clearLayout(grid, true);   // empty: nothing happens
        QCOMPARE(grid->count(), 0);
    }

    void clearLayoutKeepsWidgets()
    {
        QWidget host;
        auto *grid = new QGridLayout(&host);
        QPointer<QLabel> label = new QLabel("a");
        grid->addWidget(label, 0, 0);
        clearLayout(grid, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!label.isNull());
        QCOMPARE(label->parentWidget(), &host);
    }

    void tabIndexByText_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        const QStringList pages{"Main", "External MIDI Mapping", "&Firmware", "Main"};
        QTest::newRow("exact") << pages << "External MIDI Mapping" << 1;
        QTest::newRow("other case") << pages << "external midi mapping" << -1;
        QTest::newRow("duplicate title: lower index") << pages << "Main" << 0;
        QTest::newRow("mnemonic counts") << pages << "Firmware" << -1;
        QTest::newRow("with mnemonic") << pages << "&Firmware" << 2;
        QTest::newRow("no tabs") << QStringList() << "Main" << -1;
    }
    void tabIndexByText()
    {
        QFETCH(QStringList, tabs);
        QFETCH(QString, text);
        QFETCH(int, index);
        QTabWidget widget;
        for (const QString &t : tabs)
            widget.addTab(new QWidget, t);
        QCOMPARE(::tabIndexByText(&widget, text), index);
    }
};

QTEST_MAIN(TestUtils)
#include "tst_utils.moc"
