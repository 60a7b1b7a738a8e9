#ifndef SIMULATEDUNIT_H
#define SIMULATEDUNIT_H

#include "sim/simbootloader.h"
#include "sim/simfault.h"
#include "sim/simmessage.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

enum class SimMode { Normal, Updater };

// Where the hand of the calibrations is: away, held in the beams, or coming
// in when detection starts for a calibration request (and leaving when the
// calibration ends).
enum class SimHand { Off, In, Cue };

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
    // Bootloader version (parameters 125 and 126); major 1 or below is a
    // legacy bootloader, which decodes the legacy coding.
    void setBootloaderVersion(int major, int minor);
    // A bootloader that answers no read (a legacy one).
    void setBootloaderSilent(bool silent) { bootloaderSilent_ = silent; }
    // Firmware version the normal mode reports after an acknowledged end of
    // transfer; unset (-1) keeps the old one.
    void setFirmwareAfterFlash(int major, int minor);

    // Makes the unit store hook(written) instead of a value written to this
    // parameter, as a unit that holds a setting within its own limits does.
    // An empty hook stores what is written again.
    void setStoreHook(int index, std::function<int(int written)> hook);

    // Start or pause by the unit's own button, in the form of its firmware.
    QList<SimMessage> pressButton(bool start);
    static SimMessage debugValue(int value);

    // The calibrations' light: the background level every measurement sees,
    // and a hand of its own level, seen only while the raw minimum
    // interaction time (parameter 5) is below speedLimit.
    void setBackground(int level) { background_ = level; }
    void setHand(SimHand hand, int level = 0, int speedLimit = 128);
    // The angle the unit measures for a beam when it learns it, in tenths.
    void setLearnedAngle(int beam, int tenths);
    int learnedAngle(int beam) const;

    // Replies of the next calibration cycle instead of the model's, each
    // delayMs after the one before it (the first after the cycle starts);
    // an empty list is silence.
    void scriptReplies(const QList<SimMessage> &replies) { script_ = replies; }
    // A message sent at once on the operator's request, outside any cycle.
    QList<SimMessage> sendNow(const SimMessage &message);

    // Reports of the calibrations are kept here until they are due, so that
    // what the tool sends meanwhile can still hold them back or withdraw
    // them. The hosts pass in their clock (ms) and poll takeDueReports().
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    QList<SimMessage> takeDueReports();
    // When the next report is due on the clock; -1 while none can go out.
    qint64 nextReportDueMs() const;

    // Faults are played one per request that expects an answer, in order.
    void scriptFault(const SimFault &fault);
    int pendingFaults() const { return faults_.size(); }

    // What the firmware updater received since the mode was entered: every
    // message, and the page transfer with its committed image.
    QList<SimMessage> updaterMessages() const { return updaterMessages_; }
    SimBootloader &bootloader() { return bootloaderState_; }
    const SimBootloader &bootloader() const { return bootloaderState_; }

private:
    using Table = std::array<quint8, parameterCount>;

    static Table defaultTable();
    static Table defaultBootloaderTable();
    static bool validIndex(int index) { return index >= 0 && index < parameterCount; }

    QList<SimMessage> receiveNormal(quint8 status, quint8 data1, quint8 data2);
    QList<SimMessage> receiveCommand(quint8 status, quint8 data1, quint8 data2);
    QList<SimMessage> receiveUpdater(quint8 status, quint8 data1, quint8 data2);
    QList<SimMessage> readAnswer(const Table &table, quint8 data1, quint8 data2);
    QList<SimMessage> answer(const SimMessage &message);
    QList<SimMessage> detectionRequest(quint8 request);
    void startCycle(quint8 request);
    void learnCycle(int beam);
    bool handSeen() const;
    bool running() const { return table_[0] == 0; }
    qint64 now() const { return clock_(); }
    void noteMessage(qint64 atMs) { lastMessageMs_ = std::max(lastMessageMs_, atMs); }
    void command(quint8 data1);
    void invertXNotes();
    void restart();
    void switchMode();
    void enterUpdater(bool legacyUpdater);

    SimMode mode_;
    Table table_;
    Table flash_;
    Table bootloader_;
    int answerDelayMs_ = 1;
    int portsBackAfterMs_ = 1000;
    bool portsReset_ = false;
    QQueue<SimFault> faults_;
    QMap<int, std::function<int(int)>> storeHooks_;

    bool bootloaderSilent_ = false;
    // Entered by (0xC4, 127, 0): the legacy updater, whatever the bootloader.
    bool legacyUpdater_ = false;
    int firmwareAfterFlash_[2] = {-1, -1};
    // One report of a cycle: due gapMs after the previous one went out (or
    // the cycle started); a level is withdrawn by any message of the tool.
    struct Report {
        SimMessage message;
        int gapMs = 0;
        bool withdrawable = false;
    };
    std::function<qint64()> clock_;
    int background_ = 0;
    SimHand hand_ = SimHand::Off;
    int handLevel_ = 0;
    int speedLimit_ = 128;
    bool handOnCue_ = false;
    std::array<int, 16> learnedAngles_{};
    std::optional<QList<SimMessage>> script_;
    std::optional<quint8> waitingRequest_;
    bool secondCycleDue_ = false;
    QQueue<Report> reports_;
    qint64 cycleBaseMs_ = 0;
    qint64 lastMessageMs_ = -1000;

    QList<SimMessage> updaterMessages_;
    SimBootloader bootloaderState_;
};

#endif // SIMULATEDUNIT_H
