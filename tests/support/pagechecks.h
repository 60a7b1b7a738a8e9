#pragma once

// Why a flash over JACK sent a page again. The flash logs a page sent again
// alike whatever failed its check, so the simulated unit's trace, which holds
// every page check the unit got, its answer, when each came and when the
// server reported an xrun, tells the causes apart.

#include <QString>

namespace JackRetry {
class Exchange;
}

// Whether the flash got every page confirmed at its first check, for QVERIFY2
// with *why, which gives the times measured. A page the unit refused, a wrong
// answer to a check, or a count of pages sent again in the tool's log
// (`pagesSentAgain`, its failed checks of a ".ztf" file) other than the
// trace's fails the case at once. A page sent again is an event the flash
// lost, which may run the case again under the retry rule, only when the tool
// sent it again once its acknowledge limit had run out after its check, and
// the unit either sent no confirmation or sent one lost in an xrun reported at
// or after it, within the transport's delay. Any other page sent again is the
// tool's fault and fails the case at once: sent sooner (a wait cut short), or
// after a confirmation that the transport is not shown to have lost (a
// confirmation misread).
bool everyPageConfirmed(const JackRetry::Exchange &flash, const QString &trace, int pagesSentAgain,
                        QString *why);
