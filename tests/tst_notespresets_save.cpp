// Saving a port's notes into a notes preset or a user notes file: the
// files' contents afterwards, notes the unit does not give, files that must
// not be written, and a save through the port page's Save dialog.

#include "tests/tst_notespresets_fixture.h"

#include "presets/savenotesdialog.h"
#include "tests/support/filechecks.h"
#include "ui_savenotesdialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace presetfiles;
using readout::Bench;

namespace {

// Port 1 plays 60..75, port 3 80..95, port 4 100..115.
std::unique_ptr<Bench> savingBench()
{
    // Parameter 128 + 16 * p + i holds note i of port index p, where index 0 is Port 1, 1 is Port
    // 3 and 2 is Port 4. Each port starts 20 notes higher than the one before, so notes taken from
    // the wrong port show up in a comparison. For example p = 1, i = 5 puts note 85 at parameter
    // 149.
    QMap<int, int> unit{{1, 8}, {127, 4}};
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < 16; ++i)
            unit.insert(128 + 16 * p + i, 60 + 20 * p + i);
    }
    return notes::connectedBench(unit);
}

// The content lines of 16 notes from `first` on, in `group` ("" for the top level).
QStringList noteLines(const QString &group, int first)
{
    // Each line has the form that content() gives for a file, such as "[PRST_5] Note3=83" for
    // group PRST_5 and first note 80.
    QStringList lines;
    for (int i = 0; i < 16; ++i)
        lines << QStringLiteral("[%1] Note%2=%3").arg(group).arg(i).arg(first + i);
    return lines;
}

// Takes its list by value, so the caller's list keeps its order. Expected lines go through here
// because they are compared as whole lists with content(), and in text order Note10 comes before
// Note2.
QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// An answer that names index 99 instead of the parameter asked for, so the reader cannot take it
// as the value it wants.
SimFault garbled()
{
    return SimFault::wrongAnswer({0xB7, 99, 0, 1});
}

// Saves port `port`'s notes into preset 5, or into user slot 2.
void save(Bench &b, bool user, int port = 1)
{
    // The default port index 1 is Port 3, whose notes are parameters 144 to 159 with values 80 to
    // 95. readFails() puts its fault at 149, inside that range, so changing the default would make
    // that test miss its fault.
    if (user)
        b.window->saveNotesUser(port, 2);
    else
        b.window->saveNotesPreset(port, 5, QStringLiteral("Blues"));
}

// Must name the same target as save(): slot 2 for a user file, otherwise the notes file that holds
// the presets.
QString fileOf(bool user)
{
    return user ? userFile(2) : notesFile;
}

} // namespace

// The tests work on the same few files on disk, so none may rely on what another left behind.
// Starting contents are written before savingBench() is called, because the window reads the notes
// file for its preset lists.
class TestNotesPresetsSave : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every data row as well as before every test without rows, so a
    // row that stopped at a failed check does not pass its files on to the next.
    void init() { removeAll(); }
    void cleanupTestCase() { removeAll(); }

    void preset_data();
    void preset();
    void userFiles();
    void readFails_data();
    void readFails();
    void damagedFile_data();
    void damagedFile();
    void unwritableFile_data();
    void unwritableFile();
    void refusedThenSaved_data();
    void refusedThenSaved();
    void noUnit();
    void throughTheDialog_data();
    void throughTheDialog();
};

void TestNotesPresetsSave::preset_data()
{
    // An empty "before" means that no file exists when the save starts.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");   // besides the 16 notes of PRST_5 or prst_5

    // A neighbouring preset that must come through the save of preset 5 with its name and its
    // single note as they were.
    const QByteArray other = "[PRST_6]\nNamePreset=six\nNote0=1\n";
    const QStringList otherLines{"[PRST_6] NamePreset=six", "[PRST_6] Note0=1"};
    QTest::newRow("new preset with a name")
        << QByteArray() << "Blues" << QStringList{"[] Valid=true", "[PRST_5] NamePreset=Blues"};
    QTest::newRow("new preset without a name") << QByteArray() << "" << QStringList{"[] Valid=true"};
    // The old Note0=1 and Note3=2 must give way to 80 and 83, not stand beside them. The spaces
    // around the new name are kept, so the name is not trimmed.
    QTest::newRow("a name replaces the old one")
        << "[PRST_5]\nNamePreset=old\nNote0=1\nNote3=2\n" + other << " new name "
        << QStringList{"[] Valid=true", "[PRST_5] NamePreset= new name "} + otherLines;
    QTest::newRow("an empty name keeps the old one")
        << "[PRST_5]\nNamePreset=old\nNote0=1\n" + other << ""
        << QStringList{"[] Valid=true", "[PRST_5] NamePreset=old"} + otherLines;
    // Tempo is not a key that the save writes, so it stays in the group. With no old name and none
    // given, no NamePreset line appears either.
    QTest::newRow("keys of its own stay")
        << QByteArray("[General]\nValid=true\n\n[PRST_5]\nTempo=90\n") << ""
        << QStringList{"[] Valid=true", "[PRST_5] Tempo=90"};
    // The group is found whatever its case, and the notes go into it under its own spelling. A
    // second group PRST_5 would add lines and fail the comparison.
    QTest::newRow("the group as the file spells it")
        << QByteArray("[prst_5]\nNamePreset=old\nNote0=1\n") << "x"
        << QStringList{"[] Valid=true", "[prst_5] NamePreset=x"};
}

void TestNotesPresetsSave::preset()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    if (!before.isEmpty())
        writeBytes(notesFile, before);
    auto b = savingBench();
    QVERIFY(b);
    b->window->saveNotesPreset(1, 5, name);

    // The expected group follows the spelling in the starting contents, and is PRST_5 where the
    // file had no such group.
    const QString group = before.contains("[prst_5]") ? "prst_5" : "PRST_5";
    QCOMPARE(content(notesFile), sorted(after + noteLines(group, 80)));
    // Port index 1 starts at 128 + 16 = 144, and each of its 16 notes is read once, in order. The
    // save must not write to the unit.
    QCOMPARE(b->reads(), range(144, 16));
    QCOMPARE(b->writes().size(), 0);
    QCOMPARE(b->watcher.count(), 0);
    // Every port's list shows the preset, and nothing was loaded.
    const QString label = content(notesFile).filter(group + "] NamePreset=").value(0).section('=', 1);
    // A saved preset without a name gives an empty label, so its entry reads "[PRST 5] - " with
    // nothing after the dash, unlike the bare "[PRST 5]" of a preset that is not in the file.
    // Index 0 shows that the save did not select the new entry.
    for (QComboBox *combo : b->window->notesPresetCombos) {
        QCOMPARE(combo->itemText(5), QStringLiteral("[PRST 5] - ") + label);
        QCOMPARE(combo->currentIndex(), 0);
    }
}

void TestNotesPresetsSave::userFiles()
{
    // Slot 3 starts with an old note and a foreign key: Note0=1 must be replaced by 60, while
    // Tempo must stay.
    writeBytes(userFile(3), "[General]\nValid=true\nNote0=1\nTempo=90\n");
    auto b = savingBench();
    QVERIFY(b);
    b->window->saveNotesUser(2, 1);
    b->window->saveNotesUser(0, 3);

    // A user file holds its notes at the top level, without a group or a NamePreset line.
    QCOMPARE(content(userFile(1)), sorted(QStringList{"[] Valid=true"} + noteLines("", 100)));
    QCOMPARE(content(userFile(3)),
             sorted(QStringList{"[] Valid=true", "[] Tempo=90"} + noteLines("", 60)));
    // Slot 2 and the notes file were not targets, so neither may be created.
    QVERIFY(!QFile::exists(userFile(2)));
    QVERIFY(!QFile::exists(notesFile));
    // The reads follow the order of the saves: Port 4 from 160, then Port 1 from 128.
    QCOMPARE(b->reads(), range(160, 16) + range(128, 16));
    QCOMPARE(b->watcher.count(), 0);
}

void TestNotesPresetsSave::readFails_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<QByteArray>("before");   // empty: no file
    QTest::newRow("preset, new file") << false << QByteArray();
    QTest::newRow("preset over a preset") << false << QByteArray("[PRST_5]\nNamePreset=old\nNote0=1\n");
    QTest::newRow("user file, new") << true << QByteArray();
    // A file holding only "Valid" would load as a success.
    QTest::newRow("user file over one") << true << QByteArray("[General]\nNote0=1\n");
}

void TestNotesPresetsSave::readFails()
{
    QFETCH(bool, user);
    QFETCH(QByteArray, before);
    if (!before.isEmpty())
        writeBytes(fileOf(user), before);
    auto b = savingBench();
    QVERIFY(b);
    // Parameter 149 is the sixth note of Port 3 (128 + 16 + 5). Three answers in a row are garbled
    // from the first request on, so asking again does not rescue the read, although the five notes
    // before it arrived.
    b->rules << Bench::Rule{149, 1, 3, garbled()};
    save(*b, user);

    // The failed read reports 506 first, then the save gives its own message with 1013.
    QCOMPARE(notes::shownCodes(b->watcher), (QList<int>{506, 1013}));
    QCOMPARE(b->watcher.last().text,
             QStringLiteral("Notes not saved: a note could not be read from the unit."
                            "\n\nWarning code: 1013"));
    // Five good notes must not reach the disk: a new file is not created, and an old one keeps its
    // exact bytes. The notes therefore have to be complete before the file is touched.
    if (before.isEmpty())
        QVERIFY(!QFile::exists(fileOf(user)));
    else
        QCOMPARE(bytes(fileOf(user)), before);
    // The condition groups as (before.isEmpty() || user). The lists show presets from the notes
    // file, so an old user file leaves entry 5 without a name.
    QCOMPARE(b->window->notesPresetCombos[1]->itemText(5),
             before.isEmpty() || user ? QStringLiteral("[PRST 5]") : QStringLiteral("[PRST 5] - old"));
}

void TestNotesPresetsSave::damagedFile_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<QByteArray>("damaged");
    // Holds both top-level notes and a PRST_5 group, so the same damaged variants serve as a user
    // file and as a notes file.
    const QByteArray good = "[General]\nValid=true\nNote0=60\n\n[PRST_5]\nNamePreset=five\n";
    for (bool user : {false, true}) {
        for (const auto &[name, damaged] : damagedContents(good))
            QTest::addRow("%s, %s", user ? "user file" : "preset", name.constData())
                << user << damaged;
    }
}

void TestNotesPresetsSave::damagedFile()
{
    QFETCH(bool, user);
    QFETCH(QByteArray, damaged);
    writeDamaged(fileOf(user), damaged);
    auto b = savingBench();
    QVERIFY(b);
    // The file is parsed once before the save: by the window's lists, or by
    // a load of the user slot.
    b->window->loadNotesUser(1, QStringLiteral("_User2"));
    // Starting the window and loading the slot may already have sent messages and shown warnings.
    // Both records are emptied after the load, so the counts below belong to the save alone.
    b->clearSent();
    b->watcher.clear();
    QStringList shown;
    for (int i = 0; i < 129; ++i)
        shown << b->window->notesPresetCombos[1]->itemText(i);
    save(*b, user);

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().text, QStringLiteral("Cannot read ") + fileOf(user)
                                         + "\nThe file is left unchanged.\n\nWarning code: 1014");
    // Checked before the unit is asked.
    QCOMPARE(b->sent().size(), 0);
    // The damaged bytes must survive, since writing a fresh file over them would lose what could
    // still be recovered by hand.
    QVERIFY(unchanged(fileOf(user), damaged));
    for (int i = 0; i < 129; ++i)
        QCOMPARE(b->window->notesPresetCombos[1]->itemText(i), shown[i]);
    removeFile(fileOf(user));
}

void TestNotesPresetsSave::unwritableFile_data()
{
    QTest::addColumn<bool>("user");
    QTest::newRow("preset") << false;
    QTest::newRow("user file") << true;
}

void TestNotesPresetsSave::unwritableFile()
{
    QFETCH(bool, user);
    writeUnwritable(fileOf(user));
    auto b = savingBench();
    QVERIFY(b);
    save(*b, user);

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().text, QStringLiteral("Cannot write ") + fileOf(user)
                                         + "\nThe change is not saved.\n\nWarning code: 1015");
    // The target is a symbolic link that leads nowhere. It must still be a link afterwards, not
    // replaced by a regular file, and neither the "missing" path nor a lock file may be left
    // behind.
    QVERIFY(QFileInfo(fileOf(user)).isSymLink());
    QVERIFY(!QFileInfo::exists(QStringLiteral("missing")));
    QVERIFY(!QFile::exists(fileOf(user) + ".lock"));
    // No refresh: the lists show what they showed.
    QCOMPARE(b->window->notesPresetCombos[1]->itemText(5), QStringLiteral("[PRST 5]"));
    // QFile::remove() deletes the link itself, not what it points to.
    QFile::remove(fileOf(user));
}

void TestNotesPresetsSave::refusedThenSaved_data()
{
    QTest::addColumn<bool>("user");
    QTest::newRow("preset") << false;
    QTest::newRow("user file") << true;
}

// A save the file refuses leaves no trace: not in the file, not in the
// lists, and not in the next save of the file that succeeds.
void TestNotesPresetsSave::refusedThenSaved()
{
    QFETCH(bool, user);
    const QString file = fileOf(user);
    writeBytes(file, user ? "[General]\nValid=true\nNote0=1\n"
                          : "[PRST_1]\nNamePreset=one\nNote0=1\n\n[PRST_5]\nNamePreset=old\nNote0=5\n");
    const QByteArray digest = sha256Of(file);
    auto b = savingBench();
    QVERIFY(b);
    QStringList shown;
    for (int i = 0; i < 129; ++i)
        shown << b->window->notesPresetCombos[1]->itemText(i);
    {
        // The file is unwritable only while guard lives. The block ends before the second save,
        // which needs the file writable again.
        const UnwritableFile guard(file);
        // Some systems or users can write to the file regardless, and then the refusal cannot be
        // tested.
        if (!guard.holds())
            QSKIP("no way to make a file unwritable here");
        save(*b, user);
        QCOMPARE(notes::shownCodes(b->watcher), QList<int>{1015});
        QCOMPARE(sha256Of(file), digest);
        for (int i = 0; i < 129; ++i)
            QCOMPARE(b->window->notesPresetCombos[1]->itemText(i), shown[i]);
    }
    // The 1015 message has to go first, or the count of 0 after the second save would fail.
    b->watcher.clear();
    // Port 4's notes, into preset 2 or the user file.
    if (user)
        b->window->saveNotesUser(2, 2);
    else
        b->window->saveNotesPreset(2, 2, QStringLiteral("two"));

    QCOMPARE(b->watcher.count(), 0);
    // PRST_5 must still have its old name and its one note, 5. If the refused save had stayed in
    // memory, this write would bring "Blues" and the notes 80 to 95 into the file.
    const QStringList expected =
        user ? sorted(QStringList{"[] Valid=true"} + noteLines("", 100))
             : sorted(QStringList{"[] Valid=true", "[PRST_1] NamePreset=one", "[PRST_1] Note0=1",
                                  "[PRST_2] NamePreset=two", "[PRST_5] NamePreset=old",
                                  "[PRST_5] Note0=5"}
                      + noteLines("PRST_2", 100));
    QCOMPARE(content(file), expected);
    QCOMPARE(b->window->notesPresetCombos[1]->itemText(5),
             user ? QStringLiteral("[PRST 5]") : QStringLiteral("[PRST 5] - old"));
}

void TestNotesPresetsSave::noUnit()
{
    // This bench is not connected, so there are no notes to read. Both saves must end silently: no
    // message, no request to a unit, no file.
    Bench b;
    b.window->saveNotesPreset(0, 1, QStringLiteral("x"));
    b.window->saveNotesUser(0, 1);
    // The Save button opens no dialog.
    b.window->saveNotesPresetButtons[0]->click();
    QCOMPARE(b.watcher.count(), 0);
    QCOMPARE(b.sent().size(), 0);
    QVERIFY(!QFile::exists(notesFile));
    QVERIFY(!QFile::exists(userFile(1)));
}

void TestNotesPresetsSave::throughTheDialog_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("after");
    // The dialog's list starts at preset 1, so index 6 is preset 7. In the port page's lists index
    // 5 is preset 5.
    QTest::newRow("preset 7") << "custRadio" << notesFile
                              << sorted(QStringList{"[] Valid=true", "[PRST_7] NamePreset=Jazz"}
                                        + noteLines("PRST_7", 80));
    // The dialog still gets list index 6 and the name "Jazz" in this row, but with a user slot
    // chosen neither may have an effect.
    QTest::newRow("user 3") << "user3Radio" << userFile(3)
                            << sorted(QStringList{"[] Valid=true"} + noteLines("", 80));
}

void TestNotesPresetsSave::throughTheDialog()
{
    QFETCH(QString, radio);
    QFETCH(QString, file);
    QFETCH(QStringList, after);
    auto b = savingBench();
    QVERIFY(b);
    int preselected = -1;
    // The handler has to be in place before the click below, because that click opens the dialog
    // and the checks after it expect the save to be finished.
    b->watcher.answerWith([&](QWidget *w) {
        auto *dialog = qobject_cast<SaveNotesDialog *>(w);
        // A failed QVERIFY here returns from the lambda only, not from the test.
        QVERIFY(dialog);
        // Read before the handler selects index 6, so it shows what the dialog offered by itself.
        preselected = dialog->ui->saveListComboBox->currentIndex();
        dialog->findChild<QRadioButton *>(radio)->setChecked(true);
        dialog->ui->saveListComboBox->setCurrentIndex(6);
        dialog->ui->nameLineEdit->setText("Jazz");
        dialog->ui->savePushButton->click();
    });
    b->window->saveNotesPresetButtons[1]->click();

    QCOMPARE(preselected, 0);
    QCOMPARE(b->watcher.seen().value(0).className, QStringLiteral("SaveNotesDialog"));
    QCOMPARE(content(file), after);
    QCOMPARE(b->reads(), range(144, 16));
    // The first entry the watcher saw is the dialog itself. Any code after it would be a warning
    // from the save.
    QCOMPARE(notes::shownCodes(b->watcher).mid(1), QList<int>{});
}

QTEST_MAIN(TestNotesPresetsSave)
#include "tst_notespresets_save.moc"
