#pragma once

#include <QString>

class QWidget;

// Set to true on a window that is closing: what its code still reports (a
// read cut short by the close) is logged, with no box after the window.
inline constexpr char windowClosingProperty[] = "zt4qWindowClosing";

// Shows a numbered warning (code up to 10000) or error box, modal, and then
// writes the message line to the monthly log. logText "xxx" logs the message.
void showMessage(QWidget *parent, const QString &message, int code, const QString &logText,
                 bool show);
// Writes a plain line to the monthly log.
void logLine(const QString &text);
// "logs/yyMM_zt354.log" for the given date.
QString logFileName();
