#include "app/utils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QTabWidget>
#include <QWidget>

void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < qint64(ms))
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void clearLayout(QLayout *layout, bool deleteWidgets)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (deleteWidgets) {
            if (QWidget *widget = item->widget())
                widget->deleteLater();
        }
        if (QLayout *child = item->layout())
            clearLayout(child, deleteWidgets);
        delete item;
    }
}

int tabIndexByText(QTabWidget *tabs, const QString &text)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == text)
            return i;
    }
    return -1;
}
