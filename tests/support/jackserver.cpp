#include "tests/support/jackserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

JackServer::JackServer()
    : serverName(QStringLiteral("zt4qtest%1").arg(QCoreApplication::applicationPid()))
{
}

JackServer::~JackServer()
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(1000);
    }
}

bool JackServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty();
}

bool JackServer::start(int timeoutMs)
{
    qputenv("JACK_DEFAULT_SERVER", serverName.toLocal8Bit());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("jackd"),
                  {QStringLiteral("-n"), serverName, QStringLiteral("-d"), QStringLiteral("dummy"),
                   QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                   QStringLiteral("256")});
    if (!process.waitForStarted(3000)) {
        error = QStringLiteral("jackd did not start");
        return false;
    }
    // Ready once jack_lsp can connect to it.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (process.state() == QProcess::NotRunning) {
            error = QStringLiteral("jackd exited: ") + QString::fromLocal8Bit(process.readAll());
            return false;
        }
        QProcess probe;
        probe.start(QStringLiteral("jack_lsp"), {QStringLiteral("-s"), serverName});
        if (probe.waitForFinished(3000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0 && probe.readAll().contains("system"))
            return true;
        QThread::msleep(100);
    }
    error = QStringLiteral("jackd not ready: ") + QString::fromLocal8Bit(process.readAll());
    return false;
}
