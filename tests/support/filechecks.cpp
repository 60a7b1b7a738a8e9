/*
 * Hashes a file, and makes a file or folder unwritable for as long as a guard object lives. The
 * guard takes the write rights away and, when run as root, also sets the immutable attribute
 * through an ioctl; its destructor undoes the two in reverse order.
 */
#include "tests/support/filechecks.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

QByteArray sha256Of(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

namespace {
// A folder keeps the right to be entered.
QFile::Permissions folderRights(const QString &name)
{
    return QFileInfo(name).isDir() ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther
                                   : QFile::Permissions();
}
} // namespace

UnwritableFile::UnwritableFile(const QString &name) : name(name)
{
    QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                    | folderRights(name));
    if (geteuid() == 0)
        immutable = setImmutable(true);
}

UnwritableFile::~UnwritableFile()
{
    // The attribute goes first, since an immutable file refuses a change of its mode.
    if (immutable)
        setImmutable(false);
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                    | QFile::ReadOther | folderRights(name));
}

bool UnwritableFile::holds() const
{
    if (QFileInfo(name).isDir()) {
        QFile probe(name + QStringLiteral("/.probe"));
        // Tries a real write, as the mode alone says nothing for root. Success creates the probe,
        // which is then removed.
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }
    QFile file(name);
    return !file.open(QIODevice::ReadWrite);
}

bool UnwritableFile::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The file's other flags are read first and written back unchanged.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
