#pragma once

#include "sim/simulatedunit.h"
#include "tests/support/fakemidiplatform.h"

#include <QObject>
#include <QTimer>

// The fake MIDI system with a simulated unit behind the unit's port names:
// every message the tool sends to the unit's output reaches the unit, whose
// answers come back on the unit's input from the platform's thread. A restart
// or a change of mode makes the ports vanish and come back as the unit says.
class UnitFixture : public QObject
{
    Q_OBJECT
public:
    explicit UnitFixture(SimMode mode = SimMode::Normal, QObject *parent = nullptr);
    ~UnitFixture() override;

    FakeMidiPlatform platform;
    SimulatedUnit unit;

    // Opens and starts the unit's ports in the global port objects, records
    // the output as the main window does and marks the matching protocol
    // object connected. False when a port is missing.
    bool connectUnit();
    // Closes the six global ports and clears the connection state.
    static void disconnectAll();
    // Stands in for the main window's slot: every message of the device input
    // clears the waiting flags of both protocol objects (queued).
    void installFlagClearer();

    // When set, answers without delay are handed to the router before the
    // tool's send returns: a unit so fast that its answer is already queued
    // for the first event pass after the request.
    bool answersBeforeSendReturns = false;

    // Requests the tool sent to the unit, oldest first.
    QList<FakeMidiPlatform::Sent> requests() const;

private:
    void addUnitPorts();
    void onToolMessage(quint8 status, quint8 data1, quint8 data2);

    QMetaObject::Connection clearer;
    QTimer reportTimer;
};
