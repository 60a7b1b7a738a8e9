/*
 * Reports an unconfirmed write through showMessage with the common no-feedback text.
 */
#include "editors/feedback.h"

#include "app/messages.h"
#include "editors/settingwrites.h"

void showNoFeedback(QWidget *parent, int code)
{
    showMessage(parent, noFeedbackText(), code, QStringLiteral("xxx"), true);
}
