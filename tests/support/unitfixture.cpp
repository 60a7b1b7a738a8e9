/*
 * Routes each message the tool sends to the unit's output port into the simulated unit, and
 * delivers what the unit says on its input port. Two paths feed that input: answers are handed
 * over while the message is handled, calibration reports by a timer once they are due. The ports
 * and protocol objects being connected are globals that outlive a fixture, so both the constructor
 * and the destructor clear them. connectUnit() needs the unit's ports registered, which they are
 * not between a ports reset and the end of its delay.
 */
#include "tests/support/unitfixture.h"
#include "app/globals.h"

#include <QThread>
#include <QTimer>

UnitFixture::UnitFixture(SimMode mode, QObject *parent) : QObject(parent), unit(mode)
{
    disconnectAll();
    addUnitPorts();
    platform.onSend = [this](const QString &output, quint8 status, quint8 data1, quint8 data2) {
        if (output == unit.toolOutputPortName())
            onToolMessage(status, data1, data2);
    };
    MidiPlatform::install(&platform);
    // The unit keeps its calibration reports on the platform's clock; they
    // go out on the unit's input when due.
    unit.setClock([this] { return platform.elapsedMs(); });
    reportTimer.setTimerType(Qt::PreciseTimer);
    // A report goes out about 2 ms after it falls due at the latest, provided the event loop runs;
    // a blocked loop holds reports back.
    reportTimer.setInterval(2);
    connect(&reportTimer, &QTimer::timeout, this, [this] {
        for (const SimMessage &m : unit.takeDueReports())
            platform.deliver(unit.toolInputPortName(), m.status, m.data1, m.data2);
    });
    reportTimer.start();
}

UnitFixture::~UnitFixture()
{
    disconnectAll();
    // If a later fixture has installed its own platform, that one stays in place.
    if (MidiPlatform::instance() == &platform)
        MidiPlatform::install(nullptr);
    // Members go in reverse order, the unit before the platform, so the handler must not outlive
    // this body.
    platform.onSend = nullptr;
}

void UnitFixture::addUnitPorts()
{
    platform.addInput(unit.toolInputPortName());
    platform.addOutput(unit.toolOutputPortName());
}

void UnitFixture::onToolMessage(quint8 status, quint8 data1, quint8 data2)
{
    if (QThread::currentThread() != thread()) {
        // Sent from the platform's delivery thread (a through output aimed at
        // the unit): the unit and its ports are handled on the GUI thread.
        QMetaObject::invokeMethod(
            this, [=] { onToolMessage(status, data1, data2); }, Qt::QueuedConnection);
        return;
    }
    // Both names are read before receive(), so the removal below takes the ports the message came
    // through even if the message changes the names.
    const QString input = unit.toolInputPortName();
    const QString output = unit.toolOutputPortName();
    bool immediate = false;
    for (const SimMessage &m : unit.receive(status, data1, data2)) {
        platform.deliver(input, m.status, m.data1, m.data2, m.delayMs);
        immediate = immediate || m.delayMs <= 0;
    }
    if (immediate && answersBeforeSendReturns)
        platform.waitDelivered();
    int backAfterMs = 0;
    // Asked only after the answers are handed over, while the input port still exists.
    if (unit.takePortsReset(&backAfterMs)) {
        // Called on the sending thread with no platform lock held; the ports
        // come back on the GUI thread under the unit's current names.
        platform.removeInput(input);
        platform.removeOutput(output);
        QTimer::singleShot(backAfterMs, this, [this] { addUnitPorts(); });
    }
}

bool UnitFixture::connectUnit()
{
    const QString out = unit.toolOutputPortName();
    const QString in = unit.toolInputPortName();
    if (ztOutPort.openByName(out) != 0 || ztOutPort.currentPortName() != out)
        return false;
    // When this fails the output stays open until disconnectAll().
    if (ztInPort.openByName(in, nullptr) != 0 || ztInPort.currentPortName() != in)
        return false;
    ztInPort.start();
    for (int i = 0; i < midi::outPortCount(); ++i) {
        if (midi::outPortName(i) == out) {
            // Selections count from 1, as 0 means none: the port at index 2 gives 3.
            ztOutSelection = i + 1;
            break;
        }
    }
    for (int i = 0; i < midi::inPortCount(); ++i) {
        if (midi::inPortName(i) == in) {
            ztInSelection = i + 1;
            break;
        }
    }
    savedZtOutName = out;
    savedZtInName = in;
    sendingEnabled = true;
    // Exactly one of the two protocol objects ends up connected, chosen by the unit's mode.
    const bool updater = unit.mode() == SimMode::Updater;
    comZt4q.setConnected(!updater);
    comDfu.setConnected(updater);
    return true;
}

void UnitFixture::disconnectAll()
{
    for (MidiDevIn *in : {&ztInPort, &extInPort, &throughInPort}) {
        in->stop();
        in->close();
        in->clearLastMessage();
    }
    for (MidiDevOut *out : {&ztOutPort, &extOutPort, &throughOutPort})
        out->close();
    for (ComHw *c : {static_cast<ComHw *>(&comZt4q), static_cast<ComHw *>(&comDfu)}) {
        c->setConnected(false);
        c->setWaitingFeedback(false);
    }
    ztOutSelection = ztInSelection = 0;
    savedZtOutName.clear();
    savedZtInName.clear();
}

void UnitFixture::installFlagClearer()
{
    if (clearer)
        return;
    // Queued, so the flags fall in a later event pass and not inside the signal's emission.
    clearer = connect(
        &ztInPort, &MidiDevIn::harpInCalled, this,
        [] {
            comZt4q.setWaitingFeedback(false);
            comDfu.setWaitingFeedback(false);
        },
        Qt::QueuedConnection);
}

QList<FakeMidiPlatform::Sent> UnitFixture::requests() const
{
    return platform.sentTo(unit.toolOutputPortName());
}
