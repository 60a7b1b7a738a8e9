#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// A private JACK server with the dummy driver for tests over a real MIDI
// transport. Sets JACK_DEFAULT_SERVER in this process, so every JACK client
// the test creates or starts (RtMidi, zt4q-sim) talks to it.
class JackServer
{
public:
    JackServer();
    ~JackServer();

    static bool available();   // jackd and jack_wait are installed
    // Starts the server and waits until clients can connect; false on failure.
    bool start(int timeoutMs = 10000);
    QString name() const { return serverName; }
    QString errorText() const { return error; }

private:
    bool tryStart(int timeoutMs);

    QString serverName;
    QString error;
    QProcess process;
};

// Terminates a child process of the test, killing it when it does not end.
void stopProcess(QProcess &process);
// Reads the process's output until a line starts with prefix; false on time-out.
bool waitForLine(QProcess &process, const QString &prefix, int timeoutMs);
// Starts zt4q-sim from the test's program folder and waits until its ports are open.
bool startSimulatedUnit(QProcess &process, const QStringList &arguments, int timeoutMs = 5000);
