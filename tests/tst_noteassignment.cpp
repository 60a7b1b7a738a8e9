// Assigning notes to beams from the port keyboards: the preview of a clicked
// key, the beam chosen by the assign buttons or the beam dialog, assign-all.

#include "tests/tst_beamnotes_fixture.h"
#include "tests/tst_look_fixture.h"

#include "app/nametables.h"

#include <QCheckBox>
#include <QPushButton>

using namespace notes;
using readout::messagesOf;

namespace {

// Compared as a whole string with each button's styleSheet(), so the window must set exactly this
// text. Another spelling of the same red turns up as an "odd style" entry in selectedButtons().
const QString selectedStyle = QStringLiteral("background-color:#C22;");

// Emits the keyboard's signal itself, so no key has to be hit at a pixel. The connected slots run
// before emit returns, which is why the tests can compare results straight after the call.
void clickKey(const Bench &b, int port, int note)
{
    emit b.window->keyboards[port]->keyClicked(note);
}

// QVERIFY2 leaves this helper, not the test function that called it: a wrong name marks the test
// as failed, but the caller's remaining lines still run.
void clickButton(const Bench &b, const QString &name)
{
    QPushButton *button = child<QPushButton>(b, name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

// Assign buttons and assign-all buttons of the three ports that are red.
QStringList selectedButtons(const Bench &b)
{
    QStringList selected;
    for (int p = 0; p < 3; ++p) {
        for (QPushButton *button : b.window->beamAssignButtons[p]) {
            // An unselected button has an empty style sheet. Any other style is added under "odd
            // style: ", which no expected list holds, so the comparison fails and names the
            // button.
            if (button->styleSheet() == selectedStyle)
                selected << button->objectName();
            else if (!button->styleSheet().isEmpty())
                selected << "odd style: " + button->objectName();
        }
        QPushButton *all = b.window->assignAllButtons[p];
        if (all->styleSheet() == selectedStyle)
            selected << all->objectName();
        else if (!all->styleSheet().isEmpty())
            selected << "odd style: " + all->objectName();
    }
    // Makes the result independent of the walk by port. Digits sort before letters, so
    // "assign1Button" comes ahead of "assignAllButton" and expected lists must follow that order.
    selected.sort();
    return selected;
}

QList<int> assignIndices(const Bench &b)
{
    QList<int> indices;
    for (Keyboard *keyboard : b.window->keyboards)
        indices << keyboard->assignIndex();
    return indices;
}

QList<bool> assignAllFlags(const Bench &b)
{
    return {b.window->assignAllFlags[0], b.window->assignAllFlags[1], b.window->assignAllFlags[2]};
}

QString dialogLabel(int note, int beams)
{
    return "Enter the index of the beam to which you want to assign this note (" + noteNames[note]
        + ").\n\n~ Beam to assign? (From 1 to " + QString::number(beams) + ")";
}

} // namespace

// The tests build a connected bench of their own, select beams with clickButton() and click keys
// with clickKey(), then compare what went out to the simulated unit with what the combos,
// keyboards and buttons show. Ports and beams are 0-based in the code. Button names and marks
// count beams from 1, and the suffixes _2 and _3 belong to port indices 1 and 2.
class TestNoteAssignment : public QObject
{
    Q_OBJECT

private slots:
    void selectedBeam_data();
    void selectedBeam();
    void assignAll_data();
    void assignAll();
    void dialog_data();
    void dialog();
    void dialogCancelled();
    void dialogNoteName_data();
    void dialogNoteName();
    void noBeamCount();
    void notConfirmed();
    void assignButtons_data();
    void assignButtons();
    void screenshot();
};

void TestNoteAssignment::selectedBeam_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("sendOnClick");
    QTest::addColumn<int>("note");

    QTest::newRow("Port 1, preview") << 0 << true << 60;
    QTest::newRow("Port 4, preview") << 2 << true << 62;
    QTest::newRow("Port 4, no preview") << 2 << false << 62;
}

// With a beam selected a click previews the key, writes the beam's note,
// checks it and shows the unit's notes; the combo follows without a write.
void TestNoteAssignment::selectedBeam()
{
    QFETCH(int, port);
    QFETCH(bool, sendOnClick);
    QFETCH(int, note);
    auto b = connectedBench();
    QVERIFY(b);
    // Set in either case, so a row does not rest on the checkbox's starting state. clearSent()
    // follows both setup steps, so the lists below hold what the key click sends.
    child<QCheckBox>(*b, "sendOnClickCheckBox" + suffix(port))->setChecked(sendOnClick);
    clickButton(*b, "assign2Button" + suffix(port));
    b->clearSent();
    clickKey(*b, port, note);

    // The second beam's note goes out as controller 48 + 16 * port + 1, with sixteen controllers
    // to a port. For port index 2 that is 48 + 32 + 1 = 81.
    QList<Message> writes{{0xB4, 48 + 16 * port + 1, note}};
    if (sendOnClick) {
        writes.prepend({0xB7, 112 + port, note});
        // sent() holds the reads as well as the writes, so this checks that the preview leaves
        // before anything else, the read of the beam count included.
        QCOMPARE(messagesOf(b->sent()).first(), writes.first());
    }
    QCOMPARE(messagesOf(b->writes()), writes);
    // The order matters: the beam count in parameter 1, the read-back of the written note, then
    // the notes of the eight beams in use. For port index 2 this is 1, 161 and 160 to 167.
    QList<int> reads{1, 128 + 16 * port + 1};
    for (int i = 0; i < 8; ++i)
        reads << 128 + 16 * port + i;
    QCOMPARE(b->reads(), reads);
    // Notes are written from controller 48 on but read from parameter 128 on, so controller 81
    // ends up in parameter 161.
    QCOMPARE(b->unit->unit.parameter(128 + 16 * port + 1), note);
    QCOMPARE(b->window->noteCombos[port][1]->currentIndex(), note);
    QList<int> expected;
    for (int i = 0; i < 8; ++i)
        expected << 48 + 12 * port + i;
    expected[1] = note;
    QCOMPARE(marks(b->window.get(), port), beamMarks(expected));
    // One click per selection.
    QCOMPARE(b->window->keyboards[port]->assignIndex(), -1);
    QCOMPARE(selectedButtons(*b), QStringList{});
    QCOMPARE(b->watcher.count(), 0);
}

void TestNoteAssignment::assignAll_data()
{
    QTest::addColumn<int>("beams");
    QTest::addColumn<QString>("selectFirst");     // assign button clicked before, if any
    QTest::addColumn<QList<int>>("notes");        // keys clicked
    QTest::addColumn<QList<int>>("indices");      // assign index after each click
    QTest::addColumn<QList<int>>("assigned");     // beam of each click

    QTest::newRow("four beams") << 4 << QString() << QList<int>{60, 62, 64, 65}
                                << QList<int>{1, 2, 3, -1} << QList<int>{0, 1, 2, 3};
    QTest::newRow("from beam 16") << 16 << "assign16Button" << QList<int>{70} << QList<int>{-1}
                                  << QList<int>{15};
    // The first click fills beam index 6 and moves on to 7; the second fills 7, the last of eight,
    // and ends the mode with -1. The third finds no selection, so the beam dialog opens, and its
    // answer "8" gives index 7 again.
    QTest::newRow("from beam 7 of 8") << 8 << "assign7Button" << QList<int>{70, 71, 72}
                                      << QList<int>{7, -1, -1} << QList<int>{6, 7, 7};
}

// Assign-all walks the beams in use and ends after the last one.
void TestNoteAssignment::assignAll()
{
    QFETCH(int, beams);
    QFETCH(QString, selectFirst);
    QFETCH(QList<int>, notes);
    QFETCH(QList<int>, indices);
    QFETCH(QList<int>, assigned);
    auto b = connectedBench({{1, beams}});
    QVERIFY(b);
    // The beam dialog answers the click after the mode has ended.
    b->watcher.answerValue("8");
    if (!selectFirst.isEmpty())
        clickButton(*b, selectFirst);
    clickButton(*b, "assignAllButton");
    // Assign-all starts at the first beam unless one is already selected; then it goes on from
    // there, as with assign7Button, index 6.
    const int first = selectFirst.isEmpty() ? 0 : assigned.first();
    QCOMPARE(b->window->keyboards[0]->assignIndex(), first);
    QCOMPARE(selectedButtons(*b),
             (QStringList{QStringLiteral("assign%1Button").arg(first + 1), "assignAllButton"}));

    QList<Message> writes;
    for (int k = 0; k < notes.size(); ++k) {
        clickKey(*b, 0, notes[k]);
        QCOMPARE(b->window->keyboards[0]->assignIndex(), indices[k]);
        QCOMPARE(b->window->assignAllFlags[0], indices[k] >= 0);
        writes << Message{0xB7, 112, notes[k]} << Message{0xB4, 48 + assigned[k], notes[k]};
    }
    QCOMPARE(messagesOf(b->writes()), writes);
    QCOMPARE(selectedButtons(*b), QStringList{});
    // A beam can get two notes in one row: beam index 7 gets 71, then 72. insert() replaces the
    // earlier value, so 72 is the one looked for.
    QMap<int, int> lastNotes;   // beam -> the note it got last
    for (int k = 0; k < notes.size(); ++k)
        lastNotes.insert(assigned[k], notes[k]);
    for (auto it = lastNotes.cbegin(); it != lastNotes.cend(); ++it) {
        QCOMPARE(b->window->noteCombos[0][it.key()]->currentIndex(), it.value());
        QCOMPARE(b->unit->unit.parameter(128 + it.key()), it.value());
    }
    QList<int> expected;
    for (int i = 0; i < beams; ++i)
        expected << b->unit->unit.parameter(128 + i);
    QCOMPARE(marks(b->window.get(), 0), beamMarks(expected));
}

void TestNoteAssignment::dialog_data()
{
    QTest::addColumn<int>("beams");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("beam");      // 0-based

    QTest::newRow("beam 3 of 8") << 8 << "3" << 2;
    // Typed numbers outside the range are brought to its nearest end: with 8 beams "0" becomes
    // beam 1, index 0, and "99" becomes beam 8, index 7.
    QTest::newRow("below the range") << 8 << "0" << 0;
    QTest::newRow("above the range") << 8 << "99" << 7;
    QTest::newRow("above the range of 5") << 5 << "6" << 4;
}

void TestNoteAssignment::dialog()
{
    QFETCH(int, beams);
    QFETCH(QString, typed);
    QFETCH(int, beam);
    auto b = connectedBench({{1, beams}});
    QVERIFY(b);
    // Has to be set before the click, as the dialog opens and is answered inside clickKey().
    b->watcher.answerValue(typed);
    clickKey(*b, 1, 90);

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().className, QStringLiteral("QInputDialog"));
    QCOMPARE(b->watcher.last().title, QStringLiteral("Beam To Assign ?"));
    QCOMPARE(b->watcher.last().text, dialogLabel(90, beams));
    // Port index 1 has its preview at 112 + 1 and its beam notes from 48 + 16 = 64 on, so "3"
    // writes controller 66.
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB7, 113, 90}, {0xB4, 64 + beam, 90}}));
    QCOMPARE(b->window->noteCombos[1][beam]->currentIndex(), 90);
    QCOMPARE(marks(b->window.get(), 1).value(90), QStringLiteral("(%1)").arg(beam + 1));
}

void TestNoteAssignment::dialogNoteName_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("name");
    // A note's octave is note / 12 - 1, so 61 is C# 4, 48 is C 3 and 107 is B 7.
    QTest::newRow("en C#4") << "en" << 61 << "C# 4";
    QTest::newRow("fr C#4") << "fr" << 61 << "Do# 4";
    QTest::newRow("fr C3") << "fr" << 48 << "Do 3";
    QTest::newRow("fr B7") << "fr" << 107 << "Si 7";
}

// The question names the note as the first-key selector lists it, in the
// window's language.
void TestNoteAssignment::dialogNoteName()
{
    QFETCH(QString, language);
    QFETCH(int, note);
    QFETCH(QString, name);
    // Created before the bench so that the window is built in this language. Declared first, it is
    // also destroyed last and outlives the window.
    const Language translations(language);
    auto b = connectedBench();
    QVERIFY(b);
    b->watcher.answerReject();
    clickKey(*b, 0, note);
    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().className, QStringLiteral("QInputDialog"));
    QVERIFY2(b->watcher.last().text.contains(QLatin1Char('(') + name + QLatin1Char(')')),
             qPrintable(b->watcher.last().text));
    QCOMPARE(b->window->ui->startKeyComboBox->itemText(note), name);
}

// The preview goes out before the dialog opens, so cancelling cannot take it back. Nothing may
// follow it: no note written, no read beyond the beam count, and combo and keyboard as before.
void TestNoteAssignment::dialogCancelled()
{
    auto b = connectedBench();
    QVERIFY(b);
    const Marks before = marks(b->window.get(), 2);
    b->watcher.answerReject();
    clickKey(*b, 2, 50);
    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB7, 114, 50}}));
    QCOMPARE(b->reads(), QList<int>{1});
    QCOMPARE(comboNotes(*b, 2).first(), 72);
    QCOMPARE(marks(b->window.get(), 2), before);
}

// Without the beam count there is no range to offer: the click ends after
// its preview.
void TestNoteAssignment::noBeamCount()
{
    auto b = connectedBench();
    QVERIFY(b);
    // Added after connecting, so the reads made then are answered normally. Parameter 1 is the
    // beam count, and three answers that do not match the request make its read fail.
    b->rules << Bench::Rule{1, 1, 3, SimFault::wrongAnswer({0xB7, 99, 0, 1})};
    clickKey(*b, 0, 50);
    QCOMPARE(shownCodes(b->watcher), QList<int>{506});
    QCOMPARE(b->watcher.last().className, QStringLiteral("QMessageBox"));
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB7, 112, 50}}));
}

// A unit that stores another note: an error box; the combo shows the note
// sent, the keyboard what the unit reports.
void TestNoteAssignment::notConfirmed()
{
    auto b = connectedBench();
    QVERIFY(b);
    clickButton(*b, "assign1Button");
    // Replaces one answer for parameter 128, the read-back of the first beam, with a note of 61
    // where 60 was written. The unit itself holds 60, so the later read of the port's notes finds
    // it and the keyboard marks key 60.
    b->rules << Bench::Rule{128, 1, 1, SimFault::wrongAnswer({0xB7, 0, 61, 1})};
    clickKey(*b, 0, 60);

    QCOMPARE(shownCodes(b->watcher), QList<int>{10500});
    QCOMPARE(b->watcher.last().title, QStringLiteral("Error"));
    QCOMPARE(b->watcher.last().icon, QMessageBox::Critical);
    QVERIFY(b->watcher.last().text.startsWith("No Feedback / Error on Feedback received."));
    QCOMPARE(b->window->noteCombos[0][0]->currentIndex(), 60);
    QCOMPARE(marks(b->window.get(), 0).value(60), QStringLiteral("(1)"));
}

void TestNoteAssignment::assignButtons_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QStringList>("selected");

    QTest::newRow("a beam") << QStringList{"assign3Button"} << QList<int>{2, -1, -1}
                            << QList<bool>{false, false, false} << QStringList{"assign3Button"};
    QTest::newRow("the same beam again")
        << QStringList{"assign3Button", "assign3Button"} << QList<int>{-1, -1, -1}
        << QList<bool>{false, false, false} << QStringList{};
    QTest::newRow("another beam") << QStringList{"assign3Button_2", "assign5Button_2"}
                                  << QList<int>{-1, 4, -1} << QList<bool>{false, false, false}
                                  << QStringList{"assign5Button_2"};
    QTest::newRow("assign-all from beam 1")
        << QStringList{"assignAllButton_3"} << QList<int>{-1, -1, 0}
        << QList<bool>{false, false, true} << QStringList{"assign1Button_3", "assignAllButton_3"};
    QTest::newRow("assign-all keeps the selection")
        << QStringList{"assign6Button_2", "assignAllButton_2"} << QList<int>{-1, 5, -1}
        << QList<bool>{false, true, false} << QStringList{"assign6Button_2", "assignAllButton_2"};
    // Moving the selection leaves the mode on: the walk would go on from beam 4, index 3.
    QTest::newRow("assign-all, then another beam")
        << QStringList{"assignAllButton", "assign4Button"} << QList<int>{3, -1, -1}
        << QList<bool>{true, false, false} << QStringList{"assign4Button", "assignAllButton"};
    QTest::newRow("assign-all off keeps the selection")
        << QStringList{"assignAllButton", "assignAllButton"} << QList<int>{0, -1, -1}
        << QList<bool>{false, false, false} << QStringList{"assign1Button"};
    // Assign-all has selected beam 1 by itself, so assign1Button_2 is a click on the selected
    // beam. It clears the selection, and the mode ends with it.
    QTest::newRow("the selected beam ends assign-all")
        << QStringList{"assignAllButton_2", "assign1Button_2"} << QList<int>{-1, -1, -1}
        << QList<bool>{false, false, false} << QStringList{};
    QTest::newRow("ports apart") << QStringList{"assign2Button", "assign8Button_3", "assignAllButton_2"}
                                 << QList<int>{1, 0, 7} << QList<bool>{false, true, false}
                                 << QStringList{"assign1Button_2", "assign2Button",
                                                "assign8Button_3", "assignAllButton_2"};
}

void TestNoteAssignment::assignButtons()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, indices);
    QFETCH(QList<bool>, flags);
    QFETCH(QStringList, selected);
    auto b = connectedBench();
    QVERIFY(b);
    for (const QString &name : clicks)
        clickButton(*b, name);
    QCOMPARE(assignIndices(*b), indices);
    QCOMPARE(assignAllFlags(*b), flags);
    selected.sort();
    QCOMPARE(selectedButtons(*b), selected);
    // The assign buttons change the window alone; no message goes to the unit until a key is
    // clicked.
    QVERIFY(b->sent().isEmpty());
}

// Port 1 during assign-all, two beams assigned: a picture to look at.
void TestNoteAssignment::screenshot()
{
    const QString path = qEnvironmentVariable("ZT4Q_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("ZT4Q_SCREENSHOT names no file");
    auto b = connectedBench();
    QVERIFY(b);
    b->window->resize(1400, 1300);
    b->window->show();
    clickButton(*b, "assignAllButton");
    clickKey(*b, 0, 60);
    clickKey(*b, 0, 64);
    QTest::qWait(50);
    // save() returns false for a path it cannot write or a suffix it does not know, which fails
    // the test.
    QVERIFY(b->window->grab().save(path));
}

QTEST_MAIN(TestNoteAssignment)
#include "tst_noteassignment.moc"
