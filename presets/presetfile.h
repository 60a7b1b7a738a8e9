#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QTemporaryDir;
class QWidget;

// The one rule by which user files find a group without regard to case (INI
// files written on Windows may differ in case): the group spelled exactly as
// asked for, else the first spelling in the settings class's order.
class GroupSpellings {
public:
    GroupSpellings() = default;
    explicit GroupSpellings(const QStringList &groups);
    // Empty when no group has the name.
    QString find(const QString &name) const;

private:
    QHash<QString, QStringList> byFolded;
};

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
class PresetFile {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // Beyond this size a file counts as damaged and is not parsed. A full
    // main configuration file (128 slots of 156 keys) holds about 370 KB and
    // parses in some 25 ms; the settings class needs up to about 0.3 s for a
    // file of this size, and four times that for one four times as big.
    static constexpr qint64 sizeBound = 1024 * 1024;

    // What to do with a damaged file.
    enum Damage {
        Refuse,  // nothing is read from it, nothing written
        Salvage, // what still parses is read, and a save writes it afresh
    };

    // Reads the file and parses a private copy of its bytes.
    explicit PresetFile(const QString &fileName, Damage damage = Refuse);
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
    // class cannot parse, a byte-order mark, UTF-16, a NUL byte, bytes that
    // are not UTF-8) and for a file beyond sizeBound; AccessError for a file
    // that cannot be read (a folder, no permission, a read error).
    QSettings::Status status() const { return parsed; }
    // For a damaged file: the lines lost to the damage and the number (from
    // 1) of the first of them; 0 for a byte-order mark or UTF-16 text that
    // decodes whole, and for a file beyond sizeBound, which is not read.
    int damagedLineCount() const { return damagedLines; }
    int firstDamagedLine() const { return firstDamaged; }
    bool beyondSizeBound() const { return original.size > sizeBound; }
    // The file's bytes as read; empty when they could not be read or are
    // beyond sizeBound.
    const QByteArray &bytes() const { return original.bytes; }
    // False when no private copy could be made, or it was removed since (a
    // user's clean-up of the copies' folder): the file was read as it is,
    // and every save() fails.
    bool hasPrivateCopy() const { return copyMade && QFileInfo::exists(copyName); }
    // The file on disk still holds what was read (or, after a save, written).
    bool isCurrent() const { return readContent(name) == original; }
    // Both were read from the same bytes.
    bool sameContent(const PresetFile &other) const { return original == other.original; }

    // Top-level groups as the file held them when it was read, found by the
    // rule of GroupSpellings.
    bool hasGroup(const QString &group) const;
    // The group as the file spells it; `group` itself when the file has no
    // such group, so that a write creates it.
    QString spelling(const QString &group) const;
    // The keys directly in `group` (as spelled; empty: the top level) with
    // their values as stored.
    QVariantMap keys(const QString &group) const;
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;

    // The copy, to be changed before save(); only with a status of NoError,
    // or of a salvaged file.
    QSettings &settings() { return *copy; }

    enum SaveResult {
        Saved,            // the file holds the changes, or nothing changed
        WriteFailed,      // the copy could not be written or the file replaced
        ChangedMeanwhile, // another writer changed the file since it was read
    };
    // Writes the copy's changes and puts the copy in the file's place; with
    // any result but Saved the file is as it was.
    SaveResult save();
    // Why the last save() failed with WriteFailed, as the system tells it;
    // empty when it told nothing.
    const QString &failureReason() const { return failure; }

    // True when the file may be written. Otherwise shows warning `code`,
    // "Cannot read <file>\nThe file is left unchanged.", and returns false.
    bool checkReadable(QWidget *parent, int code) const;
    // save(); when it fails, shows warning `code` (writeFailureText()) and
    // returns false.
    bool commit(QWidget *parent, int code);
    // What the user is told of a save() that failed with `result`, with its
    // `reason` when there is one.
    static QString writeFailureText(const QString &fileName, SaveResult result,
                                    const QString &reason = QString());

private:
    // The file's bytes as read, with what the read found.
    struct Content {
        QSettings::Status status = QSettings::NoError;
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QByteArray bytes;
        bool operator==(const Content &other) const;
    };
    static Content readContent(const QString &fileName);
    PresetFile(const QString &fileName, Content content, Damage damage);
    bool makeCopy(const QByteArray &text);
    bool copyInto(const QString &runFolder, const QByteArray &text);
    void readDirectly();

    QString name;
    Content original;
    QSettings::Status parsed = QSettings::NoError;
    int damagedLines = 0;
    int firstDamaged = 0;
    bool writable = false;
    bool copyMade = false;
    QString copyFailure;
    QString failure;
    std::unique_ptr<QTemporaryDir> folder;
    QString copyName;
    std::unique_ptr<QSettings> copy;
    GroupSpellings groups;
};
