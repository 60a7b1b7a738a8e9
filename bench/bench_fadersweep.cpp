// A controller fader on "Frames Per Second" swept over 100 values through the
// fake MIDI platform and the real router, against the in-process simulated
// unit answering after 1 ms and after 20 ms: how long after the fader's last
// message the unit holds its value, how many writes the unit got, and the
// value it ends with. The fader goes from 99 down to 0: the row's rule gives
// FPS 130 for 80 and above, so only the last message asks for 0 (FPS 50).
// Each figure is the median of the runs asked for (default 5).
#include "tests/tst_controller_fixture.h"

#include "bench/benchtiming.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>

namespace {

using controller::padsIn;
constexpr int fpsRow = 108;
constexpr int fpsParameter = 4;
constexpr int sweepLength = 100;


struct Sweep {
    double settledMs = -1;   // from the fader's last message to the unit's last write
    int writes = 0;
    int unitValue = -1;
    int sliderValue = -1;
};

Sweep sweep(readout::Bench &b, int gapMs, int answerMs)
{
    MainWindow *w = b.window.get();
    FakeMidiPlatform &platform = b.unit->platform;
    b.unit->unit.setAnswerDelayMs(answerMs);
    b.unit->unit.setParameter(fpsParameter, 40);
    {
        const QSignalBlocker quiet(w->ui->FPSSlider);
        w->ui->FPSSlider->setValue(90);
    }
    b.clearSent();

    // When each message of the fader reaches the router, on the platform's clock.
    std::atomic<int> arrived{0};
    std::atomic<qint64> lastArrivalMs{0};
    const auto stamp = QObject::connect(
        &extInPort, &MidiDevIn::extInCalled, &extInPort,
        [&](uchar, uchar, uchar) {
            lastArrivalMs = platform.elapsedMs();
            ++arrived;
        },
        Qt::DirectConnection);
    for (int i = 0; i < sweepLength; ++i)
        platform.deliver(padsIn, 0xB0, 7, quint8(sweepLength - 1 - i), i * gapMs);
    const bool settled = QTest::qWaitFor(
        [&] {
            return arrived.load() == sweepLength && extInWaiting.load() == 0
                   && w->extInQueue.isEmpty() && !w->extInHandling && !comZt4q.isBusy();
        },
        60000);
    // Anything that would still come after the last value.
    QTest::qWait(100);
    QObject::disconnect(stamp);

    Sweep result;
    result.unitValue = b.unit->unit.parameter(fpsParameter);
    result.sliderValue = w->ui->FPSSlider->value();
    qint64 lastWriteMs = -1;
    for (const auto &s : b.sent()) {
        if (s.status() == 0xB0 && s.data1() == 20) {
            ++result.writes;
            lastWriteMs = s.ms;
        }
    }
    if (settled && lastWriteMs >= 0)
        result.settledMs = double(lastWriteMs - lastArrivalMs.load());
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = runsAsked(argc, argv, 5);
    const BenchFolder folder(true);

    // The fader's control change 7 on the FPS row.
    auto b = controller::controlledBench();
    if (!b)
        return 1;
    controller::mapRow(b->window.get(), fpsRow, 0xB0, 7, -1);
    QTextStream out(stdout);
    out << "fader 99 down to 0, " << sweepLength << " messages; median of " << runs << " runs\n";
    bool lastValueKept = true;
    for (const int gapMs : {2, 5, 20}) {
        for (const int answerMs : {1, 20}) {
            QList<double> settled;
            QList<double> writes;
            int atLast = 0;
            for (int i = 0; i < runs; ++i) {
                const Sweep s = sweep(*b, gapMs, answerMs);
                settled << s.settledMs;
                writes << s.writes;
                if (s.settledMs >= 0 && s.unitValue == 0 && s.sliderValue == 50)
                    ++atLast;
            }
            lastValueKept = lastValueKept && atLast == runs;
            out << QString::asprintf("one every %2d ms, unit answers after %2d ms: settled %5.1f ms "
                                     "after the last, %3.0f writes (%.0f to %.0f), "
                                     "at the last value in %d of %d\n",
                                     gapMs, answerMs, middle(settled), middle(writes),
                                     *std::min_element(writes.cbegin(), writes.cend()),
                                     *std::max_element(writes.cbegin(), writes.cend()), atLast,
                                     runs);
            out.flush();
        }
    }
    return lastValueKept ? 0 : 2;
}
