// A user's gesture on the Frames Per Second slider through the window
// system, against the in-process simulated unit answering at once and after
// 60 ms: the time from the release to the unit's last write of the rate,
// the writes after the release, and how many runs ended at the value of the
// release. Offscreen, or with ZT4Q_TEST_X11=1 on X11 under a private X
// server with the input sent through it.

#include "tests/tst_edits_fixture.h"

#include "bench/benchtiming.h"
#include "tests/support/xvfbserver.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (!privateX11Asked())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = runsAsked(argc, argv, 5);
    const BenchFolder folder(true);

    auto b = edits::shown(readout::connectedBench());
    if (!b)
        return 1;
    QTextStream out(stdout);
    out << "on " << QGuiApplication::platformName() << ", release to the last write; median of "
        << runs << " runs\n";
    bool allAtRelease = true;
    for (const edits::Gesture gesture : {edits::Gesture::HeldKey, edits::Gesture::Drag}) {
        for (const int answerMs : {0, 60}) {
            b->unit->unit.setAnswerDelayMs(0);
            const int target = gesture == edits::Gesture::Drag ? edits::dragTarget(*b) : -1;
            b->unit->unit.setAnswerDelayMs(answerMs);
            QList<double> lastWrite;
            QList<double> after;
            int atRelease = 0;
            for (int i = 0; i < runs; ++i) {
                const edits::GestureOutcome o = edits::perform(*b, gesture);
                if (!o.done)
                    return 1;
                lastWrite << double(o.lastWriteAfterReleaseMs);
                after << o.writesAfterRelease;
                // A repeat still on its way at the release is a step made before it.
                const int expected = gesture == edits::Gesture::Drag ? target
                                     : o.queuedAtRelease && o.slider == o.atRelease + 1
                                         ? o.slider
                                         : o.atRelease;
                if (o.slider == expected && o.spinBox == expected && o.unit == expected)
                    ++atRelease;
            }
            allAtRelease = allAtRelease && atRelease == runs;
            out << QString::asprintf(
                "%-12s unit answers after %2d ms: last write %6.1f ms after the release "
                "(%.0f to %.0f), %.0f writes after it, at the release's value in %d of %d\n",
                gesture == edits::Gesture::Drag ? "drag," : "held Up key,", answerMs,
                middle(lastWrite), *std::min_element(lastWrite.cbegin(), lastWrite.cend()),
                *std::max_element(lastWrite.cbegin(), lastWrite.cend()), middle(after),
                atRelease, runs);
            out.flush();
        }
    }
    return allAtRelease ? 0 : 2;
}
