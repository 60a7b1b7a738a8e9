#include "tests/support/pagechecks.h"
#include "device/comhwdfu.h"
#include "tests/support/jackserver.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {
// The page checks the updater answers, as the trace writes them.
const QStringList checks{QStringLiteral("B2 00 7F"), QStringLiteral("B2 08 00")};
const QString confirmation = QStringLiteral("C6 00 00");

// The server carries MIDI events once per cycle of its driver (21 ms), so a
// message reaches the other side a cycle or two after it was sent, and the
// unit's clock times each message when it has come: a page sent again after
// the tool's limit may show up to this much sooner after its check. The xrun
// of the cycle that dropped a message is reported within this much after its
// send, never before it.
constexpr qint64 deliveryAllowanceMs =
    4 * qint64(JackServer::cycleFrames) * 1000 / JackServer::sampleRate;

struct PageSentAgain {
    int page;
    qint64 checkMs;       // the check before it (its page end when none came)
    qint64 confirmedMs;   // the unit's confirmation of that check, -1 for none
    qint64 againMs;       // the tool's first message of the page sent again
    // Follows a failed first check of a full send, which the tool logs; the
    // send in full after a failed re-check has no line of its own.
    bool logged;
};

struct FlashTrace {
    QStringList unconfirmed;   // answers to page checks other than the confirmation
    QList<PageSentAgain> sentAgain;
    QList<qint64> xruns;       // when the server reported one

    int loggedSentAgain() const
    {
        return int(std::count_if(sentAgain.begin(), sentAgain.end(),
                                 [](const PageSentAgain &again) { return again.logged; }));
    }
};

// A trace line is "<ms> recv|sent <status> <data1> <data2>", or "<ms> xrun"
// where the server reported an xrun. The unit answers every check it gets once
// and in order, also when the answer is late, so the messages it sends while
// checks wait for their answers are those answers.
// A page end (B1, page number in data2) that names the page of the one before
// it starts the page again: its data, or at once its end and re-check.
// The attempt that such a page end and re-check start is a re-check.
FlashTrace readFlashTrace(const QString &trace)
{
    FlashTrace flash;
    int waiting = 0;
    int page = -1;           // the page of the latest page end
    qint64 endMs = 0;        // the last message of its attempt: the check, or the page end
    qint64 nextMs = -1;      // the tool's first message after the attempt
    qint64 confirmedMs = -1; // the unit's confirmation before that message
    bool recheck = false;    // the attempt is a re-check
    for (const QString &line : trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '));
        const qint64 ms = words.at(0).toLongLong();
        if (words.size() == 2 && words.at(1) == QLatin1String("xrun"))
            flash.xruns << ms;
        if (words.size() != 5)
            continue;
        const QString message = words.mid(2).join(QLatin1Char(' '));
        if (words.at(1) != QLatin1String("recv")) {
            if (waiting == 0)
                continue;
            --waiting;
            if (message != confirmation)
                flash.unconfirmed << message;
            else if (nextMs < 0)
                confirmedMs = ms;
        } else if (words.at(2) == QLatin1String("B1")) {
            const int pageEnded = words.at(4).toInt(nullptr, 16);
            const bool again = pageEnded == page;
            if (again)
                flash.sentAgain.append(
                    {page, endMs, confirmedMs, nextMs < 0 ? ms : nextMs, !recheck});
            recheck = again && nextMs < 0;
            page = pageEnded;
            endMs = ms;
            nextMs = confirmedMs = -1;
        } else if (checks.contains(message)) {
            ++waiting;
            if (nextMs < 0)
                endMs = ms;
        } else if (nextMs < 0) {
            nextMs = ms;
        }
    }
    return flash;
}

// The xrun that may have dropped a message the unit sent at `ms`, -1 for none.
qint64 xrunNear(const QList<qint64> &xruns, qint64 ms)
{
    const auto near = std::find_if(xruns.begin(), xruns.end(), [ms](qint64 xrunMs) {
        return xrunMs >= ms && xrunMs - ms <= deliveryAllowanceMs;
    });
    return near == xruns.end() ? -1 : *near;
}

// The times that the verdict on a page sent again rests on.
QString measured(const PageSentAgain &again, qint64 xrunMs)
{
    QString text = QStringLiteral("page %1 sent again at %2 ms, %3 ms after its check at %4 ms "
                                  "(acknowledge limit %5 ms, less %6 ms for delivery); ")
                       .arg(again.page)
                       .arg(again.againMs)
                       .arg(again.againMs - again.checkMs)
                       .arg(again.checkMs)
                       .arg(ComHwDfu::acknowledgeLimitMs)
                       .arg(deliveryAllowanceMs);
    if (again.confirmedMs < 0)
        return text + QStringLiteral("the unit sent no confirmation");
    if (xrunMs >= 0)
        return text + QStringLiteral("the unit's confirmation at %1 ms was lost in an xrun at %2 ms")
                          .arg(again.confirmedMs)
                          .arg(xrunMs);
    return text + QStringLiteral("the unit confirmed it at %1 ms, with no xrun in the %2 ms after it")
                      .arg(again.confirmedMs)
                      .arg(deliveryAllowanceMs);
}
} // namespace

bool everyPageConfirmed(const JackRetry::Exchange &flash, const QString &trace, int pagesSentAgain,
                        QString *why)
{
    const FlashTrace unit = readFlashTrace(trace);
    if (!unit.unconfirmed.isEmpty()) {
        *why = QStringLiteral("the unit answered page checks with %1")
                   .arg(unit.unconfirmed.join(QStringLiteral(", ")));
        return false;
    }
    // What the tool says it sent again is what the unit got again: a page
    // counted but not sent, or sent but not counted, is the tool's fault.
    if (unit.loggedSentAgain() != pagesSentAgain) {
        *why = QStringLiteral("the tool's log counts %1 page(s) sent again, the unit's trace %2")
                   .arg(pagesSentAgain)
                   .arg(unit.loggedSentAgain());
        return false;
    }
    QStringList lost;
    for (const PageSentAgain &again : unit.sentAgain) {
        const qint64 xrunMs = again.confirmedMs < 0 ? -1 : xrunNear(unit.xruns, again.confirmedMs);
        const QString times = measured(again, xrunMs);
        if (again.againMs - again.checkMs < ComHwDfu::acknowledgeLimitMs - deliveryAllowanceMs) {
            *why = QStringLiteral("the tool sent a page again before its acknowledge limit: ")
                + times;
            return false;
        }
        if (again.confirmedMs >= 0 && xrunMs < 0) {
            *why = QStringLiteral("the tool sent a page again after a confirmation the transport "
                                  "is not shown to have lost: ")
                + times;
            return false;
        }
        lost << times;
    }
    *why = QStringLiteral("%1 page(s) sent again for an acknowledge the transport lost: %2")
               .arg(unit.sentAgain.size())
               .arg(lost.join(QStringLiteral("; ")));
    return flash.eventCame(pagesSentAgain == 0);
}
