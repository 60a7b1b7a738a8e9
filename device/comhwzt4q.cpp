#include "device/comhwzt4q.h"
#include "app/globals.h"
#include "app/messages.h"
#include "app/unitwaits.h"
#include "app/utils.h"

#include <QElapsedTimer>

namespace {
// Limit of the busy wait and of each try's wait for its answer.
constexpr qint64 budgetMs = 500;

void recordExchange(int req, std::uint32_t word)
{
    lastCommIndex = req;
    lastCommStatus = MidiDevIn::byteOf(word, 0);
    lastCommData1 = MidiDevIn::byteOf(word, 1);
    lastCommData2 = MidiDevIn::byteOf(word, 2);
}
} // namespace

int ComHwZt4q::readParameter(int index)
{
    const int req = index & 0x7F;
    const int data1 = index < 128 ? 127 : 126;
    const int data2 = index < 128 ? index : index - 128;

    const UnitWaits::Wait wait;
    QElapsedTimer timer;
    timer.start();
    while (isBusy()) {
        processEventsOrSleep(timer, budgetMs);
        if (timer.elapsed() > budgetMs) {
            showMessage(nullptr, QObject::tr("Timeout - Device is Busy"), 504,
                        QStringLiteral("xxx"), true);
            setWaitingFeedback(false);
            emit comFailed();
            return -1;
        }
    }

    processPendingEvents();
    if (!isConnected()) {
        // Left clear, so the next read after a reconnection is not "busy".
        setWaitingFeedback(false);
        return -1;
    }

    emit parameterRequested(index);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Every try waits for its own answer: an answer lost on the way costs
        // one try, not the whole read. Armed for every try, so that after a
        // wrong answer the next try waits instead of re-checking that message.
        timer.restart();
        setWaitingFeedback(true);
        sendMessage(0xB7, data1, data2);
        while (isConnected() && isWaitingFeedback()) {
            processEventsOrSleep(timer, budgetMs);
            if (timer.elapsed() > budgetMs) {
                if (attempt == 3) {
                    if (!isConnected())
                        break;
                    showMessage(nullptr, QObject::tr("Timeout - No communication with Device"),
                                505, QStringLiteral("xxx"), true);
                    emit comFailed();
                    setWaitingFeedback(false);
                    return -1;
                }
                logLine(QStringLiteral("CheckFeedback fail - CommIndex = %1: try no%2")
                            .arg(req)
                            .arg(attempt + 1));
                break;
            }
        }
        if (!isConnected()) {
            // The connection was dropped during the wait and reported where that
            // happened; whatever was stored last is not this read's answer.
            setWaitingFeedback(false);
            return -1;
        }
        const std::uint32_t word = ztInPort.lastMessageWord();
        recordExchange(req, word);
        if (isWaitingFeedback())
            continue;
        if (MidiDevIn::byteOf(word, 0) == 0xB7 && MidiDevIn::byteOf(word, 1) == req
            && MidiDevIn::byteOf(word, 2) < 0x80)
            return MidiDevIn::byteOf(word, 2);
    }

    recordExchange(req, ztInPort.lastMessageWord());
    showMessage(nullptr, QObject::tr("Incorrect Communication with Device"), 506,
                QStringLiteral("xxx"), true);
    return -1;
}
