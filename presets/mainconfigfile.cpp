#include "presets/mainconfigfile.h"

#include "mainwindow/settingsgroup.h"
#include "presets/presetvalue.h"

#include <QSettings>

namespace mainconfig {

QString groupName(int slot)
{
    return QStringLiteral("CONFIG_") + QString::number(slot);
}

bool slotExists(const QSettings &settings, int slot)
{
    return hasSettingsGroup(settings, groupName(slot));
}

QString slotLabel(QSettings &settings, int slot)
{
    settings.beginGroup(settingsGroup(settings, groupName(slot)));
    const QString label = presetvalue::label(settings.value(labelKey));
    settings.endGroup();
    return label;
}

QStringList slotEntryTexts()
{
    QSettings settings(fileName, QSettings::IniFormat);
    QStringList texts;
    for (int n = 1; n <= slotCount; ++n) {
        QString text = QStringLiteral("[MAIN CONF ") + QString::number(n) + QLatin1Char(']');
        if (slotExists(settings, n))
            text += QStringLiteral(" - ") + slotLabel(settings, n);
        texts << text;
    }
    return texts;
}

} // namespace mainconfig
