#pragma once

// Timing of the in-process benchmarks: the median of a few runs of a step,
// and one line of the report per figure.

#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

// The median of timings taken one by one.
inline double middle(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median of `runs` timings of `step`, in milliseconds; `prepare` is not timed.
inline double median(int runs, const std::function<void()> &step,
                     const std::function<void()> &prepare = [] {})
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        times << timer.nsecsElapsed() / 1e6;
    }
    return middle(times);
}

inline void report(const char *what, double ms)
{
    QTextStream out(stdout);
    out << QString::asprintf("%-52s %8.1f ms\n", what, ms);
}

// The number of runs asked for on the command line (the first argument), or
// `fallback`.
inline int runsAsked(int argc, char **argv, int fallback)
{
    return argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : fallback;
}

// A program folder of the benchmark's own for its lifetime, as the tool's
// session, presets and logs land there; with `quiet`, the tool's debug and
// log lines are not printed.
class BenchFolder
{
public:
    explicit BenchFolder(bool quiet)
    {
        QDir::setCurrent(folder.path());
        if (quiet)
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    }

private:
    QTemporaryDir folder;
};
