// Sending a firmware file to the unit's updater page by page, each page
// confirmed by the unit, with retries.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/utils.h"
#include "update/firmwarecoding.h"

#include <QCoreApplication>

namespace {
constexpr int lastAttempt = 2;
// The error report "not ready, check again" and a check without answer
// leave the page in the unit: a re-check may still confirm it.
constexpr int notReady = -1102;
constexpr int noAnswer = -10;

int sendPageEnd(int page)
{
    return comDfu.sendAndWaitAck(0xB1, 127 - page, page);
}

int recheck()
{
    return comDfu.sendAndWaitAck(0xB2, 0, 127);
}
} // namespace

int MainWindow::flashZtfFile(FILE *file)
{
    return flashFirmware(file, false);
}

int MainWindow::flashZt4qFile(FILE *file)
{
    return flashFirmware(file, true);
}

int MainWindow::flashFirmware(FILE *file, bool legacy)
{
    if (!legacy)
        logLine(QStringLiteral("Starting firmware Update"));
    QByteArray bytes;
    int result = firmware::readFile(file, &bytes);
    if (result == 0)
        result = firmware::checkLayout(bytes);
    if (result != 0)
        return result;

    const int pages = firmware::pageCount(bytes);
    showFlashProgress(0, 2 * pages);
    for (int page = 0; page < pages; ++page) {
        result = flashPage(bytes.constData() + page * firmware::pageSize, page, legacy);
        if (result != 0)
            return result;
    }

    const int first = comDfu.sendAndWaitAck(0xC7, 102, 0);
    if (first != 0) {
        const int second = comDfu.sendAndWaitAck(0xC7, 102, 0);
        if (second != 0)
            return 100 * first + second;
    }
    if (!legacy)
        logLine(QStringLiteral("Firmware Update Successful"));
    return 0;
}

int MainWindow::flashPage(const char *data, int page, bool legacy)
{
    for (int attempt = 0;; ++attempt) {
        for (int offset = 0; offset < firmware::pageSize; ++offset) {
            const unsigned char byte = static_cast<unsigned char>(data[offset]);
            const firmware::DataBytes coded =
                legacy ? firmware::zt4qCoding(byte, offset) : firmware::ztfCoding(byte);
            comDfu.sendAndWaitAck(0xB0, coded.data1, coded.data2);
            // The last attempt goes slower, for a unit that lost data at full speed.
            if (attempt == lastAttempt)
                waitMs(1);
        }
        sendPageEnd(page);
        // The legacy bootloader's first check of an attempt is a message of its own.
        const int result = legacy ? comDfu.sendAndWaitAck(0xB2, 8, 0)
                                : comDfu.sendAndWaitAck(0xB2, 0, 127);
        bool confirmed = result == 0;
        if (!confirmed) {
            if (!legacy)
                logLine(QStringLiteral("DFU SendAndCheck err: failLoadPage=")
                        + QString::number(attempt));
            if (attempt == lastAttempt)
                return result;
            if (result == notReady || result == noAnswer) {
                sendPageEnd(page);
                confirmed = recheck() == 0;
            }
        }
        showFlashProgress(2 * (page + (confirmed ? 1 : 0)), -1);
        if (confirmed)
            return 0;
    }
}

void MainWindow::showFlashProgress(int done, int max)
{
    if (max > 0)
        ui->flashProgressBar->setMaximum(max);
    ui->flashProgressBar->setValue(done);
    setStatusLabelText(tr("Upgrading Firmware... ") + QString::number(done) + tr("KB"));
    setFlashButtonText(tr("Upgrading Firmware... "));
    QCoreApplication::processEvents();
}
