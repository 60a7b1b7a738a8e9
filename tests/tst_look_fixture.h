#pragma once

// Shared by the tests of the tool's look: the translations of a session
// language, and pictures kept for a look by eye.

#include "mainwindow/applicationloop.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <QWidget>

// The tool's and Qt's translations of a session language, installed as the
// application loop installs them, for the life of the object.
class Language
{
public:
    explicit Language(const QString &language) { installTranslations(tool, qt, language); }
    ~Language()
    {
        QCoreApplication::removeTranslator(&qt);
        QCoreApplication::removeTranslator(&tool);
    }
    Language(const Language &) = delete;
    Language &operator=(const Language &) = delete;

private:
    QTranslator tool;
    QTranslator qt;
};

// Keeps a picture of `w` when ZT4Q_SCREENSHOT_DIR names a folder.
inline void keepPicture(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZT4Q_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
