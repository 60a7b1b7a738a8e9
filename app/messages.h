#pragma once

#include <QString>

class QWidget;

// Shows a numbered warning (code up to 10000) or error box, modal, and then
// writes the message line to the monthly log. logText "xxx" logs the message.
void showMessage(QWidget *parent, const QString &message, int code, const QString &logText,
                 bool show);
// Writes a plain line to the monthly log.
void logLine(const QString &text);
// "logs/yyMM_zt354.log" for the given date.
QString logFileName();
