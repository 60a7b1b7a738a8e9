// The waits' event pass and the fixed delay, the layout clearing and the tab look-up.
#include "app/utils.h"
#include "tests/support/modalwatcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QThread>
#include <QtTest>

#include <ctime>
#include <memory>

namespace {
// Runs the waits and the two widget helpers under a live QApplication and judges them by their
// effects. The wait tests queue or schedule a lambda that sets a flag, call the wait, then look at
// the flag and at the elapsed or processor time. The layout tests hold labels in QPointer guards,
// which turn null when the object is deleted, and flush deferred deletions themselves. Data slots
// supply rows to the slot named without the _data suffix.
enum class Wake { Pending, OtherThread, Timer, Nothing };

// Processor time of the calling thread in milliseconds; time spent asleep does not count. 1 s and
// 500,000,000 ns give 1500.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
} // namespace

// Lets a test row carry a Wake. The macro has to stand at global scope, so it follows the
// namespace.
Q_DECLARE_METATYPE(Wake)

class TestUtils : public QObject
{
    Q_OBJECT
private slots:
    // One pass handles what is pending or sleeps until the next event, which
    // it handles before it returns; with nothing at all it ends after the limit.
    void processEventsOrSleep_data()
    {
        QTest::addColumn<Wake>("wake");
        QTest::addColumn<int>("limitMs");
        QTest::newRow("an event already posted") << Wake::Pending << 2000;
        QTest::newRow("an event posted by another thread") << Wake::OtherThread << 2000;
        QTest::newRow("a timer") << Wake::Timer << 2000;
        QTest::newRow("nothing: the limit") << Wake::Nothing << 200;
    }
    void processEventsOrSleep()
    {
        QFETCH(Wake, wake);
        QFETCH(int, limitMs);
        bool ran = false;
        QObject target;
        const auto run = [&] { ran = true; };
        std::unique_ptr<QThread> poster;
        if (wake == Wake::Pending)
            QMetaObject::invokeMethod(&target, run, Qt::QueuedConnection);
        if (wake == Wake::OtherThread) {
            poster.reset(QThread::create([&] {
                // Gives the main thread time to fall asleep first, so that the event has to wake
                // it from outside.
                QThread::msleep(50);
                QMetaObject::invokeMethod(&target, run, Qt::QueuedConnection);
            }));
            poster->start();
        }
        if (wake == Wake::Timer)
            QTimer::singleShot(50, &target, run);

        // The leading :: in the call below reaches the free function, which the slot of the same
        // name hides.
        QElapsedTimer clock;
        clock.start();
        ::processEventsOrSleep(clock, limitMs);
        const qint64 took = clock.elapsed();
        // Joined before the checks, since a failing check returns at once and destroying a running
        // QThread aborts the program.
        if (poster)
            poster->wait();
        QCOMPARE(ran, wake != Wake::Nothing);
        if (wake == Wake::Nothing)
            QVERIFY2(took > limitMs, qPrintable(QString::number(took)));
        else
            QVERIFY2(took < limitMs / 2, qPrintable(QString::number(took)));
    }

    void waitMsSleeps()
    {
        // A wait that polled in a busy loop would burn about 300 ms of processor time, far above
        // the 100 allowed.
        const double cpu = threadCpuMs();
        waitMs(300);
        QVERIFY2(threadCpuMs() - cpu < 100, qPrintable(QString::number(threadCpuMs() - cpu)));
    }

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
        // Shows that the event was still queued, and runs it while the captured flag is alive.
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
        // The box opens inside the 100 ms wait and runs its own event loop, so waitMs returns only
        // after the box is answered.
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
        // The nested layout goes at once, whereas the labels wait for their deferred deletion.
        QPointer<QGridLayout> nestedGuard = nested;

        clearLayout(grid, true);
        QCOMPARE(grid->count(), 0);
        QVERIFY(nestedGuard.isNull());
        QVERIFY(!direct.isNull());   // scheduled, not yet deleted
        // Deferred deletions normally run on return to the event loop, which does not happen
        // inside this slot.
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
        // Flushed so that a deletion wrongly scheduled would show in the next check.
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
        // The tab widget takes the pages over and deletes them with itself.
        for (const QString &t : tabs)
            widget.addTab(new QWidget, t);
        QCOMPARE(::tabIndexByText(&widget, text), index);
    }
};

QTEST_MAIN(TestUtils)
#include "tst_utils.moc"
