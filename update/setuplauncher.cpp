/*
 * Starts a program through one replaceable function; while that function is empty, QProcess starts
 * it detached, so that it keeps running after this program ends.
 */
#include "update/setuplauncher.h"

#include <QProcess>

namespace {
std::function<bool(const QString &)> &installedLauncher()
{
    static std::function<bool(const QString &)> launcher;
    return launcher;
}
} // namespace

bool launchSetupProgram(const QString &path)
{
    if (installedLauncher())
        return installedLauncher()(path);
    return QProcess::startDetached(path, {});
}

void installSetupLauncher(std::function<bool(const QString &path)> launcher)
{
    installedLauncher() = std::move(launcher);
}
