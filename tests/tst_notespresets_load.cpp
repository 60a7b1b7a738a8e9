// Loading notes presets and user notes files into a port of the simulated
// unit: what reaches the unit, the port's combos and keyboard, refused files,
// checked values, notes the unit does not confirm, and the preset lists.

#include "tests/tst_notespresets_fixture.h"

#include <QPushButton>

using namespace presetfiles;
using notes::Marks;
using readout::Bench;
using readout::Message;
using readout::messagesOf;

namespace {

// Eight beams, four port pairs: every port has a keyboard from note 48 on.
const QMap<int, int> eightBeams{{1, 8}, {127, 4}};

std::unique_ptr<Bench> loadedBench(const QMap<int, int> &unit = eightBeams)
{
    return notes::connectedBench(unit);
}

// The write of a beam's note and its read-back.
QList<Message> noteLoad(int port, int beam, int note)
{
    // Writing and reading back use different addresses: port index 1, beam index 3 and note 64
    // give {0xB4, 67, 64}, then {0xB7, 126, 19} to ask for parameter 128 + 19.
    return {{0xB4, 48 + 16 * port + beam, note}, {0xB7, 126, 16 * port + beam}};
}

// An answer that never matches the request: three of them fail a read.
SimFault garbled()
{
    return SimFault::wrongAnswer({0xB7, 99, 0, 1});
}

} // namespace

// The tests write preset files as raw bytes, load them through the window's methods or widgets,
// and check the messages sent, the dialogs, combos, keyboard marks, status line and log. Port
// indices 0, 1 and 2 are ports 1, 3 and 4. A load writes and reads back one beam at a time, in
// beam order, and skips beams for which the file gives no usable note.
class TestNotesPresetsLoad : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so a file left by an earlier row, also a failed
    // one, cannot be picked up by the next.
    void init() { removeAll(); }
    void cleanupTestCase() { removeAll(); }

    void presetIntoPort3();
    void userSlot();
    void throughTheWidgets();
    void missingPreset();
    void userFileRefused_data();
    void userFileRefused();
    void damagedFile_data();
    void damagedFile();
    void keyboardOfTheBeamsInUse();
    void noteNotConfirmed_data();
    void noteNotConfirmed();
    void badValues_data();
    void badValues();
    void unitLost();
    void noUnit();
    void lists();
};

void TestNotesPresetsLoad::presetIntoPort3()
{
    // Group names match without regard to case, key names do not: [prst_4] is found as preset 4,
    // while note2 is not Note2 and its beam is left alone.
    writeBytes(notesFile, "[prst_4]\nNamePreset=four\nNote0=60\nnote2=70\nNote3=64\n");
    auto b = loadedBench();
    QVERIFY(b);
    const QList<int> before = notes::comboNotes(*b, 1);
    b->window->loadNotesPreset(1, 4);

    QCOMPARE(messagesOf(b->sent()), noteLoad(1, 0, 60) + noteLoad(1, 3, 64));
    QCOMPARE(b->watcher.count(), 0);
    QList<int> combos = before;
    combos[0] = 60;
    combos[3] = 64;
    QCOMPARE(notes::comboNotes(*b, 1), combos);
    // Marks count the notes loaded, not the beams: 64 belongs to the fourth beam but is the second
    // note loaded, so it gets "(2)". Beams the preset leaves out have no mark, though their combos
    // keep a note.
    QCOMPARE(notes::marks(b->window.get(), 1), (Marks{{60, "(1)"}, {64, "(2)"}}));
    QCOMPARE(statusText(*b), QStringLiteral("===== Notes Preset 4 loaded ====="));
    // The guard must be down again after a load, or later widget actions would be ignored, as
    // throughTheWidgets() shows for a user button.
    QVERIFY(!b->window->updatingUi);
}

void TestNotesPresetsLoad::userSlot()
{
    writeBytes(userFile(2), "[General]\nValid=true\nNote1=61\nNote15=62\n");
    auto b = loadedBench();
    QVERIFY(b);
    b->window->loadNotesUser(2, QStringLiteral("_User2"));

    QCOMPARE(messagesOf(b->sent()), noteLoad(2, 1, 61) + noteLoad(2, 15, 62));
    QCOMPARE(b->watcher.count(), 0);
    // Note 62 goes to beam index 15 and is sent to the unit, but with eight beams in use it gets
    // no mark.
    QCOMPARE(notes::marks(b->window.get(), 2), (Marks{{61, "(1)"}}));
    QCOMPARE(statusText(*b), QStringLiteral("===== _User2 loaded ====="));
}

void TestNotesPresetsLoad::throughTheWidgets()
{
    writeBytes(notesFile, "[PRST_1]\nNote5=50\n\n[PRST_2]\nNote6=51\n");
    writeBytes(userFile(3), "[General]\nValid=true\nNote7=52\n");
    auto b = loadedBench();
    QVERIFY(b);
    b->window->updateNotesPresetList();
    QComboBox *combo = b->window->notesPresetCombos[2];
    // The entry's index is the preset number, with the prompt at 0, so choosing index 2 loads
    // PRST_2.
    combo->setCurrentIndex(2);
    QCOMPARE(messagesOf(b->sent()), noteLoad(2, 6, 51));

    // The prompt loads nothing.
    b->clearSent();
    combo->setCurrentIndex(0);
    QCOMPARE(b->sent().size(), 0);
    // Nor a refill, also of a selected preset.
    combo->setCurrentIndex(1);
    b->clearSent();
    b->window->updateNotesPresetList();
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(b->sent().size(), 0);

    b->window->userNotesButtons[0][2]->click();
    QCOMPARE(messagesOf(b->sent()), noteLoad(0, 7, 52));
    QCOMPARE(statusText(*b), QStringLiteral("===== _User3 loaded ====="));
    // A user button under the guard does nothing.
    b->clearSent();
    b->window->updatingUi = true;
    b->window->userNotesButtons[0][2]->click();
    b->window->updatingUi = false;
    QCOMPARE(b->sent().size(), 0);
    QCOMPARE(b->watcher.count(), 0);
}

void TestNotesPresetsLoad::missingPreset()
{
    writeBytes(notesFile, "[PRST_1]\nNote0=60\n\n[PRST_9]\nNote0=61\n");
    auto b = loadedBench();
    QVERIFY(b);
    b->window->updateNotesPresetList();
    // Preset 9 goes after the list was built.
    writeBytes(notesFile, "[PRST_1]\nNote0=60\n");
    QComboBox *combo = b->window->notesPresetCombos[1];
    // The list still offers preset 9, so the load finds its group gone. The combo must fall back
    // to the prompt, or it would show a preset that was not loaded.
    combo->setCurrentIndex(9);

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().text,
             QStringLiteral("Cannot open PRST_9\nIn _zt4qNotes.preset\n\nWarning code: 1010"));
    QCOMPARE(b->watcher.last().icon, QMessageBox::Warning);
    QVERIFY(logText().contains(QStringLiteral("Err 1010 _ ")));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->itemText(0), QStringLiteral("[Select Preset]"));
    QCOMPARE(b->sent().size(), 0);
    QCOMPARE(statusText(*b), QString());
}

void TestNotesPresetsLoad::userFileRefused_data()
{
    QTest::addColumn<QByteArray>("text");   // empty: no file

    // All sixteen notes are good, so a refusal can come from the Valid key alone.
    QByteArray allNotes = "[General]\n";
    for (int i = 0; i < 16; ++i)
        allNotes += "Note" + QByteArray::number(i) + "=60\n";
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("notes without Valid") << allNotes;
    QTest::newRow("valid in lower case") << allNotes + "valid=true\n";
    // Under a group the key is Group/Valid, not the top-level Valid that is looked for.
    QTest::newRow("Valid in a group") << allNotes + "[Group]\nValid=true\n";
}

void TestNotesPresetsLoad::userFileRefused()
{
    QFETCH(QByteArray, text);
    if (!text.isEmpty())
        writeBytes(userFile(1), text);
    auto b = loadedBench();
    QVERIFY(b);
    b->window->userNotesButtons[1][0]->click();

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().text,
             QStringLiteral("Cannot open _User1_Notes.preset\n\nWarning code: 1012"));
    QCOMPARE(b->sent().size(), 0);
    QCOMPARE(statusText(*b), QString());
}

void TestNotesPresetsLoad::damagedFile_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<QByteArray>("damaged");
    // One text serves both loads: the user file needs the top-level Valid and Note0, the preset
    // load the [PRST_1] group.
    const QByteArray good = "[General]\nValid=true\nNote0=60\n\n[PRST_1]\nNote0=61\n";
    for (bool user : {false, true}) {
        for (const auto &[name, damaged] : damagedContents(good))
            QTest::addRow("%s, %s", user ? "user file" : "preset", name.constData())
                << user << damaged;
    }
}

// A file that does not read as INI is said to be damaged, not missing its
// preset; nothing reaches the unit.
void TestNotesPresetsLoad::damagedFile()
{
    QFETCH(bool, user);
    QFETCH(QByteArray, damaged);
    const QString file = user ? userFile(1) : notesFile;
    writeDamaged(file, damaged);
    auto b = loadedBench();
    QVERIFY(b);
    QComboBox *combo = b->window->notesPresetCombos[1];
    if (user)
        b->window->userNotesButtons[1][0]->click();
    else
        combo->setCurrentIndex(1);

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().text, "Cannot read " + file
                                         + "\nThe file is left unchanged.\n\nWarning code: 1014");
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(b->sent().size(), 0);
    QCOMPARE(statusText(*b), QString());
    // QSettings writes changes back to its file, so the bytes are compared to show that the
    // refused load left them alone.
    QVERIFY(unchanged(file, damaged));
    removeFile(file);
}

void TestNotesPresetsLoad::keyboardOfTheBeamsInUse()
{
    QByteArray text = "[PRST_3]\n";
    for (int i = 0; i < 16; ++i)
        text += "Note" + QByteArray::number(i) + '=' + QByteArray::number(70 + i) + '\n';
    writeBytes(notesFile, text);
    auto b = loadedBench();
    QVERIFY(b);
    b->window->loadNotesPreset(1, 3);

    QList<Message> expected;
    for (int i = 0; i < 16; ++i)
        expected << noteLoad(1, i, 70 + i);
    QCOMPARE(messagesOf(b->sent()), expected);
    QCOMPARE(notes::unitNotes(*b, 1), range(70, 16));
    // All sixteen notes are stored in the unit, 70 to 85, but the keyboard marks the eight beams
    // in use, 70 to 77.
    QCOMPARE(notes::marks(b->window.get(), 1), notes::beamMarks(range(70, 8)));
}

void TestNotesPresetsLoad::noteNotConfirmed_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<int>("code");
    QTest::newRow("preset") << false << 1009;
    QTest::newRow("user file") << true << 1011;
}

void TestNotesPresetsLoad::noteNotConfirmed()
{
    QFETCH(bool, user);
    QFETCH(int, code);
    writeBytes(notesFile, "[PRST_1]\nNote0=60\nNote1=61\nNote2=62\n");
    writeBytes(userFile(1), "[General]\nValid=true\nNote0=60\nNote1=61\nNote2=62\n");
    auto b = loadedBench();
    QVERIFY(b);
    // The unit keeps beam 1's note below 50.
    b->unit->unit.setStoreHook(129, [](int written) { return qMin(written, 49); });
    if (user)
        b->window->loadNotesUser(0, QStringLiteral("_User1"));
    else
        b->window->loadNotesPreset(0, 1);

    // The load goes on after the beam the unit did not confirm.
    QCOMPARE(messagesOf(b->sent()), noteLoad(0, 0, 60) + noteLoad(0, 1, 61) + noteLoad(0, 2, 62));
    QCOMPARE(notes::shownCodes(b->watcher), QList<int>{code});
    QVERIFY(b->watcher.last().text.startsWith("No Feedback / Error on Feedback received."));
    // Combo and keyboard show the file's note 61, not the 49 the unit holds.
    QCOMPARE(b->window->noteCombos[0][1]->currentIndex(), 61);
    QCOMPARE(notes::marks(b->window.get(), 0), (Marks{{60, "(1)"}, {61, "(2)"}, {62, "(3)"}}));
}

void TestNotesPresetsLoad::badValues_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<QByteArray>("text");   // as in the file
    QTest::addColumn<QString>("logged");    // as in the log line

    // Each pair is the text in the file and the value as the log prints it. 128 is one above the
    // highest MIDI data value, 99999999999 does not fit a 32-bit int, and "60.0" is refused
    // although it equals 60. QSettings reads "1,2" as a list and the @Variant text as a time.
    const QList<QPair<QByteArray, QString>> values{
        {"200", "200"}, {"-1", "-1"}, {"abc", "abc"}, {"99999999999", "99999999999"},
        {"128", "128"}, {"60.0", "60.0"}, {"1,2", "1, 2"},
        {"@Variant(\\0\\0\\0\\xf\\0\\x38\\xc3@)", "@QTime(01:02:00.000)"}};
    for (bool user : {false, true}) {
        for (const auto &[text, logged] : values)
            QTest::addRow("%s %s", user ? "user" : "preset", text.constData())
                << user << text << logged;
    }
}

void TestNotesPresetsLoad::badValues()
{
    QFETCH(bool, user);
    QFETCH(QByteArray, text);
    QFETCH(QString, logged);
    // The bad value stands between two good notes, so the test shows that skipping it does not
    // stop the load.
    writeBytes(notesFile, "[PRST_2]\nNote0=60\nNote1=" + text + "\nNote2=62\n");
    writeBytes(userFile(3), "[General]\nValid=true\nNote0=60\nNote1=" + text + "\nNote2=62\n");
    auto b = loadedBench();
    QVERIFY(b);
    const int before = b->window->noteCombos[0][1]->currentIndex();
    if (user)
        b->window->loadNotesUser(0, QStringLiteral("_User3"));
    else
        b->window->loadNotesPreset(0, 2);

    QCOMPARE(messagesOf(b->sent()), noteLoad(0, 0, 60) + noteLoad(0, 2, 62));
    QVERIFY(notes::dataBytesValid(b->sent()));
    QCOMPARE(b->watcher.count(), 0);
    QCOMPARE(b->window->noteCombos[0][1]->currentIndex(), before);
    // The ignored beam uses up no number: 62 is the third beam's note but the second one loaded,
    // hence "(2)".
    QCOMPARE(notes::marks(b->window.get(), 0), (Marks{{60, "(1)"}, {62, "(2)"}}));
    const QString source = user ? userFile(3) : QStringLiteral("PRST_2");
    // The line end right after the value makes sure that the log line stops there and adds nothing
    // to it.
    QVERIFY2(logText().contains(QStringLiteral("Preset value ignored: ") + source + " Note1="
                                + logged + '\n'),
             qPrintable(logText().right(300)));
}

void TestNotesPresetsLoad::unitLost()
{
    writeBytes(notesFile, "[PRST_1]\nNote0=60\nNote1=61\nNote2=62\n");
    auto b = loadedBench();
    QVERIFY(b);
    // As after the connection: a read that times out puts the window into
    // the disconnected state.
    QObject::connect(&comZt4q, &ComHwZt4q::comFailed, b->window.get(),
                     &MainWindow::setDisconnectedState);
    // No answer at all to the read-back of beam index 1, so it times out. An answer with a wrong
    // note would let the load go on, as in noteNotConfirmed().
    b->rules << Bench::Rule{129, 1, 1000, std::nullopt};
    b->window->loadNotesPreset(0, 1);

    const QList<Message> writes = messagesOf(b->writes());
    // Controller 49 goes out before its read-back fails; 50 belongs to the next beam and must not
    // follow once the connection is gone.
    QVERIFY(writes.contains(Message{0xB4, 49, 61}));
    QVERIFY(!writes.contains(Message{0xB4, 50, 62}));
    QVERIFY(!comZt4q.isConnected());
    QVERIFY(statusText(*b) != QStringLiteral("===== Notes Preset 1 loaded ====="));
}

void TestNotesPresetsLoad::noUnit()
{
    writeBytes(notesFile, "[PRST_1]\nNote0=60\n");
    writeBytes(userFile(1), "[General]\nValid=true\nNote0=60\n");
    Bench b;
    // Preset 7 and _User2 do not exist, yet no warning comes up: with no unit connected a load
    // ends before it reports on the file.
    b.window->loadNotesPreset(0, 1);
    b.window->loadNotesPreset(0, 7);
    b.window->loadNotesUser(0, QStringLiteral("_User1"));
    b.window->loadNotesUser(0, QStringLiteral("_User2"));
    QCOMPARE(b.sent().size(), 0);
    QCOMPARE(b.watcher.count(), 0);
    QCOMPARE(statusText(b), QString());
}

void TestNotesPresetsLoad::lists()
{
    writeBytes(notesFile, "[General]\nValid=true\n\n[PRST_1]\nNamePreset=Blues\nNote0=60\n\n"
                          "[prst_7]\nNote0=61\n\n[PRST_9]\nNamePreset=nine\n\n"
                          "[PRST_128]\nNamePreset=last\n");
    Bench b;
    for (QComboBox *combo : b.window->notesPresetCombos) {
        QCOMPARE(combo->count(), 129);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->itemText(0), QStringLiteral("[Select Preset]"));
        QCOMPARE(combo->itemText(1), QStringLiteral("[PRST 1] - Blues"));
        QCOMPARE(combo->itemText(2), QStringLiteral("[PRST 2]"));
        // A group that exists without a NamePreset shows the dash and nothing after it; preset 2,
        // which has no group, shows no dash.
        QCOMPARE(combo->itemText(7), QStringLiteral("[PRST 7] - "));
        QCOMPARE(combo->itemText(128), QStringLiteral("[PRST 128] - last"));
    }
    // Each list keeps a selection whose preset is still there.
    QComboBox *const *combos = b.window->notesPresetCombos;
    for (int p = 0; p < 3; ++p) {
        // Selecting an entry normally starts a load; the blocker keeps this step to the selection
        // alone.
        const QSignalBlocker blocker(combos[p]);
        // 9 stays in the new file under another name, 7 is dropped from it and 4 is in neither
        // file. The refill therefore keeps the first selection and puts the other two back on the
        // prompt.
        combos[p]->setCurrentIndex(QList<int>{9, 7, 4}[p]);
    }
    writeBytes(notesFile, "[PRST_1]\nNamePreset=Blues\n\n[PRST_9]\nNamePreset=renamed\n");
    b.window->updateNotesPresetList();
    QCOMPARE(combos[0]->currentIndex(), 9);
    QCOMPARE(combos[0]->itemText(9), QStringLiteral("[PRST 9] - renamed"));
    QCOMPARE(combos[1]->currentIndex(), 0);
    QCOMPARE(combos[2]->currentIndex(), 0);
    QCOMPARE(combos[1]->itemText(7), QStringLiteral("[PRST 7]"));
    QVERIFY(!b.window->updatingUi);
    QCOMPARE(b.watcher.count(), 0);
}

QTEST_MAIN(TestNotesPresetsLoad)
#include "tst_notespresets_load.moc"
