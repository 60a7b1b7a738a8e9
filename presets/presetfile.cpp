#include "presets/presetfile.h"

#include "app/messages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {
// How long a write waits for another writer's lock on the file.
constexpr int lockWaitMs = 2000;
} // namespace

PresetFile::Content PresetFile::readContent(const QString &fileName)
{
    Content content;
    const QFileInfo info(fileName);
    if (!info.exists())
        return content;
    content.exists = true;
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
    if (file.error() != QFileDevice::NoError)
        content.status = QSettings::AccessError;
    // The settings class keeps a NUL byte inside a key or a value and writes
    // it back in another form; no text file the tool reads holds one.
    else if (content.bytes.size() > sizeBound || content.bytes.contains('\0'))
        content.status = QSettings::FormatError;
    if (content.status != QSettings::NoError)
        content.bytes.clear();
    return content;
}

PresetFile::PresetFile(const QString &fileName) : PresetFile(fileName, readContent(fileName)) {}

PresetFile::PresetFile(const QString &fileName, Content content)
    : name(fileName), original(std::move(content)), parsed(original.status)
{
    if (parsed != QSettings::NoError)
        return;
    folder = std::make_unique<QTemporaryDir>();
    copyName = folder->filePath(QStringLiteral("copy.ini"));
    QFile file(copyName);
    if (!folder->isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(original.bytes) != original.bytes.size() || !file.flush()) {
        parsed = QSettings::AccessError;
        return;
    }
    file.close();
    copy = std::make_unique<QSettings>(copyName, QSettings::IniFormat);
    // Listing the top-level groups parses every section: the status is
    // final only then.
    const QStringList all = copy->childGroups();
    for (const QString &group : all) {
        const QString folded = group.toCaseFolded();
        if (!groups.contains(folded))
            groups.insert(folded, group);
    }
    parsed = copy->status();
}

PresetFile::~PresetFile() = default;

std::shared_ptr<const PresetFile> PresetFile::read(const QString &fileName)
{
    static QHash<QString, std::shared_ptr<const PresetFile>> parsedFiles;
    Content content = readContent(fileName);
    std::shared_ptr<const PresetFile> &entry =
        parsedFiles[QFileInfo(fileName).absoluteFilePath()];
    if (!entry || entry->original.status != content.status
        || entry->original.exists != content.exists || entry->original.bytes != content.bytes)
        entry.reset(new PresetFile(fileName, std::move(content)));
    return entry;
}

bool PresetFile::hasGroup(const QString &group) const
{
    return groups.contains(group.toCaseFolded());
}

QString PresetFile::spelling(const QString &group) const
{
    return groups.value(group.toCaseFolded(), group);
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

QVariant PresetFile::value(const QString &key) const
{
    return copy ? copy->value(key) : QVariant();
}

bool PresetFile::save()
{
    if (parsed != QSettings::NoError)
        return false;
    copy->sync();
    if (copy->status() != QSettings::NoError)
        return false;
    QFile written(copyName);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = written.readAll();
    if (written.error() != QFileDevice::NoError)
        return false;
    if (bytes == original.bytes)
        return true;

    // The lock the settings class takes for its own writes of the file.
    QLockFile lock(name + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs))
        return false;
    const Content now = readContent(name);
    if (now.status != QSettings::NoError || now.exists != original.exists
        || now.bytes != original.bytes)
        return false;
    const QFileInfo before(name);
    const qint64 sizeBefore = before.size();
    const QDateTime modifiedBefore = before.lastModified();
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return false;
    // Settings objects of this process on the file tell a change by its size
    // and modification time to the millisecond: make the time differ.
    const QFileInfo after(name);
    if (original.exists && after.size() == sizeBefore && after.lastModified() == modifiedBefore) {
        QFile stamp(name);
        if (stamp.open(QIODevice::ReadOnly))
            stamp.setFileTime(modifiedBefore.addMSecs(1), QFileDevice::FileModificationTime);
    }
    return true;
}

bool PresetFile::checkReadable(QWidget *parent, int code) const
{
    if (parsed == QSettings::NoError)
        return true;
    showMessage(parent, tr("Cannot read ") + name + tr("\nThe file is left unchanged."), code,
                QStringLiteral("xxx"), true);
    return false;
}

bool PresetFile::commit(QWidget *parent, int code)
{
    if (save())
        return true;
    showMessage(parent, tr("Cannot write ") + name + tr("\nThe change is not saved."), code,
                QStringLiteral("xxx"), true);
    return false;
}
