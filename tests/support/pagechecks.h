#pragma once

// Why a flash over JACK sent a page again. The flash logs a page sent again
// alike whatever failed its check, so the simulated unit's trace, which holds
// every page check the unit got, its answer and when each came, tells the
// causes apart.

#include <QString>

namespace JackRetry {
class Exchange;
}

// Whether the flash got every page confirmed at its first check, for QVERIFY2
// with *why. A page the unit refused, a wrong answer to a check, and a page
// sent again before the tool's acknowledge limit had run out after its check
// (after a confirmation the tool misread, or a wait cut short) are failures
// of their own and fail the case at once. A page sent again only after that
// limit is an acknowledge that did not come in time: an event the flash
// lost, which may run the case again under the retry rule.
bool everyPageConfirmed(const JackRetry::Exchange &flash, const QString &trace, int pagesSentAgain,
                        QString *why);
