#include "mainwindow/applicationloop.h"
#include "mainwindow/mainwindow.h"

#include "app/globals.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

QString sessionLanguage()
{
    const QString systemLanguage = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    const QSettings settings(sessionFileName, QSettings::IniFormat);
    return settings.value(QStringLiteral("lang"), systemLanguage).toString();
}

int runApplicationLoop(QApplication &app)
{
    int code = 0;
    do {
        restartRequested = false;
        QTranslator translator;
        // Without a file for the language the texts stay in English.
        if (translator.load(QCoreApplication::applicationDirPath()
                            + QStringLiteral("/zt4qinterface_") + sessionLanguage()))
            QCoreApplication::installTranslator(&translator);
        {
            MainWindow window;
            window.show();
            code = app.exec();
        }
        QCoreApplication::removeTranslator(&translator);
    } while (code == 0 && restartRequested);
    return code;
}
