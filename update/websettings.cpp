#include "update/websettings.h"
#include "app/globals.h"

#include "mainwindow/settingsgroup.h"

#include <QSettings>

QString webBaseAddress()
{
    const QSettings settings(sessionFileName, QSettings::IniFormat);
    const QString key = settingsGroup(settings, QStringLiteral("Global Settings"))
                        + QStringLiteral("/WebBaseAddress");
    const QString stored = settings.value(key).toString();
    return stored.isEmpty() ? QStringLiteral(ZT4Q_WEB_BASE_ADDRESS) : stored;
}

QString webResourcesAddress()
{
    QString base = webBaseAddress();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/Ressources/");
}
