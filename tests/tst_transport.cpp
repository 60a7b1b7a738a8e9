// A parameter read over a real MIDI transport: a private JACK server, the
// zt4q-sim program on virtual ports, and the production RtMidi backend.
#include "app/globals.h"
#include "tests/support/jackserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestTransport : public QObject
{
    Q_OBJECT
private slots:
    void readThroughRtMidi()
    {
        if (!JackServer::available())
            QSKIP("jackd is not installed (scripts/test.sh installs jackd2)");
        JackServer jack;
        QVERIFY2(jack.start(), qPrintable(jack.errorText()));
        qputenv("ZT4Q_MIDI_API", "jack");

        QTemporaryDir dir;
        const QString tracePath = dir.filePath(QStringLiteral("trace.txt"));
        QProcess sim;
        QVERIFY(startSimulatedUnit(sim, {QStringLiteral("--trace"), tracePath}));

        QCOMPARE(ztOutPort.openByName(QStringLiteral("ZT4Q Interactive")), 0u);
        QCOMPARE(ztInPort.openByName(QStringLiteral("MIDIIN2 (ZT4Q Interactive)"), nullptr), 0u);
        QVERIFY(!ztOutPort.currentPortName().isEmpty());
        QVERIFY(!ztInPort.currentPortName().isEmpty());
        QCOMPARE(ztInPort.start(), 0u);
        QObject receiver;
        connect(&ztInPort, &MidiDevIn::harpInCalled, &receiver,
                [] { comZt4q.setWaitingFeedback(false); }, Qt::QueuedConnection);
        sendingEnabled = true;
        comZt4q.setConnected(true);

        // The simulated unit's own detection speed.
        QCOMPARE(comZt4q.readParameter(4), 10);
        QCOMPARE(lastCommIndex, 4);

        ztInPort.stop();
        ztInPort.close();
        ztOutPort.close();
        stopProcess(sim);
        QFile trace(tracePath);
        QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromLatin1(trace.readAll());
        QVERIFY2(text.contains(QStringLiteral("recv B7 7F 04")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("sent B7 04 0A")), qPrintable(text));
    }
};

QTEST_MAIN(TestTransport)
#include "tst_transport.moc"
