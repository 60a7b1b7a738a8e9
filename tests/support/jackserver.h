#pragma once

#include <QProcess>
#include <QString>

// A private JACK server with the dummy driver for tests over a real MIDI
// transport. Sets JACK_DEFAULT_SERVER in this process, so every JACK client
// the test creates (RtMidi included) talks to it.
class JackServer
{
public:
    JackServer();
    ~JackServer();

    static bool available();   // jackd is installed
    // Starts the server and waits until clients can connect; false on failure.
    bool start(int timeoutMs = 10000);
    QString name() const { return serverName; }
    QString errorText() const { return error; }

private:
    QString serverName;
    QString error;
    QProcess process;
};
