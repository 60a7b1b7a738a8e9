// CPU time of the GUI thread while the tool waits for the unit, against the
// in-process simulated unit: an angle learning that waits for a hand that
// never comes until it is stopped, and a read of a silent unit with its
// three tries, until its message 505. Then, with the window shown, that read
// and an output switch pressed ten times, each once as it is and once with a
// click and a key queued by the window system during it, which its waits
// leave for after it. The figures include the test harness's own timers in
// that thread (the box watcher every 5 ms, the unit's report timer every 2 ms).
#include "tests/tst_calibration_fixture.h"

#include "app/unitwaits.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <ctime>
#include <functional>

namespace {

// The tool's debug and log lines are not printed.
void keepQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and CPU time from start() to stop(), on the calling thread.
struct Span {
    QElapsedTimer wall;
    double cpuStart = 0;
    double cpuMs = 0;
    qint64 wallMs = 0;
    void start()
    {
        cpuStart = threadCpuMs();
        wall.start();
    }
    void stop()
    {
        cpuMs = threadCpuMs() - cpuStart;
        wallMs = wall.elapsed();
    }
};

void report(const char *what, const Span &span)
{
    QTextStream(stdout) << what << ": " << span.wallMs << " ms, GUI thread CPU "
                        << QString::number(span.cpuMs, 'f', 1) << " ms ("
                        << QString::number(100.0 * span.cpuMs / qMax<qint64>(span.wallMs, 1), 'f', 1)
                        << " % of one core)\n";
}

// The clicks and keys the window receives, and those it receives while an
// edit goes on or the tool waits for the unit.
class InputSeen : public QObject
{
public:
    int received = 0;
    int insideEdit = 0;
    int insideWait = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
            ++received;
            if (UnitWaits::instance().editGoingOn())
                ++insideEdit;
            if (UnitWaits::instance().waiting())
                ++insideWait;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A click on the status bar and a press of Shift, queued as the window
// system queues them: four events.
void queueClickAndKey(QWindow *window)
{
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    const QPointF at(4, window->height() - 4);
    const QPointF global = window->mapToGlobal(at.toPoint());
    QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::LeftButton,
                                                     Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::NoButton,
                                                     Qt::LeftButton, QEvent::MouseButtonRelease);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, Qt::Key_Shift,
                                                   Qt::ShiftModifier);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, Qt::Key_Shift,
                                                   Qt::NoModifier);
}

// Runs `edit` from the event loop, as a click starts it; with `input`, a click
// and a key are queued 50 ms into it. Returns the window system events still
// queued 1000 ms into it; what waited is handled after it, before the return.
int fromEventLoop(const std::function<void()> &edit, QWindow *window, bool input)
{
    int queuedLate = -1;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        QTimer::singleShot(50, Qt::PreciseTimer, &loop, [&] {
            if (input)
                queueClickAndKey(window);
        });
        QTimer::singleShot(1000, Qt::PreciseTimer, &loop, [&] {
            queuedLate = QWindowSystemInterface::windowSystemEventsQueued();
        });
        edit();
        loop.quit();
    });
    loop.exec();
    QTest::qWait(100);
    return queuedLate;
}

void reportPending(const char *what, const Span &span, int queuedLate, const InputSeen &seen)
{
    report(what, span);
    QTextStream(stdout) << "  still queued 1000 ms into it: " << queuedLate
                        << " events; received: " << seen.received
                        << ", inside the edit: " << seen.insideEdit
                        << ", inside a wait: " << seen.insideWait << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int waitMs = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    qInstallMessageHandler(keepQuiet);

    auto b = readout::connectedBench({{1, 8}});
    if (!b)
        return 1;
    // The mapping page's widgets are made in turns after start-up: not a wait.
    if (!QTest::qWaitFor([&] { return !b->window->mappingWidgetTimer.isActive(); }, 60000))
        return 1;

    // What the thread costs with no wait of the tool at all: the event loop
    // running the harness's timers and nothing else.
    Span idle;
    {
        QEventLoop loop;
        QTimer::singleShot(waitMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        idle.start();
        loop.exec();
        idle.stop();
    }
    report("the event loop alone", idle);

    // The learning sends the start (C0 00 00), then waits for the unit's
    // report of a hand in the beam; the stop ends that wait.
    Span calibration;
    calibration::onSent(
        *b, [](const QString &t) { return t == QStringLiteral("C0 00 00"); },
        [&] {
            calibration.start();
            QTimer::singleShot(waitMs, Qt::PreciseTimer, b->window.get(), [&] {
                calibration.stop();
                b->window->on_actionStopCal_triggered();
            });
        });
    b->window->learnOneAngle(0);
    if (calibration.wallMs == 0)
        return 1;
    report("angle learning, waiting for a hand", calibration);

    // Up to the moment the box of message 505 is shown; the first box of the
    // process, which loads what every box needs, is not measured.
    const auto silentRead = [&b](Span *span) {
        for (int i = 0; i < 3; ++i)
            b->unit->unit.scriptFault(SimFault::silence());
        if (span) {
            b->watcher.answerWith([span](QWidget *box) {
                span->stop();
                calibration::press(box, QMessageBox::Ok);
            });
            span->start();
        }
        return comZt4q.readParameter(4);
    };
    Span silent;
    bool failed = silentRead(nullptr) != -1 || silentRead(&silent) != -1;
    report("read of a silent unit, three tries", silent);

    // The same waits with user input queued by the window system, which only
    // a shown window receives; each beside the same edit without it.
    b->window->show();
    if (!QTest::qWaitForWindowExposed(b->window.get()))
        return 1;
    QWindow *window = b->window->windowHandle();
    InputSeen seen;
    window->installEventFilter(&seen);
    QTextStream(stdout) << "window shown; event dispatcher "
                        << QAbstractEventDispatcher::instance()->metaObject()->className() << "\n";
    const auto measure = [&](const char *what, const std::function<void(Span *)> &edit) {
        for (const bool input : {false, true}) {
            Span span;
            seen.received = seen.insideEdit = seen.insideWait = 0;
            const int queuedLate = fromEventLoop([&] { edit(&span); }, window, input);
            if (input)
                reportPending((QByteArray(what) + ", a click and a key queued").constData(), span,
                              queuedLate, seen);
            else
                report(what, span);
            failed = failed || (input && (seen.received != 2 || seen.insideEdit != 0));
        }
    };
    measure("read of a silent unit, three tries", [&](Span *span) {
        failed = silentRead(span) != -1 || failed;
    });
    measure("output switch ten times", [&](Span *span) {
        span->start();
        for (int i = 0; i < 10; ++i)
            b->window->on_enableNotesOnOffButton_clicked();
        span->stop();
    });
    return failed ? 1 : 0;
}
