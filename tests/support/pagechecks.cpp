#include "tests/support/pagechecks.h"
#include "tests/support/jackserver.h"

namespace {
// The page checks the updater answers, as the trace writes them.
const QStringList checks{QStringLiteral("B2 00 7F"), QStringLiteral("B2 08 00")};
const QString confirmation = QStringLiteral("C6 00 00");
} // namespace

// A trace line is "<ms> recv|sent <status> <data1> <data2>". The unit answers
// every check it gets once and in order, also when the answer is late, so the
// messages it sends while checks wait for their answers are those answers.
QStringList unconfirmedPageChecks(const QString &trace)
{
    QStringList answers;
    int waiting = 0;
    for (const QString &line : trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() != 5)
            continue;
        const QString message = words.mid(2).join(QLatin1Char(' '));
        if (words.at(1) == QLatin1String("recv")) {
            waiting += checks.contains(message) ? 1 : 0;
        } else if (waiting > 0) {
            --waiting;
            if (message != confirmation)
                answers << message;
        }
    }
    return answers;
}

bool everyPageConfirmed(const JackRetry::Exchange &flash, const QString &trace, int pagesSentAgain,
                        QString *why)
{
    const QStringList refused = unconfirmedPageChecks(trace);
    if (!refused.isEmpty()) {
        *why = QStringLiteral("the unit answered page checks with %1")
                   .arg(refused.join(QStringLiteral(", ")));
        return false;
    }
    *why = QStringLiteral("%1 page(s) sent again for an acknowledge that did not come in time")
               .arg(pagesSentAgain);
    return flash.eventCame(pagesSentAgain == 0);
}
