// What the web version check adds to start-up with the build's default web
// address: the request for the notes (a fresh network access manager each
// time, as at every start) and the parse of what came back. The first run
// includes the one-time costs of the process (network and TLS back ends,
// name resolution).
#include "update/notesparser.h"
#include "update/webrequest.h"
#include "update/websettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = std::max(2, argc > 1 ? QByteArray(argv[1]).toInt() : 20);
    const QUrl url(webResourcesAddress() + QStringLiteral("VersionNotes.txt"));

    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QByteArray bytes;
        WebRequest request(url, [&bytes](const QByteArray &data) {
            bytes += data;
            return true;
        });
        if (request.run() != WebRequest::Received)
            bytes.clear();
        parseVersionNotes(bytes);
        ms << timer.nsecsElapsed() / 1e6;
    }
    QList<double> rest = ms.mid(1);
    std::sort(rest.begin(), rest.end());
    QTextStream(stdout) << url.toString() << ": first check " << QString::number(ms[0], 'f', 1)
                        << " ms; then median " << QString::number(rest[rest.size() / 2], 'f', 2)
                        << " ms, max " << QString::number(rest.last(), 'f', 2) << " ms over "
                        << rest.size() << " checks\n";
    return 0;
}
