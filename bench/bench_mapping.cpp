// Costs of the remote-control mapping, offscreen: the window's construction
// with a session holding all 666 rows and buildMappingTable's share of it,
// the rows' widgets made while the event loop turns after start-up, the
// first showing of the mapping page, a default rebuild on the shown page,
// and reading and writing the session's rows. With --write-session
// <file> it only writes such a session into the file.
#include "app/globals.h"
#include "bench/benchtiming.h"
#include "mainwindow/mainwindow.h"
#include "mapping/mappingstore.h"
#include "tests/support/fakemidiplatform.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every row assigned, beside a returning user's window settings.
void writeFullSession(const QString &name)
{
    {
        QSettings settings(name, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Last_Version/Version"), softwareVersion);
        settings.setValue(QStringLiteral("Global Settings/Width"), 1150);
        settings.setValue(QStringLiteral("Global Settings/Height"), 718);
    }
    int values[MainWindow::mappingRowCount][3];
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        values[r][0] = 0x90 + r % 16;
        values[r][1] = r % 128;
        values[r][2] = -1;
    }
    writeMappingRows(name, values);
}
} // namespace

int main(int argc, char **argv)
{
    // bench/startup.py gets its session from here.
    if (argc == 3 && QByteArray(argv[1]) == "--write-session") {
        QCoreApplication app(argc, argv);
        writeFullSession(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    FakeMidiPlatform platform;
    MidiPlatform::install(&platform);
    writeFullSession(sessionFileName);

    std::unique_ptr<MainWindow> w;
    const auto newWindow = [&] {
        w.reset();
        flushDeletions();
        w = std::make_unique<MainWindow>();
    };
    report("window construction, full session", median(runs, [&] {
               w = std::make_unique<MainWindow>();
           }, [&] { w.reset(); flushDeletions(); }));
    report("  buildMappingTable(true)", median(runs, [&] {
               w->buildMappingTable(true);
           }));

    // The rows' widgets made while the event loop turns, the page not shown:
    // all of them, and the longest turn the window spends on them. The first
    // turn also runs the window's first load, and is left out of the longest.
    double longestTurn = 0;
    report("rows' widgets made after start-up, in all", median(runs, [&] {
               longestTurn = 0;
               for (int turns = 0; w->mappingWidgetRows < MainWindow::mappingRowCount; ++turns) {
                   QElapsedTimer turn;
                   turn.start();
                   QCoreApplication::processEvents(QEventLoop::AllEvents);
                   if (turns > 0)
                       longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
               }
           }, newWindow));
    report("  longest turn after the first", longestTurn);

    const auto showPage = [&] {
        w->ui->tabWidget->setCurrentWidget(w->ui->mappingTab);
        QCoreApplication::processEvents();
        w->repaint();
    };
    const auto showWindow = [&] {
        w->show();
        QCoreApplication::processEvents();
        w->repaint();
    };
    report("first showing of the page, rows made", median(runs, showPage, [&] {
               newWindow();
               while (w->mappingWidgetRows < MainWindow::mappingRowCount)
                   QCoreApplication::processEvents();
               showWindow();
           }));
    report("first showing at once after start-up", median(runs, showPage, [&] {
               newWindow();
               showWindow();
           }));
    // Every row assigned before each rebuild, so that each row changes.
    report("default rebuild on the shown page", median(runs, [&] {
               w->buildMappingTable(false);
               QCoreApplication::processEvents();
               w->repaint();
           }, [&] {
               w->buildMappingTable(true);
               QCoreApplication::processEvents();
           }));

    StoredMapping stored;
    report("session read (readMappingRows)", median(runs, [&] {
               readMappingRows(sessionFileName, &stored);
           }));
    report("session write (saveMappingToSession)", median(runs, [&] {
               w->saveMappingToSession(-1);
           }));
    w.reset();
    MidiPlatform::install(nullptr);
    return 0;
}
