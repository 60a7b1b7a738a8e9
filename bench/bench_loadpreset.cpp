// Messages and wall time of loading a full four-port main configuration into
// the in-process simulated unit over the fake MIDI platform: once with the
// values the window already shows, once after the unit was read with other
// values, so that every widget changes and writes; of a whole read-out of
// that unit; and of a run's mark alone, which locks and unlocks the window. Each figure is the median of the runs asked for (default 5),
// with the mapping page's widgets all made, as a second after start-up.
#include "tests/tst_readout_fixture.h"

#include "bench/benchtiming.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Other values than the unit's defaults almost everywhere.
const QMap<int, int> otherUnit{
    {1, 5}, {2, 52}, {3, 3}, {4, 25}, {5, 11}, {6, 10}, {7, 40}, {8, 3}, {9, 7},
    {10, 5}, {11, 33}, {12, 1}, {15, 0}, {16, 1}, {17, 9}, {18, 2}, {19, 52}, {20, 3},
    {21, 12}, {22, 100}, {23, 70}, {74, 10}, {75, 110}, {76, 20}, {77, 120}, {78, 30},
    {79, 100}, {80, 11}, {81, 22}, {82, 33}, {83, 44}, {84, 0x29}, {90, 0}, {106, 63},
    {25, 0x0D}, {26, 0x31}, {27, 0x00}, {65, 0x55}, {66, 0x2A}, {67, 0x01}, {127, 4}};

void describe(const readout::Bench &b, const char *what, double ms)
{
    QTextStream(stdout) << what << ": " << b.sent().size() << " messages ("
                        << b.writes().size() << " writes, " << b.reads().size() << " reads) in "
                        << QString::number(ms, 'f', 0) << " ms\n";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = runsAsked(argc, argv, 5);
    const BenchFolder folder(false);

    readout::Bench b;
    b.setParameters({{127, 4}});
    if (!b.connect() || b.read(false) != 0)
        return 1;
    b.window->makeMappingWidgets(MainWindow::mappingRowCount);
    b.window->savePresetMain(1, QStringLiteral("full"), true, true, true, true, true);
    b.watcher.clear();
    const auto load = [&b] { b.window->loadPresetMain(1); };
    const auto forget = [&b] { b.clearSent(); };
    describe(b, "Full slot, values as shown", median(runs, load, forget));

    bool readable = true;
    const auto readOther = [&] {
        b.setParameters(otherUnit);
        readable = readable && b.read(false) == 0;
        b.clearSent();
    };
    describe(b, "Full slot, every value changed", median(runs, load, readOther));

    const auto readOut = [&] { readable = readable && b.window->readDeviceParameters(false) == 0; };
    describe(b, "Read-out of the unit", median(runs, readOut, forget));

    // What the window does when a run begins and ends, without the run.
    const auto markOnly = [&b] {
        const MainWindow::RunMark mark(b.window.get(), b.window->presetLoadRunning);
    };
    QTextStream(stdout) << "A run's mark set and cleared, no exchange: "
                        << QString::number(median(runs * 10, markOnly), 'f', 2) << " ms\n";
    if (!readable)
        return 1;
    return b.watcher.count() ? 2 : 0;
}
