/*
 * Runs main windows one after another in the same process, so that a restart can change the
 * language without ending the program. Each turn picks the session language, installs new
 * translators, shows a window and runs the event loop until it returns.
 */
#include "mainwindow/applicationloop.h"
#include "mainwindow/mainwindow.h"

#include "app/globals.h"
#include "presets/sessionfile.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QTranslator>

QString sessionLanguage()
{
    // A locale name such as fr_CA gives fr.
    const QString systemLanguage = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    return SessionFile::instance()
        .value(QString(), QStringLiteral("lang"), systemLanguage)
        .toString();
}

void installTranslations(QTranslator &tool, QTranslator &qt, const QString &language)
{
    const QString folder = QCoreApplication::applicationDirPath();
    // Without a file for the language the texts stay in English.
    if (tool.load(folder + QStringLiteral("/zt4qinterface_") + language))
        QCoreApplication::installTranslator(&tool);
    if (qt.load(folder + QStringLiteral("/qtbase_") + language))
        QCoreApplication::installTranslator(&qt);
}

void applyFormFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
}

int runApplicationLoop(QApplication &app)
{
    applyFormFont();
    int code = 0;
    do {
        // Without this reset, a request already served would open window after window.
        restartRequested = false;
        QTranslator tool;
        QTranslator qt;
        installTranslations(tool, qt, sessionLanguage());
        {
            // The inner block destroys the window before the translators it uses are removed.
            MainWindow window;
            window.show();
            code = app.exec();
        }
        QCoreApplication::removeTranslator(&qt);
        QCoreApplication::removeTranslator(&tool);
    } while (code == 0 && restartRequested);
    return code;
}
