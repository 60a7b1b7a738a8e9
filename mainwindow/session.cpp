// Session settings of the main window: read at construction, written at closing.
#include "mainwindow/mainwindow.h"
#include "mainwindow/versiondialog.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "presets/sessionfile.h"

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>

namespace {
const QString globalGroup = QStringLiteral("Global Settings");
const QString versionGroup = QStringLiteral("Last_Version");
const QString midiGroup = QStringLiteral("MIDI Settings");

// startKeyDefault is an index into the start-key combo box; it serves both for a missing entry and
// at a first start.
struct KeyboardSettingKeys {
    const char *nKeys;
    const char *startKey;
    const char *sendOnClick;
    int startKeyDefault;
};
// In the same order as keyboardSettingWidgets: entry 1 belongs to nKeysSpinBox_2. The strings are
// the names in the file, so after renaming one the value already saved is no longer found.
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
// Even positions are Effect 1, odd ones Effect 2: i = 2 gives 4, i = 3 gives 1.
int lastMidiModeDefault(int i)
{
    return i % 2 == 0 ? 4 : 1;
}
// Valid kinds run from 0 to 4; a stored 5 is replaced by the default.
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

} // namespace

// The text is made here, in the window's language: the session is first read
// to find that language, before any translation is installed.
void MainWindow::warnUnreadableSession()
{
    const QString warning = SessionFile::instance().takeWarning();
    if (!warning.isEmpty())
        showMessage(this, warning, 603, QStringLiteral("xxx"), true);
}

// Without the group forTests keeps its value; with the group but no entry it becomes false.
void MainWindow::readTestSwitch()
{
    SessionFile &session = SessionFile::instance();
    if (session.hasGroup(globalGroup))
        forTests = session.value(globalGroup, QStringLiteral("ForTests"), false).toBool();
}

// The version dialog in the middle blocks until it is closed, so lastMidiModes and its combo boxes
// are filled only after that.
void MainWindow::restoreSession()
{
    SessionFile &session = SessionFile::instance();
    const auto global = [&session](const QString &key, const QVariant &defaultValue) {
        return session.value(globalGroup, key, defaultValue);
    };
    KeyboardSettingWidgets keyboard[3];
    keyboardSettingWidgets(ui, keyboard);

    // The presence of the group tells a later start from a first one.
    if (session.hasGroup(globalGroup)) {
        setGeometry(0, 0, global(QStringLiteral("Width"), 1150).toInt(),
                    global(QStringLiteral("Height"), 718).toInt());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = geometry().size();
        // Centres the window with the size set above, so the order matters: 1150 wide on an area
        // of 1920 that starts at 0 gives x = 960 - 575 = 385.
        move(area.x() + area.width() / 2 - size.width() / 2,
             area.y() + area.height() / 2 - size.height() / 2);
        if (global(QStringLiteral("MaxWin"), 0).toInt() == 1)
            showMaximized();
        {
            // The setters below emit change signals; updatingUi is true meanwhile and gets its
            // former value back at the end of the block.
            QScopedValueRollback<bool> guard(updatingUi, true);
            for (int p = 0; p < portCount; ++p) {
                const KeyboardSettingKeys &keys = keyboardKeys[p];
                // A stored text that is no number reads as 0, and the spin box clamps a count
                // outside its range.
                keyboard[p].nKeys->setValue(
                    global(QLatin1String(keys.nKeys), keyCountDefault).toInt());
                keyboard[p].startKey->setCurrentIndex(
                    global(QLatin1String(keys.startKey), keys.startKeyDefault).toInt());
                keyboard[p].sendOnClick->setChecked(
                    global(QLatin1String(keys.sendOnClick), true).toBool());
            }
            // Handles the events already queued while updatingUi is still set; after the block
            // they would run without that mark.
            QCoreApplication::processEvents();
        }
    } else {
        // First start: the start-key slots find no keyboard yet and do nothing.
        for (int p = 0; p < portCount; ++p) {
            // The send-on-click boxes are not set in this branch and keep the state they have.
            keyboard[p].nKeys->setValue(keyCountDefault);
            keyboard[p].startKey->setCurrentIndex(keyboardKeys[p].startKeyDefault);
        }
        showMaximized();
    }

    // A missing entry reads as 0. Any difference shows the notes, also when an older program
    // follows a newer one, and the number is stored before the dialog opens.
    if (session.value(versionGroup, QStringLiteral("Version"), 0).toInt() != softwareVersion) {
        session.setValue(versionGroup, QStringLiteral("Version"), softwareVersion);
        VersionDialog dialog(nullptr);
        dialog.setModal(true);
        dialog.exec();
    }

    // The kinds end up in the output enable byte sent to the unit, so only a
    // valid kind index is taken from the file.
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        // ok is false for a text that is no number, and 7 or -1 fails the range test; position 0
        // then gets 4, position 1 gets 1.
        const int kind = session.value(midiGroup, QLatin1String(lastMidiModeKeys[i])).toInt(&ok);
        lastMidiModes[i] = ok && kind >= 0 && kind < effectKindCount ? kind
                                                                     : lastMidiModeDefault(i);
    }

    // The earlier guard ended with its block, so the combo boxes below need one of their own.
    QScopedValueRollback<bool> guard(updatingUi, true);
    // Same order as lastMidiModeKeys: position 2, Port3_Eff1, goes with DescCC1ComboBox_2. The
    // kind itself is the item index.
    QComboBox *const kindCombos[6] = {ui->DescCC1ComboBox,   ui->DescCC2ComboBox,
                                      ui->DescCC1ComboBox_2, ui->DescCC2ComboBox_2,
                                      ui->DescCC1ComboBox_3, ui->DescCC2ComboBox_3};
    for (int i = 0; i < 6; ++i)
        kindCombos[i]->setCurrentIndex(lastMidiModes[i]);
}

// Writes lastMidiModes as it stands, without reading the combo boxes again. The version number is
// not written here, as restoreSession stores it.
void MainWindow::saveSession()
{
    SessionFile &session = SessionFile::instance();
    KeyboardSettingWidgets keyboard[3];
    keyboardSettingWidgets(ui, keyboard);
    // Read before the group below is entered: the session's own reads name
    // their group.
    const QString externalIn = externalChoice(ui->extMidiInComboBox);
    const QString externalOut = externalChoice(ui->extMidiOutComboBox);
    session.change([&](QSettings &settings) {
        settings.beginGroup(session.spelling(globalGroup));
        if (isMaximized()) {
            settings.setValue(QStringLiteral("MaxWin"), 1);
        } else {
            // Width and height are written only for a window that is not maximized; otherwise the
            // screen-filling size would replace the one to come back to.
            settings.setValue(QStringLiteral("MaxWin"), 0);
            settings.setValue(QStringLiteral("Width"), geometry().width());
            settings.setValue(QStringLiteral("Height"), geometry().height());
        }
        settings.setValue(QStringLiteral("ForTests"), forTests);
        settings.setValue(QStringLiteral("Ext MIDI In"), externalIn);
        settings.setValue(QStringLiteral("Ext MIDI Out"), externalOut);
        for (int p = 0; p < portCount; ++p) {
            settings.setValue(QLatin1String(keyboardKeys[p].startKey),
                              keyboard[p].startKey->currentIndex());
            settings.setValue(QLatin1String(keyboardKeys[p].nKeys), keyboard[p].nKeys->value());
            settings.setValue(QLatin1String(keyboardKeys[p].sendOnClick),
                              keyboard[p].sendOnClick->isChecked());
        }
        // QSettings nests groups, so this one must end before the next begins, or the kinds would
        // land beneath it.
        settings.endGroup();

        settings.beginGroup(session.spelling(midiGroup));
        for (int i = 0; i < 6; ++i)
            settings.setValue(QLatin1String(lastMidiModeKeys[i]), lastMidiModes[i]);
        settings.endGroup();
    });
}
