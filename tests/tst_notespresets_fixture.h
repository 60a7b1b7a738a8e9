#pragma once

// The notes-preset file and the user notes files of the test's program
// folder, written and read as bytes or through the settings class, beside a
// window read from a simulated unit (tests/tst_beamnotes_fixture.h).

#include "tests/tst_beamnotes_fixture.h"

#include "app/messages.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStatusBar>

namespace presetfiles {

inline const QString notesFile = QStringLiteral("_zt4qNotes.preset");
inline const QString mainFile = QStringLiteral("_zt4qConfigs.preset");

inline QString userFile(int k)
{
    return QStringLiteral("_User%1_Notes.preset").arg(k);
}

inline void removeFile(const QString &name)
{
    QFileInfo info(name);
    if (info.isDir())
        QDir(name).removeRecursively();
    else
        QFile::remove(name);
    QFile::remove(name + QStringLiteral(".lock"));
}

inline void removeAll()
{
    for (const QString &name : {notesFile, mainFile, userFile(1), userFile(2), userFile(3)})
        removeFile(name);
}

inline void writeBytes(const QString &name, const QByteArray &bytes)
{
    removeFile(name);
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray bytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

// A damaged or unreadable file in the place of `name`: an empty text stands
// for a folder.
inline void writeDamaged(const QString &name, const QByteArray &text)
{
    if (text.isEmpty()) {
        removeFile(name);
        QVERIFY(QDir().mkdir(name));
    } else {
        writeBytes(name, text);
    }
}

// A symbolic link into a missing folder: readable as absent, never writable.
inline void writeUnwritable(const QString &name)
{
    removeFile(name);
    QVERIFY(QFile::link(QStringLiteral("missing/folder/") + name, name));
}

// Contents that a write must leave alone, each around `good`, by name; an
// empty content stands for a folder in the file's place.
inline QList<QPair<QByteArray, QByteArray>> damagedContents(const QByteArray &good)
{
    QByteArray utf16("\xFF\xFE", 2);
    for (char c : good)
        utf16.append(c).append('\0');
    return {{"UTF-16 with a byte-order mark", utf16},
            {"UTF-8 byte-order mark", QByteArray("\xEF\xBB\xBF") + good},
            {"line without =", good + "stray words\n"},
            {"NUL byte", good + QByteArray("Note9=1\0\n", 9)},
            {"folder", QByteArray()}};
}

// The file is as `damaged` left it.
inline bool unchanged(const QString &name, const QByteArray &damaged)
{
    if (QFile::exists(name + QStringLiteral(".lock")))
        return false;
    return damaged.isEmpty() ? QFileInfo(name).isDir() : bytes(name) == damaged;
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
