/*
 * Simulates input and output ports and moves short messages through them. Queued input waits in a
 * pending list until a thread started by the constructor finds it due and hands it to the callback
 * of an open, started input. Output runs on the sender's thread, into a log and then to a hook.
 * One mutex guards the shared state. A second, taken first where both are needed, is held while a
 * callback runs, so closing or removing an input waits for that callback to end.
 */
#include "tests/support/fakemidiplatform.h"
#include "device/shortmessage.h"

#include <algorithm>

FakeMidiPlatform::FakeMidiPlatform()
{
    // The thread reads the clock and the other members at once, so it starts last.
    clock.start();
    thread = std::thread([this] { run(); });
}

FakeMidiPlatform::~FakeMidiPlatform()
{
    {
        // With the flag set under the lock, the thread cannot miss it between its test and its
        // wait. Messages still pending are dropped, and the join lets a running callback end
        // first.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void FakeMidiPlatform::addInput(const QString &name)
{
    std::lock_guard<std::mutex> lock(mutex);
    inputs.push_back(Port{nextId++, name});
}

void FakeMidiPlatform::addOutput(const QString &name)
{
    std::lock_guard<std::mutex> lock(mutex);
    outputs.push_back(Port{nextId++, name});
}

void FakeMidiPlatform::removeInput(const QString &name)
{
    // Waits out a running callback, so none is still running for a removed port on return. The
    // mutex is not recursive, so an input callback must not call this.
    std::lock_guard<std::mutex> cbLock(callbackMutex);
    std::lock_guard<std::mutex> lock(mutex);
    inputs.erase(std::remove_if(inputs.begin(), inputs.end(),
                                [&](const Port &p) { return p.name == name; }),
                 inputs.end());
}

void FakeMidiPlatform::removeOutput(const QString &name)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const Port &p : outputs) {
        // The handle of an open port counts as closed from here on: a later send on it is refused
        // and adds to the stale sends, until an open gives the value out again.
        if (p.name == name && p.handle)
            closedOutputHandles.push_back(p.handle);
    }
    outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                                 [&](const Port &p) { return p.name == name; }),
                  outputs.end());
}

void FakeMidiPlatform::vanish(const QString &name)
{
    removeInput(name);
    std::lock_guard<std::mutex> lock(mutex);
    for (const Port &p : outputs) {
        // The copy keeps the handle, so its holder can go on sending and still has to close it.
        if (p.name == name && p.handle)
            vanishedOutputs.push_back(p);
    }
    outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                                 [&](const Port &p) { return p.name == name; }),
                  outputs.end());
}

void FakeMidiPlatform::renameInput(int index, const QString &name)
{
    // A rename changes the port's identity, so an id listed before no longer opens it, while an
    // open handle stays valid. Input queued under the old name no longer finds this port.
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= 0 && index < int(inputs.size()))
        inputs[index].name = name;
}

void FakeMidiPlatform::renameOutput(int index, const QString &name)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= 0 && index < int(outputs.size()))
        outputs[index].name = name;
}

void FakeMidiPlatform::setInputNameFails(int index, bool fails)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= 0 && index < int(inputs.size()))
        inputs[index].nameFails = fails;
}

void FakeMidiPlatform::setOutputNameFails(int index, bool fails)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= 0 && index < int(outputs.size()))
        outputs[index].nameFails = fails;
}

void FakeMidiPlatform::setSendFails(const QString &outputName, bool fails)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Kept by name, not by port, so it also holds for an output added later under that name.
    failingSends[outputName] = fails;
}

void FakeMidiPlatform::clearPorts()
{
    // The log of sent messages and the pending input stay. A pending message is dropped when due,
    // unless a live input of its name exists by then.
    std::lock_guard<std::mutex> cbLock(callbackMutex);
    std::lock_guard<std::mutex> lock(mutex);
    inputs.clear();
    outputs.clear();
    vanishedOutputs.clear();
    failingSends.clear();
}

void FakeMidiPlatform::deliver(const QString &inputName, quint8 status, quint8 data1,
                               quint8 data2, int delayMs)
{
    // The status goes in the low byte: 90 3C 7F becomes 0x7F3C90.
    queue(inputName, std::uint32_t(status) | std::uint32_t(data1) << 8 | std::uint32_t(data2) << 16,
          delayMs);
}

void FakeMidiPlatform::deliverEvent(const QString &inputName, const QByteArray &event,
                                    int delayMs)
{
    std::uint32_t message = 0;
    if (packShortMessage(reinterpret_cast<const unsigned char *>(event.constData()),
                         std::size_t(event.size()), &message))
        queue(inputName, message, delayMs);
}

void FakeMidiPlatform::queue(const QString &inputName, std::uint32_t message, int delayMs)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A negative delay counts as none. With the clock at 100 ms, a delay of 20 gives a due
        // time of 120; the sequence number keeps messages due in the same millisecond in the order
        // they were queued.
        pending.push_back(
            Pending{clock.elapsed() + std::max(0, delayMs), nextSeq++, inputName, message});
    }
    wake.notify_all();
}

void FakeMidiPlatform::waitDelivered()
{
    std::unique_lock<std::mutex> lock(mutex);
    // A message being handed over has already left the pending list, so the count in flight is
    // tested too. Called from an input callback, this would wait for itself.
    wake.wait(lock, [this] { return pending.empty() && inFlight == 0; });
}

void FakeMidiPlatform::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (stopping)
            return;
        if (pending.empty()) {
            wake.wait(lock);
            continue;
        }
        auto next = std::min_element(pending.begin(), pending.end(),
                                     [](const Pending &a, const Pending &b) {
                                         return a.due != b.due ? a.due < b.due : a.seq < b.seq;
                                     });
        const qint64 now = clock.elapsed();
        if (next->due > now) {
            // A message queued meanwhile wakes the thread early. The list is then searched afresh,
            // since the new message may be due sooner and adding it may have invalidated the
            // iterator.
            wake.wait_for(lock, std::chrono::milliseconds(next->due - now));
            continue;
        }
        const Pending message = *next;
        pending.erase(next);
        // Counted before the lock is released, or waitDelivered could return while the callback is
        // still to come.
        ++inFlight;
        lock.unlock();
        {
            // Lock order: callback first, then state; close takes them the same way.
            std::lock_guard<std::mutex> cbLock(callbackMutex);
            MidiInCallback callback = nullptr;
            std::uintptr_t handle = 0, instance = 0;
            {
                // The port is looked up on delivery, not on queueing: an input opened in between
                // gets the message, one closed or stopped does not. Of several with the name, the
                // first live one takes it.
                std::lock_guard<std::mutex> stateLock(mutex);
                for (const Port &p : inputs) {
                    if (p.name == message.input && p.handle && p.started) {
                        callback = p.callback;
                        handle = p.handle;
                        instance = p.instance;
                        break;
                    }
                }
            }
            // The state mutex is free here, so the callback may send or queue more input. Closing
            // an input from it would block on the callback mutex. The last argument is the time
            // the message was due, not the time of the call.
            if (callback)
                callback(handle, MidiInData, instance, message.message, std::uintptr_t(message.due));
        }
        lock.lock();
        --inFlight;
        wake.notify_all();
    }
}

std::uintptr_t FakeMidiPlatform::freeHandle(const std::vector<Port> &ports,
                                            const std::vector<Port> &taken) const
{
    // The smallest free value: handles are reused after a close, as real
    // platforms may do.
    const auto free = [](const std::vector<Port> &list, std::uintptr_t h) {
        return std::none_of(list.begin(), list.end(), [h](const Port &p) { return p.handle == h; });
    };
    // Zero marks a closed port, so the search starts at 1; with 1 and 3 in use it gives 2. Inputs
    // and outputs are numbered apart, so one of each can share a value. The caller holds the
    // mutex.
    for (std::uintptr_t h = 1;; ++h) {
        if (free(ports, h) && free(taken, h))
            return h;
    }
}

int FakeMidiPlatform::inputCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return int(inputs.size());
}

int FakeMidiPlatform::outputCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return int(outputs.size());
}

bool FakeMidiPlatform::inputName(int index, QString *name)
{
    std::lock_guard<std::mutex> lock(mutex);
    // A port whose name fails still counts in inputCount, so the indices of the others do not
    // shift.
    if (index < 0 || index >= int(inputs.size()) || inputs[index].nameFails)
        return false;
    *name = inputs[index].name;
    return true;
}

bool FakeMidiPlatform::outputName(int index, QString *name)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index < 0 || index >= int(outputs.size()) || outputs[index].nameFails)
        return false;
    *name = outputs[index].name;
    return true;
}

QString FakeMidiPlatform::identity(const Port &port)
{
    // Inputs and outputs draw their numbers from one counter that is not reset, so a port added
    // again under the same name gets another identity: "3 Keys" may return as "7 Keys".
    return QStringLiteral("%1 %2").arg(port.id).arg(port.name);
}

bool FakeMidiPlatform::listedPort(const std::vector<Port> &ports, int index, QString *name,
                                  QString *id)
{
    if (index < 0 || index >= int(ports.size()) || ports[index].nameFails)
        return false;
    *name = ports[index].name;
    *id = identity(ports[index]);
    return true;
}

// The caller holds the mutex and must not keep the pointer beyond it, as adding or erasing ports
// can move the elements.
FakeMidiPlatform::Port *FakeMidiPlatform::portOf(std::vector<Port> &ports, const QString &id)
{
    const auto it = std::find_if(ports.begin(), ports.end(),
                                 [&](const Port &p) { return identity(p) == id; });
    return it == ports.end() ? nullptr : &*it;
}

bool FakeMidiPlatform::inputPort(int index, QString *name, QString *id)
{
    std::lock_guard<std::mutex> lock(mutex);
    return listedPort(inputs, index, name, id);
}

bool FakeMidiPlatform::outputPort(int index, QString *name, QString *id)
{
    std::lock_guard<std::mutex> lock(mutex);
    return listedPort(outputs, index, name, id);
}

unsigned FakeMidiPlatform::openInput(const QString &id, MidiInCallback callback,
                                     std::uintptr_t instance, MidiInHandle *handle)
{
    // The hook runs before the lock is taken, because the methods that change the ports take it
    // themselves. The lookup follows, so a port the hook removed or renamed gives MidiErrBadIndex.
    if (beforeOpen)
        beforeOpen();
    std::lock_guard<std::mutex> lock(mutex);
    Port *const port = portOf(inputs, id);
    if (!port)
        return MidiErrBadIndex;
    Port &p = *port;
    if (p.handle)
        return MidiErrAlreadyOpen;
    p.handle = freeHandle(inputs);
    p.callback = callback;
    p.instance = instance;
    p.started = false;
    *handle = p.handle;
    return MidiOk;
}

unsigned FakeMidiPlatform::startInput(MidiInHandle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (Port &p : inputs) {
        // Without the test for zero, a zero handle would match a closed port.
        if (handle && p.handle == handle) {
            p.started = true;
            return MidiOk;
        }
    }
    return MidiErrInvalidHandle;
}

unsigned FakeMidiPlatform::stopInput(MidiInHandle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (Port &p : inputs) {
        if (handle && p.handle == handle) {
            p.started = false;
            return MidiOk;
        }
    }
    return MidiErrInvalidHandle;
}

unsigned FakeMidiPlatform::closeInput(MidiInHandle handle)
{
    // Once this returns, no callback from this port is running or will start, so the caller may
    // then drop what the instance refers to.
    std::lock_guard<std::mutex> cbLock(callbackMutex);
    std::lock_guard<std::mutex> lock(mutex);
    for (Port &p : inputs) {
        if (handle && p.handle == handle) {
            p.handle = 0;
            p.started = false;
            return MidiOk;
        }
    }
    return MidiErrInvalidHandle;
}

unsigned FakeMidiPlatform::openOutput(const QString &id, MidiOutHandle *handle)
{
    if (beforeOpen)
        beforeOpen();
    std::lock_guard<std::mutex> lock(mutex);
    Port *const port = portOf(outputs, id);
    if (!port)
        return MidiErrBadIndex;
    Port &p = *port;
    if (p.handle)
        return MidiErrAlreadyOpen;
    // A vanished output that is still open keeps its handle, so those values count as taken;
    // sharing one would log messages under the wrong port.
    p.handle = freeHandle(outputs, vanishedOutputs);
    closedOutputHandles.erase(
        std::remove(closedOutputHandles.begin(), closedOutputHandles.end(), p.handle),
        closedOutputHandles.end());
    *handle = p.handle;
    return MidiOk;
}

unsigned FakeMidiPlatform::sendShort(MidiOutHandle handle, std::uint32_t message)
{
    QString name;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = std::find_if(outputs.begin(), outputs.end(),
                               [handle](const Port &p) { return handle && p.handle == handle; });
        // A vanished output takes the message into the log, but the hook is not called, as nobody
        // receives it. A handle known to be closed is counted as stale, and like an unknown one it
        // is refused.
        if (it == outputs.end()) {
            const auto gone = std::find_if(vanishedOutputs.begin(), vanishedOutputs.end(),
                                           [handle](const Port &p) { return p.handle == handle; });
            if (handle && gone != vanishedOutputs.end()) {
                log.append(Sent{gone->name, message, clock.elapsed()});
                return MidiOk;
            }
            if (std::find(closedOutputHandles.begin(), closedOutputHandles.end(), handle)
                != closedOutputHandles.end())
                ++stale;
            return MidiErrInvalidHandle;
        }
        if (failingSends[it->name])
            return MidiErrFailed;
        name = it->name;
        log.append(Sent{name, message, clock.elapsed()});
    }
    // Called without the lock, so the hook may queue a reply with deliver. The name was copied
    // because the port may be gone by now.
    if (onSend)
        onSend(name, message & 0xFF, (message >> 8) & 0xFF, (message >> 16) & 0xFF);
    return MidiOk;
}

unsigned FakeMidiPlatform::closeOutput(MidiOutHandle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Closing a vanished output succeeds and drops its entry, which frees the handle for reuse.
    const auto gone = std::find_if(vanishedOutputs.begin(), vanishedOutputs.end(),
                                   [handle](const Port &p) { return handle && p.handle == handle; });
    if (gone != vanishedOutputs.end()) {
        closedOutputHandles.push_back(handle);
        vanishedOutputs.erase(gone);
        return MidiOk;
    }
    for (Port &p : outputs) {
        if (handle && p.handle == handle) {
            closedOutputHandles.push_back(p.handle);
            p.handle = 0;
            return MidiOk;
        }
    }
    return MidiErrInvalidHandle;
}

QList<FakeMidiPlatform::Sent> FakeMidiPlatform::sent() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return log;
}

QList<FakeMidiPlatform::Sent> FakeMidiPlatform::sentTo(const QString &outputName) const
{
    QList<Sent> result;
    // sent() locks and returns a copy, so this method must not hold the mutex itself.
    for (const Sent &s : sent()) {
        if (s.port == outputName)
            result.append(s);
    }
    return result;
}

void FakeMidiPlatform::clearSent()
{
    std::lock_guard<std::mutex> lock(mutex);
    log.clear();
    stale = 0;
}

int FakeMidiPlatform::staleSends() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return stale;
}

QStringList FakeMidiPlatform::openInputs() const
{
    std::lock_guard<std::mutex> lock(mutex);
    QStringList names;
    for (const Port &p : inputs) {
        if (p.handle)
            names << p.name;
    }
    return names;
}

QStringList FakeMidiPlatform::openOutputs() const
{
    std::lock_guard<std::mutex> lock(mutex);
    QStringList names;
    for (const std::vector<Port> *list : {&outputs, &vanishedOutputs}) {
        for (const Port &p : *list) {
            if (p.handle)
                names << p.name;
        }
    }
    return names;
}
