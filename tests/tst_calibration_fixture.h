#pragma once

// A main window read from a simulated unit with a hand, for the detection
// assistant and the angle calibrations: the messages sent as short texts,
// actions hooked to what the tool sends, and the boxes by their codes.

#include "tests/tst_readout_fixture.h"

#include <QMessageBox>
#include <QPushButton>

#include <functional>

namespace calibration {

using readout::Bench;

// "B0 30 7C" for a message, "p2" for the read of parameter 2.
inline QString text(const FakeMidiPlatform::Sent &s)
{
    const int index = readout::readIndex(s);
    if (index >= 0)
        return QStringLiteral("p%1").arg(index);
    return QStringLiteral("%1 %2 %3")
        .arg(s.status(), 2, 16, QLatin1Char('0'))
        .arg(s.data1(), 2, 16, QLatin1Char('0'))
        .arg(s.data2(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

inline QStringList texts(const QList<FakeMidiPlatform::Sent> &sent)
{
    QStringList list;
    for (const auto &s : sent)
        list << text(s);
    return list;
}

// A write and its read-back, as the tool sends them.
inline QStringList checked(int status, int data1, int value, int index)
{
    return {text({QString(), quint32(status | data1 << 8 | value << 16), 0}),
            QStringLiteral("p%1").arg(index)};
}

inline QStringList threshold(int value)
{
    return checked(0xB0, 16, value & 0x7F, 2) + checked(0xB0, 17, value >> 7, 3);
}

// Runs `action` on the GUI thread (after delayMs) each time the tool sends a
// message for which `when` holds; the message is passed on to the unit first.
inline void onSent(Bench &b, std::function<bool(const QString &)> when,
                   std::function<void()> action, int delayMs = 0)
{
    auto previous = b.unit->platform.onSend;
    MainWindow *window = b.window.get();
    b.unit->platform.onSend = [=](const QString &out, quint8 s, quint8 d1, quint8 d2) {
        previous(out, s, d1, d2);
        if (when(text({QString(), quint32(s | d1 << 8 | d2 << 16), 0})))
            QTimer::singleShot(delayMs, window, action);
    };
}

// The stop action, delayMs after the n-th message of that text from now on.
inline void stopAt(Bench &b, const QString &message, int n, int delayMs)
{
    auto seen = std::make_shared<int>(0);
    onSent(
        b, [=](const QString &t) { return t == message && ++*seen == n; },
        [&b] { b.window->on_actionStopCal_triggered(); }, delayMs);
}

// The codes of the warning and error boxes shown, in order.
inline QList<int> codes(const ModalWatcher &watcher)
{
    QList<int> found;
    static const QRegularExpression code(QStringLiteral("(Warning|Error) code: (\\d+)$"));
    for (const auto &seen : watcher.seen()) {
        const auto m = code.match(seen.text);
        if (m.hasMatch())
            found << m.captured(2).toInt();
    }
    return found;
}

inline QStringList titles(const ModalWatcher &watcher)
{
    QStringList found;
    for (const auto &seen : watcher.seen())
        found << seen.title;
    return found;
}

inline void press(QWidget *box, QMessageBox::StandardButton button)
{
    static_cast<QMessageBox *>(box)->button(button)->click();
}

inline int thresholdOf(const SimulatedUnit &unit)
{
    return unit.parameter(2) + 128 * unit.parameter(3);
}

} // namespace calibration
