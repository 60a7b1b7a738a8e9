#pragma once

// Why a flash over JACK sent a page again. The flash logs a page sent again
// alike whatever failed its check, so the simulated unit's trace, which holds
// every page check the unit got and its answer, tells the causes apart.

#include <QStringList>

namespace JackRetry {
class Exchange;
}

// The unit's answers to page checks, in a zt4q-sim trace, other than its
// confirmation "C6 00 00": refused pages and wrong answers, as "B6 00 03".
QStringList unconfirmedPageChecks(const QString &trace);

// Whether the flash got every page confirmed at its first check, for QVERIFY2
// with *why. A page the unit refused, or a wrong answer to a check, is a
// failure of its own and fails the case at once. A page sent again without
// such an answer is an acknowledge that did not come in time: an event the
// flash lost, which may run the case again under the retry rule.
bool everyPageConfirmed(const JackRetry::Exchange &flash, const QString &trace, int pagesSentAgain,
                        QString *why);
