#ifndef SIMFAULT_H
#define SIMFAULT_H

#include "sim/simmessage.h"

#include <QList>

// A fault the simulated unit plays on one request that expects an answer
// (a parameter read, a page check, the end of a transfer).
class SimFault
{
public:
    enum class Kind { Silence, WrongAnswer, Delay, ErrorReport, CorruptedByte };

    // No answer at all.
    static SimFault silence();
    // This message instead of the answer, sent after its own delayMs.
    static SimFault wrongAnswer(const SimMessage &message);
    // The right answer, sent after ms instead of the usual delay.
    static SimFault delay(int ms);
    // The error report (0xB6, a, b) instead of the answer, with the answer's delay.
    static SimFault errorReport(quint8 a, quint8 b);
    // A page check only: a data byte of the page arrived damaged, so the
    // unit drops the page and reports it; other requests answer as usual.
    static SimFault corruptedByte();

    Kind kind() const { return kind_; }
    SimMessage message() const { return message_; }

    // What the unit sends under this fault instead of the answer it would send.
    QList<SimMessage> apply(const SimMessage &answer) const;

private:
    SimFault(Kind kind, const SimMessage &message) : kind_(kind), message_(message) {}

    Kind kind_;
    SimMessage message_;
};

#endif // SIMFAULT_H
