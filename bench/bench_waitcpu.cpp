// CPU time of the GUI thread while the tool waits for the unit, against the
// in-process simulated unit: an angle learning that waits for a hand that
// never comes until it is stopped, and a read of a silent unit with its
// three tries, until its message 505. The figures include the test harness's
// own timers in that thread (the box watcher every 5 ms, the unit's report
// timer every 2 ms).
#include "tests/tst_calibration_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <ctime>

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
    const int result = silentRead(nullptr) + silentRead(&silent);
    report("read of a silent unit, three tries", silent);
    return result == -2 ? 0 : 1;
}
