// Parameter reads over a real MIDI transport: a private JACK server, the
// zt4q-sim program on virtual ports, and the production RtMidi backend.
#include "app/globals.h"
#include "app/messages.h"
#include "tests/support/jackserver.h"
#include "tests/support/modalwatcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The cases share one set-up: initTestCase starts the JACK server, then the simulated unit on it,
// then opens the two ports by name, since a port must exist before it can be opened. The unit's
// trace file and the program's own log give both sides of an exchange, so a case compares the
// value read with the messages that went over the wire. cleanupTestCase takes this down in the
// reverse order, ports before simulator.
class TestTransport : public QObject
{
    Q_OBJECT

    std::unique_ptr<JackServer> jack;
    // Declared before sim, so it is destroyed after it: the folder of the trace outlives the
    // process that writes there.
    QTemporaryDir dir;
    QProcess sim;
    // Context object of the queued connection below: its slot runs in the thread this object lives
    // in, not in the thread that emits.
    QObject receiver;

    QString tracePath() const { return dir.filePath(QStringLiteral("trace.txt")); }

    // Reads the file anew at each call. A trace that cannot be opened gives an empty text, which
    // makes the checks for a message fail.
    QString trace() const
    {
        QFile file(tracePath());
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromLatin1(file.readAll())
                                                                : QString();
    }

private slots:
    void initTestCase()
    {
        if (!JackServer::available())
            QSKIP("jackd is not installed (scripts/test.sh installs jackd2)");
        jack = std::make_unique<JackServer>();
        QVERIFY2(jack->start(), qPrintable(jack->errorText()));
        qputenv("ZT4Q_MIDI_API", "jack");
        QVERIFY(startSimulatedUnit(sim, {QStringLiteral("--trace"), tracePath()}));

        QCOMPARE(ztOutPort.openByName(QStringLiteral("ZT4Q Interactive")), 0u);
        QCOMPARE(ztInPort.openByName(QStringLiteral("MIDIIN2 (ZT4Q Interactive)"), nullptr), 0u);
        QVERIFY(!ztOutPort.currentPortName().isEmpty());
        QVERIFY(!ztInPort.currentPortName().isEmpty());
        QCOMPARE(ztInPort.start(), 0u);
        connect(&ztInPort, &MidiDevIn::harpInCalled, &receiver,
                [] { comZt4q.setWaitingFeedback(false); }, Qt::QueuedConnection);
        sendingEnabled = true;
        comZt4q.setConnected(true);
    }

    void cleanupTestCase()
    {
        // Disconnected before the port stops, so that no late input reaches the waiting flag
        // during the shutdown.
        QObject::disconnect(&ztInPort, nullptr, &receiver, nullptr);
        ztInPort.stop();
        ztInPort.close();
        ztOutPort.close();
        // The set-up may have ended before the simulator was started, as when jackd is missing.
        if (sim.state() != QProcess::NotRunning)
            stopProcess(sim);
    }

    void init() { JackRetry::caseStarts(); }
    void cleanup() { JackRetry::caseEnds(); }

    void readThroughRtMidi()
    {
        // The simulated unit's own detection speed.
        const JackRetry::Exchange exchange;
        const int value = comZt4q.readParameter(4);
        QVERIFY(exchange.eventCame(value >= 0));
        QCOMPARE(value, 10);
        QCOMPARE(lastCommIndex, 4);
        const QString text = trace();
        // The request carries the parameter's index as its last byte (04); the answer carries the
        // index, then the value: 0A is the 10 compared above.
        QVERIFY2(text.contains(QStringLiteral("recv B7 7F 04")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("sent B7 04 0A")), qPrintable(text));
    }

    // zt4q-sim holds back one answer: the read's second try gets the value,
    // with no message and no time-out.
    void lostAnswerCostsOneTry()
    {
        sim.write("drop 1\nget 4\n");
        // The printed 10 is the value get asks for; once it is there, the simulator has taken its
        // commands and the read can start.
        QVERIFY(waitForLine(sim, QStringLiteral("10")));
        // The trace keeps the messages of earlier cases, so the checks below are on differences:
        // two more requests, one more answer.
        const int requestsBefore = trace().count(QStringLiteral("recv B7 7F 04"));
        const int answersBefore = trace().count(QStringLiteral("sent B7 04 0A"));
        QFile::remove(logFileName());
        ModalWatcher watcher;

        const JackRetry::Exchange exchange;
        const int value = comZt4q.readParameter(4);
        QVERIFY(exchange.eventCame(value >= 0));
        QCOMPARE(value, 10);
        QCOMPARE(watcher.count(), 0);
        QVERIFY(comZt4q.isConnected());
        QFile log(logFileName());
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString logText = QString::fromUtf8(log.readAll());
        QCOMPARE(logText.count(QStringLiteral("CheckFeedback fail - CommIndex = 4: try no2")), 1);
        QVERIFY(!logText.contains(QStringLiteral("try no3")));
        const QString text = trace();
        QCOMPARE(text.count(QStringLiteral("recv B7 7F 04")), requestsBefore + 2);
        QCOMPARE(text.count(QStringLiteral("sent B7 04 0A")), answersBefore + 1);
    }
};

ZT4Q_JACK_TEST_MAIN(QApplication, TestTransport)
#include "tst_transport.moc"
