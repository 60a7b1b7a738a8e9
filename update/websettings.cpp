/*
 * Looks up each address in the session file at every call, so a changed setting takes effect at
 * the next use.
 */
#include "update/websettings.h"
#include "app/globals.h"

#include "presets/sessionfile.h"

namespace {
QString globalSetting(const QString &key, const QString &builtIn)
{
    // A missing key and an empty value are treated alike: both fall back to the built-in address.
    const QString stored =
        SessionFile::instance().value(QStringLiteral("Global Settings"), key).toString();
    return stored.isEmpty() ? builtIn : stored;
}
} // namespace

QString webBaseAddress()
{
    return globalSetting(QStringLiteral("WebBaseAddress"), QStringLiteral(ZT4Q_WEB_BASE_ADDRESS));
}

QString webResourcesAddress()
{
    // Trailing slashes go first, so "base", "base/" and "base//" all give "base/Ressources/".
    QString base = webBaseAddress();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/Ressources/");
}

QString firmwarePageAddress()
{
    return globalSetting(QStringLiteral("FirmwarePageAddress"),
                         QStringLiteral(ZT4Q_FIRMWARE_PAGE_ADDRESS));
}

QString contactAddress()
{
    return globalSetting(QStringLiteral("ContactAddress"), QStringLiteral(ZT4Q_CONTACT_ADDRESS));
}
