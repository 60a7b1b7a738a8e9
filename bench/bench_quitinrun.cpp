// Time from Quit to the window's closing inside each kind of run, against the
// in-process simulated unit (answers after 1 ms), and beside it the time from
// the same moment to the run's end when the run is stopped (a calibration) or
// left alone. Each figure is the median of the runs asked for (default 5).
#include "tests/tst_runs_fixture.h"

#include "bench/benchtiming.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using runs::Run;

struct Moment {
    const char *name;
    Run run;
    bool calibration;
    const char *trigger;   // the moment: delayMs after the n-th request that starts so
    int n;
    int delayMs;
};

const Moment moments[] = {
    {"detection assistant, background", Run::Assistant, true, "B0 30 7C", 1, 150},
    {"angle learning, waiting for a hand", Run::Learning, true, "C0 00 00", 1, 150},
    {"automatic calibration, waiting", Run::Automatic, true, "C0 00 00", 1, 150},
    {"main configuration, first note", Run::MainConfig, false, "p128", 1, 0},
    {"notes preset, third note", Run::NotesPreset, false, "p130", 1, 0},
    {"tone shift, third note", Run::ToneShift, false, "p130", 1, 0},
    {"read-out, first angle", Run::ReadOut, false, "p90", 1, 0},
};

// Milliseconds from the moment to the window's hiding (quit) or to the
// run's return; -1 when the moment never came.
class Clock : public QObject
{
public:
    QElapsedTimer timer;
    double hiddenMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && timer.isValid() && hiddenMs < 0)
            hiddenMs = timer.nsecsElapsed() / 1e6;
        return QObject::eventFilter(watched, event);
    }
};

double timeOnce(const Moment &m, bool quit)
{
    auto b = readout::connectedBench();
    if (!b)
        return -1;
    MainWindow *w = b->window.get();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return -1;
    Clock clock;
    w->installEventFilter(&clock);
    const QString trigger = QLatin1String(m.trigger);
    auto seen = std::make_shared<int>(0);
    calibration::onSent(
        *b, [=](const QString &t) { return t.startsWith(trigger) && ++*seen == m.n; },
        [&, w] {
            clock.timer.start();
            if (quit)
                w->ui->actionQuit->trigger();
            else if (m.calibration)
                w->on_actionStopCal_triggered();
        },
        m.delayMs);
    runs::start(w, m.run);
    if (!clock.timer.isValid())
        return -1;
    if (!quit)
        return clock.timer.nsecsElapsed() / 1e6;
    return QTest::qWaitFor([&clock] { return clock.hiddenMs >= 0; }, 60000) ? clock.hiddenMs : -1;
}

double medianOf(const Moment &m, bool quit, int runs)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << timeOnce(m, quit);
    return middle(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = runsAsked(argc, argv, 5);
    const BenchFolder folder(false);
    if (!runs::savePresetsUnlikeTheUnit(QStringLiteral("Bench")))
        return 1;
    QTextStream out(stdout);
    out << QString::asprintf("%-40s %14s %18s\n", "Quit inside", "to closed", "to the run's end");
    for (const Moment &m : moments) {
        const double quit = medianOf(m, true, runs);
        const double alone = medianOf(m, false, runs);
        out << QString::asprintf("%-40s %11.1f ms %15.1f ms%s\n", m.name, quit, alone,
                                 m.calibration ? " (Stop)" : "");
        out.flush();
    }
    return 0;
}
