#include "mainwindow/applicationloop.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Session file, presets, mappings, logs and downloads live beside the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    return runApplicationLoop(app);
}
