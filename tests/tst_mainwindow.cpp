// Construction of the main window, its session settings and its closing.

#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include "app/messages.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/modalwatcher.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace fixture;

// Builds the main window from a prepared session and a simulated MIDI platform, then compares its
// tables, widgets, log and stored settings with literal values. The tests write their session
// first, because the window reads it while it is being constructed, then call makeWindow and
// inspect the result; the close tests go on to close the window and read back what it left. Device
// objects, flags and the session file are shared through the fixture namespace, so init resets the
// device state before each test. The program's entry point prepares a shifted screen before the
// application object exists.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void trackedWidgetsInOrder();
    void widgetTables();
    void disconnectedState();
    void testSwitch_data();
    void testSwitch();
    void keyboardSettings_data();
    void keyboardSettings();
    void versionDialog_data();
    void versionDialog();
    void lastMidiModes_data();
    void lastMidiModes();
    void windowCentredOnAvailableArea();
    void storedMaximizedState();
    void startAndInitLines();

    void closeWritesSession_data();
    void closeWritesSession();
    void closeStopsCalibration();
    void closeEndsWhileReadUnanswered();

private:
    // The session must already be written when this is called, since construction reads it.
    std::unique_ptr<MainWindow> makeWindow();

    // Installed by address for the whole run, so it has to live as long as the test object.
    FakeMidiPlatform platform;
    // Made anew for each test, so that popups seen in one test do not count in the next.
    std::unique_ptr<ModalWatcher> watcher;
};

void TestMainWindow::initTestCase()
{
    MidiPlatform::install(&platform);
    // The notes shown by the Version dialog, in this test's program folder.
    QFile notes(QCoreApplication::applicationDirPath() + QStringLiteral("/VersionNotes.txt"));
    // A failed check here ends initTestCase, and Qt Test then runs none of the tests.
    QVERIFY(notes.open(QIODevice::WriteOnly));
    // The text is flushed when the file object goes out of scope, before the first test can open a
    // Version dialog.
    notes.write("V3.54\n- notes\n");
}

void TestMainWindow::init()
{
    resetDeviceState();
    platform.clearPorts();
    platform.clearSent();
    watcher = std::make_unique<ModalWatcher>();
}

void TestMainWindow::cleanup()
{
    // Windows made by a test are locals of that test and are gone by now, so the watcher outlives
    // them.
    watcher.reset();
}

std::unique_ptr<MainWindow> TestMainWindow::makeWindow()
{
    return std::make_unique<MainWindow>();
}

// Builds the expected order by rule instead of as one long list: 6 common entries, 13 per port and
// 4 shared ones after the first port, which makes 6 + 3 * 13 + 4 = 49. Code elsewhere addresses
// these widgets by number, so a change of order is a change of meaning.
void TestMainWindow::trackedWidgetsInOrder()
{
    writeSession(returningUser());
    auto w = makeWindow();
    // These take indexes 0 to 5, so the sections of the first port begin at 6.
    QStringList expected = {"zt4qPortsGroup", "presetsGroup", "anglesParamGroup",
                            "anglesWidget", "globalMidiAngleWidget", "midiTabWidget"};
    const QStringList portSections = {
        "assignGroup",     "notesSetWidget",  "enableGroup",     "midiAllWidget",
        "notesMidiWidget", "CC1MidiWidget",   "CC2MidiWidget",   "notesParamGroup",
        "keyboardSetWidget", "notesScrollArea"};
    const QString suffixes[3] = {"", "_2", "_3"};
    for (int p = 0; p < 3; ++p) {
        // The shared sections sit between the first and the second port. Port one fills 6 to 18,
        // these fill 19 to 22, and port two begins at 23.
        if (p == 1)
            expected << "mainSettingsWidget" << "detectionGroup" << "posXGroup" << "heightGroup";
        for (const QString &name : portSections)
            expected << name + suffixes[p];
        // The effect number counts from 0 and the port number from 1, so the names run from
        // effect01GroupBox to effect23GroupBox.
        for (int e = 0; e < 3; ++e)
            expected << QStringLiteral("effect%1%2GroupBox").arg(e).arg(p + 1);
    }
    // The size is checked first, because the loop below indexes the list up to trackedWidgetCount.
    QCOMPARE(expected.size(), MainWindow::trackedWidgetCount);
    // Fixed points that guard the rule itself: the third section of port one is at 6 + 2 = 8, and
    // port three begins at 23 + 13 = 36.
    QCOMPARE(expected.at(8), QStringLiteral("enableGroup"));
    QCOMPARE(expected.at(19), QStringLiteral("mainSettingsWidget"));
    QCOMPARE(expected.at(23), QStringLiteral("assignGroup_2"));
    QCOMPARE(expected.at(36), QStringLiteral("assignGroup_3"));
    for (int i = 0; i < MainWindow::trackedWidgetCount; ++i) {
        // A null entry stops the test here with the name of the missing widget, before the next
        // line would dereference it.
        QVERIFY2(w->trackedWidgets[i], qPrintable(expected.at(i)));
        QCOMPARE(w->trackedWidgets[i]->objectName(), expected.at(i));
    }
}

// Each table entry is the form's widget of that port and index.
void TestMainWindow::widgetTables()
{
    writeSession(returningUser());
    auto w = makeWindow();
    // The form names the widgets of the first port without a suffix, so port index 1 goes with
    // "_2" and index 2 with "_3".
    const QString sfx[3] = {"", "_2", "_3"};
    // Row is the message source (note, first CC, second CC) and column the field, in the same
    // order as the last two indexes of midiModeCombos.
    const QString modeNames[3][3] = {
        {"ChanNoteComboBox", "NoteNoteComboBox", "VelNoteComboBox"},
        {"ChanCC1ComboBox", "ControlCC1ComboBox", "ValCC1ComboBox"},
        {"ChanCC2ComboBox", "ControlCC2ComboBox", "ValCC2ComboBox"}};
    const QString shiftNames[4] = {"plusHtButton", "minusHtButton", "plusToneButton",
                                   "minusToneButton"};
    // A missing entry becomes readable text that fails the comparison, instead of a crash on a
    // null pointer.
    auto name = [](const QObject *o) { return o ? o->objectName() : QStringLiteral("<null>"); };
    for (int j = 0; j < 16; ++j) {
        // The table counts from 0 and the form from 1: entry 15 is learn_16.
        QCOMPARE(name(w->angleLearnButtons[j]), QStringLiteral("learn_%1").arg(j + 1));
        QCOMPARE(name(w->angleSpinBoxes[j]), QStringLiteral("angleDoubleSpinBox_%1").arg(j + 1));
    }
    for (int p = 0; p < 3; ++p) {
        for (int m = 0; m < 3; ++m) {
            for (int k = 0; k < 3; ++k)
                QCOMPARE(name(w->midiModeCombos[p][m][k]), modeNames[m][k] + sfx[p]);
        }
        for (int i = 0; i < 16; ++i) {
            // The note lists are named from 0, while the labels and buttons of the same beam are
            // named from 1. Index 4 of the second port is X4Z0_ComboBox_2, but X5_Label_2 and
            // enable5Button_2.
            QCOMPARE(name(w->noteCombos[p][i]), QStringLiteral("X%1Z0_ComboBox").arg(i) + sfx[p]);
            QCOMPARE(name(w->beamLabels[p][i]), QStringLiteral("X%1_Label").arg(i + 1) + sfx[p]);
            QCOMPARE(name(w->beamEnableButtons[p][i]),
                     QStringLiteral("enable%1Button").arg(i + 1) + sfx[p]);
            QCOMPARE(name(w->beamAssignButtons[p][i]),
                     QStringLiteral("assign%1Button").arg(i + 1) + sfx[p]);
        }
        for (int k = 0; k < 4; ++k)
            QCOMPARE(name(w->toneShiftButtons[p][k]), shiftNames[k] + sfx[p]);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(name(w->userNotesButtons[p][k]), QStringLiteral("user%1Button").arg(k + 1) + sfx[p]);
        QCOMPARE(name(w->assignAllButtons[p]), "assignAllButton" + sfx[p]);
        QCOMPARE(name(w->saveNotesPresetButtons[p]), "saveNotesPresetButton" + sfx[p]);
        QCOMPARE(name(w->manageNotesPresetButtons[p]), "mngNotesPresetButton" + sfx[p]);
        QCOMPARE(name(w->notesPresetCombos[p]), "notesPresetCombo" + sfx[p]);
        // Construction leaves the keyboard pointers null, so code that uses them has to allow for
        // that.
        QCOMPARE(w->keyboards[p], nullptr);
    }
    // The start-key lists carry the note names, item n = note n.
    for (QComboBox *combo : {w->ui->startKeyComboBox, w->ui->startKeyComboBox_2,
                             w->ui->startKeyComboBox_3}) {
        // One item for each MIDI note number, 0 to 127, which lets the item index serve directly
        // as the note.
        QCOMPARE(combo->count(), 128);
        QCOMPARE(combo->itemText(60), QStringLiteral("C 4"));
    }
    // The first and the last entry start with different values, so filling the whole array with
    // one value would fail here.
    QCOMPARE(w->sentAngles[0], -10000.0);
    QCOMPARE(w->sentAngles[15], 0.0);
    for (int v : w->spinValueCache)
        QCOMPARE(v, -1);
    QCOMPARE(w->latestFirmwareVersion, -1);
    // The flag is raised while the program itself changes widgets; it must be down again once
    // construction has ended.
    QVERIFY(!w->updatingUi);
    QCOMPARE(mappingLearnRow.load(), -1);
    QVERIFY(sendingEnabled);
    // The timer is only configured at this point: it fires once, 1.5 seconds after something
    // starts it.
    QCOMPARE(w->retryTimer.interval(), 1500);
    QVERIFY(w->retryTimer.isSingleShot());
    QVERIFY(!w->retryTimer.isActive());
    // The wheel rule needs the focus, so the value widgets take it by click and tab.
    QCOMPARE(w->ui->FPSSlider->focusPolicy(), Qt::StrongFocus);
    // One sample for each further kind of value widget, the second taken from the third port to
    // show that the suffixed copies are covered too.
    QCOMPARE(w->ui->angleDoubleSpinBox_3->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(w->ui->X5Z0_ComboBox_3->focusPolicy(), Qt::StrongFocus);
}

void TestMainWindow::disconnectedState()
{
    writeSession(returningUser());
    // Both protocol objects are given stale state before the window exists, to show that
    // construction clears the first and does not touch the connection flag of the second.
    comZt4q.setConnected(true);
    comZt4q.setWaitingFeedback(true);
    comDfu.setConnected(true);
    auto w = makeWindow();
    QVERIFY(!comZt4q.isConnected());
    QVERIFY(!comZt4q.isWaitingFeedback());
    QVERIFY(comDfu.isConnected());   // left as it was

    // The firmware page is not among the tabs, yet its title is kept in tabTitles[2], so that the
    // page can be inserted again later under the right name.
    QCOMPARE(w->ui->tabWidget->count(), 2);
    QCOMPARE(w->ui->tabWidget->widget(0), w->ui->mainTab);
    QCOMPARE(w->ui->tabWidget->widget(1), w->ui->mappingTab);
    QCOMPARE(w->ui->tabWidget->tabText(0), QStringLiteral("ZT4Q Settings"));
    QCOMPARE(w->ui->tabWidget->tabText(1), QStringLiteral("External MIDI Mapping"));
    QCOMPARE(w->tabTitles[2], QStringLiteral("Firmware Updater"));
    QCOMPARE(w->ui->tabWidget->currentIndex(), 0);

    // Entry 0, the ports group, stays usable, which is why the loop below starts at 1. The checks
    // use isHidden because this window is not shown, and isVisible would be false for every widget
    // in it.
    QVERIFY(!w->trackedWidgets[0]->isHidden());
    QVERIFY(w->trackedWidgets[0]->isEnabled());
    for (int i = 1; i < MainWindow::trackedWidgetCount; ++i) {
        QVERIFY2(w->trackedWidgets[i]->isHidden(), qPrintable(w->trackedWidgets[i]->objectName()));
        QVERIFY(!w->trackedWidgets[i]->isEnabled());
    }
    QVERIFY(w->ui->midiInComboBox->isEnabled());
    QVERIFY(w->ui->midiOutComboBox->isEnabled());
    // These need a connected unit. The menus that hold them are checked separately below, since an
    // action can be disabled inside an enabled menu.
    for (QAction *a : {w->ui->actionStart, w->ui->actionPause, w->ui->actionStopCal,
                       w->ui->actionRestart, w->ui->actionRestore_Defaults,
                       w->ui->actionSave_in_Memory, w->ui->actionLoad_Firmware_2_0,
                       w->ui->actionLoad_now, w->ui->actionDetection_Assistant,
                       w->ui->actionAuto_Calibration, w->ui->actionLearn_One_Angle,
                       w->ui->actionLearn_All_One_by_One, w->ui->actionInvert_X_Notes})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // A subset of the list above that is taken out of sight as well as disabled.
    for (QAction *a : {w->ui->actionStopCal, w->ui->actionLoad_now, w->ui->actionAuto_Calibration,
                       w->ui->actionInvert_X_Notes})
        QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
    QVERIFY(!w->ui->menuCommands->isEnabled());
    QVERIFY(!w->ui->menuExternal_mapping->isEnabled());
    QVERIFY(w->ui->menuMenu->isEnabled());
    QVERIFY(w->ui->menuOutils->isEnabled());
    QVERIFY(!w->ui->flashProgButton->isEnabled());
    QVERIFY(!w->ui->exitUpdaterButton->isEnabled());
    QCOMPARE(w->ui->firmwareStatusValue->text(), QStringLiteral("Not connected"));
    QCOMPARE(w->ui->statusLabel->text(), QStringLiteral("ZT4Q not connected"));
    // The label has to be moved into the status bar by the window, so its parent is checked as
    // well as its text.
    QCOMPARE(w->ui->statusLabel->parentWidget(), w->ui->statusBar);
}

void TestMainWindow::testSwitch_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("shown");
    // An invalid QVariant stands for a key that is not stored, which must act like a stored false.
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("true") << QVariant(true) << true;
}

// The serial-number button and the legacy updater are service tools.
void TestMainWindow::testSwitch()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, shown);
    QVariantMap session = returningUser();
    // Skipping the insert keeps the key out of the session altogether, instead of storing an empty
    // value.
    if (stored.isValid())
        session.insert("Global Settings/ForTests", stored);
    writeSession(session);
    auto w = makeWindow();
    // The global flag, the button and the action have to agree; they are checked separately
    // because each is set on its own object.
    QCOMPARE(forTests, shown);
    // The button is asked with isHidden, since its window is not shown. An action has no such
    // dependence, so isVisible serves there.
    QCOMPARE(!w->ui->SNButton->isHidden(), shown);
    QCOMPARE(w->ui->actionLoad_Firmware->isVisible(), shown);
    QCOMPARE(w->ui->actionLoad_Firmware->isEnabled(), shown);
}

void TestMainWindow::keyboardSettings_data()
{
    QTest::addColumn<QVariantMap>("session");
    QTest::addColumn<QList<int>>("keys");     // count, first key, per port
    QTest::addColumn<QList<bool>>("sendOnClick");
    QTest::addColumn<bool>("maximized");

    // The three ports get different values throughout, so that a mix-up of suffixes cannot go
    // unnoticed.
    QVariantMap stored = returningUser();
    const QList<QPair<QString, QVariant>> values = {
        {"NKeys", 30},   {"StartKey", 36},    {"SendOnClick", false},
        {"NKeys_2", 88}, {"StartKey_2", 21},  {"SendOnClick_2", true},
        {"NKeys_3", 24}, {"StartKey_3", 100}, {"SendOnClick_3", false}};
    for (const auto &kv : values)
        stored.insert("Global Settings/" + kv.first, kv.second);
    // The keys list holds pairs: port index 1 reads entries 2 and 3, here a count of 88 and first
    // key 21.
    QTest::newRow("restored") << stored << QList<int>{30, 36, 88, 21, 24, 100}
                              << QList<bool>{false, true, false} << false;

    // Without stored values the count is 60 for each port, but only the first port starts at note
    // 48; the others start at 0.
    QTest::newRow("group without keyboard keys")
        << returningUser() << QList<int>{60, 48, 60, 0, 60, 0} << QList<bool>{true, true, true}
        << false;

    // First start: counts and first keys set, send-on-click as the form has it.
    Ui_MainWindow form;
    // A second, bare copy of the form supplies the initial check marks, so this row follows the
    // form when its defaults are edited.
    QMainWindow host;
    form.setupUi(&host);
    // The session holds the current version, which keeps the Version dialog from opening, but no
    // window or keyboard settings. Such a start is expected to open maximized.
    QTest::newRow("first start")
        << QVariantMap{{"Last_Version/Version", softwareVersion}} << QList<int>{60, 48, 60, 0, 60, 0}
        << QList<bool>{form.sendOnClickCheckBox->isChecked(), form.sendOnClickCheckBox_2->isChecked(),
                       form.sendOnClickCheckBox_3->isChecked()}
        << true;
}

void TestMainWindow::keyboardSettings()
{
    QFETCH(QVariantMap, session);
    QFETCH(QList<int>, keys);
    QFETCH(QList<bool>, sendOnClick);
    QFETCH(bool, maximized);
    writeSession(session);
    auto w = makeWindow();
    const QSpinBox *counts[3] = {w->ui->nKeysSpinBox, w->ui->nKeysSpinBox_2, w->ui->nKeysSpinBox_3};
    const QComboBox *firsts[3] = {w->ui->startKeyComboBox, w->ui->startKeyComboBox_2,
                                  w->ui->startKeyComboBox_3};
    const QCheckBox *sends[3] = {w->ui->sendOnClickCheckBox, w->ui->sendOnClickCheckBox_2,
                                 w->ui->sendOnClickCheckBox_3};
    for (int p = 0; p < 3; ++p) {
        // With p = 2 this reads entry 4 for the count and entry 5 for the first key.
        QCOMPARE(counts[p]->value(), keys.at(2 * p));
        QCOMPARE(firsts[p]->currentIndex(), keys.at(2 * p + 1));
        QCOMPARE(sends[p]->isChecked(), sendOnClick.at(p));
    }
    QCOMPARE(w->isMaximized(), maximized);
    // Restoring the values changes many widgets, so the guard flag is checked once more after a
    // session with stored settings.
    QVERIFY(!w->updatingUi);
}

void TestMainWindow::versionDialog_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("shown");
    QTest::newRow("first start") << QVariant() << true;
    QTest::newRow("older version") << QVariant(353) << true;
    // A higher stored number also brings the dialog up: what counts is that the number differs,
    // not that it is lower.
    QTest::newRow("newer version") << QVariant(360) << true;
    QTest::newRow("this version") << QVariant(354) << false;
}

void TestMainWindow::versionDialog()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, shown);
    QVariantMap session = returningUser();
    // The base session already holds a version, so it is taken out before the row's own value, if
    // there is one, goes in.
    session.remove("Last_Version/Version");
    if (stored.isValid())
        session.insert("Last_Version/Version", stored);
    writeSession(session);
    // The version is stored before the dialog runs.
    watcher->setDefaultDelay(50);
    QVariant storedWhileShown;
    QTimer probe;
    // The dialog opens inside makeWindow, which does not return until it is closed. Only a timer
    // running in the dialog's own event loop can look at the session in between; the 50 ms delay
    // gives it time to fire.
    connect(&probe, &QTimer::timeout, this, [&] {
        // Only the first reading is kept, so a value written later, while the dialog closes, could
        // not hide a late store.
        if (QApplication::activeModalWidget() && !storedWhileShown.isValid())
            storedWhileShown = sessionValue("Last_Version/Version");
    });
    probe.start(1);
    auto w = makeWindow();
    probe.stop();
    int dialogs = 0;
    for (const ModalWatcher::Seen &s : watcher->seen())
        dialogs += s.className == QLatin1String("VersionDialog");
    // The two comparisons together also rule out other popups: the total seen must equal the
    // number of Version dialogs.
    QCOMPARE(dialogs, shown ? 1 : 0);
    QCOMPARE(watcher->count(), dialogs);
    QCOMPARE(sessionValue("Last_Version/Version").toInt(), 354);
    // Without a dialog the probe has nothing to record, so the value is compared only for the rows
    // that show one.
    if (shown)
        QCOMPARE(storedWhileShown.toInt(), 354);
}

void TestMainWindow::lastMidiModes_data()
{
    QTest::addColumn<QStringList>("stored");   // six values; "" = key absent
    QTest::addColumn<QList<int>>("expected");
    // The default alternates: 4 for the first effect of a port and 1 for the second.
    QTest::newRow("absent") << QStringList(6, QString()) << QList<int>{4, 1, 4, 1, 4, 1};
    // Covers both ends of the accepted range, 0 and 4; the row below tries 5 and -1, the nearest
    // values outside it.
    QTest::newRow("valid") << QStringList{"0", "2", "3", "4", "1", "0"}
                           << QList<int>{0, 2, 3, 4, 1, 0};
    // Out of range or not a number: the default, never a kind that would
    // spill into the other effect's bits of the enable byte.
    QTest::newRow("invalid") << QStringList{"5", "-1", "abc", "127", "2.5", ""}
                             << QList<int>{4, 1, 4, 1, 4, 1};
}

void TestMainWindow::lastMidiModes()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, expected);
    // The order must match the kinds array below, and the port numbers in the keys do not follow
    // the widget suffixes: entry 2 is the Port3 key and belongs to DescCC1ComboBox_2.
    const QString keys[6] = {"LastMidiMode_Port1_Eff1", "LastMidiMode_Port1_Eff2",
                             "LastMidiMode_Port3_Eff1", "LastMidiMode_Port3_Eff2",
                             "LastMidiMode_Port4_Eff1", "LastMidiMode_Port4_Eff2"};
    QVariantMap session = returningUser();
    for (int i = 0; i < 6; ++i) {
        // An empty string in the row means that the key is left out, not that an empty value is
        // stored.
        if (!stored.at(i).isEmpty())
            session.insert("MIDI Settings/" + keys[i], stored.at(i));
    }
    writeSession(session);
    auto w = makeWindow();
    const QComboBox *kinds[6] = {w->ui->DescCC1ComboBox,   w->ui->DescCC2ComboBox,
                                 w->ui->DescCC1ComboBox_2, w->ui->DescCC2ComboBox_2,
                                 w->ui->DescCC1ComboBox_3, w->ui->DescCC2ComboBox_3};
    for (int i = 0; i < 6; ++i) {
        // The array and the list on screen are set separately, so both are compared.
        QCOMPARE(w->lastMidiModes[i], expected.at(i));
        QCOMPARE(kinds[i]->currentIndex(), expected.at(i));
    }
}

void TestMainWindow::windowCentredOnAvailableArea()
{
    writeSession(returningUser());
    auto w = makeWindow();
    QVERIFY(!w->isMaximized());
    // The size is compared first, since the position that centres the window depends on it.
    QCOMPARE(w->geometry().size(), QSize(700, 560));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the offscreen platform has a known screen position, the one written by main. Elsewhere
    // the area is whatever the desktop reports.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QCOMPARE(area.topLeft(), QPoint(300, 200));
    // QRect::center rounds to whole pixels, so one pixel of difference is allowed. Centring as if
    // the area began at 0, 0 would be off by 300 and 200 and fail clearly.
    const QPoint offset = w->geometry().center() - area.center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestMainWindow::storedMaximizedState()
{
    QVariantMap session = returningUser();
    // The same session without this key gives a normal window, so the maximized state can come
    // only from the stored value.
    session.insert("Global Settings/MaxWin", 1);
    writeSession(session);
    auto w = makeWindow();
    QVERIFY(w->isMaximized());
}

void TestMainWindow::startAndInitLines()
{
    // Earlier windows write to the same log, so it is removed before this one is built; otherwise
    // their lines could satisfy the search.
    QFile::remove(logFileName());
    writeSession(returningUser());
    auto w = makeWindow();
    QFile log(logFileName());
    // The window is still open here, so the lines must have reached the file without waiting for
    // its closing.
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(log.readAll());
    const int start = text.indexOf(QStringLiteral("> \n===================== Starting... ")
                                   + QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion());
    QVERIFY(start >= 0);
    // The search begins at the start line, so the order of the two is tested as well. A missing
    // line gives -1, which fails too because start is at least 0.
    QVERIFY(text.indexOf(QStringLiteral("> Init OK"), start) > start);
}

void TestMainWindow::closeWritesSession_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximized") << true;
}

void TestMainWindow::closeWritesSession()
{
    QFETCH(bool, maximized);
    QVariantMap session = returningUser();
    session.insert("Global Settings/ForTests", true);
    writeSession(session);
    auto w = makeWindow();
    w->show();
    if (maximized)
        w->showMaximized();
    else
        w->resize(720, 580);
    // Lets the new size or the maximized state take effect before the close reads it.
    QCoreApplication::processEvents();
    // One setting of each port is changed and the rest left alone, so the expected list shows both
    // that changes are stored and that they do not spill over to another port.
    w->ui->nKeysSpinBox_2->setValue(40);
    w->ui->startKeyComboBox_3->setCurrentIndex(12);
    w->ui->sendOnClickCheckBox->setChecked(false);
    // Entry 3 is the second effect of the second port, stored under LastMidiMode_Port3_Eff2.
    w->lastMidiModes[3] = 2;
    // Leaves only what the close itself writes for the log check at the end.
    QFile::remove(logFileName());

    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    // The maximized row expects 700 by 560, the window's normal size, not the size it has while
    // filling the screen.
    const QVariantMap expected = {
        {"Global Settings/MaxWin", maximized ? 1 : 0},
        {"Global Settings/Width", maximized ? 700 : 720},
        {"Global Settings/Height", maximized ? 560 : 580},
        {"Global Settings/ForTests", true},
        {"Global Settings/Ext MIDI In", "No Device"},
        {"Global Settings/Ext MIDI Out", "No Device"},
        {"Global Settings/NKeys", 60},
        {"Global Settings/StartKey", 48},
        {"Global Settings/SendOnClick", false},
        {"Global Settings/NKeys_2", 40},
        {"Global Settings/StartKey_2", 0},
        {"Global Settings/SendOnClick_2", true},
        {"Global Settings/NKeys_3", 60},
        {"Global Settings/StartKey_3", 12},
        {"Global Settings/SendOnClick_3", true},
        {"MIDI Settings/LastMidiMode_Port1_Eff1", 4},
        {"MIDI Settings/LastMidiMode_Port1_Eff2", 1},
        {"MIDI Settings/LastMidiMode_Port3_Eff1", 4},
        {"MIDI Settings/LastMidiMode_Port3_Eff2", 2},
        {"MIDI Settings/LastMidiMode_Port4_Eff1", 4},
        {"MIDI Settings/LastMidiMode_Port4_Eff2", 1},
        {"Last_Version/Version", 354},
    };
    // Both sides are compared as text, because an INI file does not keep the type of a value: a
    // number may come back as a string.
    const QSettings file(sessionFile, QSettings::IniFormat);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(file.value(it.key()).toString(), it.value().toString());

    QFile log(logFileName());
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    QVERIFY(log.readAll().contains("> Exit Ok\n=====================\n"));
}

void TestMainWindow::closeStopsCalibration()
{
    writeSession(returningUser());
    auto w = makeWindow();
    // The visible stop action is the only sign of a running calibration that this test gives; the
    // close has to act on it.
    w->ui->actionStopCal->setVisible(true);
    QVERIFY(w->close());
    QVERIFY(stopCalibrationRequested);
}

// A close that comes while a read waits for a unit that never answers is put
// off until that read has ended on its own bound; then it closes the ports.
void TestMainWindow::closeEndsWhileReadUnanswered()
{
    writeSession(returningUser());
    auto w = makeWindow();
    // The window's first look for the unit, over no ports, comes first.
    QCoreApplication::processEvents();
    // The ports appear only after the window has looked for the unit, and are opened by hand
    // below, so no automatic connection sends messages of its own.
    platform.addOutput("ZT4Q Interactive");
    platform.addInput("MIDIIN2 (ZT4Q Interactive)");
    QCOMPARE(ztOutPort.open(0), 0u);
    QCOMPARE(ztInPort.open(0, w.get()), 0u);
    QCOMPARE(ztInPort.start(), 0u);
    comZt4q.setConnected(true);
    // The file is removed so that the key count read at the end can only come from this close.
    QFile::remove(sessionFile);

    QElapsedTimer clock;
    // The timer fires inside the event loop that readParameter runs while it waits, so the close
    // arrives in the middle of the read.
    QTimer::singleShot(50, w.get(), [&] {
        clock.start();
        w->close();
    });
    // The close waits for the read's own end, its failure told before it.
    const int value = comZt4q.readParameter(5);
    // -1 is the result of a read that got no answer, so the close has not produced a value of its
    // own.
    QCOMPARE(value, -1);
    // The postponed close may run only after the read has returned, so the test waits for the port
    // to be released instead of checking at once. The 5 seconds only keep a hang finite.
    QTRY_VERIFY_WITH_TIMEOUT(ztOutPort.currentPortName().isEmpty(), 5000);
    // The clock started with the close, not with the read, so this is how long the user would
    // wait: less than 3 seconds.
    const qint64 closedAfter = clock.elapsed();
    QVERIFY2(closedAfter < 3000, qPrintable(QString::number(closedAfter)));
    QVERIFY(!comZt4q.isConnected());
    QVERIFY(ztOutPort.currentPortName().isEmpty());
    QVERIFY(ztInPort.currentPortName().isEmpty());
    // Shows that the postponed close still stores the session and does not just release the ports.
    QCOMPARE(sessionValue("Global Settings/NKeys").toInt(), 60);
    // The request went out once; nothing was sent after the close.
    const QList<FakeMidiPlatform::Sent> sent = platform.sent();
    QVERIFY(!sent.isEmpty());
    // 0xB7 is a control change on MIDI channel 8, and its second data byte carries the number of
    // the parameter asked for, 5.
    QCOMPARE(sent.first().status(), quint8(0xB7));
    QCOMPARE(sent.first().data2(), quint8(5));
    QCOMPARE(platform.staleSends(), 0);
}

// On the offscreen platform the screen gets an available area that does not
// start at 0, 0, so that centring on it is tested for real.
int main(int argc, char *argv[])
{
    // Must come before QApplication is constructed, because that is when the platform plugin is
    // loaded and reads its options.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile config(QDir::current().absoluteFilePath(QStringLiteral("offscreen-screen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens": [{"name": "shifted", "x": 300, "y": 200, "width": 1600,)"
                         R"( "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            // Closing flushes the text, so the plugin finds a complete file when it opens it.
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
        }
    }
    QApplication app(argc, argv);
    // Created after the application object, since the tests build widgets and those need it.
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
