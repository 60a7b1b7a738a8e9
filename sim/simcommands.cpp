/*
 * Turns one line of operator text into calls on the simulated unit. The line is split into words,
 * the words after the verb are read as numbers, and a chain of conditions picks the action by
 * verb, keyword and count of numbers. Messages to send and values to print go back to the caller,
 * which delivers them.
 */
#include "sim/simcommands.h"
#include "sim/simulatedunit.h"

#include <QStringList>

namespace {

// The numbers behind the verb (and its keyword, when it has one).
bool numbersOf(const QStringList &words, int first, QList<int> *numbers, QString *error)
{
    for (int i = first; i < words.size(); ++i) {
        bool ok = false;
        // Base 0 lets the prefix choose the notation: "0x90" is 144, "144" is the same number, and
        // "010" is octal 8.
        numbers->append(words.at(i).toInt(&ok, 0));
        if (!ok) {
            *error = QStringLiteral("not a number: %1").arg(words.at(i));
            return false;
        }
    }
    return true;
}

bool isByte(int value, int limit = 0x7F)
{
    return value >= 0 && value <= limit;
}

// Answers one drop command may hold back.
constexpr int dropLimit = 1000;

} // namespace

// The program's --help embeds this text. It also lists "quit", which the reader of standard input
// handles before runSimCommand() is called.
QString simCommandHelp()
{
    return QStringLiteral(
        "  start | pause      the unit's own button starts or pauses detection\n"
        "  debug <value>      send the debug value (0xB5, value >> 7, value & 0x7F)\n"
        "  set <index> <v>    set parameter index (0..255) to v (0..127)\n"
        "  get <index>        print parameter index\n"
        "  background <v>     background level every measurement sees (0..16383)\n"
        "  hand <v> [<K>]     a hand of level v held in the beams, seen while the raw\n"
        "                     minimum interaction time (parameter 5) is below K (default 128)\n"
        "  hand cue <v> [<K>] the same hand, coming in when detection starts for a\n"
        "                     calibration request and leaving at (0xB0, 48, 122)\n"
        "  hand off           no hand\n"
        "  angle <beam> <t>   the angle the unit learns for beam 0..15, in tenths of a degree\n"
        "  reply <s> <d1> <d2> <ms> ...\n"
        "                     the next calibration cycle sends these messages instead, each\n"
        "                     <ms> after the one before it\n"
        "  reply none         the next calibration cycle sends nothing\n"
        "  send <s> <d1> <d2> send this message at once\n"
        "  drop <n>           the next n answers to the tool's requests (0..1000) are not\n"
        "                     sent, as if lost on the way\n"
        "  quit               end the program (as SIGINT and SIGTERM do)\n");
}

bool runSimCommand(SimulatedUnit &unit, const QString &command, QList<SimMessage> *send,
                   QString *reply, QString *error)
{
    const QStringList words = command.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A blank line is accepted and does nothing.
    if (words.isEmpty())
        return true;
    const QString verb = words.first().toLower();
    const QString keyword = words.size() > 1 ? words.at(1).toLower() : QString();
    // Only these keywords are skipped when the numbers are read. Any other word in that place is
    // taken for a number, so "hand foo" fails with "not a number".
    const bool withKeyword = (verb == QLatin1String("hand")
                              && (keyword == QLatin1String("cue") || keyword == QLatin1String("off")))
                          || (verb == QLatin1String("reply") && keyword == QLatin1String("none"));
    QList<int> n;
    if (!numbersOf(words, withKeyword ? 2 : 1, &n, error))
        return false;
    // Builds a message from three numbers starting at first, with a fourth as its delay when there
    // is one, else 0. The casts cut values to a byte, so a result is used only after isMessage()
    // has accepted the same numbers.
    const auto message = [&n](int first) {
        return SimMessage{quint8(n.at(first)), quint8(n.at(first + 1)), quint8(n.at(first + 2)),
                          first + 3 < n.size() ? n.at(first + 3) : 0};
    };
    // A status has its top bit set (0x80 to 0xFF) and data bytes have it clear (0 to 0x7F). The
    // caller makes sure that three numbers exist from first on.
    const auto isMessage = [&n](int first) {
        return isByte(n.at(first), 0xFF) && n.at(first) >= 0x80 && isByte(n.at(first + 1))
            && isByte(n.at(first + 2));
    };

    // Stays true when a branch below accepts the command. A known verb with the wrong count of
    // numbers matches no branch and ends as an unknown command.
    bool done = true;
    if ((verb == QLatin1String("start") || verb == QLatin1String("pause")) && n.isEmpty()) {
        *send = unit.pressButton(verb == QLatin1String("start"));
    } else if (verb == QLatin1String("debug") && n.size() == 1) {
        *send = {SimulatedUnit::debugValue(n.at(0))};
    } else if (verb == QLatin1String("set") && n.size() == 2) {
        unit.setParameter(n.at(0), n.at(1));
    } else if (verb == QLatin1String("get") && n.size() == 1) {
        *reply = QString::number(unit.parameter(n.at(0)));
    } else if (verb == QLatin1String("background") && n.size() == 1 && n.at(0) >= 0) {
        unit.setBackground(n.at(0));
    } else if (verb == QLatin1String("hand") && keyword == QLatin1String("off") && n.isEmpty()) {
        unit.setHand(SimHand::Off);
    } else if (verb == QLatin1String("hand") && keyword != QLatin1String("off")
               && (n.size() == 1 || n.size() == 2) && n.at(0) >= 0) {
        // "hand cue 900" gives a cued hand of level 900 with the default limit of 128, while "hand
        // 900 64" gives one held at once with limit 64.
        unit.setHand(withKeyword ? SimHand::Cue : SimHand::In, n.at(0), n.value(1, 128));
    } else if (verb == QLatin1String("angle") && n.size() == 2 && n.at(0) >= 0 && n.at(0) < 16) {
        unit.setLearnedAngle(n.at(0), n.at(1));
    } else if (verb == QLatin1String("reply") && withKeyword && n.isEmpty()) {
        // An empty script is a script too: the next calibration cycle then sends nothing.
        unit.scriptReplies({});
    } else if (verb == QLatin1String("reply") && !withKeyword && !n.isEmpty() && n.size() % 4 == 0) {
        // The groups are collected first, so one bad group leaves the unit's script unchanged.
        // Eight numbers make two messages, with the fourth and eighth as their delays.
        QList<SimMessage> replies;
        for (int i = 0; i < n.size() && done; i += 4) {
            done = isMessage(i) && n.at(i + 3) >= 0;
            replies.append(message(i));
        }
        if (done)
            unit.scriptReplies(replies);
    } else if (verb == QLatin1String("send") && n.size() == 3 && isMessage(0)) {
        *send = unit.sendNow(message(0));
    } else if (verb == QLatin1String("drop") && n.size() == 1 && n.at(0) >= 0
               && n.at(0) <= dropLimit) {
        // Each silence fault swallows one answer, so "drop 3" queues three of them and "drop 0"
        // none.
        for (int i = 0; i < n.at(0); ++i)
            unit.scriptFault(SimFault::silence());
    } else {
        done = false;
    }
    if (!done)
        *error = QStringLiteral("unknown command: %1").arg(command.simplified());
    return done;
}
