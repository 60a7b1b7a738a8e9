#include "presets/sessionfile.h"

#include "app/globals.h"
#include "app/messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {
// Copies the bytes of `fileName` to `copyName`, a name no file has: a copy
// that cannot be written whole leaves nothing.
bool copyToNewFile(const QString &fileName, const QString &copyName, const QByteArray &bytes,
                   bool streamed)
{
    QFile copy(copyName);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = true;
    if (!streamed) {
        ok = copy.write(bytes) == bytes.size();
    } else {
        QFile source(fileName);
        ok = source.open(QIODevice::ReadOnly);
        while (ok && !source.atEnd()) {
            const QByteArray chunk = source.read(1 << 16);
            ok = !chunk.isEmpty() && copy.write(chunk) == chunk.size();
        }
    }
    if (ok && copy.flush())
        return true;
    copy.remove();
    return false;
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
        warning = tr("The session file cannot be read: the defaults are used.") + QLatin1Char('\n')
            + tr("The file is left as it is, and nothing of this session will be saved.");
        return;
    }
    if (file->status() != QSettings::FormatError)
        return;

    QString damage;
    if (file->beyondSizeBound())
        damage = tr("The session file is larger than %1 KB and is not read: the defaults are "
                    "used.")
                     .arg(PresetFile::sizeBound / 1024);
    else if (file->damagedLineCount() > 0)
        damage = tr("Lines of the session file that could not be read: %1 (the first: line %2). "
                    "What they held is lost; the rest of the session is used.")
                     .arg(file->damagedLineCount())
                     .arg(file->firstDamagedLine());
    else
        damage = tr("The session file is not plain text (a byte-order mark or UTF-16): it is "
                    "read whole and will be written afresh.");
    bool copied = false;
    const QString copyName = keepDamagedCopy(&copied);
    logLine((copied ? QStringLiteral("Unreadable session file kept as: ")
                    : QStringLiteral("Unreadable session file, no copy could be made: "))
            + shownName(copyName));
    writable = copied;
    refused = refused || !copied;
    warning = damage + QLatin1Char('\n')
        + (copied ? tr("The session file as it was is kept as:") + QLatin1Char('\n')
                   + shownName(copyName)
                  : tr("No copy of the session file could be made: the file is left as it "
                       "is, and nothing of this session will be saved."));
}

// An earlier copy is never replaced: a later one gets the date and time.
QString SessionFile::keepDamagedCopy(bool *copied) const
{
    QString copyName = name + QStringLiteral(".unreadable");
    if (QFileInfo::exists(copyName) || QFileInfo(copyName).isSymLink())
        copyName += QLatin1Char('.')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    *copied = copyToNewFile(name, copyName, file->bytes(), file->beyondSizeBound());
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

void SessionFile::setValue(const QString &group, const QString &key, const QVariant &value)
{
    const QVariant stored = this->value(group, key);
    if (stored.isValid() && stored.toString() == value.toString())
        return;
    change([&](QSettings &settings) {
        const QString path = group.isEmpty() ? key : spelling(group) + QLatin1Char('/') + key;
        settings.setValue(path, value);
    });
}

void SessionFile::read(const std::function<void(QSettings &)> &read)
{
    PresetFile &session = current();
    if (session.status() != QSettings::AccessError)
        read(session.settings());
}

bool SessionFile::change(const std::function<void(QSettings &)> &edit)
{
    PresetFile &session = current(true);
    if (!mayWrite()) {
        logLine(QStringLiteral("Session file not written: ") + name);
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
    // The refused change goes with the copy: the next use reads the file.
    load();
    if (!writeFailureShown) {
        writeFailureShown = true;
        showMessage(nullptr, PresetFile::writeFailureText(shownName(name), result), 603,
                    QStringLiteral("xxx"), true);
    }
    return false;
}

void SessionFile::beginRun()
{
    file.reset();
    writable = false;
    refused = false;
    writeFailureShown = false;
    warning.clear();
}

QString SessionFile::takeWarning()
{
    current();
    return std::exchange(warning, QString());
}
