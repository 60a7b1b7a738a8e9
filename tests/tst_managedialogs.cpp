// The slot managers of the main configurations and of the notes presets:
// what each operation does to the file, their message boxes, files that must
// not be written, the name field, the refresh of the main window's lists,
// and both forms.

#include "tests/tst_notespresets_fixture.h"

#include "presets/managemaindialog.h"
#include "presets/managenotesdialog.h"
#include "tests/support/filechecks.h"
#include "ui_managemaindialog.h"
#include "ui_managenotesdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>

using namespace presetfiles;
using readout::Bench;

namespace {

// Runs both slot managers through the same tests; a Manager value picks the dialog class and, as
// an index into names[], the file, group prefix and warning numbers. A test writes its file from a
// template passed through spelled(), builds the dialog with makeDialog(), works its widgets by
// object name, then compares file, lists and message boxes. Boxes are modal, so their answers must
// be queued before the click that opens them. entries() works out the expected list texts from the
// file itself. init() calls removeAll() before each test, so a test writes the files it needs.
enum Manager { Main, Notes };

// What differs between the two managers in the file and in the texts. entry is the start of a list
// text, completed by the slot number and "]", as in "[PRST 3]"; the two numbers are the warning
// codes for a failed read and a failed write.
struct Names {
    QString file, prefix, nameKey, entry;
    int cannotRead, cannotWrite;
};
// Indexed by Manager, so the rows must stay in the order of the enum: Main, then Notes.
const Names names[] = {
    {mainFile, "CONFIG_", "NameConfig", "[MAIN CONF ", 702, 703},
    {notesFile, "PRST_", "NamePreset", "[PRST ", 1014, 1015},
};

// "%G" is the slot's group as the program writes it, "%g" in lower case,
// "%N" the name key.
QString spelled(Manager m, QString text)
{
    const Names &n = names[m];
    // The replacement is case-sensitive, which keeps "%G" and "%g" apart. For Notes, "[%G1]
    // %N=one" becomes "[PRST_1] NamePreset=one" and "[%g3]" becomes "[prst_3]".
    return text.replace("%G", n.prefix).replace("%g", n.prefix.toLower()).replace("%N", n.nameKey);
}
QStringList spelled(Manager m, const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out << spelled(m, line);
    // The tables join their lines slot by slot in whatever order reads best, while the comparison
    // with content() goes by position; sorting removes the difference. It comes after the
    // substitution, because the placeholders would sort differently from the final text.
    out.sort();
    return out;
}

// index is a position in the main window's list, where 0 is the prompt and 1 to 128 are the slots;
// the dialog's own lists have no prompt and start at slot 1. The dialog gets no parent, so the
// returned pointer is its sole owner.
std::unique_ptr<QDialog> makeDialog(Manager m, int index)
{
    if (m == Main)
        return std::make_unique<ManageMainDialog>(index, nullptr);
    return std::make_unique<ManageNotesDialog>(index, nullptr);
}

template <typename T>
T *child(QDialog *d, const char *name)
{
    // The dialog keeps ownership of the widget. A test that replaces its dialog must look its
    // widgets up again, as nameField() does.
    return d->findChild<T *>(QLatin1String(name));
}
QComboBox *listA(QDialog *d) { return child<QComboBox>(d, "confAComboBox"); }
QComboBox *listB(QDialog *d) { return child<QComboBox>(d, "confBComboBox"); }
QLineEdit *renameField(QDialog *d) { return child<QLineEdit>(d, "renameLineEdit"); }
QPushButton *button(QDialog *d, const QString &op)
{
    // The keys are the words used in the op columns; note that "remove" stands for the widget
    // named deletePushButton.
    const QMap<QString, const char *> buttons{{"rename", "renamePushButton"},
                                              {"copy", "copyPushButton"},
                                              {"swap", "swapPushButton"},
                                              {"remove", "deletePushButton"},
                                              {"close", "closePushButton"}};
    return child<QPushButton>(d, buttons.value(op));
}

// A message box as the user met it.
struct Box {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // QCOMPARE on two lists of boxes needs this operator for the elements, and prints the first
    // differing pair through toString() below. That function is found by argument-dependent
    // lookup, so it must stay in the same namespace as Box.
    bool operator==(const Box &o) const
    {
        return title == o.title && text == o.text && icon == o.icon && buttons == o.buttons
               && defaultButton == o.defaultButton;
    }
};
char *toString(const Box &b)
{
    // Qt Test takes ownership of the returned array and frees it, so this must be a fresh
    // allocation and not a pointer into a temporary.
    return QTest::toString(QStringLiteral("%1 | %2 | icon %3 | buttons %4 | default %5")
                               .arg(b.title, b.text)
                               .arg(int(b.icon))
                               .arg(int(b.buttons))
                               .arg(int(b.defaultButton)));
}

// Answers the next boxes in turn: "Ok", "Cancel", "Escape" or "close" (the
// title bar), recording each.
void answerBoxes(ModalWatcher &watcher, QList<Box> &boxes, const QStringList &answers)
{
    // One handler is queued for each answer, in the order in which the boxes will open. The
    // handlers keep a reference to boxes, so the caller's list must live until the last box is
    // answered; the answer itself is copied.
    for (const QString &answer : answers) {
        watcher.answerWith([&boxes, answer](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            // Null when the box has no default button, which is recorded as NoButton below.
            QAbstractButton *def = box->defaultButton();
            // Recorded before the answer is given, because answering closes the box.
            boxes << Box{box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                         def ? box->standardButton(def) : QMessageBox::NoButton};
            // Words other than "Escape", "close" and "Ok" end in a click on Cancel, so a misspelt
            // "Ok" in a table would refuse the operation.
            if (answer == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (answer == "close")
                box->close();
            else
                box->button(answer == "Ok" ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
    }
}

// A warning offers Ok alone, which is then also the default.
const Box warning(const QString &title, const QString &text)
{
    return {title, text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok};
}
// Questions carry the Information icon, not Question, and Ok is the default, so Enter accepts even
// an overwrite or a removal.
const Box question(const QString &title, const QString &text)
{
    return {title, text, QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel,
            QMessageBox::Ok};
}

// The boxes of the table of message boxes, by case.
Box expectedBox(Manager m, const QString &kind, int a, int b)
{
    // The kinds are the words of the boxes column. Both managers share the sentence patterns; the
    // noun, the title and the group prefix are what change.
    const QString na = QString::number(a), nb = QString::number(b);
    const bool mn = m == Main;
    const QString thing = mn ? "configuration" : "preset";
    const QString group = names[m].prefix;
    if (kind == "rename missing")
        return warning(mn ? "Conf does not exist" : "Preset does not exist",
                       "Cannot rename this " + thing + ".\nThis " + thing + " does not exist.");
    // This case and the next serve swap as well as copy: both operations show the "Cannot copy"
    // wording when a slot is missing.
    if (kind == "A missing")
        return warning(mn ? "Conf A does not exist" : "Preset A does not exist",
                       "Cannot copy this " + thing + ".\nThis " + thing + " (A) does not exist.");
    if (kind == "B missing")
        return warning(mn ? "Conf B does not exist" : "Preset B does not exist",
                       "Cannot copy this " + thing + ".\nThis " + thing + " (B) does not exist.");
    // The title names the source and the question names the target. Copying slot 1 to 2 in the
    // main manager gives "Copy Configuration 1" and "CONFIG_2 already exists, ...".
    if (kind == "overwrite")
        return question((mn ? "Copy Configuration " : "Copy Preset ") + na,
                        group + nb + " already exists, do you want to overwrite it?");
    if (kind == "remove missing")
        return warning(mn ? "Conf does not exist" : "Preset does not exist",
                       "Cannot remove this " + thing + ".\nThis " + thing + " does not exist.");
    // The question uses the program's own spelling of the group: slot 3, written in lower case in
    // the test file, is still announced as CONFIG_3 or PRST_3.
    if (kind == "remove")
        return question((mn ? "Remove Configuration " : "Remove Preset ") + na,
                        "Are you sure you want to Remove " + group + na + "?");
    // Built by hand, since this notice has the icon of question() but the single button of
    // warning().
    if (kind == "removed")
        return {mn ? "Configuration removed" : "Preset removed",
                group + na + " has been correctly removed.", QMessageBox::Information,
                QMessageBox::Ok, QMessageBox::Ok};
    // A kind that is not listed gives an empty Box, so a typing error in a table shows up as a
    // failed comparison.
    return {};
}

// Slot 1 named with two keys, slot 2 unnamed with two keys (one shared with
// slot 1), slot 3 written in lower case, slot 4 named with an empty name.
const QString slotsText = "[%G1]\n%N=one\nk1=1\nk2=2\n\n[%G2]\nk2=20\nk3=30\n\n"
                          "[%g3]\n%N=three\nk4=4\n\n[%G4]\n%N=\n";
// One string per key, as "[group] key=value", the form in which content() is compared. The lists
// below describe the same slots as slotsText and must be changed together with it.
const QStringList slot1{"[%G1] %N=one", "[%G1] k1=1", "[%G1] k2=2"};
const QStringList slot2{"[%G2] k2=20", "[%G2] k3=30"};
const QStringList slot3{"[%g3] %N=three", "[%g3] k4=4"};
const QStringList slot4{"[%G4] %N="};

// Moves lines to another group: renamed(slot1, "%G1", "%G7") turns "[%G1] k1=1" into "[%G7] k1=1".
// The list is taken by value, so the shared slot constants stay as they are.
QStringList renamed(QStringList lines, const QString &from, const QString &to)
{
    // The brackets are part of the match, so that "%G1" cannot also hit the start of a longer
    // number such as "%G12".
    for (QString &line : lines)
        line.replace("[" + from + "]", "[" + to + "]");
    return lines;
}

// What the lists must show for the file as it is.
QStringList entries(Manager m)
{
    QSettings settings(names[m].file, QSettings::IniFormat);
    QStringList groups = settings.childGroups();
    QStringList texts;
    // Slots without a group get an entry too, so the result has 128 texts whatever the file holds.
    for (int n = 1; n <= 128; ++n) {
        QString text = names[m].entry + QString::number(n) + "]";
        for (const QString &g : groups) {
            // Compared without regard to case, as the dialogs must find a slot written in lower
            // case. A group with no name key still adds " - ", so an unnamed slot 2 reads "[PRST
            // 2] - " while a missing slot 5 reads "[PRST 5]".
            if (g.compare(names[m].prefix + QString::number(n), Qt::CaseInsensitive) == 0)
                text += " - " + settings.value(g + "/" + names[m].nameKey).toString();
        }
        texts << text;
    }
    return texts;
}

QStringList itemTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// Lets a Manager be stored in the test tables and fetched with QFETCH. The macro specialises a Qt
// template, so it must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Manager)

class TestManageDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init() { removeAll(); }
    // init() runs before a test and not after it, so the files of the last one are removed here.
    void cleanupTestCase() { removeAll(); }

    void operations_data();
    void operations();
    void damagedFile_data();
    void damagedFile();
    void opening_data();
    void opening();
    void nameField_data();
    void nameField();
    void closeRefreshesTheWindow_data();
    void closeRefreshesTheWindow();
    void forms_data();
    void forms();
    void contexts_data();
    void contexts();
    void frenchRemoveQuestion_data();
    void frenchRemoveQuestion();
    void unwritableFile_data();
    void unwritableFile();
    void loadAfterARefusedRemove();
    void changedWhileAsked_data();
    void changedWhileAsked();
};

void TestManageDialogs::operations_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("field");        // typed into the name field before
    QTest::addColumn<QStringList>("answers");  // to the boxes, in turn
    QTest::addColumn<QStringList>("boxes");    // cases of the table of message boxes
    QTest::addColumn<QStringList>("after");    // content lines; empty: byte-identical

    // The complete test file; a row's expected content is built from these four parts with the
    // touched ones altered.
    const QStringList all = slot1 + slot2 + slot3 + slot4;
    const QStringList none;
    const QStringList ok{"Ok"};
    struct Row {
        const char *name;
        QString op;
        int a, b;
        QString field;
        QStringList answers, boxes, after;
    };
    // Contents are written with the placeholders, so one table serves both managers. An empty last
    // column demands the same bytes, as after a refusal or a missing slot. Swapping a slot with
    // itself lists all lines instead: the file may be written again as long as its content is
    // equal. Rows that hit slot 3 check that the group keeps the file's spelling, since only its
    // keys are to move.
    const Row rows[] = {
        {"rename a named slot", "rename", 1, 1, "new", none, none,
         QStringList{"[%G1] %N=new", "[%G1] k1=1", "[%G1] k2=2"} + slot2 + slot3 + slot4},
        {"rename an unnamed slot", "rename", 2, 9, " spaced ", none, none,
         slot1 + slot2 + QStringList{"[%G2] %N= spaced "} + slot3 + slot4},
        {"rename to an empty name", "rename", 3, 1, "", none, none,
         slot1 + slot2 + QStringList{"[%g3] %N=", "[%g3] k4=4"} + slot4},
        {"rename a missing slot", "rename", 5, 1, "x", ok, {"rename missing"}, none},
        {"copy onto an empty slot", "copy", 1, 7, "", none, none,
         all + renamed(slot1, "%G1", "%G7")},
        {"copy onto a used slot replaces it", "copy", 1, 2, "", ok, {"overwrite"},
         slot1 + renamed(slot1, "%G1", "%G2") + slot3 + slot4},
        {"copy an unnamed slot onto a named one", "copy", 2, 1, "", ok, {"overwrite"},
         renamed(slot2, "%G2", "%G1") + slot2 + slot3 + slot4},
        {"copy onto the slot as the file spells it", "copy", 2, 3, "", ok, {"overwrite"},
         slot1 + slot2 + renamed(slot2, "%G2", "%g3") + slot4},
        {"copy refused with Cancel", "copy", 1, 2, "", {"Cancel"}, {"overwrite"}, none},
        {"copy refused with Escape", "copy", 1, 2, "", {"Escape"}, {"overwrite"}, none},
        {"copy refused by the title bar", "copy", 1, 2, "", {"close"}, {"overwrite"}, none},
        // Nothing to copy: no question, the file as it was.
        {"copy a slot onto itself", "copy", 1, 1, "", none, none, none},
        {"copy a missing slot", "copy", 6, 1, "", ok, {"A missing"}, none},
        {"swap two used slots", "swap", 1, 2, "", none, none,
         renamed(slot2, "%G2", "%G1") + renamed(slot1, "%G1", "%G2") + slot3 + slot4},
        {"swap keeps the spelling of the groups", "swap", 3, 4, "", none, none,
         slot1 + slot2 + renamed(slot4, "%G4", "%g3") + renamed(slot3, "%g3", "%G4")},
        {"swap a slot with itself", "swap", 2, 2, "", none, none, all},
        {"swap without slot A", "swap", 8, 1, "", ok, {"A missing"}, none},
        {"swap without slot B", "swap", 1, 8, "", ok, {"B missing"}, none},
        {"remove a slot", "remove", 2, 1, "", {"Ok", "Ok"}, {"remove", "removed"},
         slot1 + slot3 + slot4},
        {"remove as the file spells it", "remove", 3, 1, "", {"Ok", "Ok"}, {"remove", "removed"},
         slot1 + slot2 + slot4},
        {"remove refused", "remove", 1, 1, "", {"Cancel"}, {"remove"}, none},
        {"remove a missing slot", "remove", 9, 1, "", ok, {"remove missing"}, none},
    };
    for (Manager m : {Main, Notes}) {
        // The manager's name is part of the row's name, which keeps the names unique when the
        // table is added twice.
        for (const Row &r : rows)
            QTest::addRow("%s: %s", m == Main ? "main" : "notes", r.name)
                << m << r.op << r.a << r.b << r.field << r.answers << r.boxes << r.after;
    }
}

void TestManageDialogs::operations()
{
    QFETCH(Manager, manager);
    QFETCH(QString, op);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, field);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, after);
    const QString file = names[manager].file;
    // Kept as raw bytes, since the rows that change nothing are checked byte for byte and not by
    // content.
    const QByteArray before = spelled(manager, slotsText).toUtf8();
    writeBytes(file, before);
    ModalWatcher watcher;
    auto dialog = makeDialog(manager, 0);
    dialog->show();
    // The string form of the signal is looked up at run time. It is needed here because the
    // pointer is a plain QDialog, which does not declare updateNow().
    QSignalSpy refresh(dialog.get(), SIGNAL(updateNow()));
    // Slot numbers start at 1 and list positions at 0, so slot a is entry a - 1.
    listA(dialog.get())->setCurrentIndex(a - 1);
    listB(dialog.get())->setCurrentIndex(b - 1);
    // Set after the selection of slot A, because choosing a named slot writes its name into the
    // field and would replace this text.
    renameField(dialog.get())->setText(field);
    QList<Box> seen;
    // Queued before the click, which returns only once the boxes it opens are closed.
    answerBoxes(watcher, seen, answers);
    button(dialog.get(), op)->click();

    QList<Box> expected;
    for (const QString &kind : boxes)
        expected << expectedBox(manager, kind, a, b);
    QCOMPARE(seen, expected);
    // Counted apart from seen, which holds just the boxes that had an answer queued; an extra box
    // would show up here.
    QCOMPARE(watcher.count(), boxes.size());
    if (after.isEmpty())
        QCOMPARE(bytes(file), before);
    else
        QCOMPARE(content(file), spelled(manager, after));
    // Saving must not leave a lock file beside the preset file.
    QVERIFY(!QFile::exists(file + ".lock"));
    // The lists show the file, on the same slots.
    QCOMPARE(itemTexts(listA(dialog.get())), entries(manager));
    QCOMPARE(itemTexts(listB(dialog.get())), entries(manager));
    QCOMPARE(listA(dialog.get())->currentIndex(), a - 1);
    QCOMPARE(listB(dialog.get())->currentIndex(), b - 1);
    QVERIFY(dialog->isVisible());
    // The operation alone does not ask the main window to refresh, even when it succeeds;
    // closeRefreshesTheWindow() checks when that happens.
    QCOMPARE(refresh.count(), 0);
}

void TestManageDialogs::damagedFile_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("damaged");
    for (Manager m : {Main, Notes}) {
        // A sound file with slots 1 and 2 in use, from which the damaged variants are made.
        const QByteArray good = spelled(m, "[%G1]\n%N=one\nk=1\n\n[%G2]\n%N=two\n").toUtf8();
        for (const auto &[name, damaged] : damagedContents(good)) {
            // All four operations are run on each variant, since each of them has to check the
            // file before it writes.
            for (const char *op : {"rename", "copy", "swap", "remove"})
                QTest::addRow("%s, %s, %s", m == Main ? "main" : "notes", op, name.constData())
                    << m << QString(op) << damaged;
        }
    }
}

void TestManageDialogs::damagedFile()
{
    QFETCH(Manager, manager);
    QFETCH(QString, op);
    QFETCH(QByteArray, damaged);
    const QString file = names[manager].file;
    // Written before the dialog exists, so that the constructor already meets the damaged file.
    writeDamaged(file, damaged);
    ModalWatcher watcher;
    // The lists parse the file first.
    auto dialog = makeDialog(manager, 1);
    dialog->show();
    // A is slot 1 and B slot 2, both used in the sound sample, so a copy would come to its
    // overwrite question if the file were not checked first.
    listB(dialog.get())->setCurrentIndex(1);
    // Taken after the lists were filled from the damaged file; the refused operation must leave
    // these texts alone.
    const QStringList shown = itemTexts(listA(dialog.get()));
    button(dialog.get(), op)->click();

    // Before the slot tests and any question: one warning.
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().text, "Cannot read " + file + "\nThe file is left unchanged."
                                      + "\n\nWarning code: "
                                      + QString::number(names[manager].cannotRead));
    QCOMPARE(watcher.last().icon, QMessageBox::Warning);
    // The warning promises an unchanged file; this holds it to that.
    QVERIFY(unchanged(file, damaged));
    QCOMPARE(itemTexts(listA(dialog.get())), shown);
    removeFile(file);
}

void TestManageDialogs::unwritableFile_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("answers");
    for (Manager m : {Main, Notes}) {
        // Copy and remove ask a question first, copy because slot 2 is in use, so they need one
        // "Ok" to reach the write. Rename and swap write without asking.
        for (const QString &op : {"rename", "copy", "swap", "remove"})
            QTest::addRow("%s, %s", m == Main ? "main" : "notes", qPrintable(op))
                << m << op << (op == "copy" || op == "remove" ? QStringList{"Ok"} : QStringList());
    }
}

// A refused write leaves nothing behind: neither in the file nor in what
// the dialog shows and tests, nor in the next write that succeeds.
void TestManageDialogs::unwritableFile()
{
    QFETCH(Manager, manager);
    QFETCH(QString, op);
    QFETCH(QStringList, answers);
    const QString file = names[manager].file;
    const QString before =
        spelled(manager, "[%G1]\n%N=one\nk=1\n\n[%G2]\n%N=two\n\n[%G6]\n%N=six\n");
    writeBytes(file, before.toUtf8());
    // Taken while the file can still be read and written normally, as the reference for both
    // attempts.
    const QByteArray digest = sha256Of(file);
    const QStringList content = presetfiles::content(file);
    ModalWatcher watcher;
    auto dialog = makeDialog(manager, 1);
    dialog->show();
    // Makes B slot 2, so that copy and swap have two existing slots to work on.
    listB(dialog.get())->setCurrentIndex(1);
    renameField(dialog.get())->setText("renamed");
    const QStringList shown = itemTexts(listA(dialog.get()));
    const QString refused = "Cannot write " + file + "\nThe change is not saved."
                            + "\n\nWarning code: " + QString::number(names[manager].cannotWrite);
    {
        // The file is unwritable for as long as this object lives; the braces end that before the
        // last part of the test.
        const UnwritableFile guard(file);
        // Some systems or accounts can write regardless, and then the refusal cannot be produced,
        // so the test is skipped instead of failed.
        if (!guard.holds())
            QSKIP("no way to make a file unwritable here");
        // Twice: slot A is still there for the second attempt.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Clears the count of the first attempt, so that each pass is checked by itself.
            watcher.clear();
            QList<Box> seen;
            answerBoxes(watcher, seen, answers);
            button(dialog.get(), op)->click();
            // The answered question, if there is one, plus the refusal. For remove this makes two
            // boxes, which leaves no room for the "removed" notice.
            QCOMPARE(watcher.count(), answers.size() + 1);
            QCOMPARE(watcher.last().text, refused);
            QCOMPARE(sha256Of(file), digest);
            // No refill, and no notice of a removal.
            QCOMPARE(itemTexts(listA(dialog.get())), shown);
            QCOMPARE(itemTexts(listB(dialog.get())), shown);
        }
    }
    // Writable again: a rename of slot 6 writes that rename alone.
    watcher.clear();
    // Entry 5 is slot 6, which none of the refused operations touched. A change still held in
    // memory would be written along with this rename.
    listA(dialog.get())->setCurrentIndex(5);
    renameField(dialog.get())->setText("six renamed");
    button(dialog.get(), "rename")->click();
    QCOMPARE(watcher.count(), 0);
    // Starts from the content before the refused attempts, so a trace of one of them would appear
    // as a difference.
    QStringList expected = content;
    expected.replaceInStrings(spelled(manager, "%N=six"), spelled(manager, "%N=six renamed"));
    QCOMPARE(presetfiles::content(file), expected);
    QCOMPARE(itemTexts(listA(dialog.get())), entries(manager));
    // Slot 1 still has its first name and not the "renamed" of the refused attempts.
    QCOMPARE(listA(dialog.get())->itemText(0), names[manager].entry + "1] - one");
}

// A remove that was refused leaves the slot to the main window's load.
void TestManageDialogs::loadAfterARefusedRemove()
{
    // The note value 70 is what the last check looks for, as proof that the slot was read from the
    // file.
    writeBytes(mainFile, "[CONFIG_5]\nNameConfig=five\nMidi_Note0=70\n");
    auto connected = notes::connectedBench();
    QVERIFY(connected);
    Bench &b = *connected;
    // Held to the end of the test, so the load below also runs while the file is unwritable;
    // loading needs only to read it.
    const UnwritableFile guard(mainFile);
    if (!guard.holds())
        QSKIP("no way to make a file unwritable here");
    auto dialog = makeDialog(Main, 5);
    dialog->show();
    QList<Box> seen;
    // The first "Ok" accepts the removal, the second closes the warning that the write was
    // refused.
    answerBoxes(b.watcher, seen, {"Ok", "Ok"});
    button(dialog.get(), "remove")->click();
    QCOMPARE(b.watcher.count(), 2);
    QVERIFY(b.watcher.last().text.endsWith("Warning code: 703"));
    b.watcher.clear();

    // In the window's list entry 0 is the prompt, so index 5 is slot 5 here, whereas in the dialog
    // it would be slot 6.
    b.window->ui->mainConfigComboBox->setCurrentIndex(5);
    QCOMPARE(b.watcher.count(), 0);
    QCOMPARE(statusText(b), QStringLiteral("===== Main Preset 5 loaded ====="));
    // The last value is the 70 of Midi_Note0, so the load has sent the stored slot and not
    // defaults.
    QVERIFY(readout::messagesOf(b.writes()).contains(readout::Message{0xB4, 48, 70}));
}

void TestManageDialogs::changedWhileAsked_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<QString>("op");
    for (Manager m : {Main, Notes}) {
        // Rename and swap are left out, since they ask no question during which the file could
        // change.
        for (const QString &op : {"copy", "remove"})
            QTest::addRow("%s, %s", m == Main ? "main" : "notes", qPrintable(op)) << m << op;
    }
}

// What another program writes while the dialog's question is open is kept:
// the dialog takes its copy of the file once the question is answered.
void TestManageDialogs::changedWhileAsked()
{
    QFETCH(Manager, manager);
    QFETCH(QString, op);
    const QString file = names[manager].file;
    writeBytes(file, spelled(manager, "[%G1]\n%N=one\n\n[%G2]\n%N=two\n").toUtf8());
    ModalWatcher watcher;
    auto dialog = makeDialog(manager, 1);
    dialog->show();
    listB(dialog.get())->setCurrentIndex(1);
    // Runs while the question is open. The file is rewritten before Ok is clicked, because the
    // click lets the dialog go on with its own save.
    watcher.answerWith([&](QWidget *w) {
        writeBytes(file,
                   spelled(manager, "[%G1]\n%N=one\n\n[%G2]\n%N=two\n\n[%G7]\n%N=seven\n")
                       .toUtf8());
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    button(dialog.get(), op)->click();
    // Remove shows its closing notice after the question; copy shows the question alone.
    QCOMPARE(watcher.count(), op == "remove" ? 2 : 1);
    // Slot 7 exists only in the version written during the question. A dialog that saved a copy
    // read earlier would lose it.
    const QStringList expected =
        op == "copy" ? spelled(manager, {"[%G1] %N=one", "[%G2] %N=one", "[%G7] %N=seven"})
                     : spelled(manager, {"[%G2] %N=two", "[%G7] %N=seven"});
    QCOMPARE(presetfiles::content(file), expected);
}

void TestManageDialogs::opening_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<bool>("withSlots");
    QTest::addColumn<int>("index");
    // index is the window's position with the prompt at 0, entry the dialog's position without it:
    // slot 3 is index 3 and entry 2. The prompt and slot 1 both lead to entry 0.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("field");
    for (Manager m : {Main, Notes}) {
        const char *k = m == Main ? "main" : "notes";
        QTest::addRow("%s, prompt, no file", k) << m << false << 0 << 0 << "";
        QTest::addRow("%s, prompt", k) << m << true << 0 << 0 << "one";
        QTest::addRow("%s, named slot", k) << m << true << 3 << 2 << "three";
        QTest::addRow("%s, empty name", k) << m << true << 4 << 3 << "";
        // Slot 1's name, put there while the list was filled.
        QTest::addRow("%s, unnamed slot", k) << m << true << 2 << 1 << "one";
        QTest::addRow("%s, missing slot", k) << m << true << 20 << 19 << "one";
        // With no file the lists must still offer all 128 slots, and the last one is where B
        // cannot take the next.
        QTest::addRow("%s, last slot", k) << m << false << 128 << 127 << "";
    }
}

void TestManageDialogs::opening()
{
    QFETCH(Manager, manager);
    QFETCH(bool, withSlots);
    QFETCH(int, index);
    QFETCH(int, entry);
    QFETCH(QString, field);
    if (withSlots)
        writeBytes(names[manager].file, spelled(manager, slotsText).toUtf8());
    auto dialog = makeDialog(manager, index);
    QCOMPARE(listA(dialog.get())->count(), 128);
    // Read without showing the dialog: the lists, the selection and the name field are ready once
    // it is constructed.
    QCOMPARE(itemTexts(listA(dialog.get())), entries(manager));
    QCOMPARE(itemTexts(listB(dialog.get())), entries(manager));
    QCOMPARE(listA(dialog.get())->currentIndex(), entry);
    // B offers another slot: the next one, the one before after the last.
    QCOMPARE(listB(dialog.get())->currentIndex(), entry == 127 ? 126 : entry + 1);
    QCOMPARE(renameField(dialog.get())->text(), field);
    if (withSlots) {
        // Fixed texts for an unnamed, a named and a missing slot. They also check entries()
        // itself, which the comparisons above rely on.
        const QString prefix = names[manager].entry;
        QCOMPARE(listA(dialog.get())->itemText(1), prefix + "2] - ");
        QCOMPARE(listA(dialog.get())->itemText(2), prefix + "3] - three");
        QCOMPARE(listA(dialog.get())->itemText(4), prefix + "5]");
    }
}

void TestManageDialogs::nameField_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::newRow("main") << Main;
    QTest::newRow("notes") << Notes;
}

void TestManageDialogs::nameField()
{
    QFETCH(Manager, manager);
    const QString file = names[manager].file;
    writeBytes(file, spelled(manager, slotsText).toUtf8());
    ModalWatcher watcher;
    auto dialog = makeDialog(manager, 3);
    dialog->show();
    QLineEdit *field = renameField(dialog.get());
    QCOMPARE(field->text(), QStringLiteral("three"));
    // An unnamed slot A leaves the field as it is.
    listA(dialog.get())->setCurrentIndex(1);
    QCOMPARE(field->text(), QStringLiteral("three"));
    // A refill passes slot 1, then comes back to A, which now has a name.
    field->setText("two");
    // Slot 3 is A here and gets the name "two", so the refill writes "one" for slot 1 and then
    // "two" on the way back to A.
    button(dialog.get(), "rename")->click();
    QCOMPARE(field->text(), QStringLiteral("two"));
    // Slot A removed: the refill leaves slot 1's name.
    QList<Box> boxes;
    // One for the question and one for the notice that follows the removal.
    answerBoxes(watcher, boxes, {"Ok", "Ok"});
    button(dialog.get(), "remove")->click();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(field->text(), QStringLiteral("one"));

    // Without a name in slot 1, a refill keeps the text.
    writeBytes(file, spelled(manager, "[%G2]\n%N=two\n\n[%G3]\nk=1\n").toUtf8());
    // The assignment destroys the first dialog, and with it the line edit that field points to,
    // which is why field is fetched again below.
    dialog = makeDialog(manager, 3);
    dialog->show();
    field = renameField(dialog.get());
    // Slot 3 has a key but no name and slot 1 is missing, so nothing has filled the field.
    QCOMPARE(field->text(), QString());
    field->setText("kept");
    // Entry 4 is slot 5, which is unused, so the copy asks nothing and needs no queued answer.
    listB(dialog.get())->setCurrentIndex(4);
    button(dialog.get(), "copy")->click();
    // The copy carries over slot 3's key without inventing a name: the dash says the slot is used,
    // and nothing follows it.
    QCOMPARE(listB(dialog.get())->itemText(4), names[manager].entry + "5] - ");
    QCOMPARE(field->text(), QStringLiteral("kept"));
}

void TestManageDialogs::closeRefreshesTheWindow_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<bool>("viaClose");
    QTest::newRow("main, Close") << Main << true;
    QTest::newRow("main, Escape") << Main << false;
    QTest::newRow("notes, Close") << Notes << true;
    QTest::newRow("notes, Escape") << Notes << false;
}

void TestManageDialogs::closeRefreshesTheWindow()
{
    QFETCH(Manager, manager);
    QFETCH(bool, viaClose);
    writeBytes(names[manager].file, spelled(manager, slotsText).toUtf8());
    // The buttons are there while a unit is connected.
    auto connected = notes::connectedBench();
    QVERIFY(connected);
    Bench &b = *connected;
    // The main list and the three notes lists; each manager is tested on the lists that show its
    // own file.
    QComboBox *const lists[] = {b.window->ui->mainConfigComboBox, b.window->notesPresetCombos[0],
                                b.window->notesPresetCombos[1], b.window->notesPresetCombos[2]};
    const QList<QComboBox *> windowLists =
        manager == Main ? QList<QComboBox *>{lists[0]} : QList<QComboBox *>{lists[1], lists[2], lists[3]};
    {
        // Selects slot 3 with the list's signals blocked, so the window does not load it. For Main
        // the last list is also the only one; for Notes it is the third, the one whose Manage
        // button is clicked below.
        const QSignalBlocker blocker(windowLists.last());
        windowLists.last()->setCurrentIndex(3);
    }
    int preselected = -1;
    QString title;
    // Runs while the manager opened by the window is on screen. Title and selection are copied out
    // here, because the dialog is out of reach once it is closed.
    b.watcher.answerWith([&](QWidget *w) {
        auto *dialog = qobject_cast<QDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        preselected = listA(dialog)->currentIndex();
        renameField(dialog)->setText("renamed");
        button(dialog, "rename")->click();
        // Both ways come after a successful rename, so the file holds the new name in either case
        // and only the way of closing differs.
        if (viaClose)
            button(dialog, "close")->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The click returns after the dialog has closed, so the values set by the handler can be
    // checked next.
    if (manager == Main)
        b.window->ui->mainManageButton->click();
    else
        b.window->manageNotesPresetButtons[2]->click();

    QCOMPARE(title, manager == Main ? QStringLiteral("Main Configuration Manager")
                                    : QStringLiteral("Notes Preset Manager"));
    // Slot 3 is entry 3 in the window, after the prompt, and entry 2 in the dialog.
    QCOMPARE(preselected, 2);
    const QString prefix = names[manager].entry;
    // The Close button brings the new name into the window's lists. After Escape they still show
    // the old one, although the file has changed.
    for (QComboBox *list : windowLists)
        QCOMPARE(list->itemText(3), prefix + (viaClose ? "3] - renamed" : "3] - three"));
    // The selection stays, and nothing is loaded.
    QCOMPARE(windowLists.last()->currentIndex(), 3);
    // A refresh that changed the selection, even for a moment, could load a preset and send it to
    // the unit; nothing may have been sent.
    QCOMPARE(b.sent().size(), 0);
}

void TestManageDialogs::forms_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::newRow("main") << Main;
    QTest::newRow("notes") << Notes;
}

void TestManageDialogs::forms()
{
    QFETCH(Manager, manager);
    // The rules in the exact order of the form, since the style sheet is compared as one string
    // joined with line breaks.
    QStringList rules{"QDialog {background-color:#333;}", "QWidget {color:#ddd;}",
                      "QComboBox {background-color:#4A4A4A;}",
                      "QComboBox QAbstractItemView {background-color:#444;}",
                      "QComboBox:hover{background-color:#405080;}",
                      "QComboBox:!enabled{background-color:#202020;color:#808080;}",
                      "QPushButton{background-color:#444;color:#EEE;border:1px solid #888; "
                      "border-radius:4px;}",
                      "QPushButton:!enabled{background-color:#202020;color:#808080}",
                      "QPushButton:hover{background-color:#405080;}",
                      "QPushButton:pressed {background:#505020;border:1px inset #222;}",
                      "QSpinBox:!enabled {color:#777;}", "QDoubleSpinBox:!enabled {color:#777;}",
                      "QLabel {background-color: rgba(0, 0, 0, 0);}",
                      "QLineEdit {background-color:#333;color:#EEE;border:1px solid #888;}",
                      "QLineEdit:hover{background-color:#446;}",
                      "QMessageBox QPushButton {width:80px;height:20px;}"};
    if (manager == Notes) {
        // The inserts depend on their order. The first goes behind the QLabel rule at 12 and
        // shifts the rest, so that 16 is then the place between "QLineEdit:hover" and the
        // QMessageBox rule.
        rules.insert(13, "QLabel:!enabled {color:#888;}");
        rules.insert(16, "QLineEdit:!enabled {background-color:#202020;color:#EEE;border:1px "
                         "solid #888;}");
    }
    auto dialog = makeDialog(manager, 0);
    const QSize size = manager == Main ? QSize(435, 300) : QSize(430, 300);
    QCOMPARE(dialog->objectName(), manager == Main ? QStringLiteral("ManageMainDialog")
                                                   : QStringLiteral("ManageNotesDialog"));
    QCOMPARE(dialog->size(), size);
    // Equal minimum and maximum keep the user from resizing a form whose widgets have fixed
    // positions.
    QCOMPARE(dialog->minimumSize(), size);
    QCOMPARE(dialog->maximumSize(), size);
    QCOMPARE(dialog->styleSheet(), rules.join('\n'));
    // The two extra rules are 29 and 79 characters long and bring a line break each: 779 + 108 + 2
    // = 889.
    QCOMPARE(dialog->styleSheet().size(), manager == Main ? 779 : 889);

    struct Expected {
        const char *className;
        QRect geometry;
        const char *text;
    };
    // Shared by both managers, whose forms have the same widgets, positions and source texts; only
    // the size and the order of creation differ.
    const QMap<QString, Expected> widgets{
        {"label_2", {"QLabel", {14, 20, 97, 31}, "Configuration (A)"}},
        {"confAComboBox", {"QComboBox", {120, 20, 191, 31}, ""}},
        {"label", {"QLabel", {290, 80, 71, 16}, "Conf (B)"}},
        {"copyPushButton", {"QPushButton", {30, 90, 171, 21}, "Copy (A) to (B) >>"}},
        {"confBComboBox", {"QComboBox", {220, 100, 191, 31}, ""}},
        {"swapPushButton", {"QPushButton", {30, 120, 171, 22}, "Swap (A) with (B) >>"}},
        {"renamePushButton", {"QPushButton", {30, 160, 171, 22}, "Rename (A) to >>"}},
        {"renameLineEdit", {"QLineEdit", {220, 160, 191, 22}, ""}},
        {"deletePushButton", {"QPushButton", {30, 200, 171, 22}, "Remove configuration (A)"}},
        {"closePushButton", {"QPushButton", {150, 260, 121, 22}, "Close"}},
    };
    // children() lists widgets in the order they were created, so this follows the order in each
    // form, which also decides the default tab order.
    const QStringList order =
        manager == Main
            ? QStringList{"renamePushButton", "confAComboBox", "label_2", "confBComboBox",
                          "copyPushButton", "renameLineEdit", "deletePushButton",
                          "closePushButton", "swapPushButton", "label"}
            : QStringList{"closePushButton", "deletePushButton", "label_2", "confBComboBox",
                          "label", "renamePushButton", "renameLineEdit", "copyPushButton",
                          "confAComboBox", "swapPushButton"};
    QStringList created;
    for (QObject *o : dialog->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Skips children that are not widgets.
        if (!w)
            continue;
        created << w->objectName();
        // A widget that is not in the table gives an empty entry, whose missing class name fails
        // the next comparison.
        const Expected e = widgets.value(w->objectName());
        QCOMPARE(QLatin1String(w->metaObject()->className()), QLatin1String(e.className));
        QCOMPARE(w->geometry(), e.geometry);
        // Stays empty for combo boxes and line edits, which matches the empty text they have in
        // the table.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        QCOMPARE(text, QLatin1String(e.text));
    }
    // The loop checks only widgets that exist; this comparison also notices one that is absent.
    QCOMPARE(created, order);
    QCOMPARE(child<QLabel>(dialog.get(), "label_2")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // 32767 is Qt's own default, so the form sets no limit on the length of a name.
    QCOMPARE(renameField(dialog.get())->maxLength(), 32767);
    QCOMPARE(renameField(dialog.get())->text(), QString());
}

void TestManageDialogs::contexts_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::newRow("main") << Main;
    QTest::newRow("notes") << Notes;
}

// Every text comes from the class's own context: form, title and boxes.
void TestManageDialogs::contexts()
{
    QFETCH(Manager, manager);
    const char *context = manager == Main ? "ManageMainDialog" : "ManageNotesDialog";
    QTranslator translator;
    QVERIFY(translator.load(QCoreApplication::applicationDirPath() + "/zt4qinterface_fr"));
    // Installed before the dialog is built, because the texts are translated as the form is set
    // up.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const auto french = [&](const char *source) {
        // Asks the translator directly, with the class's context. The result is empty when that
        // context lacks the text, and it does not depend on the translator being installed.
        return translator.translate(context, source);
    };
    ModalWatcher watcher;
    auto dialog = makeDialog(manager, 0);
    dialog->show();
    // There is no file, so slot 5 is missing and remove opens a warning whose texts can be
    // checked.
    listA(dialog.get())->setCurrentIndex(4);
    button(dialog.get(), "remove")->click();
    // The dialog keeps the texts it was given while the translator was installed, so the
    // comparisons can follow its removal.
    QCoreApplication::removeTranslator(&translator);

    const char *title = manager == Main ? "Main Configuration Manager" : "Notes Preset Manager";
    // Checked apart from the comparison, so that a text without a translation is reported as such.
    QVERIFY(!french(title).isEmpty());
    QCOMPARE(dialog->windowTitle(), french(title));
    for (const char *source : {"Configuration (A)", "Conf (B)", "Remove configuration (A)", "Close"})
        QVERIFY2(!french(source).isEmpty(), source);
    QCOMPARE(child<QLabel>(dialog.get(), "label_2")->text(), french("Configuration (A)"));
    QCOMPARE(child<QLabel>(dialog.get(), "label")->text(), french("Conf (B)"));
    QCOMPARE(button(dialog.get(), "remove")->text(), french("Remove configuration (A)"));
    const char *missingTitle = manager == Main ? "Conf does not exist" : "Preset does not exist";
    const char *missingText = manager == Main
                                  ? "Cannot remove this configuration.\nThis configuration does not exist."
                                  : "Cannot remove this preset.\nThis preset does not exist.";
    QVERIFY(!french(missingText).isEmpty());
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().title, french(missingTitle));
    QCOMPARE(watcher.last().text, french(missingText));
}

void TestManageDialogs::frenchRemoveQuestion_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<QString>("text");
    QTest::newRow("main") << Main << "Voulez-vous vraiment supprimer CONFIG_3\u202f?";
    QTest::newRow("notes") << Notes << "Voulez-vous vraiment supprimer PRST_3\u202f?";
}

// The slot's number comes inside the French question, before its narrow
// no-break space.
void TestManageDialogs::frenchRemoveQuestion()
{
    QFETCH(Manager, manager);
    QFETCH(QString, text);
    writeBytes(names[manager].file, spelled(manager, "[%G3]\n%N=three\n").toUtf8());
    QTranslator translator;
    QVERIFY(translator.load(QCoreApplication::applicationDirPath() + "/zt4qinterface_fr"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ModalWatcher watcher;
    QList<Box> seen;
    // Cancel is enough, since only the question is of interest; with it no notice of a removal
    // follows.
    answerBoxes(watcher, seen, {"Cancel"});
    auto dialog = makeDialog(manager, 3);
    dialog->show();
    button(dialog.get(), "remove")->click();
    QCoreApplication::removeTranslator(&translator);
    // Comes before first(), which must not be called on an empty list.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().text, text);
}

QTEST_MAIN(TestManageDialogs)
#include "tst_managedialogs.moc"
