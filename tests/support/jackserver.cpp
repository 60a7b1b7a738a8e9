#include "tests/support/jackserver.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

JackServer::JackServer()
    : serverName(QStringLiteral("zt4qtest%1").arg(QCoreApplication::applicationPid()))
{
}

JackServer::~JackServer()
{
    stopProcess(process);
}

bool JackServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("jack_wait")).isEmpty();
}

bool JackServer::start(int timeoutMs)
{
    // Servers of tests running in parallel share JACK's registry; a start that
    // loses a race there is retried under a fresh name.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt > 1)
            serverName += QStringLiteral("r%1").arg(attempt);
        if (tryStart(timeoutMs))
            return true;
        stopProcess(process);
    }
    return false;
}

bool JackServer::tryStart(int timeoutMs)
{
    qputenv("JACK_DEFAULT_SERVER", serverName.toLocal8Bit());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its server with it.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.start(QStringLiteral("jackd"),
                  {QStringLiteral("-n"), serverName, QStringLiteral("-d"), QStringLiteral("dummy"),
                   QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                   QStringLiteral("1024")});
    if (!process.waitForStarted(3000)) {
        error = QStringLiteral("jackd did not start");
        return false;
    }
    const int seconds = qMax(1, timeoutMs / 1000);
    if (QProcess::execute(QStringLiteral("jack_wait"),
                          {QStringLiteral("-s"), serverName, QStringLiteral("-w"),
                           QStringLiteral("-t"), QString::number(seconds)})
            != 0
        || process.state() != QProcess::Running) {
        error = QStringLiteral("jackd not ready: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000))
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
