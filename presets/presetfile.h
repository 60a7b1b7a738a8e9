#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QString>

class QWidget;

// Guards of a preset file around a write. The settings class rewrites the
// whole file at sync() and drops what it could not parse, and it reports a
// parse error only to the first object that parsed the file; so a write is
// allowed only after a parse of the bytes on disk made just before it, and
// counts as saved only when sync() reports no error.
class PresetFile
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // How a first parse of the file's bytes ends: NoError for a file that
    // reads as INI text and for a missing file (a write creates it),
    // FormatError for damaged text (a line the settings class cannot parse,
    // a byte-order mark, UTF-16, a NUL byte), AccessError for a file that
    // cannot be read (a folder, no permission).
    static QSettings::Status parseStatus(const QString &fileName);

    // True when the file may be written. Otherwise shows warning `code`,
    // "Cannot read <file>\nThe file is left unchanged.", and returns false:
    // the caller then touches no settings object of the file.
    static bool checkReadable(QWidget *parent, const QString &fileName, int code);

    // Writes the changes made through `settings` (an object of `fileName`) to
    // disk and checks the result. True when written; otherwise shows warning
    // `code`, "Cannot write <file>\nThe change is not saved.", and returns false.
    static bool commit(QWidget *parent, QSettings &settings, const QString &fileName, int code);
};
