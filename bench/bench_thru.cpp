// The controller's thru and a switch pad, through the fake MIDI platform and
// the real router, against the in-process simulated unit. First the time from
// each message's arrival to its echo on the external output: at rest, during
// an edit (Effect 1 of port 1 switched, its send, its 100 ms wait and 13 reads,
// the unit answering after 10 ms) and during a read-out (answers after 2 ms),
// 20 messages of the fader row "Frames Per Second" 10 ms apart each time.
// Then a pad tapped ten times, 50 ms apart, on "Enable Effect 1 - Port 1"
// (press) and "Disable Effect 1 - Port 1" (release), against the unit
// answering at once and after 60 ms: the time from the last release to the
// unit's last switch (below 0 when the unit was already off as the last
// release came), and whether the unit ends off as the pad left it.
// Each figure is the median of the runs asked for (default 3).
#include "tests/tst_controller_fixture.h"
#include "tests/tst_runs_fixture.h"

#include "app/unitwaits.h"
#include "bench/benchtiming.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

using controller::padsIn;
using controller::padsOut;
constexpr int fpsRow = 108;
constexpr int faderMessages = 20;
constexpr int faderGapMs = 10;
constexpr int faderStartMs = 20;


bool settled(const readout::Bench &b)
{
    const MainWindow *w = b.window.get();
    return extInWaiting.load() == 0 && w->extInQueue.isEmpty() && !w->extInHandling
           && !comZt4q.isBusy() && !w->runInProgress()
           && !UnitWaits::instance().editGoingOn();
}

struct Echoes {
    QList<double> latencies;   // of the messages echoed, in ms
    int echoed = 0;
};

// The fader's messages from 20 ms on, while `during` runs (nothing: at rest).
Echoes faderEchoes(readout::Bench &b, int answerMs, const std::function<void()> &during)
{
    FakeMidiPlatform &platform = b.unit->platform;
    b.unit->unit.setAnswerDelayMs(answerMs);
    platform.clearSent();
    const qint64 start = platform.elapsedMs();
    for (int i = 0; i < faderMessages; ++i)
        platform.deliver(padsIn, 0xB0, 7, quint8(20 + i), faderStartMs + i * faderGapMs);
    if (during)
        during();
    QTest::qWait(faderStartMs + faderMessages * faderGapMs);
    platform.waitDelivered();
    const bool done = QTest::qWaitFor([&] { return settled(b); }, 60000);
    QTest::qWait(50);

    Echoes result;
    if (!done)
        return result;
    const QList<FakeMidiPlatform::Sent> echoed = platform.sentTo(padsOut);
    result.echoed = int(echoed.size());
    for (const FakeMidiPlatform::Sent &s : echoed) {
        const int i = s.data2() - 20;
        result.latencies << double(s.ms - (start + faderStartMs + i * faderGapMs));
    }
    return result;
}

struct Taps {
    double settledMs = -1;   // from the last release to the unit's last switch
    bool endsOff = false;
};

Taps tapTen(readout::Bench &b, int answerMs)
{
    MainWindow *w = b.window.get();
    FakeMidiPlatform &platform = b.unit->platform;
    // The edit above left Effect 1 on; the pad begins with it off.
    b.unit->unit.setAnswerDelayMs(answerMs);
    if (w->portEnableStates[0] & 0x0C)
        w->on_enableEffect1Button_clicked();
    platform.clearSent();
    const qint64 start = platform.elapsedMs();
    for (int tap = 0; tap < 10; ++tap) {
        platform.deliver(padsIn, 0x90, 60, 100, 50 * tap);
        platform.deliver(padsIn, 0x80, 60, 0, 50 * tap + 25);
    }
    QTest::qWait(500);
    platform.waitDelivered();
    const bool done = QTest::qWaitFor([&] { return settled(b); }, 120000);
    QTest::qWait(100);

    Taps result;
    if (!done)
        return result;
    qint64 lastSwitchMs = -1;
    for (const FakeMidiPlatform::Sent &s : platform.sentTo(QStringLiteral("ZT4Q Interactive"))) {
        if (s.status() == 0xB7 && s.data1() == 64)
            lastSwitchMs = s.ms;
    }
    if (lastSwitchMs >= 0)
        result.settledMs = double(lastSwitchMs - (start + 9 * 50 + 25));
    result.endsOff = w->portEnableStates[0] >= 0 && !(w->portEnableStates[0] & 0x0C);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = runsAsked(argc, argv, 3);
    const BenchFolder folder(true);

    auto b = controller::controlledBench();
    if (!b)
        return 1;
    MainWindow *w = b->window.get();
    controller::mapRow(w, fpsRow, 0xB0, 7, -1);
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Enable Effect 1 - Port 1")), {0x90, 60, -1});
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Disable Effect 1 - Port 1")),
                           {0x80, 60, -1});
    QTextStream out(stdout);
    out << "median of " << runs << " runs\n";

    struct Case {
        const char *what;
        int answerMs;
        std::function<void()> during;
    };
    const Case cases[] = {
        {"at rest", 1, nullptr},
        {"during an edit", 10,
         [w] {
             QTest::qWait(faderStartMs / 2);
             w->on_enableEffect1Button_clicked();
         }},
        {"during a read-out", 2,
         [w] {
             QTest::qWait(faderStartMs / 2);
             w->readDeviceParameters(false);
         }},
    };
    for (const Case &c : cases) {
        QList<double> medians;
        QList<double> worst;
        QList<double> echoed;
        for (int i = 0; i < runs; ++i) {
            const Echoes e = faderEchoes(*b, c.answerMs, c.during);
            echoed << e.echoed;
            if (!e.latencies.isEmpty()) {
                medians << middle(e.latencies);
                worst << *std::max_element(e.latencies.cbegin(), e.latencies.cend());
            }
        }
        out << QString::asprintf("thru %-18s: %2.0f of %d echoed, arrival to echo %6.1f ms, "
                                 "at most %6.1f ms\n",
                                 c.what, middle(echoed), faderMessages,
                                 medians.isEmpty() ? -1.0 : middle(medians),
                                 worst.isEmpty() ? -1.0 : middle(worst));
        out.flush();
    }
    bool allOff = true;
    for (const int answerMs : {0, 60}) {
        QList<double> times;
        int off = 0;
        for (int i = 0; i < runs; ++i) {
            const Taps t = tapTen(*b, answerMs);
            times << t.settledMs;
            off += t.endsOff;
        }
        allOff = allOff && off == runs;
        out << QString::asprintf("ten taps, unit answers after %2d ms: last switch %7.1f ms "
                                 "after the last release (%.0f to %.0f), off in %d of %d\n",
                                 answerMs, middle(times),
                                 *std::min_element(times.cbegin(), times.cend()),
                                 *std::max_element(times.cbegin(), times.cend()), off, runs);
        out.flush();
    }
    return allOff ? 0 : 2;
}
