#include "tests/support/jackserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/prctl.h>
#include <utility>

namespace {
// The xruns of the servers that have stopped, and the one that runs.
int xrunsOfStoppedServers = 0;
const JackServer *runningServer = nullptr;
// Names a test takes turns over when one is in use.
constexpr int namesPerTest = 4;
} // namespace

// JACK keeps a slot of its registry per server name until a server of that
// name starts again, so the name is the test's and its build's, never the
// process's: a run after a crash takes back the slot that the crash left.
JackServer::JackServer()
    : testName(QStringLiteral("zt4q-%1-%2")
                   .arg(QCoreApplication::applicationName(),
                        QString::fromLatin1(QCryptographicHash::hash(
                                                QCoreApplication::applicationFilePath().toUtf8(),
                                                QCryptographicHash::Md5)
                                                .toHex()
                                                .left(8))))
{
}

JackServer::~JackServer()
{
    stop();
}

bool JackServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("jack_wait")).isEmpty();
}

bool JackServer::start(int timeoutMs)
{
    // Servers of tests running beside each other share JACK's registry: a name
    // in use, or a start that loses a race there, moves on to the next name.
    const QDeadlineTimer deadline(timeoutMs);
    for (int attempt = 0; !deadline.hasExpired(); ++attempt) {
        const int index = attempt % namesPerTest;
        serverName = index == 0 ? testName : QStringLiteral("%1-%2").arg(testName).arg(index + 1);
        QProcess probe;
        probe.start(QStringLiteral("jack_wait"), {QStringLiteral("-s"), serverName,
                                                  QStringLiteral("-c")});
        probe.waitForFinished(int(deadline.remainingTime()));
        if (probe.readAll().trimmed() == "running") {
            error = QStringLiteral("a server named %1 runs already").arg(serverName);
        } else if (tryStart(int(deadline.remainingTime()))) {
            runningServer = this;
            return true;
        }
        stopProcess(process);
        QThread::msleep(200);
    }
    return false;
}

bool JackServer::tryStart(int timeoutMs)
{
    qputenv("JACK_DEFAULT_SERVER", serverName.toLocal8Bit());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    // The server's output goes to a file, where it reports each xrun.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logDir.filePath(QStringLiteral("jackd.log")));
    // A test that crashes takes its server with it.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("jackd"),
                  {QStringLiteral("-n"), serverName, QStringLiteral("-d"), QStringLiteral("dummy"),
                   QStringLiteral("-r"), QString::number(sampleRate), QStringLiteral("-p"),
                   QString::number(cycleFrames)});
    if (!process.waitForStarted(timeoutMs)) {
        error = QStringLiteral("jackd did not start");
        return false;
    }
    const int seconds = qMax(1, int(timeoutMs - clock.elapsed()) / 1000);
    if (QProcess::execute(QStringLiteral("jack_wait"),
                          {QStringLiteral("-s"), serverName, QStringLiteral("-w"),
                           QStringLiteral("-t"), QString::number(seconds)})
            != 0
        || process.state() != QProcess::Running) {
        QFile log(logDir.filePath(QStringLiteral("jackd.log")));
        log.open(QIODevice::ReadOnly);
        error = QStringLiteral("jackd %1 not ready: %2")
                    .arg(serverName, QString::fromLocal8Bit(log.readAll()));
        return false;
    }
    return true;
}

void JackServer::stop()
{
    stopProcess(process);
    if (runningServer == this) {
        xrunsOfStoppedServers += xruns();
        runningServer = nullptr;
    }
}

// jackd reports each xrun on a line of its own: a client that did not finish
// its cycle, or a cycle of the driver that came late.
int JackServer::xruns() const
{
    QFile log(logDir.filePath(QStringLiteral("jackd.log")));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    int count = 0;
    while (!log.atEnd())
        count += log.readLine().contains("XRun") ? 1 : 0;
    return count;
}

int JackServer::xrunsSoFar()
{
    return xrunsOfStoppedServers + (runningServer ? runningServer->xruns() : 0);
}

namespace JackRetry {
namespace {
constexpr int attempts = 3;

struct Failure {
    QString function;
    QString tag;
    bool lostEvent;
    int xruns;   // those of the exchange that lost the event
};
int (*xrunCount)() = &JackServer::xrunsSoFar;
// The loss of an event that the running case failed on first, if any.
std::optional<int> lossXruns;
QList<Failure> failures;

// Whether a command-line argument names a test function (as function or
// function:data tag); every other argument is an option or its value.
bool namesFunction(const QObject *test, const QString &argument)
{
    const QString name = argument.section(QLatin1Char(':'), 0, 0);
    return !argument.startsWith(QLatin1Char('-'))
        && test->metaObject()->indexOfMethod(qPrintable(name + QStringLiteral("()"))) >= 0;
}
} // namespace

void caseStarts()
{
    lossXruns.reset();
}

void caseEnds()
{
    if (!QTest::currentTestFailed())
        return;
    failures.append({QString::fromLatin1(QTest::currentTestFunction()),
                     QString::fromUtf8(QTest::currentDataTag()), lossXruns.has_value(),
                     lossXruns.value_or(0)});
}

Exchange::Exchange() : xrunsAtStart(xrunCount()) {}

bool Exchange::eventCame(bool came) const
{
    if (!came && !QTest::currentTestFailed() && !lossXruns)
        lossXruns = xrunCount() - xrunsAtStart;
    return came;
}

int exec(QObject *test, int argc, char **argv, int (*xrunsSoFar)())
{
    xrunCount = xrunsSoFar;
    QStringList options;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (i == 0 || !namesFunction(test, argument))
            options << argument;
    }
    int status = QTest::qExec(test, argc, argv);
    for (int attempt = 2; status != 0 && attempt <= attempts; ++attempt) {
        const QList<Failure> failed = std::exchange(failures, {});
        // Something failed outside the cases, or a case failed on its own.
        if (status != failed.size() || std::any_of(failed.begin(), failed.end(), [](const Failure &f) {
                return !f.lostEvent || f.xruns == 0;
            }))
            return status;
        QStringList arguments = options;
        for (const Failure &f : failed) {
            std::printf("%s::%s(%s) lost an event while the JACK server reported %d xrun(s): "
                        "running it again (attempt %d of %d)\n",
                        test->metaObject()->className(), qPrintable(f.function), qPrintable(f.tag),
                        f.xruns, attempt, attempts);
            // The command line names a case as function:data tag.
            arguments << (f.tag.isEmpty() ? f.function : f.function + QLatin1Char(':') + f.tag);
        }
        std::printf("running: %s\n", qPrintable(arguments.join(QLatin1Char(' '))));
        std::fflush(stdout);
        status = QTest::qExec(test, arguments);
    }
    return status;
}
} // namespace JackRetry

void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(startTimeoutMs))
        process.kill();
    process.waitForFinished(1000);
}

bool waitForLine(QProcess &process, const QString &prefix, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (process.canReadLine()) {
            if (QString::fromLocal8Bit(process.readLine()).startsWith(prefix))
                return true;
        }
        process.waitForReadyRead(50);
    }
    return false;
}

bool startSimulatedUnit(QProcess &process, const QStringList &arguments, int timeoutMs)
{
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zt4q-sim"), arguments);
    return waitForLine(process, QStringLiteral("ports open:"), timeoutMs);
}
