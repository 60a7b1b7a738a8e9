#include "editors/readoutprogress.h"

#include "app/globals.h"
#include "app/messages.h"

#include <QCoreApplication>
#include <QLabel>
#include <utility>

int unitRead(int index)
{
    return comZt4q.readParameter(index);
}

ReadoutProgress *ReadoutProgress::running = nullptr;

ReadoutProgress::ReadoutProgress(QLabel *label)
    : interrupted(running), label(label), before(label->text())
{
    // The read tells when its request leaves, once, before its wait: what
    // is requested inside the wait is not this request.
    requests = QObject::connect(&comZt4q, &ComHwZt4q::parameterRequested, label, [this] {
        if (!std::exchange(requesting, false))
            return;
        ++done;
        show();
    });
    running = this;
    show();
}

ReadoutProgress::~ReadoutProgress()
{
    QObject::disconnect(requests);
    running = interrupted;
}

int ReadoutProgress::read(int index)
{
    if (!running)
        return unitRead(index);
    // A read-out only refreshes its window: once that closes, it asks nothing more.
    if (running->label->window()->property(windowClosingProperty).toBool())
        return -1;
    ReadoutProgress *const readout = running;
    readout->requesting = true;
    const int value = unitRead(index);
    readout->requesting = false;
    return value;
}

void ReadoutProgress::planRemaining(int requests)
{
    running->total = running->done + requests;
    running->show();
}

void ReadoutProgress::restoreText()
{
    if (comZt4q.isConnected())
        label->setText(before);
}

void ReadoutProgress::show()
{
    const QString text =
        total < 0 ? QCoreApplication::translate("MainWindow", "Reading the ZT4Q... %1").arg(done)
                  : QCoreApplication::translate("MainWindow", "Reading the ZT4Q... %1 / %2")
                        .arg(done)
                        .arg(total);
    label->setText(text);
}
