// zt4q-sim: the simulated ZT4Q unit on virtual MIDI ports.

#include "device/midiapi.h"
#include "sim/simcommands.h"
#include "sim/simhost.h"
#include "sim/simulatedunit.h"

#include <rtmidi/RtMidi.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Element 1 is written by the signal handler and element 0 is watched by the event loop. The pair
// sits at file level because a handler gets no argument through which it could be passed.
int signalPipe[2] = {-1, -1};

// A handler may call only async-signal-safe functions, which Qt's are not. It therefore writes one
// byte and leaves the actual quitting to the notifier in the event loop.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so that the ports close cleanly.
bool quitOnSignals(QCoreApplication *app)
{
    // The sockets must exist before the handlers are installed below, or an early signal would
    // write to descriptor -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier] {
        // The byte is never read, so the socket stays readable. Without this line the notifier
        // would fire again on each turn of the loop.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are restarted where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// Operator commands, one a line on standard input.
void readCommands(QCoreApplication *app, SimHost *host)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, app);
    // One read can end in the middle of a line, so the unfinished tail is kept here between
    // activations. The lambda's copy of the pointer keeps the buffer alive after this function
    // returns.
    const auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier, pending, host] {
        char buffer[512];
        // One read per activation is enough and does not block, since the notifier reports waiting
        // input. Whatever exceeds 512 bytes makes it fire again.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) { // end of input: keep running without commands
            // A descriptor at its end counts as readable, so an enabled notifier would keep the
            // loop busy for nothing.
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, int(n));
        int end;
        // Each complete line is run and removed. After "get 5\nse" the first command runs and "se"
        // waits for the rest of its line.
        while ((end = pending->indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending->left(end));
            pending->remove(0, end + 1);
            // This is handled here because runSimCommand has no such verb and would report an
            // unknown command.
            if (line.trimmed() == QLatin1String("quit")) {
                QCoreApplication::quit();
                return;
            }
            QString reply, error;
            if (!host->execute(line, &reply, &error))
                std::fprintf(stderr, "zt4q-sim: %s\n", qPrintable(error));
            else if (!reply.isEmpty())
                std::printf("%s\n", qPrintable(reply));
            // Standard output is usually buffered in blocks when it is a pipe, so without the
            // flush a controlling program would wait for its reply.
            std::fflush(stdout);
        }
    });
}

} // namespace

// Returns 2 for a bad option value and 1 when the trace, the signal watch or the ports fail at the
// start. Otherwise the result is that of the event loop: 0 after a quit, 1 when the ports cannot
// be opened again.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zt4q-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Simulated ZT4Q unit on virtual MIDI ports: it offers \"ZT4Q Interactive\" (its input)\n"
            "and \"MIDIIN2 (ZT4Q Interactive)\" (its output), or \"YV Firmware Updater\" for both in\n"
            "firmware-updater mode, and answers the tool as the unit does.\n"
            "\n"
            "Commands on standard input, one a line:\n")
        + simCommandHelp()
        + QStringLiteral("\nTrace lines: <ms since start> recv|sent <status> <data1> <data2> "
                         "(hexadecimal); over JACK also <ms since start> xrun, for each xrun "
                         "the server reports."));
    parser.addHelpOption();
    const QCommandLineOption apiOption(
        QStringLiteral("api"),
        QStringLiteral("MIDI API: alsa or jack (default: $ZT4Q_MIDI_API, else ALSA when its sequencer exists, else JACK)."),
        QStringLiteral("api"));
    const QCommandLineOption traceOption(
        QStringLiteral("trace"), QStringLiteral("Write every message received and sent to <file>."),
        QStringLiteral("file"));
    const QCommandLineOption updaterOption(
        QStringLiteral("updater"), QStringLiteral("Start in firmware-updater mode."));
    const QCommandLineOption delayOption(
        QStringLiteral("answer-delay"),
        QStringLiteral("Delay of every answer in ms (default 1)."), QStringLiteral("ms"),
        QStringLiteral("1"));
    const QCommandLineOption backOption(
        QStringLiteral("ports-back"),
        QStringLiteral("Time in ms until the ports come back after a restart or a change of mode "
                       "(default 1000)."),
        QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption bootloaderOption(
        QStringLiteral("bootloader"),
        QStringLiteral("Bootloader version M.m of the firmware updater (default 2.3; a major of "
                       "1 or below is a legacy bootloader), or silent: a legacy bootloader that "
                       "answers no read."),
        QStringLiteral("M.m|silent"), QStringLiteral("2.3"));
    const QCommandLineOption imageOption(
        QStringLiteral("image"),
        QStringLiteral("Write the flashed image (the committed pages in order) to <file> at each "
                       "acknowledged end of transfer."),
        QStringLiteral("file"));
    parser.addOptions({apiOption, traceOption, updaterOption, delayOption, backOption,
                       bootloaderOption, imageOption});
    // This call ends the program itself for --help and for unknown options, so the code below sees
    // only a command line that parsed.
    parser.process(app);

    const QString apiName = parser.isSet(apiOption)
        ? parser.value(apiOption)
        : QString::fromLocal8Bit(qgetenv("ZT4Q_MIDI_API")).trimmed();
    bool apiOk = false;
    const int api = rtMidiApiFor(apiName.toLower(), &apiOk);
    bool delayOk = false, backOk = false;
    const int answerDelay = parser.value(delayOption).toInt(&delayOk);
    const int portsBack = parser.value(backOption).toInt(&backOk);
    const QString bootloader = parser.value(bootloaderOption);
    const bool silent = bootloader == QLatin1String("silent");
    const QStringList version = bootloader.split(QLatin1Char('.'));
    // "silent" carries no version to parse, so both flags start true and the unit gets 1.0, a
    // legacy major. Otherwise "2.3" gives 2 and 3, "2" fails on the absent minor, and "2.3.1"
    // fails on the number of parts.
    bool majorOk = silent, minorOk = silent;
    const int major = silent ? 1 : version.value(0).toInt(&majorOk);
    const int minor = silent ? 0 : version.value(1).toInt(&minorOk);
    const bool versionOk = majorOk && minorOk && version.size() == (silent ? 1 : 2)
                           && major >= 0 && major < 128 && minor >= 0 && minor < 128;
    if (!apiOk || !delayOk || !backOk || !versionOk || answerDelay < 0 || portsBack < 0) {
        std::fprintf(stderr, "zt4q-sim: invalid option value (see --help)\n");
        return 2;
    }

    SimulatedUnit unit(parser.isSet(updaterOption) ? SimMode::Updater : SimMode::Normal);
    unit.setAnswerDelayMs(answerDelay);
    unit.setPortsBackAfterMs(portsBack);
    unit.setBootloaderVersion(major, minor);
    unit.setBootloaderSilent(silent);
    // The host keeps a pointer to the unit, so the unit must be declared first: it is then
    // destroyed last, after the host has closed the ports.
    SimHost host(&unit, api);

    QString error;
    // The trace has to be open before openPorts(), which starts the JACK xrun watch only when
    // there is a trace to write to.
    if (parser.isSet(traceOption) && !host.openTrace(parser.value(traceOption), &error)) {
        std::fprintf(stderr, "zt4q-sim: cannot write the trace: %s\n", qPrintable(error));
        return 1;
    }
    if (parser.isSet(imageOption))
        host.setImageFile(parser.value(imageOption));
    // A signal that comes before exec() is not lost: its byte waits in the socket until the loop
    // runs.
    if (!quitOnSignals(&app)) {
        std::fprintf(stderr, "zt4q-sim: cannot watch for signals\n");
        return 1;
    }
    // openPorts() emits this signal before it returns, so a connection made after the call would
    // miss the first opening. The line is printed again after each reopening.
    QObject::connect(&host, &SimHost::portsOpened, [](const QString &out, const QString &in) {
        std::printf("ports open: \"%s\" \"%s\"\n", qPrintable(out), qPrintable(in));
        std::fflush(stdout);
    });
    // Only a later reopening reports through this signal. The first opening returns its error
    // directly below.
    QObject::connect(&host, &SimHost::failed, [](const QString &message) {
        std::fprintf(stderr, "zt4q-sim: cannot open the MIDI ports again: %s\n", qPrintable(message));
        QCoreApplication::exit(1);
    });
    if (!host.openPorts(&error)) {
        std::fprintf(stderr, "zt4q-sim: cannot open the MIDI ports: %s\n", qPrintable(error));
        return 1;
    }
    readCommands(&app, &host);
    return app.exec();
}
