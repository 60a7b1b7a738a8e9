#pragma once

#include <QSize>
#include <QString>

#include <sys/types.h>

// A private X server (Xvfb) for tests that run on Qt's xcb platform: it picks
// a free display itself (-displayfd), so tests started side by side never
// race for one, and it dies with the process that started it. Started before
// the QApplication exists, it uses no Qt event machinery.
class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    static bool available();   // Xvfb is installed
    // Starts the server with one screen of `screen` at 96 dpi and waits until
    // it takes clients; then DISPLAY names it. False on failure.
    bool start(QSize screen, int timeoutMs);
    void stop();
    QString errorText() const { return error; }
    QString display() const { return displayName; }

private:
    pid_t pid = -1;
    QString error;
    QString displayName;
};

// Whether this process asked for its private X server (ZT4Q_TEST_X11 set):
// then a static object has started it before main() and made xcb the
// platform, or has stopped the process with the reason.
bool privateX11Asked();
