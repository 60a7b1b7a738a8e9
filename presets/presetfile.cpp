#include "presets/presetfile.h"

#include "app/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

QSettings::Status PresetFile::parseStatus(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QSettings::NoError;
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QSettings::AccessError;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QSettings::AccessError;
    // The settings class keeps a NUL byte inside a key or a value and writes
    // it back in another form; no text file the tool reads holds one.
    if (bytes.contains('\0'))
        return QSettings::FormatError;

    // A private copy, so that the parse is a first one: objects on the file
    // itself share the status of the parse made at start-up.
    QTemporaryDir dir;
    if (!dir.isValid())
        return QSettings::AccessError;
    const QString copyName = dir.filePath(QStringLiteral("copy.ini"));
    QFile copy(copyName);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
        return QSettings::AccessError;
    copy.close();
    QSettings parsed(copyName, QSettings::IniFormat);
    // Groups are parsed when first used: list every key to parse them all.
    parsed.allKeys();
    return parsed.status();
}

bool PresetFile::checkReadable(QWidget *parent, const QString &fileName, int code)
{
    if (parseStatus(fileName) == QSettings::NoError)
        return true;
    showMessage(parent, tr("Cannot read ") + fileName + tr("\nThe file is left unchanged."), code,
                QStringLiteral("xxx"), true);
    return false;
}

bool PresetFile::commit(QWidget *parent, QSettings &settings, const QString &fileName, int code)
{
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    showMessage(parent, tr("Cannot write ") + fileName + tr("\nThe change is not saved."), code,
                QStringLiteral("xxx"), true);
    return false;
}
