#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QVariantMap>

#include <memory>

class QTemporaryDir;
class QWidget;

// A user's INI file (a preset, notes, mapping or session file) as the tool
// reads and writes it: through a private copy of its bytes.
//
// The settings class rewrites the whole file at sync() and drops what it
// could not parse; it reports a parse error only to the first object that
// parsed the file; it keeps, per process and per file, every change made
// through it, also one whose write failed, and writes it with the next
// sync() of that file that succeeds; and it tells a changed file only by
// its size and modification time. So no settings object of the tool works on
// the file itself. A copy in a private folder gets a parse, and a status, of
// its own; changes are made to the copy and reach the file only once the copy
// was written without error, by an atomic replacement; a refused change goes
// with the copy.
class PresetFile
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // Beyond this size a file counts as damaged and is not parsed. A full
    // main configuration file (128 slots of 156 keys) holds about 370 KB and
    // parses in some 25 ms; the settings class needs up to about 0.3 s for a
    // file of this size, and four times that for one four times as big.
    static constexpr qint64 sizeBound = 1024 * 1024;

    // Reads the file and parses a private copy of its bytes.
    explicit PresetFile(const QString &fileName);
    ~PresetFile();
    PresetFile(const PresetFile &) = delete;
    PresetFile &operator=(const PresetFile &) = delete;

    // The file as it is on disk now, parsed once per change of its bytes:
    // later calls on unchanged bytes give the same object. For reading only.
    static std::shared_ptr<const PresetFile> read(const QString &fileName);

    // The file was there when read (it may be unreadable).
    bool exists() const { return original.exists; }
    // NoError for a file that reads as INI text and for a missing file (a
    // write creates it); FormatError for damaged text (a line the settings
    // class cannot parse, a byte-order mark, UTF-16, a NUL byte) and for a
    // file beyond sizeBound; AccessError for a file that cannot be read (a
    // folder, no permission).
    QSettings::Status status() const { return parsed; }

    // Top-level groups as the file held them when it was read, found without
    // regard to case; where the file spells one in several ways, the first
    // in the settings class's order wins.
    bool hasGroup(const QString &group) const;
    // The group as the file spells it; `group` itself when the file has no
    // such group, so that a write creates it.
    QString spelling(const QString &group) const;
    // The keys directly in `group` (as spelled; empty: the top level) with
    // their values as stored.
    QVariantMap keys(const QString &group) const;
    QVariant value(const QString &key) const;

    // The copy, to be changed before save(); only with a status of NoError.
    QSettings &settings() { return *copy; }

    // Writes the copy's changes and puts the copy in the file's place. True
    // when the file holds them, or when nothing changed. False, with the file
    // as it was, when the copy could not be written, when the file cannot be
    // replaced, or when it changed since it was read (another writer's
    // change would be lost).
    bool save();

    // True when the file may be written. Otherwise shows warning `code`,
    // "Cannot read <file>\nThe file is left unchanged.", and returns false.
    bool checkReadable(QWidget *parent, int code) const;
    // save(); when it fails, shows warning `code`, "Cannot write
    // <file>\nThe change is not saved.", and returns false.
    bool commit(QWidget *parent, int code);

private:
    // The file's bytes as read, with what the read found.
    struct Content {
        QSettings::Status status = QSettings::NoError;
        bool exists = false;
        QByteArray bytes;
    };
    static Content readContent(const QString &fileName);
    PresetFile(const QString &fileName, Content content);

    QString name;
    Content original;
    QSettings::Status parsed = QSettings::NoError;
    std::unique_ptr<QTemporaryDir> folder;
    QString copyName;
    std::unique_ptr<QSettings> copy;
    // Case-folded group name to the file's spelling.
    QHash<QString, QString> groups;
};
