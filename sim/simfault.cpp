/*
 * Builds the scripted faults and turns the answer a request would get into what is sent instead.
 * One stored message serves all kinds: a delay uses only its delayMs, an error report only its
 * bytes.
 */
#include "sim/simfault.h"

SimFault SimFault::silence()
{
    return SimFault(Kind::Silence, {});
}

SimFault SimFault::wrongAnswer(const SimMessage &message)
{
    return SimFault(Kind::WrongAnswer, message);
}

SimFault SimFault::delay(int ms)
{
    SimMessage m;
    m.delayMs = ms;
    return SimFault(Kind::Delay, m);
}

SimFault SimFault::errorReport(quint8 a, quint8 b)
{
    return SimFault(Kind::ErrorReport, {0xB6, a, b, 0});
}

SimFault SimFault::corruptedByte()
{
    return SimFault(Kind::CorruptedByte, {});
}

QList<SimMessage> SimFault::apply(const SimMessage &answer) const
{
    switch (kind_) {
    case Kind::Silence:
        return {};
    case Kind::WrongAnswer:
        return {message_};
    case Kind::Delay: {
        SimMessage late = answer;
        late.delayMs = message_.delayMs;
        return {late};
    }
    // The answer passes unchanged because SimBootloader::check() has already marked the page as
    // damaged before judging it.
    case Kind::CorruptedByte:
        return {answer};
    case Kind::ErrorReport: {
        SimMessage report = message_;
        report.delayMs = answer.delayMs;
        return {report};
    }
    }
    return {answer};
}
