/*
 * Gives the process a private X server before main() runs, when the environment asks for one. A
 * static object's constructor starts Xvfb and then selects Qt's xcb platform; its destructor stops
 * the server at exit. start() forks the server and waits on a pipe for its display number, whose
 * newline means it is ready. The server's output goes to a temporary file that is read back only
 * to explain a failed start.
 */
#include "tests/support/xvfbserver.h"

#include "tests/support/jackserver.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// What Xvfb printed, kept for the message of a failed start.
QByteArray readAll(int fd)
{
    QByteArray text;
    // The server's output shares this descriptor's file offset, which therefore stands at the end
    // of the text until it is rewound.
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    return text;
}
} // namespace

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

bool XvfbServer::start(QSize screen, int timeoutMs)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        error = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    char logName[] = "/tmp/zt4q-xvfb-XXXXXX";
    const int log = ::mkstemp(logName);
    // The name goes at once; the file itself lasts until its last descriptor closes, so nothing is
    // left in /tmp.
    if (log >= 0)
        ::unlink(logName);
    const QByteArray fd = QByteArray::number(ready[1]);
    const QByteArray geometry = QByteArray::number(screen.width()) + 'x'
                                + QByteArray::number(screen.height()) + "x24";
    // Taken before the fork: the death signal covers only a parent that dies after prctl(), so the
    // child compares its parent with this to catch an earlier death.
    const pid_t parent = ::getpid();
    pid = ::fork();
    if (pid == 0) {
        // A test that crashes takes its server with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        ::fcntl(ready[1], F_SETFD, 0);   // the one descriptor Xvfb inherits
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0",
                 geometry.constData(), "-dpi", "96", "-nolisten", "tcp", "-noreset",
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    // Xvfb writes its display number once it takes clients.
    QByteArray number;
    const QDeadlineTimer deadline(timeoutMs);
    // Waits in steps of at most a second: a limit of 2500 ms gives polls of about 1000, 1000 and
    // 500 ms.
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd p{ready[0], POLLIN, 0};
        if (::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 1000))) <= 0)
            continue;
        // With the parent's write end closed above, the exit of Xvfb, or a failed fork, ends the
        // pipe and the read gives 0, well before the deadline.
        char c;
        if (::read(ready[0], &c, 1) != 1)
            break;   // Xvfb ended
        number.append(c);
    }
    ::close(ready[0]);
    if (pid < 0 || !number.endsWith('\n')) {
        error = QStringLiteral("Xvfb did not start within %1 s: %2")
                    .arg(timeoutMs / 1000)
                    .arg(log >= 0 ? QString::fromLocal8Bit(readAll(log)) : QString());
        if (log >= 0)
            ::close(log);
        stop();
        return false;
    }
    if (log >= 0)
        ::close(log);
    // The output "7" and a newline becomes ":7".
    displayName = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", displayName.toLocal8Bit());
    return true;
}

void XvfbServer::stop()
{
    // Also keeps kill() from getting 0 or -1, which would signal a whole group of processes.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const QDeadlineTimer deadline(startTimeoutMs);
    int status = 0;
    // waitpid() gives 0 while the server still runs; once it has ended, the same call reaps it.
    while (::waitpid(pid, &status, WNOHANG) == 0 && !deadline.hasExpired())
        ::usleep(10000);
    if (deadline.hasExpired()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    // Makes a further stop() do nothing, such as the destructor's after a failed start.
    pid = -1;
}

namespace {
// The screen of the X11 runs: the laptop of the look tests, 1366 x 768 less
// its panel.
constexpr QSize screenSize(1366, 740);

// Acts before main(), so before the QApplication picks its platform.
struct PrivateDisplay {
    PrivateDisplay()
    {
        if (!privateX11Asked())
            return;
        if (!XvfbServer::available()) {
            std::fprintf(stderr, "Xvfb is missing: scripts/deps.sh installs it "
                                 "(the X11 run is skipped)\n");
            // Status 77 sets a skipped run apart from a failed one, which exits with 1.
            std::exit(77);
        }
        if (!server.start(screenSize, startTimeoutMs)) {
            std::fprintf(stderr, "the private X server did not start: %s\n",
                         qPrintable(server.errorText()));
            // This object is not fully built, so its destructor will not run; start() has already
            // stopped the server.
            std::exit(1);
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    XvfbServer server;
} privateDisplay;
} // namespace

bool privateX11Asked()
{
    // An unset or non-numeric variable reads as 0, which means no private server.
    return qEnvironmentVariableIntValue("ZT4Q_TEST_X11") == 1;
}
