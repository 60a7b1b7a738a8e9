// Saving main configurations: the keys of each include group and their text,
// the list of slots, and files that must not be written.

#include "tests/tst_mainconfig_fixture.h"

#include "presets/presetfile.h"
#include "tests/support/filechecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>

using readout::Bench;
using namespace mainconfigfixture;

namespace {

// Six of the 54 keys that do not depend on a port: 6 here, 10 for height, 19 for the X effects and
// 19 from angleKeys(). A detection save writes just these and NameConfig. Main_NBeamsX is not
// among them; it goes with the angles.
const QStringList detectionKeys{"Main_HWGain", "Main_Fps", "Main_Threshold", "Main_DetSpeed",
                                "Main_DetSelectivity", "Main_OffRelease"};
const QStringList heightKeys{"Main_ModulationTypeZ", "Main_InvertZ", "Main_SmoothZ",
                             "Main_AttackZ", "Main_AmplitudeZ", "Main_StabZ", "Main_MinZ",
                             "Main_MediumZ", "Main_MaxZ", "Main_SubZ"};
const QStringList varsXKeys{
    "Main_MinPosX", "Main_MaxPosX", "Main_SubPosX", "Main_InvertPosX", "Main_MinWidthX",
    "Main_MaxWidthX", "Main_SubWidthX", "Main_InvertWidthX", "Main_MinGlideX",
    "Main_MaxGlideX", "Main_SubGlideX", "Main_InvertGlideX", "Main_StabGlideX",
    "Main_EnableSub11", "Main_EnableSub12", "Main_EnableSub31", "Main_EnableSub32",
    "Main_EnableSub41", "Main_EnableSub42"};

// Three single keys plus one per angle, Main_AngleZ0X0 to Main_AngleZ0X15, which makes 19. All 16
// are expected even when fewer beams are in use.
QStringList angleKeys()
{
    QStringList keys{"Main_NBeamsX", "Main_Deviation", "Main_DeviationFilter"};
    for (int k = 0; k < 16; ++k)
        keys << QStringLiteral("Main_AngleZ0X%1").arg(k);
    return keys;
}

// The 34 keys of one port pair: 18 settings, then 16 notes. The order matters, since keyTable()
// compares this list position by position with the window's own table; the other tests sort it
// first. The suffix is empty for the first pair, then "_3P" and "_4P", so note 15 of the last pair
// is Midi_Note15_4P.
QStringList portKeys(const QString &suffix)
{
    QStringList keys{"Midi_BeamEnabled", "Midi_SendOnClick", "Midi_FirstKey", "Midi_NbKey",
                     "Midi_EnableNotes", "Midi_EnableEffect1", "Midi_EnableEffect2",
                     "Midi_DescEffect1", "Midi_DescEffect2", "Midi_NoteChan", "Midi_NoteNote",
                     "Midi_NoteVel", "Midi_Eff1Chan", "Midi_Eff1Ctrl", "Midi_Eff1Val",
                     "Midi_Eff2Chan", "Midi_Eff2Ctrl", "Midi_Eff2Val"};
    for (int i = 0; i < 16; ++i)
        keys << QStringLiteral("Midi_Note%1").arg(i);
    // The suffix goes on last, after the number of the note: Midi_Note3_4P, not Midi_Note_4P3.
    for (QString &key : keys)
        key += suffix;
    return keys;
}

// Takes its list by value, so the shared key lists keep their order. Expected keys need sorting
// because a QMap returns its keys in ascending order.
QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

template <typename T>
T *formWidget(const Bench &b, const QString &name)
{
    T *w = b.window->findChild<T *>(name);
    if (!w)
        qWarning() << "no widget" << name;
    return w;
}

// Sets the widgets without running their slots: the save reads them only.
template <typename T, typename V>
void set(const Bench &b, const QString &name, void (T::*setter)(V), V value)
{
    T *w = formWidget<T>(b, name);
    // Blocks the widget's signals until the function returns, so the new value sets off no slot
    // that could alter other widgets or the window's state.
    const QSignalBlocker blocker(w);
    (w->*setter)(value);
}

void setIndex(const Bench &b, const QString &name, int index)
{
    set<QComboBox, int>(b, name, &QComboBox::setCurrentIndex, index);
}
void setSpin(const Bench &b, const QString &name, int value)
{
    set<QSpinBox, int>(b, name, &QSpinBox::setValue, value);
}
void setChecked(const Bench &b, const QString &name, bool checked)
{
    // setChecked is inherited from QAbstractButton. Naming QCheckBox explicitly lets the member
    // pointer convert and keeps the widget lookup to check boxes.
    set<QCheckBox, bool>(b, name, &QCheckBox::setChecked, checked);
}

// A window whose widgets differ from the form's defaults.
void setUpWindow(Bench &b)
{
    MainWindow *w = b.window.get();
    setIndex(b, "hardAmpComboBox", 3);
    setIndex(b, "nBeamsXComboBox", 3);
    setSpin(b, "FPSspinBox", 95);
    setSpin(b, "detLevelspinBox", 436);
    setSpin(b, "releaseSpinBox", 6);
    setSpin(b, "accuracySpinBox", 40);
    setChecked(b, "enableAngFilterCheckBox", true);
    setIndex(b, "modulationZComboBox", 1);
    setChecked(b, "invertZCheckBox", true);
    setSpin(b, "minHeightSpinBox", 12);
    setChecked(b, "invertPosXCheckBox", false);
    setSpin(b, "stabGlideSpinBox", 33);
    setChecked(b, "activSubEffect41CheckBox", false);
    setChecked(b, "activSubEffect42CheckBox", true);
    for (int k = 0; k < 2; ++k) {
        // These spin boxes are reached through the window's array and not by name, so set() does
        // not apply and each one gets its own blocker.
        const QSignalBlocker blocker(w->angleSpinBoxes[k]);
        // -12.5 tests the sign and 0.1 a fraction with no exact binary form: texts() expects
        // "0.1", not a long run of digits.
        w->angleSpinBoxes[k]->setValue(k == 0 ? -12.5 : 0.1);
    }
    // Array index 0 holds the port pair without a suffix, 1 the one saved with "_3P" and 2 the one
    // saved with "_4P". The masks are saved in decimal: 0xFFFF gives "65535" and 0x0005 gives "5".
    w->beamEnableMasks[0] = 0xFFFF;
    w->beamEnableMasks[2] = 0x0005;
    // Bit 0 is the notes switch, effect 1 starts at bit 2 and effect 2 at bit 5. So 0x05 is 0x01
    // for notes plus 0x04 for effect 1.
    w->portEnableStates[0] = 0x05;   // notes on, effect 1 as kind 0
    w->portEnableStates[2] = 0x60;   // notes off, effect 2 as kind 4
    // The form's names count from 1 where the arrays count from 0: a widget ending in "_3" belongs
    // to array index 2, and its value is saved under a "_4P" key.
    setChecked(b, "sendOnClickCheckBox_3", false);
    setIndex(b, "startKeyComboBox_3", 36);
    setSpin(b, "nKeysSpinBox_3", 30);
    setIndex(b, "DescCC2ComboBox_3", 4);
    setIndex(b, "ValCC1ComboBox_3", 133);
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < 16; ++i) {
            const QSignalBlocker blocker(w->noteCombos[p][i]);
            // Gives each port pair its own range, so a mix-up between pairs or notes shows in the
            // text: 40 to 55 for the first, 60 to 75 for the second, 80 to 95 for the third.
            w->noteCombos[p][i]->setCurrentIndex(20 * p + i + 40);
        }
    }
}

// Saves with all five include flags on. How many port pairs get written still depends on
// nbPortsCombo, so a test that counts on them sets that combo first.
void saveAll(Bench &b, int slot, const QString &label = QStringLiteral("Stage left"))
{
    b.window->savePresetMain(slot, label, true, true, true, true, true);
}

} // namespace

class TestMainConfigSave : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no row sees the file a
    // previous one left. cleanupTestCase() removes the last one.
    void init() { removeFile(); }
    void cleanupTestCase() { removeFile(); }

    void includeGroups_data();
    void includeGroups();
    void texts();
    void enableStates_data();
    void enableStates();
    void detectionOverFullSlot();
    void groupAsSpelled();
    void list();
    void keyTable();
    void unreadableFile_data();
    void unreadableFile();
    void unwritableFile();
    void refusedThenSaved();
    void oversizedFile();
};

void TestMainConfigSave::includeGroups_data()
{
    // Flags in the order of savePresetMain: detection, height, angles, notes, X effects.
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<int>("portPairs");   // nbPortsCombo's index
    QTest::addColumn<QStringList>("keys");

    const QStringList notes1 = portKeys(""), notes3 = portKeys("_3P"), notes4 = portKeys("_4P");
    const QStringList everything = detectionKeys + heightKeys + varsXKeys + angleKeys();
    // NameConfig is left out of the expected keys here and added by includeGroups(). With every
    // flag off the slot is still created, holding its name alone. Rows without notes use index 2,
    // so they also show that no port key slips in while four port pairs are selected.
    QTest::newRow("nothing") << QList<bool>{false, false, false, false, false} << 2
                             << QStringList();
    QTest::newRow("detection") << QList<bool>{true, false, false, false, false} << 2
                               << detectionKeys;
    QTest::newRow("height") << QList<bool>{false, true, false, false, false} << 2 << heightKeys;
    QTest::newRow("angles") << QList<bool>{false, false, true, false, false} << 2 << angleKeys();
    QTest::newRow("X effects") << QList<bool>{false, false, false, false, true} << 2 << varsXKeys;
    QTest::newRow("notes, two port pairs") << QList<bool>{false, false, false, true, false} << 0
                                           << notes1;
    QTest::newRow("notes, three port pairs") << QList<bool>{false, false, false, true, false} << 1
                                             << notes1 + notes3;
    QTest::newRow("notes, four port pairs") << QList<bool>{false, false, false, true, false} << 2
                                            << notes1 + notes3 + notes4;
    QTest::newRow("all, two port pairs") << QList<bool>{true, true, true, true, true} << 0
                                         << everything + notes1;
    QTest::newRow("all, four port pairs") << QList<bool>{true, true, true, true, true} << 2
                                          << everything + notes1 + notes3 + notes4;
}

void TestMainConfigSave::includeGroups()
{
    QFETCH(QList<bool>, flags);
    QFETCH(int, portPairs);
    QFETCH(QStringList, keys);
    Bench b;
    setUpWindow(b);
    setIndex(b, "nbPortsCombo", portPairs);
    b.window->savePresetMain(3, "x", flags[0], flags[1], flags[2], flags[3], flags[4]);

    QCOMPARE(groups(), QStringList{"CONFIG_3"});
    // Compares the whole key set, so a surplus key fails the test as much as a missing one.
    QCOMPARE(group("CONFIG_3").keys(), sorted(keys << "NameConfig"));
    QCOMPARE(b.watcher.count(), 0);
    QCOMPARE(b.window->ui->statusBar->currentMessage(),
             QStringLiteral("===== Main Preset 3 saved ====="));
    // No unit: the selection moved to the slot and loaded nothing.
    QCOMPARE(b.window->ui->mainConfigComboBox->currentIndex(), 3);
    QCOMPARE(b.window->ui->mainConfigComboBox->itemText(3), QStringLiteral("[MAIN CONF 3] - x"));
}

// Checks the saved text of chosen keys. Values that setUpWindow() does not touch, such as "15" for
// Main_DetSpeed or "127" for Main_MaxZ, come from the form itself. Two spellings of a switch
// occur: the Main_ check boxes give "0" or "2", the numbers of Qt::Unchecked and Qt::Checked,
// while Midi_SendOnClick gives "false" or "true".
void TestMainConfigSave::texts()
{
    Bench b;
    setUpWindow(b);
    setIndex(b, "nbPortsCombo", 2);
    saveAll(b, 12, QString());
    const QMap<QString, QString> saved = group("CONFIG_12");

    const QMap<QString, QString> expected{
        {"NameConfig", ""},
        {"Main_HWGain", "3"},
        {"Main_NBeamsX", "3"},
        {"Main_Fps", "95"},
        {"Main_Threshold", "436"},
        {"Main_DetSpeed", "15"},
        {"Main_OffRelease", "6"},
        {"Main_Deviation", "40"},
        {"Main_DeviationFilter", "2"},
        {"Main_ModulationTypeZ", "1"},
        {"Main_InvertZ", "2"},
        {"Main_MinZ", "12"},
        {"Main_MaxZ", "127"},
        {"Main_InvertPosX", "0"},
        {"Main_StabGlideX", "33"},
        {"Main_EnableSub41", "0"},
        {"Main_EnableSub42", "2"},
        {"Main_AngleZ0X0", "-12.5"},
        {"Main_AngleZ0X1", "0.1"},
        {"Main_AngleZ0X15", "0"},
        {"Midi_BeamEnabled", "65535"},
        {"Midi_SendOnClick", "true"},
        {"Midi_Note0", "40"},
        {"Midi_Note15", "55"},
        {"Midi_BeamEnabled_4P", "5"},
        {"Midi_SendOnClick_4P", "false"},
        {"Midi_FirstKey_4P", "36"},
        {"Midi_NbKey_4P", "30"},
        {"Midi_DescEffect2_4P", "4"},
        {"Midi_Eff1Val_4P", "133"},
        {"Midi_Note0_3P", "60"},
        {"Midi_Note15_4P", "95"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(qMakePair(it.key(), saved.value(it.key(), "absent")), qMakePair(it.key(), it.value()));
    // Every note of a port, whatever the number of beams in use (here 4).
    for (int i = 0; i < 16; ++i)
        QCOMPARE(saved.value(QStringLiteral("Midi_Note%1_4P").arg(i)), QString::number(80 + i));
    // A used slot with an empty name keeps the " - ", which sets it apart from a free slot, shown
    // as "[MAIN CONF 12]" alone.
    QCOMPARE(b.window->ui->mainConfigComboBox->itemText(12), QStringLiteral("[MAIN CONF 12] - "));
}

// Each row is one enable byte and the three switches it must be saved as. An effect counts as on
// when any of its bits is set, whatever its kind: 0x04 and 0x0C both give "true" for effect 1.
// 0x7D sets bit 0, bits 2 to 4 and bits 5 and 6.
void TestMainConfigSave::enableStates_data()
{
    QTest::addColumn<int>("enableByte");
    QTest::addColumn<QStringList>("texts");   // notes, effect 1, effect 2

    QTest::newRow("all off") << 0x00 << QStringList{"false", "false", "false"};
    QTest::newRow("notes only") << 0x01 << QStringList{"true", "false", "false"};
    QTest::newRow("effect 1 kind 0") << 0x04 << QStringList{"false", "true", "false"};
    QTest::newRow("effect 1 kind 4") << 0x0C << QStringList{"false", "true", "false"};
    QTest::newRow("effect 2 kind 0") << 0x20 << QStringList{"false", "false", "true"};
    QTest::newRow("effect 2 kind 2") << 0x40 << QStringList{"false", "false", "true"};
    QTest::newRow("everything on") << 0x7D << QStringList{"true", "true", "true"};
}

void TestMainConfigSave::enableStates()
{
    QFETCH(int, enableByte);
    QFETCH(QStringList, texts);
    Bench b;
    // Index 1 means three port pairs, the least that writes the "_3P" keys read below. Their state
    // sits at array index 1.
    setIndex(b, "nbPortsCombo", 1);
    b.window->portEnableStates[1] = enableByte;
    b.window->savePresetMain(1, "e", false, false, false, true, false);
    const QMap<QString, QString> saved = group("CONFIG_1");
    // The extra parentheses are needed: the preprocessor would take the commas inside the braces
    // as separators between macro arguments.
    QCOMPARE((QStringList{saved.value("Midi_EnableNotes_3P"), saved.value("Midi_EnableEffect1_3P"),
                          saved.value("Midi_EnableEffect2_3P")}),
             texts);
}

// A save replaces the slot and does not merge into it. Keys of groups that are switched off the
// second time must go, or a later load would mix two configurations.
void TestMainConfigSave::detectionOverFullSlot()
{
    Bench b;
    setUpWindow(b);
    setIndex(b, "nbPortsCombo", 2);
    saveAll(b, 4, "full");
    // One name, 54 keys without a port and 34 for each of three port pairs: 157 in all.
    QCOMPARE(group("CONFIG_4").size(), 1 + 54 + 3 * 34);
    b.window->savePresetMain(4, "det", true, false, false, false, false);
    QCOMPARE(group("CONFIG_4").keys(), sorted(detectionKeys + QStringList{"NameConfig"}));
    QCOMPARE(group("CONFIG_4").value("NameConfig"), QStringLiteral("det"));
}

// Slot groups are matched without regard to case, and a save keeps the spelling already in the
// file. Writing a second group CONFIG_5 beside config_5 would leave two groups for one slot.
void TestMainConfigSave::groupAsSpelled()
{
    writeBytes("[config_5]\nNameConfig=old\nMain_Fps=100\nMidi_Note0=3\n\n[CONFIG_6]\nNameConfig=six\n");
    Bench b;
    QCOMPARE(b.window->ui->mainConfigComboBox->itemText(5), QStringLiteral("[MAIN CONF 5] - old"));
    b.window->savePresetMain(5, "new", true, false, false, false, false);

    // Capital letters sort before small ones, so CONFIG_6 comes before config_5 although it stands
    // later in the file.
    QCOMPARE(groups(), (QStringList{"CONFIG_6", "config_5"}));
    // The old Midi_Note0 is gone: replacing the slot also holds for a group spelled differently.
    QCOMPARE(group("config_5").keys(), sorted(detectionKeys + QStringList{"NameConfig"}));
    QCOMPARE(group("config_5").value("NameConfig"), QStringLiteral("new"));
    QCOMPARE(group("CONFIG_6").value("NameConfig"), QStringLiteral("six"));
}

void TestMainConfigSave::list()
{
    writeBytes("[CONFIG_1]\nNameConfig=Stage left\n\n[config_7]\nMain_Fps=90\n\n"
               "[CONFIG_128]\nNameConfig=last\n");
    Bench b;
    QComboBox *list = b.window->ui->mainConfigComboBox;
    // One prompt at index 0 plus 128 slots, so an item's index is its slot number.
    QCOMPARE(list->count(), 129);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->itemText(0), QStringLiteral("[Select Main Config]"));
    QCOMPARE(list->itemText(1), QStringLiteral("[MAIN CONF 1] - Stage left"));
    QCOMPARE(list->itemText(2), QStringLiteral("[MAIN CONF 2]"));
    // Slot 7 has a group but no NameConfig. It counts as used, with an empty name.
    QCOMPARE(list->itemText(7), QStringLiteral("[MAIN CONF 7] - "));
    QCOMPARE(list->itemText(128), QStringLiteral("[MAIN CONF 128] - last"));

    // A rebuild keeps a selection whose slot is still there, and loads nothing.
    {
        const QSignalBlocker blocker(list);
        list->setCurrentIndex(7);
    }
    b.window->savePresetMain(3, "three", false, false, false, false, false);
    QCOMPARE(list->currentIndex(), 3);
    // The temporary QSettings writes its change to the file when it is destroyed at the end of
    // this statement, so the rebuild on the next line already finds the slot gone.
    QSettings(presetFile, QSettings::IniFormat).remove("CONFIG_3");
    b.window->updatePresetsMain();
    // The selected slot no longer exists, so the selection falls back to the prompt.
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->itemText(3), QStringLiteral("[MAIN CONF 3]"));
    QVERIFY(!b.window->updatingUi);
    {
        const QSignalBlocker blocker(list);
        list->setCurrentIndex(1);
    }
    b.window->updatePresetsMain();
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(b.watcher.count(), 0);
}

// Pins the position of each block in the window's key table: single settings from 0, angles from
// 38 to 53, then 34 keys for each port pair from 54. The last key is at 54 + 34 * 2 + 33 = 155.
void TestMainConfigSave::keyTable()
{
    Bench b;
    const QString *keys = b.window->mainConfigKeys;
    QCOMPARE(keys[0], QStringLiteral("Main_HWGain"));
    QCOMPARE(keys[1], QStringLiteral("Main_NBeamsX"));
    QCOMPARE(keys[8], QStringLiteral("Main_OffRelease"));
    QCOMPARE(keys[37], QStringLiteral("Main_EnableSub42"));
    QCOMPARE(keys[38], QStringLiteral("Main_AngleZ0X0"));
    QCOMPARE(keys[53], QStringLiteral("Main_AngleZ0X15"));
    for (int p = 0; p < 3; ++p) {
        const QStringList block = portKeys(QStringList{"", "_3P", "_4P"}[p]);
        for (int k = 0; k < 34; ++k)
            QCOMPARE(keys[54 + 34 * p + k], block[k]);
    }
    QStringList all;
    for (int k = 0; k < 156; ++k)
        all << keys[k];
    // A set drops duplicates, so a size of 156 proves that no two entries share a key. With a
    // shared key, one value would overwrite the other in the slot.
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 156);
}

// Most rows contain the well-formed slot 1 as well, so they show that damage in one place makes
// the save refuse the whole file, not just the damaged part.
void TestMainConfigSave::unreadableFile_data()
{
    QTest::addColumn<QByteArray>("content");   // empty: a folder in the file's place

    const QByteArray good = "[CONFIG_1]\nNameConfig=one\nMain_Fps=90\n\n";
    QByteArray utf16("\xFF\xFE", 2);
    // Puts a zero byte after each ASCII character, which is its UTF-16 form with the low byte
    // first, as the mark FF FE announces.
    for (char c : good)
        utf16.append(c).append('\0');
    QTest::newRow("UTF-16 with a byte-order mark") << utf16;
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF") + good;
    QTest::newRow("line without =") << good + "[CONFIG_2]\nNameConfig=two\nstray words\n";
    // The explicit length is needed because a QByteArray built from a plain literal would stop at
    // the first NUL byte and lose the damage under test.
    QTest::newRow("NUL byte in a value") << good + QByteArray("[CONFIG_2]\nNameConfig=t\0o\n", 27);
    QTest::newRow("NUL byte on a line") << good + QByteArray("[CONFIG_2]\n\0\nNameConfig=two\n", 27);
    QTest::newRow("folder") << QByteArray();
}

void TestMainConfigSave::unreadableFile()
{
    QFETCH(QByteArray, content);
    if (content.isEmpty()) {
        removeFile();
        QVERIFY(QDir().mkdir(presetFile));
    } else {
        writeBytes(content);
    }
    // The window's list has parsed the file before the save.
    Bench b;
    QComboBox *list = b.window->ui->mainConfigComboBox;
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    // Clears any message left from start-up, so the empty status bar checked below shows that this
    // save announced no success.
    b.window->ui->statusBar->clearMessage();
    saveAll(b, 2);

    QCOMPARE(b.watcher.count(), 1);
    QCOMPARE(b.watcher.last().text,
             QStringLiteral("Cannot read _zt4qConfigs.preset\nThe file is left unchanged."
                            "\n\nWarning code: 702"));
    if (content.isEmpty())
        QVERIFY(QFileInfo(presetFile).isDir());
    else
        QCOMPARE(bytes(), content);
    // The refused save must not leave its lock file behind, where it could hold up a later save.
    QVERIFY(!QFile::exists(presetFile + ".lock"));
    QCOMPARE(b.window->ui->statusBar->currentMessage(), QString());
    // Unlike a successful save, a refused one does not move the selection to its slot.
    QCOMPARE(list->currentIndex(), 0);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->itemText(i), shown[i]);
    removeFile();
}

void TestMainConfigSave::unwritableFile()
{
    // A symbolic link into a folder that does not exist: readable as absent,
    // not writable, also for root.
    removeFile();
    // QFile::link takes the target first and the link's own name second. The target is relative
    // and its folders are never created.
    QVERIFY(QFile::link(QStringLiteral("missing/folder/configs.preset"), presetFile));
    Bench b;
    b.window->ui->statusBar->clearMessage();
    saveAll(b, 2);

    QCOMPARE(b.watcher.count(), 1);
    QCOMPARE(b.watcher.last().text,
             QStringLiteral("Cannot write _zt4qConfigs.preset\nThe change is not saved."
                            "\n\nWarning code: 703"));
    QCOMPARE(b.window->ui->statusBar->currentMessage(), QString());
    QCOMPARE(b.window->ui->mainConfigComboBox->currentIndex(), 0);
    // The save must neither create the missing folders nor, as the next check shows, replace the
    // link with a plain file.
    QVERIFY(!QFileInfo::exists(QStringLiteral("missing")));
    QVERIFY(QFileInfo(presetFile).isSymLink());
    QVERIFY(!QFile::exists(presetFile + ".lock"));
    QFile::remove(presetFile);
}

QStringList itemTexts(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// A save the file refuses leaves no trace: not in the file, not in the list,
// and not in the next save that succeeds.
void TestMainConfigSave::refusedThenSaved()
{
    writeBytes("[CONFIG_1]\nNameConfig=one\nMain_Fps=90\n\n[CONFIG_5]\nNameConfig=five\n");
    const QByteArray digest = sha256Of(presetFile);
    Bench b;
    QComboBox *list = b.window->ui->mainConfigComboBox;
    const QStringList shown = itemTexts(list);
    {
        // The guard lives until the end of this block. The save after the block has to succeed, so
        // it must stay outside.
        const UnwritableFile guard(presetFile);
        if (!guard.holds())
            QSKIP("no way to make a file unwritable here");
        b.window->ui->statusBar->clearMessage();
        // Tries both cases: writing over a slot that exists, then filling a free one. Each must
        // raise its own warning.
        saveAll(b, 5, "refused over five");
        saveAll(b, 2, "refused new");
        QCOMPARE(b.watcher.count(), 2);
        for (const auto &seen : b.watcher.seen())
            QVERIFY(seen.text.endsWith("The change is not saved.\n\nWarning code: 703"));
        QCOMPARE(sha256Of(presetFile), digest);
        QCOMPARE(itemTexts(list), shown);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(b.window->ui->statusBar->currentMessage(), QString());
    }
    // Forgets the two expected warnings, so the count of 0 below speaks for the last save alone.
    b.watcher.clear();
    b.window->savePresetMain(3, "three", true, false, false, false, false);

    QCOMPARE(b.watcher.count(), 0);
    // If refused changes stayed pending in memory, this save would carry them along: CONFIG_2
    // would appear here, and slot 5 would bear the name "refused over five".
    QCOMPARE(groups(), (QStringList{"CONFIG_1", "CONFIG_3", "CONFIG_5"}));
    QCOMPARE(group("CONFIG_1"), (QMap<QString, QString>{{"NameConfig", "one"}, {"Main_Fps", "90"}}));
    QCOMPARE(group("CONFIG_5"), (QMap<QString, QString>{{"NameConfig", "five"}}));
    QCOMPARE(group("CONFIG_3").keys(), sorted(detectionKeys + QStringList{"NameConfig"}));
    QCOMPARE(list->itemText(2), QStringLiteral("[MAIN CONF 2]"));
    QCOMPARE(list->itemText(3), QStringLiteral("[MAIN CONF 3] - three"));
    QCOMPARE(list->itemText(5), QStringLiteral("[MAIN CONF 5] - five"));
}

// Beyond the size bound a file is damaged without being parsed: the list
// shows none of its slots, and nothing is written.
void TestMainConfigSave::oversizedFile()
{
    QByteArray text = "[CONFIG_1]\nNameConfig=one\n";
    // Adds groups until the text first exceeds the bound. Each one is a little over 1000 bytes and
    // has its own name, so the file is well formed and its size is the only reason to refuse it.
    for (int k = 0; text.size() <= PresetFile::sizeBound; ++k)
        text += "[Filler" + QByteArray::number(k) + "]\nk=" + QByteArray(1000, 'x') + '\n';
    writeBytes(text);
    const QByteArray digest = sha256Of(presetFile);
    Bench b;
    QComboBox *list = b.window->ui->mainConfigComboBox;
    // Slot 1 stands at the very top of the file, yet it is shown as free: no part of an oversized
    // file is used.
    QCOMPARE(list->itemText(1), QStringLiteral("[MAIN CONF 1]"));
    saveAll(b, 1);

    QCOMPARE(b.watcher.count(), 1);
    QCOMPARE(b.watcher.last().text,
             QStringLiteral("Cannot read _zt4qConfigs.preset\nThe file is left unchanged."
                            "\n\nWarning code: 702"));
    QCOMPARE(sha256Of(presetFile), digest);
    QCOMPARE(list->itemText(1), QStringLiteral("[MAIN CONF 1]"));
}

// Supplies main() with the application object that the window's widgets need. The .moc include
// below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMainConfigSave)
#include "tst_mainconfig_save.moc"
