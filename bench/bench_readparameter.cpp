// Reads per second of ComHwZt4q::readParameter against the in-process
// simulated unit answering without delay, through the production path: the
// fake platform's delivery thread, the router, the queued harpInCalled and a
// receiver that clears the waiting flags.
#include "app/globals.h"
#include "tests/support/unitfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int reads = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;

    UnitFixture fixture;
    fixture.unit.setAnswerDelayMs(0);
    fixture.installFlagClearer();
    if (!fixture.connectUnit())
        return 1;
    for (int i = 0; i < 256; ++i)
        fixture.unit.setParameter(i, i & 0x7F);

    QElapsedTimer timer;
    timer.start();
    int failures = 0;
    for (int i = 0; i < reads; ++i) {
        const int index = i % 256;
        if (comZt4q.readParameter(index) != (index & 0x7F))
            ++failures;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    QTextStream(stdout) << reads << " reads in " << QString::number(seconds, 'f', 3) << " s: "
                        << QString::number(reads / seconds, 'f', 0) << " reads/s, "
                        << QString::number(seconds * 1e6 / reads, 'f', 1) << " us per read, "
                        << failures << " failed\n";
    return failures ? 1 : 0;
}
