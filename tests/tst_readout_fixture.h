#pragma once

// A main window beside a simulated unit on the fake MIDI system, connected as
// after port discovery (the unit's ports open, comZt4q connected, the unit's
// messages through the window's onHarpInCalled), for the read-out and the
// port output modes.

#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include "tests/support/modalwatcher.h"
#include "tests/support/unitfixture.h"

#include <QMap>
#include <QtTest>

#include <memory>
#include <optional>

namespace readout {

// A device parameter read as the unit saw it: its index, or -1 for anything else.
inline int readIndex(const FakeMidiPlatform::Sent &s)
{
    if (s.status() != 0xB7)
        return -1;
    if (s.data1() == 127)
        return s.data2();
    if (s.data1() == 126)
        return s.data2() + 128;
    return -1;
}

class Bench
{
public:
    // Plays a fault on reads of `index` from its n-th request on, for `count`
    // requests; without a fault the unit falls silent for good at that request.
    struct Rule {
        int index;
        int fromRequest;
        int count;
        std::optional<SimFault> fault;
    };

    explicit Bench(const QVariantMap &session = fixture::returningUser())
    {
        fixture::resetDeviceState();
        fixture::writeSession(session);
        // The window's first load runs while no unit is present.
        MidiPlatform::install(&empty);
        window = std::make_unique<MainWindow>();
        QTest::qWait(20);
        unit = std::make_unique<UnitFixture>();
        forward = unit->platform.onSend;
        unit->platform.onSend = [this](const QString &out, quint8 s, quint8 d1, quint8 d2) {
            onSend(out, s, d1, d2);
        };
    }

    ~Bench()
    {
        QObject::disconnect(&ztInPort, &MidiDevIn::harpInCalled, window.get(), nullptr);
        unit.reset();
        window.reset();
        MidiPlatform::install(nullptr);
    }

    void setParameters(const QMap<int, int> &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            unit->unit.setParameter(it.key(), it.value());
    }

    bool connect()
    {
        if (!unit->connectUnit())
            return false;
        QObject::connect(&ztInPort, &MidiDevIn::harpInCalled, window.get(),
                         &MainWindow::onHarpInCalled,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        // As during the connection: a failed read does not disconnect the window.
        QObject::disconnect(&comZt4q, &ComHwZt4q::comFailed, window.get(), nullptr);
        return true;
    }

    int read(bool showInfo)
    {
        clearSent();
        return window->readDeviceParameters(showInfo);
    }

    QList<FakeMidiPlatform::Sent> sent() const { return unit->requests(); }

    QList<int> reads() const
    {
        QList<int> indices;
        for (const auto &s : sent()) {
            if (readIndex(s) >= 0)
                indices << readIndex(s);
        }
        return indices;
    }

    // Forgets the messages sent so far; rules count requests from here on.
    void clearSent()
    {
        unit->platform.clearSent();
        requestsOf.clear();
    }

    // The messages sent that are not parameter reads.
    QList<FakeMidiPlatform::Sent> writes() const
    {
        QList<FakeMidiPlatform::Sent> found;
        for (const auto &s : sent()) {
            if (readIndex(s) < 0)
                found << s;
        }
        return found;
    }

    QList<Rule> rules;
    bool silent = false;

    FakeMidiPlatform empty;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<UnitFixture> unit;
    ModalWatcher watcher;

private:
    void onSend(const QString &out, quint8 s, quint8 d1, quint8 d2)
    {
        const int index = readIndex({QString(), quint32(s | d1 << 8 | d2 << 16), 0});
        if (index >= 0) {
            const int n = ++requestsOf[index];
            for (const Rule &r : qAsConst(rules)) {
                if (r.index != index || n < r.fromRequest || n >= r.fromRequest + r.count)
                    continue;
                if (r.fault)
                    unit->unit.scriptFault(*r.fault);
                else
                    silent = true;
            }
        }
        if (!silent)
            forward(out, s, d1, d2);
    }

    std::function<void(const QString &, quint8, quint8, quint8)> forward;
    QMap<int, int> requestsOf;
};

using Message = QList<int>;   // status, data 1, data 2

inline QList<Message> messagesOf(const QList<FakeMidiPlatform::Sent> &sent)
{
    QList<Message> messages;
    for (const auto &s : sent)
        messages << Message{s.status(), s.data1(), s.data2()};
    return messages;
}

// The request that reads parameter `index`, as it goes to the unit.
inline Message readRequest(int index)
{
    return index < 128 ? Message{0xB7, 127, index} : Message{0xB7, 126, index - 128};
}

template <typename T>
T *child(const Bench &b, const QString &name)
{
    return b.window->findChild<T *>(name);
}

// The codes of the boxes shown, in their order.
inline QList<int> codesShown(const Bench &b)
{
    QList<int> codes;
    for (const auto &seen : b.watcher.seen())
        codes << seen.text.section(QStringLiteral(": "), -1).toInt();
    return codes;
}

// A unit read into the window, with what was sent and shown so far
// forgotten; null when the read-out failed. The unit's defaults: Notes of
// every port on from the keyboard, both effects off, flags 0x29.
inline std::unique_ptr<Bench> connectedBench(const QMap<int, int> &unit = {},
                                             const QVariantMap &session = fixture::returningUser())
{
    auto b = std::make_unique<Bench>(session);
    b->setParameters(unit);
    if (!b->connect() || b->read(false) != 0)
        return nullptr;
    b->clearSent();
    b->watcher.clear();
    return b;
}

} // namespace readout
