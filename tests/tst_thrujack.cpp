// The controller's thru over a real MIDI transport: a private JACK server,
// zt4q-sim as the unit, the production RtMidi backend and the window as the
// user runs it, with a keyboard and synths that are JACK clients of their own.
// A message the keyboard plays must reach the synth through the window's
// external output, whatever the window is doing: a Note Off lost hangs a note.
#include "tests/tst_connection_helpers.h"
#include "tests/support/jackclients.h"
#include "tests/support/jackserver.h"

#include "mainwindow/mididevices.h"
#include "mapping/mappingtable.h"
#include "ui_mididevices.h"

#include <rtmidi/RtMidi.h>

#include <QThread>
#include <QtTest>

#include <array>
#include <memory>
#include <type_traits>

namespace {
const QString keysName = QStringLiteral("Thru Keys");
const QString synthName = QStringLiteral("Thru Synth");
const QString bridgeKeysName = QStringLiteral("Bridge Keys");
const QString bridgeSynthName = QStringLiteral("Bridge Synth");
const QString lateKeysName = QStringLiteral("Late Keys");
const QString lateSynthName = QStringLiteral("Late Synth");

using namespace jackclients;

// Comes last in every stream: once it is there, all before it had their turn.
const Event marker = midiEvent(0xBF, 127, 127);
const Event noteOn = midiEvent(0x9F, 60, 100);
const Event noteOff = midiEvent(0x8F, 60, 0);

bool markerCame(const Synth &synth)
{
    return synth.came(marker, startTimeoutMs);
}

// How many of the expected events the synth missed.
int missing(const QList<Event> &expected, const QList<Event> &got)
{
    int missed = 0;
    for (const Event &e : expected)
        missed += !got.contains(e);
    return missed;
}

// The four ports of the controller's pair and the through pair, in this
// order: the names the session gives, or the names the window has open.
using Ports = std::array<QString, 4>;
const Ports controllerPorts{keysName, synthName, QString(), QString()};

QVariantMap portsSession(const Ports &ports)
{
    QVariantMap session = fixture::returningUser();
    const char *const keys[4] = {"Ext MIDI In", "Ext MIDI Out", "MIDI Through In",
                                 "MIDI Through Out"};
    for (int i = 0; i < 4; ++i) {
        if (!ports[i].isEmpty())
            session.insert(QStringLiteral("Global Settings/") + QLatin1String(keys[i]), ports[i]);
    }
    return session;
}

Ports openPorts()
{
    return {extInPort.currentPortName(), extOutPort.currentPortName(),
            throughInPort.currentPortName(), throughOutPort.currentPortName()};
}

// The items of a port selector after its "No device".
QStringList listed(const QComboBox *combo)
{
    QStringList items;
    for (int i = 1; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Three values for the Frames Per Second row, from `first` on.
QList<Event> controlValues(int first)
{
    return {midiEvent(0xB0, 7, first), midiEvent(0xB0, 7, first + 1),
            midiEvent(0xB0, 7, first + 2)};
}

// Every row unassigned, then the ones given.
void onlyRows(MainWindow &w, const QList<std::pair<int, std::array<int, 3>>> &rows)
{
    for (int row = 0; row < MainWindow::mappingRowCount; ++row)
        w.setMappingRowValues(row, {0, -1, -1});
    for (const auto &[row, v] : rows)
        w.setMappingRowValues(row, {v[0], v[1], v[2]});
}

// Its boxes answered; closed at the case's end, also after a failure, as the
// user closes it: the ports are the process's, and the next case's synth has
// the same name.
struct Window : MainWindow {
    ~Window() override { close(); }
    ModalWatcher watcher;
};

constexpr int sendNoteRow = 31;   // Send Note of port 1's first beam: acts on every message
constexpr int fpsRow = 108;       // Frames Per Second: a value row
} // namespace

class TestThruJack : public QObject
{
    Q_OBJECT

    std::unique_ptr<JackServer> jack;
    QProcess sim;
    // The controller's clients live as long as the server: each case's
    // window finds them as a user's would.
    std::unique_ptr<Synth> synth;
    std::unique_ptr<Keys> keys;
    // The through pair's, for the cases that choose it.
    std::unique_ptr<Synth> bridgeSynth;
    std::unique_ptr<Keys> bridgeKeys;

    bool startUnit()
    {
        return startSimulatedUnit(sim, {QStringLiteral("--api"), QStringLiteral("jack")});
    }

    // The window's ports on the controller's (and the through pair's, when
    // given): open, and the unit read when it is there.
    static bool ready(MainWindow &w, bool unit, const Ports &ports = controllerPorts)
    {
        // The read-out is an exchange over JACK: a transport's lost event
        // in it is no fault of the window.
        const JackRetry::Exchange exchange;
        return exchange.eventCame(QTest::qWaitFor(
            [&] {
                return openPorts() == ports && comZt4q.isConnected() == unit
                       && !w.runInProgress() && !comZt4q.isBusy() && !w.refreshRunning;
            },
            startTimeoutMs));
    }

    // Ends the client of the port at `place` in Ports, then makes a new one
    // of the same name.
    void remake(int place)
    {
        const auto again = [](auto &client, const QString &name) {
            using Client = typename std::decay_t<decltype(client)>::element_type;
            client.reset();
            client = std::make_unique<Client>(name);
        };
        if (place == 0)
            again(keys, keysName);
        else if (place == 1)
            again(synth, synthName);
        else if (place == 2)
            again(bridgeKeys, bridgeKeysName);
        else
            again(bridgeSynth, bridgeSynthName);
    }

private slots:
    void initTestCase()
    {
        if (!JackServer::available())
            QSKIP("jackd is not installed (scripts/test.sh installs jackd2)");
        jack = std::make_unique<JackServer>();
        QVERIFY2(jack->start(), qPrintable(jack->errorText()));
        qputenv("ZT4Q_MIDI_API", "jack");
        synth = std::make_unique<Synth>(synthName);
        keys = std::make_unique<Keys>(keysName);
        bridgeSynth = std::make_unique<Synth>(bridgeSynthName);
        bridgeKeys = std::make_unique<Keys>(bridgeKeysName);
    }
    void init()
    {
        JackRetry::caseStarts();
        fixture::resetDeviceState();
        QFile::remove(logFileName());
        fixture::writeSession(portsSession(controllerPorts));
        for (Synth *s : {synth.get(), bridgeSynth.get()}) {
            if (s)
                s->clear();
        }
    }
    void cleanup()
    {
        stopProcess(sim);
        JackRetry::caseEnds();
    }

    // A stream with a held note while the window refreshes its ports, the
    // choice of each standing: every message reaches the synth, in order,
    // the Note Off among them.
    void heldNoteThroughRefresh_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("F5") << false;
        QTest::newRow("ports dialog accepted as it is") << true;
    }
    void heldNoteThroughRefresh()
    {
        QFETCH(bool, dialog);
        QVERIFY(startUnit());
        Synth &synth = *this->synth;
        Keys &keys = *this->keys;
        Window w;
        ModalWatcher &watcher = w.watcher;
        QVERIFY(ready(w, true));
        onlyRows(w, {});

        const QList<Keys::Timed> stream = heldNote(2000, 400, marker);
        const JackRetry::Exchange exchange;
        keys.play(stream);
        QTest::qWait(100);
        if (dialog) {
            connection::acceptPortsDialog(w, watcher);
            const QList<ModalWatcher::Seen> seen = watcher.seen();
            QVERIFY(std::any_of(seen.cbegin(), seen.cend(), [](const ModalWatcher::Seen &s) {
                return s.className == QLatin1String("MidiDevices");
            }));
        } else {
            w.on_actionUpdate_All_triggered();
        }
        keys.finish();
        QVERIFY(exchange.eventCame(markerCame(synth)));
        const QList<Event> got = synth.events();
        QVERIFY2(exchange.eventCame(got == eventsOf(stream)),
                 qPrintable(QStringLiteral("%1 of %2 missed, Note Off %3")
                                .arg(missing(eventsOf(stream), got))
                                .arg(stream.size())
                                .arg(got.contains(noteOff) ? "echoed" : "lost")));
        QVERIFY(ready(w, true));
    }

    // The clients of the controller, or of the through pair, end and new ones
    // come under the same names, as a keyboard plugged in again and a synth
    // restarted: after F5, and after the ports dialog's Accept that follows,
    // the window is joined to the new ones and the rows act.
    void clientsBackUnderTheirNames_data()
    {
        QTest::addColumn<bool>("through");
        QTest::newRow("controller") << false;
        QTest::newRow("through pair") << true;
    }
    void clientsBackUnderTheirNames()
    {
        QFETCH(bool, through);
        QVERIFY(startUnit());
        const Ports ports{keysName, synthName, bridgeKeysName, bridgeSynthName};
        fixture::writeSession(portsSession(ports));
        Window w;
        QVERIFY(ready(w, true, ports));
        onlyRows(w, {{fpsRow, {0xB0, 7, -1}}});
        remake(through ? 2 : 0);
        remake(through ? 3 : 1);

        int first = 20;
        for (const bool dialog : {false, true}) {
            const char *const after = dialog ? "after Accept" : "after F5";
            if (dialog)
                connection::acceptPortsDialog(w, w.watcher);
            else
                w.on_actionUpdate_All_triggered();
            QVERIFY2(ready(w, true, ports), after);
            first += 10;
            const QList<Event> control = controlValues(first);
            const QList<Event> bridged{midiEvent(0x9E, 60, first), midiEvent(0x8E, 60, 0)};
            synth->clear();
            bridgeSynth->clear();
            const JackRetry::Exchange exchange;
            for (const Event &e : control)
                keys->send(e);
            for (const Event &e : bridged)
                bridgeKeys->send(e);
            QVERIFY2(exchange.eventCame(synth->came(control.last(), startTimeoutMs)), after);
            QVERIFY2(exchange.eventCame(bridgeSynth->came(bridged.last(), startTimeoutMs)),
                     after);
            QCOMPARE(synth->events(), control);
            QCOMPARE(bridgeSynth->events(), bridged);
            QVERIFY2(QTest::qWaitFor([&] { return w.ui->FPSSlider->value() == 50 + first + 2; },
                                     startTimeoutMs),
                     qPrintable(QStringLiteral("%1: Frames Per Second %2")
                                    .arg(after)
                                    .arg(w.ui->FPSSlider->value())));
        }
    }

    // The controller's ports, or the through pair's, named in the session
    // but absent when the window starts, come after it; then F5: the window
    // joins them, the echo reaching the controller's own echo port and the
    // rows acting, and it joins no output of its own to an input of its own.
    void portsComeAfterStart_data()
    {
        QTest::addColumn<bool>("through");
        QTest::newRow("controller") << false;
        QTest::newRow("through pair") << true;
    }
    void portsComeAfterStart()
    {
        QFETCH(bool, through);
        QVERIFY(startUnit());
        const Ports late = through ? Ports{keysName, synthName, lateKeysName, lateSynthName}
                                   : Ports{lateKeysName, lateSynthName, QString(), QString()};
        fixture::writeSession(portsSession(late));
        Window w;
        QVERIFY(ready(w, true, through ? controllerPorts : Ports{}));
        onlyRows(w, {{fpsRow, {0xB0, 7, -1}}});
        Keys lateKeys(lateKeysName);
        Synth lateSynth(lateSynthName);
        w.on_actionUpdate_All_triggered();
        QVERIFY(ready(w, true, late));
        // The lists, the window's and the ports dialog's, offer the devices
        // and none of the tool's own ports.
        const QStringList sources = devicePortNames(true);
        const QStringList destinations = devicePortNames(false);
        QVERIFY(sources.contains(lateKeysName) && destinations.contains(lateSynthName));
        QCOMPARE(listed(w.ui->extMidiInComboBox), sources);
        QCOMPARE(listed(w.ui->extMidiOutComboBox), destinations);
        QList<QStringList> dialogLists;
        w.watcher.answerWith(
            [&](QWidget *d) {
                if (auto *dialog = qobject_cast<MidiDevices *>(d)) {
                    for (QComboBox *c : {dialog->ui->ztInComboBox, dialog->ui->extInComboBox,
                                         dialog->ui->throughInComboBox, dialog->ui->ztOutComboBox,
                                         dialog->ui->extOutComboBox,
                                         dialog->ui->throughOutComboBox})
                        dialogLists << listed(c);
                }
                QTimer::singleShot(0, d->findChild<QPushButton *>("validateButton"),
                                   &QPushButton::click);
            },
            200);
        w.on_actionMidi_configuration_triggered();
        QCOMPARE(dialogLists, QList<QStringList>({sources, sources, sources, destinations,
                                                  destinations, destinations}));
        QVERIFY(ready(w, true, late));
        QCOMPARE(toolSelfConnections(), QStringList());
        const QString line = connection::logLines(QStringLiteral("> ZTIn= ")).last();
        QVERIFY2(line.contains(through ? QStringLiteral("ThIn = Late Keys | ThOut = Late Synth")
                                       : QStringLiteral("ExtIn = Late Keys | ExtOut = Late Synth")),
                 qPrintable(line));

        const QList<Event> sent = controlValues(40);
        const JackRetry::Exchange exchange;
        for (const Event &e : sent)
            lateKeys.send(e);
        QVERIFY(exchange.eventCame(lateSynth.came(sent.last(), startTimeoutMs)));
        QCOMPARE(lateSynth.events(), sent);
        if (!through) {
            QVERIFY2(QTest::qWaitFor([&] { return w.ui->FPSSlider->value() == 50 + 42; },
                                     startTimeoutMs),
                     qPrintable(QString::number(w.ui->FPSSlider->value())));
        }
    }

    // The thru does not wait for the unit: a Note Off while the unit
    // restarts, and with no unit at all, reaches the synth.
    void noteOffWithoutUnit_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("during Restart") << true;
        QTest::newRow("no unit connected") << false;
    }
    void noteOffWithoutUnit()
    {
        QFETCH(bool, restart);
        if (restart)
            QVERIFY(startUnit());
        Synth &synth = *this->synth;
        Keys &keys = *this->keys;
        Window w;
        QVERIFY(ready(w, restart));
        onlyRows(w, {});

        const QList<Keys::Timed> stream{{0, noteOn}, {500, noteOff}, {1000, marker}};
        const JackRetry::Exchange exchange;
        keys.play(stream);
        if (restart)
            w.on_actionRestart_triggered();
        keys.finish();
        QVERIFY(exchange.eventCame(markerCame(synth)));
        QVERIFY(exchange.eventCame(synth.events() == eventsOf(stream)));
    }

    // Messages that reach the window as it closes: the close line counts
    // those a row would have acted on, against the messages played.
    void closeLineCounts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("counted");
        QTest::newRow("no row wants them") << -1 << 0xAF << 0;
        QTest::newRow("a row acting on each") << sendNoteRow << 0x90 << 50;
        QTest::newRow("a value row: the newest") << fpsRow << 0xB0 << 1;
    }
    void closeLineCounts()
    {
        QFETCH(int, row);
        QFETCH(int, status);
        QFETCH(int, counted);
        QVERIFY(startUnit());
        Synth &synth = *this->synth;
        Keys &keys = *this->keys;
        Window w;
        QVERIFY(ready(w, true));
        if (row == fpsRow)
            onlyRows(w, {{row, {status, 7, -1}}});
        else if (row >= 0)
            onlyRows(w, {{row, {status, -1, -1}}});
        else
            onlyRows(w, {});

        const JackRetry::Exchange exchange;
        for (int i = 0; i < 50; ++i)
            keys.send(midiEvent(status, 7, i));
        keys.send(marker);
        // The window's thread takes nothing meanwhile: the router has echoed
        // and passed them all on when the close comes.
        QElapsedTimer clock;
        clock.start();
        while (synth.events().size() < 51 && clock.elapsed() < startTimeoutMs)
            QThread::msleep(5);
        QVERIFY(exchange.eventCame(synth.events().size() == 51));
        w.close();
        const QStringList lines = connection::logLines(QStringLiteral("waiting messages at the close"));
        if (counted == 0) {
            QCOMPARE(lines, QStringList());
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines[0].endsWith(
                         QStringLiteral("External MIDI In: dropped %1 waiting messages at the close")
                             .arg(counted)),
                     qPrintable(lines[0]));
        }
    }

    // Two runs one right after the other, the controller's row dropped in
    // each: one line per run, written at its end, each counting its own.
    void runLinesApart()
    {
        QVERIFY(startUnit());
        Synth &synth = *this->synth;
        Keys &keys = *this->keys;
        Window w;
        QVERIFY(ready(w, true));
        onlyRows(w, {{sendNoteRow, {0x90, -1, -1}}});
        const QString line = QStringLiteral("Remote control row %1 dropped: a run is going on")
                                 .arg(mappingRowDefinitions()[sendNoteRow].key());

        // Played at the start of each run, five notes in the first and seven
        // in the second; the log at the first's end already has its line.
        const quint64 before = w.runLockChanges;
        QStringList atFirstEnd;
        bool firstSent = false;
        bool secondSent = false;
        QTimer player;
        QObject::connect(&player, &QTimer::timeout, [&] {
            if (!firstSent && w.runLockChanges == before + 1) {
                firstSent = true;
                for (int i = 0; i < 5; ++i)
                    keys.send(midiEvent(0x90, 60, i + 1));
            }
            if (!secondSent && w.runLockChanges == before + 3) {
                secondSent = true;
                atFirstEnd = connection::logLines(line);
                for (int i = 0; i < 7; ++i)
                    keys.send(midiEvent(0x90, 61, i + 1));
            }
        });
        player.start(5);
        const JackRetry::Exchange exchange;
        w.readDeviceParameters(false);
        w.readDeviceParameters(false);
        player.stop();
        QVERIFY(firstSent && secondSent);
        QVERIFY(exchange.eventCame(synth.events().size() == 12));
        const QStringList lines = connection::logLines(line);
        QCOMPARE(atFirstEnd.size(), 1);
        QVERIFY2(atFirstEnd[0].endsWith(line + QStringLiteral(" (5 messages)")),
                 qPrintable(atFirstEnd.join('\n')));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].endsWith(line + QStringLiteral(" (7 messages)")),
                 qPrintable(lines.join('\n')));
    }
};

ZT4Q_JACK_TEST_MAIN(QApplication, TestThruJack)
#include "tst_thrujack.moc"
