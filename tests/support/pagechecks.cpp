#include "tests/support/pagechecks.h"
#include "device/comhwdfu.h"
#include "tests/support/jackserver.h"

#include <QList>
#include <QStringList>

namespace {
// The page checks the updater answers, as the trace writes them.
const QStringList checks{QStringLiteral("B2 00 7F"), QStringLiteral("B2 08 00")};
const QString confirmation = QStringLiteral("C6 00 00");

// The unit's clock times each message when the server has carried it, some
// of its 21 ms cycles late, later on a busy machine: a page sent again after
// the tool's limit may show up to this much sooner after its check. A wait
// cut short (the read's 500 ms) or a misread answer (a few ms) shows sooner.
constexpr qint64 deliveryAllowanceMs = 500;

struct PageSentAgain {
    int page;
    qint64 afterCheckMs;       // from the check before it (its page end when none came)
    qint64 afterConfirmedMs;   // from the unit's confirmation of that check, -1 for none
};

struct FlashTrace {
    QStringList unconfirmed;   // answers to page checks other than the confirmation
    QList<PageSentAgain> sentAgain;
};

// A trace line is "<ms> recv|sent <status> <data1> <data2>". The unit answers
// every check it gets once and in order, also when the answer is late, so the
// messages it sends while checks wait for their answers are those answers.
// A page end (B1, page number in data2) that names the page of the one before
// it starts the page again: its data, or at once its end and re-check.
FlashTrace readFlashTrace(const QString &trace)
{
    FlashTrace flash;
    int waiting = 0;
    int page = -1;           // the page of the latest page end
    qint64 endMs = 0;        // the last message of its attempt: the check, or the page end
    qint64 nextMs = -1;      // the tool's first message after the attempt
    qint64 confirmedMs = -1; // the unit's confirmation before that message
    for (const QString &line : trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() != 5)
            continue;
        const qint64 ms = words.at(0).toLongLong();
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
            if (pageEnded == page) {
                const qint64 againMs = nextMs < 0 ? ms : nextMs;
                flash.sentAgain.append(
                    {page, againMs - endMs, confirmedMs < 0 ? -1 : againMs - confirmedMs});
            }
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
    constexpr qint64 limitMs = ComHwDfu::acknowledgeLimitMs;
    for (const PageSentAgain &again : unit.sentAgain) {
        if (again.afterCheckMs >= limitMs - deliveryAllowanceMs)
            continue;
        *why = QStringLiteral("page %1 sent again %2 ms after its check, before the acknowledge "
                              "limit of %3 ms")
                   .arg(again.page)
                   .arg(again.afterCheckMs)
                   .arg(limitMs);
        if (again.afterConfirmedMs >= 0)
            *why += QStringLiteral(", %1 ms after the unit confirmed it")
                        .arg(again.afterConfirmedMs);
        return false;
    }
    *why = QStringLiteral("%1 page(s) sent again after the acknowledge limit of %2 ms, for an "
                          "acknowledge that did not come in time")
               .arg(pagesSentAgain)
               .arg(limitMs);
    return flash.eventCame(pagesSentAgain == 0);
}
