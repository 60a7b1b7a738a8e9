#include "presets/presetfile.h"

#include "app/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// How long a write waits for another writer's lock on the file.
constexpr int lockWaitMs = 2000;

// The private copies of a run live in a folder of its own inside this one, in
// the program folder, marked by a lock that the run holds; the first copy of
// a run removes the folders of runs that ended without removing theirs (a
// signal, a crash). So a copy of a user's file is gone by the next start at
// the latest, and a file of the program folder is never copied outside it.
// A file elsewhere, when the program folder cannot take copies, is copied
// under the system's temporary folder, kept the same way.
const QString copiesFolderName = QStringLiteral(".zt4qcopies");
const QString runLockName = QStringLiteral("run.lock");

// A folder that is one, not a link to one: nothing is written or removed
// through a link.
bool isRealFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

struct RunFolder {
    QString base;
    QTemporaryDir dir;
    QLockFile lock;
    explicit RunFolder(const QString &base)
        : base(base), dir(base + QStringLiteral("/run-XXXXXX")), lock(dir.filePath(runLockName))
    {
        // A lock is stale only when its process has ended, never by its age.
        lock.setStaleLockTime(0);
    }
    // A user may remove the folder while the run goes on.
    bool stands() const { return isRealFolder(base) && isRealFolder(dir.path()); }
};

void removeFoldersOfEndedRuns(const QString &base)
{
    // A link named like a run folder is not one: its target is not ours to remove.
    const QStringList runs =
        QDir(base).entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoSymLinks);
    for (const QString &run : runs) {
        const QString path = base + QLatin1Char('/') + run;
        QLockFile lock(path + QLatin1Char('/') + runLockName);
        lock.setStaleLockTime(0);
        // A folder without a lock is one whose run has not locked it yet, or
        // ended before: only a lock that can be taken marks it as left.
        if (QFileInfo::exists(path + QLatin1Char('/') + runLockName) && lock.tryLock(0)) {
            lock.unlock();
            QDir(path).removeRecursively();
        }
    }
}

// The folder that holds the run folders of one place, made when missing.
// Under the system's temporary folder, where every user may make entries, it
// is one of this user's own that no one else may enter.
bool makeCopiesFolder(const QString &base, bool shared)
{
    const QFileInfo before(base);
    if (!before.exists() && !before.isSymLink()) {
        if (shared)
            QDir().mkdir(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        else
            QDir().mkdir(base);
    }
    if (!isRealFolder(base))
        return false;
#ifdef Q_OS_UNIX
    const QFileInfo made(base);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (shared && (made.ownerId() != ::geteuid() || (made.permissions() & others)))
        return false;
#endif
    return true;
}

// This run's folder of private copies in one place; empty when it cannot be
// made. A folder removed meanwhile is made again.
QString runFolder(std::unique_ptr<RunFolder> &folder, const QString &base, bool shared)
{
    if (folder && !folder->stands())
        folder.reset();
    if (!folder) {
        if (!makeCopiesFolder(base, shared))
            return QString();
        removeFoldersOfEndedRuns(base);
        folder = std::make_unique<RunFolder>(base);
        if (!folder->dir.isValid() || !folder->lock.tryLock(0)) {
            folder.reset();
            return QString();
        }
    }
    return folder->dir.path();
}

QString programRunFolder()
{
    static std::unique_ptr<RunFolder> folder;
    return runFolder(folder, QDir::current().absoluteFilePath(copiesFolderName), false);
}

QString tempRunFolder()
{
    static std::unique_ptr<RunFolder> folder;
    QString base = QDir(QDir::tempPath()).absoluteFilePath(copiesFolderName);
#ifdef Q_OS_UNIX
    base += QLatin1Char('-') + QString::number(::geteuid());
#endif
    return runFolder(folder, base, true);
}

// The program folder (the current one) and what lies below it.
bool inProgramFolder(const QString &fileName)
{
    const QString folder = QFileInfo(QFileInfo(fileName).absolutePath()).canonicalFilePath();
    QString program = QDir::current().canonicalPath();
    if (folder.isEmpty() || folder == program)
        return true;
    if (!program.endsWith(QLatin1Char('/')))
        program += QLatin1Char('/');
    return folder.startsWith(program);
}

// A line of INI text as the settings class reads it, so that the damage
// found here is the damage it finds. A line starts after blanks (space, tab,
// "\n", "\r") and after comments: a ";" at the start runs to the next "\n"
// or "\r". It ends before a "\n", "\r" or ";" outside quotes (the comment
// from a ";" is skipped by the next line), or at the end of the text: a line
// end inside quotes belongs to the line, and a backslash takes the next
// character along (a "\r\n" or "\n\r" whole), so one at the end of a line
// joins the next line to it. Its "=" is one outside quotes.
struct IniLine {
    qsizetype start = 0; // its first character; the same as `end` past the last line
    qsizetype end = 0;   // after its last; the next line is read from here
    bool hasEquals = false;
};

bool isIniBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool isIniLineEnd(char ch)
{
    return ch == '\n' || ch == '\r';
}

IniLine iniLine(QByteArrayView text, qsizetype from)
{
    IniLine line;
    qsizetype at = from;
    const auto skipBlanks = [&] {
        while (at < text.size() && isIniBlank(text[at]))
            ++at;
        line.start = at;
    };
    skipBlanks();
    bool inQuotes = false;
    while (at < text.size()) {
        const char ch = text[at];
        if (ch == ';' && at == line.start) {
            while (at < text.size() && !isIniLineEnd(text[at]))
                ++at;
            skipBlanks();
            continue;
        }
        if ((ch == ';' || isIniLineEnd(ch)) && !inQuotes)
            break;
        ++at;
        if (ch == '=' && !inQuotes) {
            line.hasEquals = true;
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == '\\' && at < text.size()) {
            const char next = text[at++];
            if (at < text.size() && isIniLineEnd(next) && isIniLineEnd(text[at])
                && text[at] != next)
                ++at;
        }
    }
    line.end = at;
    return line;
}

// The text a damaged file is salvaged from: a UTF-8 byte-order mark dropped,
// UTF-16 with its byte-order mark decoded, and without the lines the settings
// class cannot parse (no "=") or would not write back as they are (a NUL
// byte, bytes that are not UTF-8). A section name without its closing
// bracket names its section as the settings class reads it (the text after
// "["), and is written closed, so that the keys under it stay in it; the keys
// under a section line that names nothing are dropped: kept, they would land
// in the section before it.
struct Salvaged {
    QByteArray text;
    bool recoded = false;
    int lost = 0;
    int firstLost = 0;
};

Salvaged salvage(const QByteArray &bytes)
{
    Salvaged result;
    QByteArray text = bytes;
    if (text.startsWith("\xef\xbb\xbf")) {
        text.remove(0, 3);
        result.recoded = true;
    } else if (text.startsWith("\xff\xfe") || text.startsWith("\xfe\xff")) {
        QStringDecoder decoder(text.startsWith("\xff\xfe") ? QStringConverter::Utf16LE
                                                           : QStringConverter::Utf16BE);
        const QString decoded = decoder.decode(text.mid(2));
        if (!decoder.hasError()) {
            text = decoded.toUtf8();
            result.recoded = true;
        }
    }
    // The kept lines are gathered only once one is lost. Each line is taken
    // with the blanks and comments before it, which keeps the line break that
    // parts it from the line before.
    QByteArray kept;
    bool inBrokenSection = false;
    int number = 1;
    qsizetype counted = 0; // the line breaks before it are in `number`
    qsizetype at = 0;
    for (IniLine line = iniLine(text, at); line.start < line.end; line = iniLine(text, at)) {
        const QByteArrayView body = QByteArrayView(text).sliced(line.start, line.end - line.start);
        number += int(QByteArrayView(text).sliced(counted, line.start - counted).count('\n'));
        counted = line.start;
        // Read back as it is written: no NUL, and UTF-8 throughout.
        const bool faithful = !body.contains('\0') && body.isValidUtf8();
        bool readable = faithful;
        QByteArray closed;
        if (body.startsWith('[')) {
            const bool bracketed = body.contains(']');
            const QByteArrayView named = body.sliced(1).trimmed();
            readable = readable && bracketed;
            inBrokenSection = !faithful || (!bracketed && named.isEmpty());
            if (!readable && !inBrokenSection)
                closed = QByteArrayView(text).sliced(at, line.start - at).toByteArray() + '['
                    + named.toByteArray() + ']';
        } else {
            readable = readable && !inBrokenSection && line.hasEquals;
        }
        if (!readable && result.lost++ == 0) {
            result.firstLost = number;
            kept = text.left(at);
        }
        if (readable && result.lost > 0)
            kept += QByteArrayView(text).sliced(at, line.end - at);
        kept += closed;
        at = line.end;
    }
    if (result.lost > 0)
        kept += QByteArrayView(text).sliced(at);
    result.text = result.lost > 0 ? kept : text;
    return result;
}
} // namespace

GroupSpellings::GroupSpellings(const QStringList &groups)
{
    for (const QString &group : groups)
        byFolded[group.toCaseFolded()].append(group);
}

QString GroupSpellings::find(const QString &name) const
{
    const QStringList spellings = byFolded.value(name.toCaseFolded());
    return spellings.contains(name) ? name : spellings.value(0);
}

bool PresetFile::Content::operator==(const Content &other) const
{
    // A file beyond the bound is not read: its size and time tell a change.
    return status == other.status && exists == other.exists && size == other.size
        && bytes == other.bytes && (size <= sizeBound || modified == other.modified);
}

PresetFile::Content PresetFile::readContent(const QString &fileName)
{
    Content content;
    const QFileInfo info(fileName);
    if (!info.exists())
        return content;
    content.exists = true;
    content.size = info.size();
    content.modified = info.lastModified();
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        content.status = QSettings::AccessError;
        return content;
    }
    if (info.size() > sizeBound) {
        content.status = QSettings::FormatError;
        return content;
    }
    // One byte more than the bound tells a file that grew meanwhile.
    content.bytes = file.read(sizeBound + 1);
    if (file.error() != QFileDevice::NoError) {
        content.status = QSettings::AccessError;
        content.bytes.clear();
    } else if (content.bytes.size() > sizeBound) {
        content.status = QSettings::FormatError;
        content.size = content.bytes.size();
        content.bytes.clear();
    }
    return content;
}

PresetFile::PresetFile(const QString &fileName, Damage damage)
    : PresetFile(fileName, readContent(fileName), damage)
{
}

PresetFile::PresetFile(const QString &fileName, Content content, Damage damage)
    : name(fileName), original(std::move(content)), parsed(original.status)
{
    if (parsed == QSettings::AccessError)
        return;
    QByteArray text = original.bytes;
    if (parsed == QSettings::NoError) {
        // The settings class keeps a NUL byte inside a key or a value and
        // writes it back in another form; no text file the tool reads holds
        // one.
        const Salvaged salvaged = salvage(text);
        if (salvaged.recoded || salvaged.lost > 0) {
            parsed = QSettings::FormatError;
            damagedLines = salvaged.lost;
            firstDamaged = salvaged.firstLost;
            text = salvaged.text;
        }
    }
    if (parsed == QSettings::FormatError && damage == Refuse)
        return;
    writable = true;
    if (!makeCopy(text))
        readDirectly();
    groups = GroupSpellings(copy->childGroups());
    // Listing the top-level groups parses every section: the status is
    // final only then. What the salvage missed still counts as damage.
    if (copyMade && copy->status() != QSettings::NoError)
        parsed = QSettings::FormatError;
}

// A private copy that cannot be made does not make the file damaged: it is
// read as it is, by an object that is destroyed unchanged, and its values go
// to a copy that lives only in memory: its path lies inside a file, where no
// write can ever succeed.
void PresetFile::readDirectly()
{
    const QString unwritable = QCoreApplication::applicationFilePath() + QLatin1Char('/')
        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".ini");
    copy = std::make_unique<QSettings>(unwritable, QSettings::IniFormat);
    // Of a damaged file, what the settings class parses of it as it is.
    if (original.bytes.isEmpty())
        return;
    const QSettings file(name, QSettings::IniFormat);
    const QStringList all = file.allKeys();
    for (const QString &key : all)
        copy->setValue(key, file.value(key));
}

bool PresetFile::makeCopy(const QByteArray &text)
{
    if (copyInto(programRunFolder(), text))
        return true;
    return !inProgramFolder(name) && copyInto(tempRunFolder(), text);
}

bool PresetFile::copyInto(const QString &base, const QByteArray &text)
{
    if (base.isEmpty())
        return false;
    folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/copy-XXXXXX"));
    copyName = folder->filePath(QStringLiteral("copy.ini"));
    QFile file(copyName);
    if (!folder->isValid() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size()
        || !file.flush()) {
        // The first refusal tells why no copy could be made.
        if (copyFailure.isEmpty())
            copyFailure = folder->isValid() ? file.errorString() : folder->errorString();
        folder.reset();
        return false;
    }
    file.close();
    copy = std::make_unique<QSettings>(copyName, QSettings::IniFormat);
    copyMade = true;
    return true;
}

PresetFile::~PresetFile() = default;

std::shared_ptr<const PresetFile> PresetFile::read(const QString &fileName)
{
    static QHash<QString, std::shared_ptr<const PresetFile>> parsedFiles;
    Content content = readContent(fileName);
    std::shared_ptr<const PresetFile> &entry = parsedFiles[QFileInfo(fileName).absoluteFilePath()];
    if (!entry || !(entry->original == content))
        entry.reset(new PresetFile(fileName, std::move(content), Refuse));
    return entry;
}

bool PresetFile::hasGroup(const QString &group) const
{
    return !groups.find(group).isEmpty();
}

QString PresetFile::spelling(const QString &group) const
{
    const QString stored = groups.find(group);
    return stored.isEmpty() ? group : stored;
}

QVariantMap PresetFile::keys(const QString &group) const
{
    QVariantMap values;
    if (!copy)
        return values;
    if (!group.isEmpty())
        copy->beginGroup(group);
    const QStringList names = copy->childKeys();
    for (const QString &key : names)
        values.insert(key, copy->value(key));
    if (!group.isEmpty())
        copy->endGroup();
    return values;
}

QVariant PresetFile::value(const QString &key, const QVariant &defaultValue) const
{
    return copy ? copy->value(key, defaultValue) : defaultValue;
}

PresetFile::SaveResult PresetFile::save()
{
    failure.clear();
    if (!writable)
        return WriteFailed;
    if (!copyMade) {
        failure = copyFailure;
        return WriteFailed;
    }
    copy->sync();
    if (copy->status() != QSettings::NoError)
        return WriteFailed;
    QFile written(copyName);
    if (!written.open(QIODevice::ReadOnly))
        return WriteFailed;
    QByteArray bytes = written.readAll();
    if (written.error() != QFileDevice::NoError)
        return WriteFailed;
    // What is written must pass the check it will be read with. The settings
    // class writes some keys it reads in a form it cannot read (a key that
    // ends in a backslash, which then escapes the "="): they are left out.
    const Salvaged readBack = salvage(bytes);
    if (readBack.lost > 0)
        bytes = readBack.text;
    if (parsed == QSettings::NoError && bytes == original.bytes)
        return Saved;

    // Opened first, so that a folder or file that refuses the write tells
    // why; the file is replaced only at commit().
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly)) {
        failure = out.errorString();
        return WriteFailed;
    }
    // The lock the settings class takes for its own writes of the file.
    QLockFile lock(name + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            failure = tr("the file is locked by another program");
        return WriteFailed;
    }
    const Content now = readContent(name);
    if (now.status == QSettings::AccessError)
        return WriteFailed;
    if (!(now == original))
        return ChangedMeanwhile;
    const QFileInfo before(name);
    const qint64 sizeBefore = before.size();
    const QDateTime modifiedBefore = before.lastModified();
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        failure = out.errorString();
        return WriteFailed;
    }
    // Settings objects of this process on the file tell a change by its size
    // and modification time to the millisecond: make the time differ.
    const QFileInfo after(name);
    if (original.exists && after.size() == sizeBefore && after.lastModified() == modifiedBefore) {
        QFile stamp(name);
        if (stamp.open(QIODevice::ReadOnly))
            stamp.setFileTime(modifiedBefore.addMSecs(1), QFileDevice::FileModificationTime);
    }
    // The copy now stands for the file as it is: a later save compares with
    // what this one wrote.
    original = readContent(name);
    if (original.bytes != bytes)
        original.status = QSettings::AccessError;
    parsed = QSettings::NoError;
    damagedLines = 0;
    firstDamaged = 0;
    return Saved;
}

bool PresetFile::checkReadable(QWidget *parent, int code) const
{
    if (parsed == QSettings::NoError)
        return true;
    showMessage(parent, tr("Cannot read ") + name + tr("\nThe file is left unchanged."), code,
                QStringLiteral("xxx"), true);
    return false;
}

QString PresetFile::writeFailureText(const QString &fileName, SaveResult result,
                                     const QString &reason)
{
    if (result == ChangedMeanwhile)
        return fileName
            + tr(" was changed by another program; the change is not saved. Try again.");
    const QString told = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    return tr("Cannot write ") + fileName + told + tr("\nThe change is not saved.");
}

bool PresetFile::commit(QWidget *parent, int code)
{
    const SaveResult result = save();
    if (result == Saved)
        return true;
    showMessage(parent, writeFailureText(name, result), code, QStringLiteral("xxx"), true);
    return false;
}
