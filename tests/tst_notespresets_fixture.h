#pragma once

// The notes-preset file and the user notes files of the test's program
// folder, written and read as bytes or through the settings class, beside a
// window read from a simulated unit (tests/tst_beamnotes_fixture.h).

#include "tests/tst_beamnotes_fixture.h"
#include "tests/tst_userfiles_fixture.h"

#include "app/messages.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStatusBar>

namespace presetfiles {

inline const QString notesFile = QStringLiteral("_zt4qNotes.preset");
inline const QString mainFile = QStringLiteral("_zt4qConfigs.preset");

using userfiles::bytes;
using userfiles::damagedContents;
using userfiles::removeFile;
using userfiles::unchanged;
using userfiles::writeBytes;
using userfiles::writeDamaged;

inline QString userFile(int k)
{
    return QStringLiteral("_User%1_Notes.preset").arg(k);
}

inline void removeAll()
{
    for (const QString &name : {notesFile, mainFile, userFile(1), userFile(2), userFile(3)})
        removeFile(name);
}

// Every group of the file with its keys and their values as the file spells
// them, top-level keys under "": "[group] key=value" lines, sorted.
inline QStringList content(const QString &name)
{
    QSettings settings(name, QSettings::IniFormat);
    QStringList lines;
    for (const QString &key : settings.allKeys()) {
        const int slash = int(key.lastIndexOf(QLatin1Char('/')));
        const QString group = slash < 0 ? QString() : key.left(slash);
        lines << QStringLiteral("[%1] %2=%3").arg(group, key.mid(slash + 1),
                                                   settings.value(key).toString());
    }
    lines.sort();
    return lines;
}

// A symbolic link into a missing folder: readable as absent, never writable.
inline void writeUnwritable(const QString &name)
{
    removeFile(name);
    QVERIFY(QFile::link(QStringLiteral("missing/folder/") + name, name));
}

inline QList<int> range(int first, int count)
{
    QList<int> values;
    for (int k = 0; k < count; ++k)
        values << first + k;
    return values;
}

inline QString logText()
{
    QFile log(logFileName());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

inline QString statusText(const readout::Bench &b)
{
    return b.window->ui->statusBar->currentMessage();
}

} // namespace presetfiles
