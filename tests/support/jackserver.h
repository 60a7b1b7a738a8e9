#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class QObject;

// The bound of every wait for a process to start, a server to come up or
// ports to appear: long enough for a busy machine, never neared by a healthy
// run. The tool's own time limits are not waits of this kind.
constexpr int startTimeoutMs = 30000;

// A private JACK server with the dummy driver for tests over a real MIDI
// transport. Sets JACK_DEFAULT_SERVER in this process, so every JACK client
// the test creates or starts (RtMidi, zt4q-sim) talks to it.
class JackServer
{
public:
    JackServer();
    ~JackServer();

    // The dummy driver's cycle: the server carries MIDI events once per cycle.
    static constexpr int sampleRate = 48000;
    static constexpr int cycleFrames = 1024;

    static bool available();   // jackd and jack_wait are installed
    // Starts the server and waits until clients can connect; false on failure.
    bool start(int timeoutMs = startTimeoutMs);
    void stop();
    QString errorText() const { return error; }

    // The xruns that the servers of this process have reported so far.
    static int xrunsSoFar();

private:
    bool tryStart(int timeoutMs);
    int xruns() const;

    QString testName;     // the server's name without the suffix of its attempt
    QString serverName;
    QString error;
    QTemporaryDir logDir;
    QProcess process;
};

// Runs a test object whose cases exchange events over JACK. The dummy driver
// drops the events of a client that misses a cycle (an xrun), which a busy
// machine makes common, and such a loss looks like the tool's own fault. So a
// case whose failure was an expected event that did not come, while the
// server reported an xrun during the exchange that lost it, is run again,
// three times in all, and says so with the xrun count. Any other failure (a
// wrong byte, an extra event, a wrong count, a loss without an xrun or with
// xruns only before its exchange) fails at once. The test object calls
// caseStarts() from its init() and caseEnds() from its cleanup(), and checks
// each event it waits for through an Exchange.
namespace JackRetry {
void caseStarts();
void caseEnds();

// One exchange over JACK, from its first message to the events it waits for.
class Exchange
{
public:
    Exchange();   // the exchange starts: xruns reported so far are not its own
    // The check of an event the exchange waits for (a marker, the answer to
    // a read): `came` as given, for QVERIFY in the test function. The first
    // failure of a case that is such a loss may run the case again.
    bool eventCame(bool came) const;

private:
    int xrunsAtStart;
};

// Runs the test object with the rule; the options of the first run (-o,
// -maxwarnings and the others) hold for every run. `xrunsSoFar` counts the
// xruns reported so far.
int exec(QObject *test, int argc, char **argv, int (*xrunsSoFar)() = &JackServer::xrunsSoFar);
} // namespace JackRetry

// QTEST_MAIN for tests over JACK, with the rule above.
#define ZT4Q_JACK_TEST_MAIN(Application, TestObject) \
    int main(int argc, char *argv[]) \
    { \
        Application app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return JackRetry::exec(&test, argc, argv); \
    }

// Terminates a child process of the test, killing it when it does not end.
void stopProcess(QProcess &process);
// Reads the process's output until a line starts with prefix; false on time-out.
bool waitForLine(QProcess &process, const QString &prefix, int timeoutMs = startTimeoutMs);
// Starts zt4q-sim from the test's program folder and waits until its ports are open.
bool startSimulatedUnit(QProcess &process, const QStringList &arguments,
                        int timeoutMs = startTimeoutMs);
