#ifndef SIMULATEDUNIT_H
#define SIMULATEDUNIT_H

#include "sim/simfault.h"
#include "sim/simmessage.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QString>

#include <array>
#include <functional>

enum class SimMode { Normal, Updater };

// The ZT4Q unit as the tool sees it through its MIDI ports, without any
// transport: each incoming short message gives the messages the unit sends
// back. Its hosts (a test platform, the zt4q-sim program) carry the messages
// and make the ports vanish and come back when takePortsReset() says so.
class SimulatedUnit
{
public:
    static constexpr int parameterCount = 256;
    static constexpr int pageSize = 2048;

    explicit SimulatedUnit(SimMode mode = SimMode::Normal);

    QList<SimMessage> receive(quint8 status, quint8 data1, quint8 data2);

    SimMode mode() const { return mode_; }
    // Port names the unit offers now, from the tool's point of view.
    QString toolOutputPortName() const;
    QString toolInputPortName() const;

    // True once after a receive() that made the ports vanish (restart, port
    // count, change of mode); they are back after *portsBackAfterMs.
    bool takePortsReset(int *portsBackAfterMs = nullptr);
    int portsBackAfterMs() const { return portsBackAfterMs_; }
    void setPortsBackAfterMs(int ms) { portsBackAfterMs_ = ms; }

    // Delay of every answer counted from the request (1 ms unless set).
    int answerDelayMs() const { return answerDelayMs_; }
    void setAnswerDelayMs(int ms) { answerDelayMs_ = ms; }

    // The normal mode's working table, 7-bit values; -1 for an index out of range.
    int parameter(int index) const;
    void setParameter(int index, int value);
    // The copy kept in flash: saved by a read of 122, loaded at every restart.
    int savedParameter(int index) const;
    // The firmware updater's own table (bootloader version, unique id).
    int bootloaderParameter(int index) const;
    void setBootloaderParameter(int index, int value);

    // Makes the unit store hook(written) instead of a value written to this
    // parameter, as a unit that holds a setting within its own limits does.
    // An empty hook stores what is written again.
    void setStoreHook(int index, std::function<int(int written)> hook);

    // Start or pause by the unit's own button, in the form of its firmware.
    QList<SimMessage> pressButton(bool start);
    static SimMessage debugValue(int value);

    // Faults are played one per request that expects an answer, in order.
    void scriptFault(const SimFault &fault);
    int pendingFaults() const { return faults_.size(); }

    // What the firmware updater received since the mode was entered: every
    // message, the pages confirmed by their page end, and the end of transfer.
    QList<SimMessage> updaterMessages() const { return updaterMessages_; }
    QMap<int, QByteArray> receivedPages() const { return pages_; }
    bool transferEnded() const { return transferEnded_; }

private:
    using Table = std::array<quint8, parameterCount>;

    static Table defaultTable();
    static Table defaultBootloaderTable();
    static bool validIndex(int index) { return index >= 0 && index < parameterCount; }

    QList<SimMessage> receiveNormal(quint8 status, quint8 data1, quint8 data2);
    QList<SimMessage> receiveUpdater(quint8 status, quint8 data1, quint8 data2);
    QList<SimMessage> readAnswer(const Table &table, quint8 data1, quint8 data2);
    QList<SimMessage> answer(const SimMessage &message);
    QList<SimMessage> detectionRequest(quint8 request);
    void command(quint8 data1);
    void invertXNotes();
    void restart();
    void switchMode();

    SimMode mode_;
    Table table_;
    Table flash_;
    Table bootloader_;
    int answerDelayMs_ = 1;
    int portsBackAfterMs_ = 1000;
    bool portsReset_ = false;
    QQueue<SimFault> faults_;
    QMap<int, std::function<int(int)>> storeHooks_;

    QList<SimMessage> updaterMessages_;
    QByteArray pageBuffer_;
    QMap<int, QByteArray> pages_;
    bool lastPageComplete_ = false;
    bool transferEnded_ = false;
};

#endif // SIMULATEDUNIT_H
