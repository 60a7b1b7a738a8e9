// Session settings of the main window: read at construction, written at closing.
#include "mainwindow/mainwindow.h"
#include "mainwindow/settingsgroup.h"
#include "mainwindow/versiondialog.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "presets/presetfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>

namespace {
const QString globalGroup = QStringLiteral("Global Settings");
const QString versionGroup = QStringLiteral("Last_Version");
const QString midiGroup = QStringLiteral("MIDI Settings");

struct KeyboardSettingKeys {
    const char *nKeys;
    const char *startKey;
    const char *sendOnClick;
    int startKeyDefault;
};
const KeyboardSettingKeys keyboardKeys[MainWindow::portCount] = {
    {"NKeys", "StartKey", "SendOnClick", 48},
    {"NKeys_2", "StartKey_2", "SendOnClick_2", 0},
    {"NKeys_3", "StartKey_3", "SendOnClick_3", 0},
};
constexpr int keyCountDefault = 60;

// Effect kinds, in the order of lastMidiModes; Effect 1 defaults to Program
// Change (4), Effect 2 to Control Change (1).
const char *const lastMidiModeKeys[6] = {
    "LastMidiMode_Port1_Eff1", "LastMidiMode_Port1_Eff2", "LastMidiMode_Port3_Eff1",
    "LastMidiMode_Port3_Eff2", "LastMidiMode_Port4_Eff1", "LastMidiMode_Port4_Eff2",
};
int lastMidiModeDefault(int i)
{
    return i % 2 == 0 ? 4 : 1;
}
constexpr int effectKindCount = 5;

struct KeyboardSettingWidgets {
    QSpinBox *nKeys;
    QComboBox *startKey;
    QCheckBox *sendOnClick;
};
void keyboardSettingWidgets(const Ui_MainWindow *ui, KeyboardSettingWidgets (&out)[3])
{
    out[0] = {ui->nKeysSpinBox, ui->startKeyComboBox, ui->sendOnClickCheckBox};
    out[1] = {ui->nKeysSpinBox_2, ui->startKeyComboBox_2, ui->sendOnClickCheckBox_2};
    out[2] = {ui->nKeysSpinBox_3, ui->startKeyComboBox_3, ui->sendOnClickCheckBox_3};
}

// Copies the bytes of `fileName` as they are; an older copy is replaced only
// by a complete new one.
bool copyFileBytes(const QString &fileName, const QString &copyName)
{
    QFile source(fileName);
    QSaveFile copy(copyName);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
            return false;
    }
    return copy.commit();
}
} // namespace

// A session that the reader refuses is not taken: the window runs on the
// defaults. Its bytes are moved aside before this window writes anything,
// so that the session written in this run starts afresh instead of being
// refused as damaged at every close; a file that cannot be moved aside stays
// where it is, and the session's writes keep refusing it. Returns the
// warning for the user, empty for a clean session.
QString MainWindow::keepUnreadableSession()
{
    if (PresetFile(sessionFileName).status() == QSettings::NoError)
        return QString();
    const QString copyName = sessionFileName + QStringLiteral(".unreadable");
    const bool copied = copyFileBytes(sessionFileName, copyName);
    if (copied && !QFile::remove(sessionFileName))
        logLine(QStringLiteral("Unreadable session file left in place: ") + sessionFileName);
    const QString shownName = QDir::toNativeSeparators(QFileInfo(copyName).absoluteFilePath());
    logLine((copied ? QStringLiteral("Unreadable session file kept as: ")
                    : QStringLiteral("Unreadable session file, no copy could be made: "))
            + shownName);
    return tr("The mapping and the settings of the session could not be read: the defaults are "
              "used.")
           + QLatin1Char('\n')
           + (copied ? tr("The session file is kept as:") + QLatin1Char('\n') + shownName
                     : tr("No copy of the session file could be made."));
}

void MainWindow::warnUnreadableSession(const QString &warning)
{
    showMessage(this, warning, 603, QStringLiteral("xxx"), true);
}

void MainWindow::readTestSwitch()
{
    QSettings settings(sessionFileName, QSettings::IniFormat);
    if (hasSettingsGroup(settings, globalGroup))
        forTests = settings.value(settingsGroup(settings, globalGroup) + QStringLiteral("/ForTests"),
                                  false)
                       .toBool();
}

void MainWindow::restoreSession()
{
    QSettings settings(sessionFileName, QSettings::IniFormat);
    KeyboardSettingWidgets keyboard[3];
    keyboardSettingWidgets(ui, keyboard);

    if (hasSettingsGroup(settings, globalGroup)) {
        settings.beginGroup(settingsGroup(settings, globalGroup));
        setGeometry(0, 0, settings.value(QStringLiteral("Width"), 1150).toInt(),
                    settings.value(QStringLiteral("Height"), 718).toInt());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = geometry().size();
        move(area.x() + area.width() / 2 - size.width() / 2,
             area.y() + area.height() / 2 - size.height() / 2);
        if (settings.value(QStringLiteral("MaxWin"), 0).toInt() == 1)
            showMaximized();
        {
            QScopedValueRollback<bool> guard(updatingUi, true);
            for (int p = 0; p < portCount; ++p) {
                const KeyboardSettingKeys &keys = keyboardKeys[p];
                keyboard[p].nKeys->setValue(
                    settings.value(QLatin1String(keys.nKeys), keyCountDefault).toInt());
                keyboard[p].startKey->setCurrentIndex(
                    settings.value(QLatin1String(keys.startKey), keys.startKeyDefault).toInt());
                keyboard[p].sendOnClick->setChecked(
                    settings.value(QLatin1String(keys.sendOnClick), true).toBool());
            }
            QCoreApplication::processEvents();
        }
        settings.endGroup();
    } else {
        // First start: the start-key slots find no keyboard yet and do nothing.
        for (int p = 0; p < portCount; ++p) {
            keyboard[p].nKeys->setValue(keyCountDefault);
            keyboard[p].startKey->setCurrentIndex(keyboardKeys[p].startKeyDefault);
        }
        showMaximized();
    }

    settings.beginGroup(settingsGroup(settings, versionGroup));
    if (settings.value(QStringLiteral("Version"), 0).toInt() != softwareVersion) {
        settings.setValue(QStringLiteral("Version"), softwareVersion);
        settings.sync();
        VersionDialog dialog(nullptr);
        dialog.setModal(true);
        dialog.exec();
    }
    settings.endGroup();

    // The kinds end up in the output enable byte sent to the unit, so only a
    // valid kind index is taken from the file.
    settings.beginGroup(settingsGroup(settings, midiGroup));
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const int kind = settings.value(QLatin1String(lastMidiModeKeys[i])).toInt(&ok);
        lastMidiModes[i] = ok && kind >= 0 && kind < effectKindCount ? kind : lastMidiModeDefault(i);
    }
    settings.endGroup();

    QScopedValueRollback<bool> guard(updatingUi, true);
    QComboBox *const kindCombos[6] = {ui->DescCC1ComboBox,   ui->DescCC2ComboBox,
                                      ui->DescCC1ComboBox_2, ui->DescCC2ComboBox_2,
                                      ui->DescCC1ComboBox_3, ui->DescCC2ComboBox_3};
    for (int i = 0; i < 6; ++i)
        kindCombos[i]->setCurrentIndex(lastMidiModes[i]);
}

void MainWindow::saveSession()
{
    PresetFile file(sessionFileName);
    // A file the settings class cannot parse would lose its unparsed lines.
    if (file.status() != QSettings::NoError) {
        logLine(QStringLiteral("Session file not written: ") + sessionFileName);
        return;
    }
    QSettings &settings = file.settings();
    KeyboardSettingWidgets keyboard[3];
    keyboardSettingWidgets(ui, keyboard);

    settings.beginGroup(settingsGroup(settings, globalGroup));
    if (isMaximized()) {
        settings.setValue(QStringLiteral("MaxWin"), 1);
    } else {
        settings.setValue(QStringLiteral("MaxWin"), 0);
        settings.setValue(QStringLiteral("Width"), geometry().width());
        settings.setValue(QStringLiteral("Height"), geometry().height());
    }
    settings.setValue(QStringLiteral("ForTests"), forTests);
    settings.setValue(QStringLiteral("Ext MIDI In"), ui->extMidiInComboBox->currentText());
    settings.setValue(QStringLiteral("Ext MIDI Out"), ui->extMidiOutComboBox->currentText());
    for (int p = 0; p < portCount; ++p) {
        settings.setValue(QLatin1String(keyboardKeys[p].startKey),
                          keyboard[p].startKey->currentIndex());
        settings.setValue(QLatin1String(keyboardKeys[p].nKeys), keyboard[p].nKeys->value());
        settings.setValue(QLatin1String(keyboardKeys[p].sendOnClick),
                          keyboard[p].sendOnClick->isChecked());
    }
    settings.endGroup();

    settings.beginGroup(settingsGroup(settings, midiGroup));
    for (int i = 0; i < 6; ++i)
        settings.setValue(QLatin1String(lastMidiModeKeys[i]), lastMidiModes[i]);
    settings.endGroup();

    if (!file.save())
        logLine(QStringLiteral("Session file not written: ") + sessionFileName);
}
