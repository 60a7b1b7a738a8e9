#include "editors/feedback.h"

#include "app/messages.h"

#include <QCoreApplication>

void showNoFeedback(QWidget *parent, int code)
{
    showMessage(parent,
                QCoreApplication::translate("MainWindow", "No Feedback / Error on Feedback received."),
                code, QStringLiteral("xxx"), true);
}
