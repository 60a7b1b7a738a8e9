#include "presets/sessionfile.h"

#include "app/globals.h"
#include "app/messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {
// Hands the bytes to keep of a damaged file to `take`, piece by piece: those
// read, or of a file beyond the size bound, which is not read whole, the file
// as it is. False when the file cannot be read or `take` refuses a piece.
bool forEachPiece(const QString &fileName, const QByteArray &bytes, bool streamed,
                  const std::function<bool(const QByteArray &)> &take)
{
    if (!streamed)
        return take(bytes);
    QFile source(fileName);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(1 << 16);
        if (piece.isEmpty() || !take(piece))
            return false;
    }
    return true;
}

// Copies the bytes to `copyName`, a name no file has: a copy that cannot be
// written whole leaves nothing.
bool copyToNewFile(const QString &fileName, const QString &copyName, const QByteArray &bytes,
                   bool streamed)
{
    QFile copy(copyName);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (forEachPiece(fileName, bytes, streamed,
                     [&copy](const QByteArray &piece) {
                         return copy.write(piece) == piece.size();
                     })
        && copy.flush())
        return true;
    copy.remove();
    return false;
}

// The earlier copy holds exactly the bytes to keep.
bool holdsBytes(const QString &copyName, const QString &fileName, const QByteArray &bytes,
                bool streamed)
{
    QFile copy(copyName);
    const qint64 size = streamed ? QFileInfo(fileName).size() : bytes.size();
    if (copy.size() != size || !copy.open(QIODevice::ReadOnly))
        return false;
    return forEachPiece(fileName, bytes, streamed,
                        [&copy](const QByteArray &piece) {
                            return copy.read(piece.size()) == piece;
                        })
        && copy.atEnd();
}

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}
} // namespace

SessionFile &SessionFile::instance()
{
    static SessionFile session(sessionFileName);
    return session;
}

SessionFile::SessionFile(const QString &fileName) : name(fileName) { }

SessionFile::~SessionFile() = default;

PresetFile &SessionFile::current(bool forWriting)
{
    // Without a private copy nothing can be written: each change tries again
    // (reads use the bytes as they are). A change being made works on the
    // file it started with.
    if (!editing
        && (!file || !file->isCurrent()
            || (forWriting && mayWrite() && !file->hasPrivateCopy())))
        load();
    return *file;
}

void SessionFile::load()
{
    auto next = std::make_unique<PresetFile>(name, PresetFile::Salvage);
    // The same bytes again (a refused write was dropped): already dealt with.
    const bool known = file && file->sameContent(*next);
    file = std::move(next);
    if (known)
        return;
    writable = file->status() == QSettings::NoError;
    if (file->status() == QSettings::AccessError) {
        refused = true;
        logLine(QStringLiteral("Session file cannot be read, left unchanged: ") + shownName(name));
        finding = Finding{true};
        return;
    }
    if (file->status() != QSettings::FormatError)
        return;

    bool copied = false;
    const QString copyName = keepDamagedCopy(&copied);
    writable = copied;
    refused = refused || !copied;
    finding = Finding{false, file->beyondSizeBound(), file->damagedLineCount(),
                      file->firstDamagedLine(), copied ? copyName : QString()};
}

// A copy that already holds the bytes serves again; an earlier copy is never
// replaced: a later one gets the date and time.
QString SessionFile::keepDamagedCopy(bool *copied) const
{
    const bool streamed = file->beyondSizeBound();
    const QString fileName = QFileInfo(name).fileName();
    const QStringList earlier = QFileInfo(name).dir().entryList(
        {fileName + QStringLiteral(".unreadable"), fileName + QStringLiteral(".unreadable.*")},
        QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &entry : earlier) {
        const QString copyName = name + entry.mid(fileName.size());
        if (holdsBytes(copyName, name, file->bytes(), streamed)) {
            logLine(QStringLiteral("Unreadable session file already kept as: ")
                    + shownName(copyName));
            *copied = true;
            return copyName;
        }
    }
    QString copyName = name + QStringLiteral(".unreadable");
    if (QFileInfo::exists(copyName) || QFileInfo(copyName).isSymLink())
        copyName += QLatin1Char('.')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    *copied = copyToNewFile(name, copyName, file->bytes(), streamed);
    logLine((*copied ? QStringLiteral("Unreadable session file kept as: ")
                     : QStringLiteral("Unreadable session file, no copy could be made: "))
            + shownName(copyName));
    return copyName;
}

bool SessionFile::hasGroup(const QString &group)
{
    return current().hasGroup(group);
}

QString SessionFile::spelling(const QString &group)
{
    return current().spelling(group);
}

QVariant SessionFile::value(const QString &group, const QString &key, const QVariant &defaultValue)
{
    PresetFile &session = current();
    const QString path = group.isEmpty() ? key : session.spelling(group) + QLatin1Char('/') + key;
    return session.value(path, defaultValue);
}

bool SessionFile::setValue(const QString &group, const QString &key, const QVariant &value,
                           Telling telling)
{
    const QVariant stored = this->value(group, key);
    if (stored.isValid() && stored.toString() == value.toString())
        return true;
    return change(
        [&](QSettings &settings) {
            const QString path = group.isEmpty() ? key : spelling(group) + QLatin1Char('/') + key;
            settings.setValue(path, value);
        },
        telling);
}

void SessionFile::read(const std::function<void(QSettings &)> &read)
{
    PresetFile &session = current();
    if (session.status() != QSettings::AccessError)
        read(session.settings());
}

bool SessionFile::change(const std::function<void(QSettings &)> &edit, Telling telling)
{
    if (editing) {
        edit(file->settings());
        return true;
    }
    PresetFile &session = current(true);
    if (!mayWrite()) {
        // No write was tried: the file is left as it is for the run, as the
        // warning of the start told.
        logLine(QStringLiteral("Session file not written: ") + name);
        if (telling == EveryFailure)
            tell(shownName(name) + QLatin1Char('\n')
                 + tr("The file is left as it is, and nothing of this session will be saved."));
        return false;
    }
    {
        const QScopedValueRollback<bool> guard(editing, true);
        edit(session.settings());
    }
    const PresetFile::SaveResult result = session.save();
    if (result == PresetFile::Saved) {
        // A later failure is news again.
        writeFailureShown = false;
        return true;
    }
    logLine(QStringLiteral("Session file not written: ") + name);
    const QString failure =
        PresetFile::writeFailureText(shownName(name), result, session.failureReason());
    // The refused change goes with the copy: the next use reads the file.
    load();
    if (!writeFailureShown || telling == EveryFailure) {
        writeFailureShown = true;
        tell(failure);
    }
    return false;
}

void SessionFile::tell(const QString &text)
{
    showMessage(nullptr, text, 603, QStringLiteral("xxx"), true);
}

void SessionFile::beginRun()
{
    file.reset();
    writable = false;
    refused = false;
    writeFailureShown = false;
    finding.reset();
}

QString SessionFile::takeWarning()
{
    current();
    const std::optional<Finding> found = std::exchange(finding, std::nullopt);
    if (!found)
        return QString();
    if (found->unreadable)
        return tr("The session file cannot be read: the defaults are used.") + QLatin1Char('\n')
            + tr("The file is left as it is, and nothing of this session will be saved.");
    QString damage;
    if (found->beyondSizeBound)
        damage = tr("The session file is larger than %1 KB and is not read: the defaults are "
                    "used.")
                     .arg(PresetFile::sizeBound / 1024);
    else if (found->damagedLines > 0)
        damage = tr("Lines of the session file that could not be read: %1 (the first: line %2). "
                    "What they held is lost; the rest of the session is used.")
                     .arg(found->damagedLines)
                     .arg(found->firstDamagedLine);
    else
        damage = tr("The session file is not plain text (a byte-order mark or UTF-16): it is "
                    "read whole and will be written afresh.");
    return damage + QLatin1Char('\n')
        + (found->keptAs.isEmpty()
               ? tr("No copy of the session file could be made: the file is left as it "
                    "is, and nothing of this session will be saved.")
               : tr("The session file as it was is kept as:") + QLatin1Char('\n')
                   + shownName(found->keptAs));
}
