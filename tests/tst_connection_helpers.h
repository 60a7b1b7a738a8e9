#pragma once

// Shared pieces of the connection and device-command tests: a main window
// beside the simulated unit on the fake MIDI system, and looks into the log
// and the requests the unit received.

#include "app/messages.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/modalwatcher.h"
#include "tests/support/unitfixture.h"
#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace connection {

inline const QString unitOut = QStringLiteral("ZT4Q Interactive");
inline const QString unitIn = QStringLiteral("MIDIIN2 (ZT4Q Interactive)");
inline const QString connectedText = QStringLiteral(
    "ZT4Q connected: Firmware version: 8.03 - S/N: 1234");

inline QStringList logLines(const QString &containing)
{
    QFile file(logFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.contains(containing))
            lines << line;
    }
    return lines;
}

// The port log line that ends every refresh.
inline int refreshCount()
{
    return int(logLines(QStringLiteral("> ZTIn= ")).size());
}

inline QList<FakeMidiPlatform::Sent> matching(const QList<FakeMidiPlatform::Sent> &sent, int status,
                                              int data1, int data2 = -1)
{
    QList<FakeMidiPlatform::Sent> found;
    for (const FakeMidiPlatform::Sent &s : sent) {
        if (s.status() == status && s.data1() == data1 && (data2 < 0 || s.data2() == data2))
            found << s;
    }
    return found;
}

// Full read-outs of the unit: each reads the firmware version (p125) twice.
inline int readOuts(const UnitFixture &unit)
{
    return int(matching(unit.requests(), 0xB7, 127, 125).size()) / 2;
}

// Runs `action` on the active modal box or dialog (before the watcher, given
// a delay, answers it) until it returns true; the timer belongs to `context`.
inline void whenModal(QObject *context, std::function<bool(QWidget *)> action)
{
    auto *timer = new QTimer(context);
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, context, [timer, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && action(modal)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Opens the MIDI ports dialog and accepts it as it is, after the watcher's
// turn: the refresh at its close may show a box, which the watcher answers.
inline void acceptPortsDialog(MainWindow &w, ModalWatcher &watcher)
{
    watcher.answerWith(
        [](QWidget *d) {
            QTimer::singleShot(0, d->findChild<QPushButton *>("validateButton"),
                               &QPushButton::click);
        },
        200);
    w.on_actionMidi_configuration_triggered();
}

} // namespace connection
