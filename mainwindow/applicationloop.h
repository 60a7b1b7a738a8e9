#pragma once

#include <QString>

class QApplication;

// The session language: "lang" of the session file of the current folder, or
// the language part of the system locale's name.
QString sessionLanguage();

// Runs main windows in turns, each in the session language, until a window
// ends without a requested restart; returns the last event loop's code.
int runApplicationLoop(QApplication &app);
