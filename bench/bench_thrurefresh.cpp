// The controller's thru across a refresh of the ports, over a real MIDI
// transport: a private JACK server, zt4q-sim as the unit, the RtMidi backend,
// and a keyboard and a synth that are JACK clients of their own. A held note
// with aftertouch every 2 ms for 2 s (1001 events, its Note Off at 400 ms)
// goes from the keyboard through the window's thru to the synth; 100 ms in,
// nothing happens (at rest), the window refreshes its ports (F5), or the MIDI
// ports dialog is opened and accepted as it is. Reported: the events lost,
// whether the Note Off came, and the time from the keyboard's send to the
// synth's receipt. Each figure is the median of the runs asked for (default 3).
#include "tests/support/jackclients.h"
#include "tests/support/jackserver.h"
#include "tests/support/modalwatcher.h"
#include "tests/tst_connection_helpers.h"
#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include "bench/benchtiming.h"

#include <QApplication>

#include <functional>

using namespace jackclients;

namespace {
const QString keysName = QStringLiteral("Bench Keys");
const QString synthName = QStringLiteral("Bench Synth");
const Event marker = midiEvent(0xBF, 127, 127);

struct Pass {
    int lost = 0;
    bool noteOff = false;
    QList<double> latencies;   // ms, of the events that came
};

Pass pass(Keys &keys, Synth &synth, const std::function<void()> &during)
{
    synth.clear();
    const QList<Keys::Timed> stream = heldNote(2000, 400, marker);
    keys.play(stream);
    QTest::qWait(100);
    if (during)
        during();
    keys.finish();
    synth.came(marker, 5000);
    QTest::qWait(100);

    const QList<Event> sent = eventsOf(stream);
    const QList<qint64> sentUs = keys.sentUs();
    Pass result;
    QList<bool> came(sent.size(), false);
    for (const Synth::Got &g : synth.got()) {
        const int i = int(sent.indexOf(g.event));
        if (i < 0 || came[i])
            continue;
        came[i] = true;
        result.latencies << (g.us - sentUs[i]) / 1000.0;
    }
    result.lost = int(came.count(false));
    result.noteOff = came[sent.indexOf(midiEvent(0x8F, 60, 0))];
    return result;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = runsAsked(argc, argv, 3);
    const BenchFolder folder(true);
    QTextStream out(stdout);

    JackServer jack;
    if (!JackServer::available() || !jack.start()) {
        out << "no JACK server: " << jack.errorText() << "\n";
        return 1;
    }
    qputenv("ZT4Q_MIDI_API", "jack");
    QProcess sim;
    if (!startSimulatedUnit(sim, {QStringLiteral("--api"), QStringLiteral("jack")})) {
        out << "zt4q-sim did not start\n";
        return 1;
    }
    QVariantMap session = fixture::returningUser();
    session.insert(QStringLiteral("Global Settings/Ext MIDI In"), keysName);
    session.insert(QStringLiteral("Global Settings/Ext MIDI Out"), synthName);
    fixture::writeSession(session);

    Synth synth(synthName);
    Keys keys(keysName);
    ModalWatcher watcher;
    MainWindow w;
    const auto ready = [&w] {
        return QTest::qWaitFor(
            [&w] {
                return extInPort.currentPortName() == keysName
                       && extOutPort.currentPortName() == synthName && comZt4q.isConnected()
                       && !w.runInProgress() && !comZt4q.isBusy() && !w.refreshRunning;
            },
            startTimeoutMs);
    };
    if (!ready()) {
        out << "the window did not connect\n";
        return 1;
    }
    for (int row = 0; row < MainWindow::mappingRowCount; ++row)
        w.setMappingRowValues(row, {0, -1, -1});
    out << "median of " << runs << " runs, JACK cycle "
        << 1000.0 * JackServer::cycleFrames / JackServer::sampleRate << " ms\n";

    struct Case {
        const char *what;
        std::function<void()> during;
    };
    const Case cases[] = {
        {"at rest", nullptr},
        {"across F5", [&w] { w.on_actionUpdate_All_triggered(); }},
        {"across the ports dialog's Accept",
         [&w, &watcher] { connection::acceptPortsDialog(w, watcher); }},
    };
    for (const Case &c : cases) {
        QList<double> lost, medians, worst;
        int noteOffs = 0;
        for (int i = 0; i < runs; ++i) {
            const Pass p = pass(keys, synth, c.during);
            ready();
            lost << p.lost;
            noteOffs += p.noteOff;
            if (!p.latencies.isEmpty()) {
                medians << middle(p.latencies);
                worst << *std::max_element(p.latencies.cbegin(), p.latencies.cend());
            }
        }
        out << QString::asprintf("thru %-34s: %4.0f of 1001 lost, Note Off in %d of %d, send to "
                                 "synth %6.1f ms, at most %6.1f ms\n",
                                 c.what, middle(lost), noteOffs, runs,
                                 medians.isEmpty() ? -1.0 : middle(medians),
                                 worst.isEmpty() ? -1.0 : middle(worst));
        out.flush();
    }
    w.close();
    stopProcess(sim);
    return 0;
}
