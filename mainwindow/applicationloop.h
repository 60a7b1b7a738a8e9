#pragma once

#include <QString>

class QApplication;
class QTranslator;

// The session language: "lang" of the session file of the current folder, or
// the language part of the system locale's name.
QString sessionLanguage();

// Loads the tool's texts and Qt's own (standard buttons, file dialogs, key
// names) in `language` from the program folder and installs those it finds.
void installTranslations(QTranslator &tool, QTranslator &qt, const QString &language);

// Gives every widget of the tool the forms' 8 pt: under a style sheet a
// widget takes the application's font, not its parent's, so the point size
// that the main window's form sets would reach the window alone.
void applyFormFont();

// Runs main windows in turns, each in the session language, until a window
// ends without a requested restart; returns the last event loop's code.
int runApplicationLoop(QApplication &app);
