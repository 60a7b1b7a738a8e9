#include "editors/readoutprogress.h"

#include "app/globals.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

ReadoutProgress::ReadoutProgress(QLabel *label, int planned)
    : label(label), before(label->text()), planned(planned)
{
    requests = QObject::connect(&comZt4q, &ComHwZt4q::parameterRequested, label, [this] {
        ++done;
        show();
    });
    show();
}

ReadoutProgress::~ReadoutProgress()
{
    QObject::disconnect(requests);
}

void ReadoutProgress::plan(int total)
{
    planned = total;
    show();
}

void ReadoutProgress::restoreText()
{
    if (comZt4q.isConnected())
        label->setText(before);
}

void ReadoutProgress::show()
{
    label->setText(QCoreApplication::translate("MainWindow", "Reading the ZT4Q... %1 / %2")
                       .arg(done)
                       .arg(std::max(planned, done)));
}
