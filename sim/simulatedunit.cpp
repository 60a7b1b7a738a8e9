#include "sim/simulatedunit.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <memory>

namespace {

const QString normalOutputName = QStringLiteral("ZT4Q Interactive");
const QString normalInputName = QStringLiteral("MIDIIN2 (ZT4Q Interactive)");
const QString updaterName = QStringLiteral("YV Firmware Updater");

// Parameters with a meaning of their own.
enum : int {
    detectionState = 0,
    beamCount = 1,
    saveIndex = 122,
    serialHigh = 123,
    serialLow = 124,
    firmwareMajor = 125,
    firmwareMinor = 126,
    portPairs = 127,
    firstNote = 128,
};

constexpr int beamsMax = 16;
constexpr int musicalPorts = 3;

// The calibration mode command (0xB0, 48, x) and its requests.
constexpr quint8 calibrationControl = 48;
constexpr quint8 measureRequest = 124;
constexpr quint8 calibrationEnd = 122;
constexpr quint8 autoCalibrationRequest = 127;

// Timing of the reports: the unit keeps quiet this long after any message in
// either direction, detects within detectMs of a cycle's start (well inside
// the tool's 200 ms) and measures a level for levelMs after detecting.
constexpr int quietMs = 50;
constexpr int detectMs = 60;
constexpr int levelMs = 120;

// The parameter each write message sets, keyed by status << 8 | data1.
const QHash<int, int> &writeTargets()
{
    static const QHash<int, int> targets = [] {
        QHash<int, int> map;
        const auto range = [&map](int status, int firstData1, int count, int firstIndex) {
            for (int i = 0; i < count; ++i)
                map.insert(status << 8 | (firstData1 + i), firstIndex + i);
        };
        // Detection settings, angle filter, X ranges.
        range(0xB0, 15, 1, 8);
        range(0xB0, 16, 2, 2);
        range(0xB0, 18, 2, 5);
        range(0xB0, 20, 1, 4);
        range(0xB0, 21, 1, 9);
        range(0xB0, 22, 1, 7);
        range(0xB0, 23, 1, 11);
        range(0xB0, 24, 1, 12);
        range(0xB0, 112, 6, 74);
        // Beam count and beam angles (low parts, then high parts).
        range(0xB1, 32, 1, beamCount);
        range(0xB1, 80, beamsMax, 90);
        range(0xB1, 96, beamsMax, 106);
        // X inversion bits and the beam notes of the three ports.
        range(0xB4, 127, 1, 10);
        range(0xB4, 48, musicalPorts * beamsMax, firstNote);
        // Height settings.
        range(0xB6, 1, 1, 17);
        range(0xB6, 15, 1, 19);
        range(0xB6, 16, 1, 15);
        range(0xB6, 32, 1, 18);
        range(0xB6, 48, 1, 20);
        range(0xB6, 64, 3, 21);
        range(0xB6, 127, 1, 16);
        // Substitute values and bits, output enable bytes, variable-source flags.
        range(0xB7, 0, 4, 80);
        range(0xB7, 64, musicalPorts, 25);
        range(0xB7, 67, musicalPorts, 28);
        range(0xB7, 70, 1, 84);
        for (int port = 0; port < musicalPorts; ++port) {
            // Mode items: channel, data 1, data 2 of notes, effect 1, effect 2.
            for (int mode = 0; mode < 3; ++mode)
                range(0xB0, 33 + 3 * port + 16 * mode, 3, 31 + 9 * port + 3 * mode);
            // Beam enable mask in three 7-bit parts.
            range(0xB4, 16 * port, 3, 65 + 3 * port);
        }
        return map;
    }();
    return targets;
}

// Angle of a beam in tenths of a degree as the unit stores it: low 7 bits,
// high part with an offset of 63.
void setAngle(std::array<quint8, SimulatedUnit::parameterCount> &table, int beam, int tenths)
{
    table[90 + beam] = quint8(tenths & 0x7F);
    table[106 + beam] = quint8((tenths >> 7) + 63);
}

} // namespace

SimulatedUnit::SimulatedUnit(SimMode mode)
    : mode_(mode), table_(defaultTable()), flash_(table_), bootloader_(defaultBootloaderTable())
{
    const auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return timer->elapsed(); };
    for (int beam = 0; beam < beamsMax; ++beam)
        learnedAngles_[beam] = -750 + 100 * beam;
}

SimulatedUnit::Table SimulatedUnit::defaultTable()
{
    Table t{};
    t[detectionState] = 0; // running
    t[beamCount] = 8;
    t[2] = 500 & 0x7F; // threshold 500
    t[3] = 500 >> 7;
    t[4] = 10; // 60 frames per second
    // Raw speeds and smoothing that the tool shows as 5, 15 and 20 and writes back unchanged.
    t[5] = 6;
    t[6] = 31;
    t[7] = 25; // angle filter width in mrad
    t[8] = 0;
    t[9] = 2;
    t[10] = 0;
    t[11] = 10;
    t[12] = 1;
    t[15] = 1; // relative height
    t[16] = 0;
    t[17] = 5;
    t[18] = 10; // amplitude 30
    t[19] = 52;
    t[20] = 10;
    t[21] = 0;
    t[22] = 127;
    t[23] = 64;
    for (int port = 0; port < musicalPorts; ++port) {
        t[25 + port] = 0x01; // notes on, effects off
        t[28 + port] = 0x29; // variable: note from the keyboard, effect 1 value, effect 2 value
        const int modes = 31 + 9 * port;
        const quint8 items[9] = {2, 0, 127,  // notes: channel 1, keyboard, velocity 127
                                 2, 1, 3,    // effect 1: channel 1, control 1, height
                                 2, 7, 2};   // effect 2: channel 1, control 7, position
        std::copy(std::begin(items), std::end(items), t.begin() + modes);
        t[65 + 3 * port] = 0x7F; // all sixteen beams enabled
        t[66 + 3 * port] = 0x7F;
        t[67 + 3 * port] = 0x03;
        for (int beam = 0; beam < beamsMax; ++beam)
            t[firstNote + beamsMax * port + beam] = quint8(48 + 12 * port + beam);
    }
    for (int index = 74; index <= 79; index += 2) { // X ranges 0..127
        t[index] = 0;
        t[index + 1] = 127;
    }
    t[80] = 64;
    t[81] = 0;
    t[82] = 64;
    t[83] = 0;
    t[84] = 0;
    for (int beam = 0; beam < beamsMax; ++beam) // -75.0 to 75.0 degrees, 10 apart (tenths)
        setAngle(t, beam, -750 + 100 * beam);
    t[saveIndex] = 127;
    t[serialHigh] = 1234 >> 7;
    t[serialLow] = 1234 & 0x7F;
    t[firmwareMajor] = 8;
    t[firmwareMinor] = 3;
    t[portPairs] = 4;
    return t;
}

SimulatedUnit::Table SimulatedUnit::defaultBootloaderTable()
{
    Table t{};
    for (int index = 50; index <= 73; ++index) // unique id
        t[index] = quint8((index * 37) & 0x7F);
    t[firmwareMajor] = 2;
    t[firmwareMinor] = 3;
    return t;
}

QString SimulatedUnit::toolOutputPortName() const
{
    return mode_ == SimMode::Normal ? normalOutputName : updaterName;
}

QString SimulatedUnit::toolInputPortName() const
{
    return mode_ == SimMode::Normal ? normalInputName : updaterName;
}

bool SimulatedUnit::takePortsReset(int *portsBackAfterMs)
{
    if (portsBackAfterMs)
        *portsBackAfterMs = portsBackAfterMs_;
    const bool reset = portsReset_;
    portsReset_ = false;
    return reset;
}

int SimulatedUnit::parameter(int index) const
{
    return validIndex(index) ? table_[index] : -1;
}

void SimulatedUnit::setParameter(int index, int value)
{
    if (validIndex(index))
        table_[index] = quint8(value & 0x7F);
}

int SimulatedUnit::savedParameter(int index) const
{
    return validIndex(index) ? flash_[index] : -1;
}

int SimulatedUnit::bootloaderParameter(int index) const
{
    return validIndex(index) ? bootloader_[index] : -1;
}

void SimulatedUnit::setBootloaderParameter(int index, int value)
{
    if (validIndex(index))
        bootloader_[index] = quint8(value & 0x7F);
}

void SimulatedUnit::setStoreHook(int index, std::function<int(int written)> hook)
{
    if (hook)
        storeHooks_.insert(index, std::move(hook));
    else
        storeHooks_.remove(index);
}

void SimulatedUnit::setBootloaderVersion(int major, int minor)
{
    setBootloaderParameter(firmwareMajor, major);
    setBootloaderParameter(firmwareMinor, minor);
}

void SimulatedUnit::setFirmwareAfterFlash(int major, int minor)
{
    firmwareAfterFlash_[0] = major;
    firmwareAfterFlash_[1] = minor;
}

QList<SimMessage> SimulatedUnit::pressButton(bool start)
{
    if (mode_ != SimMode::Normal)
        return {};
    table_[detectionState] = start ? 0 : 1;
    // Firmware 8.03 moved the button's messages from controller 44 to 124.
    const int version = 100 * table_[firmwareMajor] + table_[firmwareMinor];
    const quint8 data1 = version >= 803 ? 124 : 44;
    return {{0xB7, data1, quint8(start ? 0 : 1), 0}};
}

SimMessage SimulatedUnit::debugValue(int value)
{
    return {0xB5, quint8((value >> 7) & 0x7F), quint8(value & 0x7F), 0};
}

void SimulatedUnit::scriptFault(const SimFault &fault)
{
    faults_.enqueue(fault);
}

QList<SimMessage> SimulatedUnit::receive(quint8 status, quint8 data1, quint8 data2)
{
    if (mode_ == SimMode::Updater)
        return receiveUpdater(status, data1, data2);
    return receiveNormal(status, data1, data2);
}

QList<SimMessage> SimulatedUnit::receiveNormal(quint8 status, quint8 data1, quint8 data2)
{
    const qint64 at = now();
    noteMessage(at);
    // A level still being measured is lost when the tool speaks first.
    if (!reports_.isEmpty() && reports_.head().withdrawable)
        reports_.clear();
    const QList<SimMessage> replies = receiveCommand(status, data1, data2);
    for (const SimMessage &m : replies)
        noteMessage(at + m.delayMs);
    return replies;
}

QList<SimMessage> SimulatedUnit::receiveCommand(quint8 status, quint8 data1, quint8 data2)
{
    if (status == 0xB7 && (data1 == 127 || data1 == 126)) {
        if (data1 == 127 && data2 == saveIndex)
            flash_ = table_;
        return readAnswer(table_, data1, data2);
    }
    if (status == 0xB0 && data1 == calibrationControl)
        return detectionRequest(data2);
    const auto target = writeTargets().constFind(status << 8 | data1);
    if (target != writeTargets().constEnd()) {
        const auto hook = storeHooks_.constFind(*target);
        const int stored = hook != storeHooks_.constEnd() ? (*hook)(data2) : data2;
        // A MIDI data byte carries 7 bits.
        table_[*target] = quint8(stored & 0x7F);
        return {};
    }
    if (status == 0xC0) {
        command(data1);
    } else if (status == 0xC4 && data1 == 126) {
        switchMode();
    } else if (status == 0xC4 && data1 == 127) {
        enterUpdater(true);
    } else if (status == 0xC7 && data1 == 88) {
        // Defaults for the settings; the detection state and the identity stay.
        const Table defaults = defaultTable();
        std::copy(defaults.begin() + beamCount, defaults.begin() + serialHigh,
                  table_.begin() + beamCount);
        std::copy(defaults.begin() + firstNote, defaults.end(), table_.begin() + firstNote);
    } else if (status == 0x90 && (data1 == 16 || data1 == 17)) {
        // The serial number goes straight into flash.
        const int index = data1 == 16 ? serialHigh : serialLow;
        table_[index] = flash_[index] = data2 & 0x7F;
    }
    return {};
}

void SimulatedUnit::command(quint8 data1)
{
    switch (data1) {
    case 0:
        table_[detectionState] = 0;
        // A request received in the pause starts with detection; the hand on
        // cue comes in for it.
        if (waitingRequest_) {
            if (hand_ == SimHand::Cue)
                handOnCue_ = true;
            const quint8 request = *waitingRequest_;
            waitingRequest_.reset();
            startCycle(request);
        } else if (secondCycleDue_) {
            secondCycleDue_ = false;
            learnCycle(std::clamp(int(table_[beamCount]), 1, beamsMax) - 1);
        }
        break;
    case 17:
        table_[detectionState] = 1;
        break;
    case 34:
        restart();
        break;
    case 64:
        invertXNotes();
        break;
    case 114:
    case 115:
    case 116:
        table_[portPairs] = flash_[portPairs] = quint8(data1 - 112);
        portsReset_ = true;
        break;
    default:
        break;
    }
}

void SimulatedUnit::invertXNotes()
{
    const int beams = std::clamp(int(table_[beamCount]), 1, beamsMax);
    for (int port = 0; port < musicalPorts; ++port) {
        const auto first = table_.begin() + firstNote + beamsMax * port;
        std::reverse(first, first + beams);
    }
}

void SimulatedUnit::restart()
{
    table_ = flash_;
    table_[detectionState] = 0;
    portsReset_ = true;
}

void SimulatedUnit::switchMode()
{
    if (mode_ == SimMode::Normal) {
        enterUpdater(false);
        return;
    }
    mode_ = SimMode::Normal;
    if (bootloaderState_.acknowledgedEnds() > 0 && firmwareAfterFlash_[0] >= 0) {
        flash_[firmwareMajor] = quint8(firmwareAfterFlash_[0] & 0x7F);
        flash_[firmwareMinor] = quint8(firmwareAfterFlash_[1] & 0x7F);
    }
    restart();
}

void SimulatedUnit::enterUpdater(bool legacyUpdater)
{
    // Both updaters offer the same port names.
    mode_ = SimMode::Updater;
    legacyUpdater_ = legacyUpdater;
    updaterMessages_.clear();
    bootloaderState_.reset();
    portsReset_ = true;
}

QList<SimMessage> SimulatedUnit::receiveUpdater(quint8 status, quint8 data1, quint8 data2)
{
    updaterMessages_.append({status, data1, data2, 0});
    if (status == 0xB7) {
        // The legacy updater answers no read either.
        if ((data1 == 127 || data1 == 126) && !bootloaderSilent_ && !legacyUpdater_)
            return readAnswer(bootloader_, data1, data2);
        return {};
    }
    if (status == 0xC4) {
        if (data1 == 126)
            switchMode();
        return {};
    }
    bootloaderState_.setLegacyCoding(legacyUpdater_ || bootloaderSilent_
                                     || bootloader_[firmwareMajor] < 2);
    return bootloaderState_.receive(status, data1, data2, answerDelayMs_, faults_);
}

QList<SimMessage> SimulatedUnit::readAnswer(const Table &table, quint8 data1, quint8 data2)
{
    const int index = (data1 == 127 ? 0 : 128) + (data2 & 0x7F);
    return answer({0xB7, quint8(index & 0x7F), table[index], answerDelayMs_});
}

QList<SimMessage> SimulatedUnit::answer(const SimMessage &message)
{
    if (faults_.isEmpty())
        return {message};
    return faults_.dequeue().apply(message);
}

QList<SimMessage> SimulatedUnit::detectionRequest(quint8 request)
{
    if (request == calibrationEnd) {
        waitingRequest_.reset();
        secondCycleDue_ = false;
        reports_.clear();
        handOnCue_ = false;
        return {};
    }
    if (request != measureRequest && request != autoCalibrationRequest && request >= beamsMax)
        return {};
    // A new request replaces the cycle under way.
    reports_.clear();
    secondCycleDue_ = false;
    waitingRequest_.reset();
    if (running())
        startCycle(request);
    else
        waitingRequest_ = request;
    return {};
}

void SimulatedUnit::startCycle(quint8 request)
{
    cycleBaseMs_ = now();
    if (request == autoCalibrationRequest)
        secondCycleDue_ = true;
    if (request == measureRequest) {
        const int level = std::max(background_, handSeen() ? handLevel_ : 0);
        const int threshold = 128 * table_[3] + table_[2];
        if (level > threshold) {
            reports_.enqueue({{0x80, 0, 0, 0}, detectMs, false});
            reports_.enqueue({{0x90, quint8((level >> 7) & 0x7F), quint8(level & 0x7F), 0},
                              levelMs, true});
        }
    } else {
        learnCycle(request == autoCalibrationRequest ? 0 : request);
    }
    // A script replaces what the unit reports, not what it learns.
    if (script_) {
        reports_.clear();
        for (const SimMessage &m : *script_)
            reports_.enqueue({{m.status, m.data1, m.data2, 0}, m.delayMs, false});
        script_.reset();
    }
}

// The hand in beam b: the unit takes the angle it measures as the beam's.
void SimulatedUnit::learnCycle(int beam)
{
    cycleBaseMs_ = now();
    if (!handSeen())
        return;
    setAngle(table_, beam, learnedAngles_[beam]);
    reports_.enqueue({{0x80, 0, 0, 0}, detectMs, false});
    reports_.enqueue({{0x90, 0, 0, 0}, levelMs, false});
}

bool SimulatedUnit::handSeen() const
{
    const bool present = hand_ == SimHand::In || (hand_ == SimHand::Cue && handOnCue_);
    return present && table_[5] < speedLimit_;
}

void SimulatedUnit::setHand(SimHand hand, int level, int speedLimit)
{
    hand_ = hand;
    handLevel_ = level;
    speedLimit_ = speedLimit;
    handOnCue_ = false;
}

void SimulatedUnit::setLearnedAngle(int beam, int tenths)
{
    if (beam >= 0 && beam < beamsMax)
        learnedAngles_[beam] = tenths;
}

int SimulatedUnit::learnedAngle(int beam) const
{
    return beam >= 0 && beam < beamsMax ? learnedAngles_[beam] : 0;
}

QList<SimMessage> SimulatedUnit::sendNow(const SimMessage &message)
{
    noteMessage(now());
    return {{message.status, message.data1, message.data2, 0}};
}

qint64 SimulatedUnit::nextReportDueMs() const
{
    if (reports_.isEmpty() || mode_ != SimMode::Normal || !running())
        return -1;
    return std::max(cycleBaseMs_ + reports_.head().gapMs, lastMessageMs_ + quietMs);
}

QList<SimMessage> SimulatedUnit::takeDueReports()
{
    QList<SimMessage> due;
    for (qint64 at = now(), next = nextReportDueMs(); next >= 0 && next <= at;
         next = nextReportDueMs()) {
        due.append(reports_.dequeue().message);
        // The next report counts from this one's going out.
        cycleBaseMs_ = at;
        noteMessage(at);
    }
    return due;
}
