#include "update/websettings.h"
#include "app/globals.h"

#include "mainwindow/settingsgroup.h"

#include <QSettings>

namespace {
QString globalSetting(const QString &key, const QString &builtIn)
{
    const QSettings settings(sessionFileName, QSettings::IniFormat);
    const QString stored =
        settings.value(settingsGroup(settings, QStringLiteral("Global Settings")) + QLatin1Char('/')
                       + key)
            .toString();
    return stored.isEmpty() ? builtIn : stored;
}
} // namespace

QString webBaseAddress()
{
    return globalSetting(QStringLiteral("WebBaseAddress"), QStringLiteral(ZT4Q_WEB_BASE_ADDRESS));
}

QString webResourcesAddress()
{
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
