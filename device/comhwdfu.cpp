/*
 * Exchanges messages with the unit while it runs its updater, turning asynchronous MIDI answers
 * into blocking calls with time limits. Both methods raise the waiting flag, run the event loop
 * until the flag drops, the link goes or time is up, then judge the last message stored in
 * ztInPort. Reads are tried up to three times, while a message that wants an acknowledge is sent
 * once.
 */
#include "device/comhwdfu.h"
#include "app/globals.h"
#include "app/messages.h"
#include "app/unitwaits.h"
#include "app/utils.h"

#include <QDebug>
#include <QElapsedTimer>

namespace {
// Limit of each try's wait for the updater's answer.
constexpr qint64 answerLimitMs = 500;
} // namespace

int ComHwDfu::readParameter(int index)
{
    const UnitWaits::Wait wait;
    processPendingEvents();
    if (!isConnected()) {
        setWaitingFeedback(false);
        return -1;
    }

    QElapsedTimer timer;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Every try waits for its own answer.
        timer.start();
        // Raised before the send, so that an answer arriving at once still ends the wait.
        setWaitingFeedback(true);
        sendMessage(0xB7, 127, index);
        bool timedOut = false;
        while (isConnected() && isWaitingFeedback()) {
            processEventsOrSleep(timer, answerLimitMs);
            if (timer.elapsed() > answerLimitMs) {
                if (attempt == 3 && isConnected()) {
                    qDebug() << "Dfu Fail comm";
                    setWaitingFeedback(false);
                    return -2;
                }
                // On the first two tries, an answer that slipped in during the last sleep still
                // counts: the flag is then down, timedOut stays false and the message is checked
                // below.
                timedOut = isConnected() && isWaitingFeedback();
                break;
            }
        }
        if (!isConnected()) {
            setWaitingFeedback(false);
            return -1;
        }
        if (timedOut)
            continue;
        const std::uint32_t word = ztInPort.lastMessageWord();
        if (MidiDevIn::byteOf(word, 0) == 0xB7 && MidiDevIn::byteOf(word, 1) == (index & 0xFF)
            && MidiDevIn::byteOf(word, 2) < 0x80)
            return MidiDevIn::byteOf(word, 2);
    }

    // Reached only when the third try got a wrong answer, since a third time-out has already
    // returned -2.
    showMessage(nullptr, QObject::tr("Error: Incorrect Communication with Device\n"), 507,
                QStringLiteral("xxx"), true);
    return -1;
}

int ComHwDfu::sendAndWaitAck(int status, int data1, int data2)
{
    QElapsedTimer timer;
    timer.start();
    if (!isConnected())
        return -1;
    status &= 0xFF;
    if (sendMessage(status, data1 & 0xFF, data2 & 0xFF) != 0)
        return -1;
    // These two statuses are not waited for: success here means only that the send did not fail.
    if (status == 0xB0 || status == 0xB1)
        return 0;

    setWaitingFeedback(true);
    const UnitWaits::Wait wait;
    while (isConnected() && isWaitingFeedback()) {
        processEventsOrSleep(timer, acknowledgeLimitMs);
        if (timer.elapsed() > acknowledgeLimitMs) {
            setWaitingFeedback(false);
            return -10;
        }
    }
    if (!isConnected()) {
        // A stale message, such as the previous page's acknowledge, is no answer.
        setWaitingFeedback(false);
        return -1;
    }

    const std::uint32_t word = ztInPort.lastMessageWord();
    const int s = MidiDevIn::byteOf(word, 0);
    const int a = MidiDevIn::byteOf(word, 1);
    const int b = MidiDevIn::byteOf(word, 2);
    if (status == 0xB2) {
        if (s == 0xC6 && a == 0 && b == 0)
            return 0;
        // The two data bytes are packed into the result: a = 2 and b = 5 give -2105. Such codes
        // are -100 or lower, so they never collide with -1, -2 or -10.
        if (s == 0xB6)
            return -(100 + 1000 * a + b);
        return -1;
    }
    if (status == 0xC7)
        return (s == 0xC7 && a == 0 && b == 0) ? 0 : -2;
    showMessage(nullptr,
                QObject::tr("Incorrect Communication with Device")
                    + QStringLiteral("%1 %2 %3").arg(s).arg(a).arg(b),
                503, QStringLiteral("xxx"), true);
    return -1;
}
