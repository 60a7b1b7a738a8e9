#pragma once

// User's files of the test's program folder, by name, as bytes: written,
// read, removed, and put in a state that no write may touch (damaged text, a
// size beyond the bound, a folder in the file's place).

#include "presets/presetfile.h"
#include "tests/support/filechecks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QtTest>

namespace userfiles {

inline void removeFile(const QString &name)
{
    QFileInfo info(name);
    if (info.isDir())
        QDir(name).removeRecursively();
    else
        QFile::remove(name);
    QFile::remove(name + QStringLiteral(".lock"));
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
            {"beyond the size bound",
             good + "[Filler]\nv=" + QByteArray(PresetFile::sizeBound, 'x') + '\n'},
            {"folder", QByteArray()}};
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

// The file is as `damaged` left it, to its digest.
inline bool unchanged(const QString &name, const QByteArray &damaged)
{
    if (QFile::exists(name + QStringLiteral(".lock")))
        return false;
    if (damaged.isEmpty())
        return QFileInfo(name).isDir();
    return sha256Of(name) == QCryptographicHash::hash(damaged, QCryptographicHash::Sha256).toHex();
}

} // namespace userfiles
