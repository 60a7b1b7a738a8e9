// The Save dialog of notes presets: its form, the state it opens in, the
// radio buttons, the name it proposes, the overwrite question and what it
// emits.

#include "tests/tst_notespresets_fixture.h"

#include "presets/savenotesdialog.h"
#include "ui_savenotesdialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace presetfiles;

namespace {

// form() compares this text with the dialog's style sheet character by character, so line breaks
// and blanks count. A change to the form's style sheet has to be repeated here.
const QString sheet = QStringLiteral(
    "QDialog {background-color:#333;}\nQWidget {color:#ddd;}\n\n"
    "QComboBox {background-color:#4A4A4A;}\nQComboBox QAbstractItemView {background-color:#444;}\n"
    "QComboBox:hover{background-color:#405080;}\n"
    "QComboBox:!enabled{background-color:#202020;color:#808080;}\n\n"
    "QPushButton{background-color:#444;color:#EEE;border:1px solid #888; border-radius:4px;}\n"
    "QPushButton:!enabled{background-color:#202020;color:#808080}\n"
    "QPushButton:hover{background-color:#405080;}\n"
    "QPushButton:pressed {background:#505020;border:1px inset #222;}\n"
    "QSpinBox:!enabled {color:#777;}\nQDoubleSpinBox:!enabled {color:#777;}\n"
    "QLabel {background-color: rgba(0, 0, 0, 0);}\nQLabel:!enabled {color:#888;}\n"
    "QLineEdit {background-color:#333;color:#EEE;border:1px solid #888;}\n"
    "QLineEdit:hover{background-color:#446;}\n"
    "QLineEdit:!enabled {background-color:#202020;color:#888;}\n"
    "QMessageBox QPushButton {width:80px;height:20px;}");

// Presets 1 and 3 named, 2 without a name, the others free.
const QByteArray presetsText = "[General]\nValid=true\n\n[PRST_1]\nNamePreset=one\nNote0=60\n\n"
                               "[PRST_2]\nNote0=61\n\n[prst_3]\nNamePreset=three\n";

// Anything that is neither a label nor a button gives an empty string. That is why the rows of
// form() for the line edit and the combo box expect "".
QString text(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    return QString();
}

// The list, its label and the name field, enabled or not.
QList<bool> customEnabled(const SaveNotesDialog &dialog)
{
    // The order is list, label, field. The tests compare all three flags at once, so an expected
    // list such as {true, true, true} has to keep this order.
    return {dialog.ui->saveListComboBox->isEnabled(), dialog.ui->nameLabel->isEnabled(),
            dialog.ui->nameLineEdit->isEnabled()};
}

// Both spies connect when this is built, so it has to exist before the click whose signals are
// counted. The tests declare it after the dialog, so it also goes away before the dialog does.
struct Spies {
    explicit Spies(SaveNotesDialog *dialog)
        : preset(dialog, &SaveNotesDialog::presetSaved), user(dialog, &SaveNotesDialog::userSaved)
    {
    }
    QSignalSpy preset;
    QSignalSpy user;
};

} // namespace

class TestSaveNotesDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row, so a preset file written by one row
    // does not reach the next. The rows of startState() that expect no file depend on this.
    void init() { removeAll(); }
    // init() only clears up before a test, so what the last one wrote is removed here.
    void cleanupTestCase() { removeAll(); }

    void form();
    void startState_data();
    void startState();
    void toggling();
    void nameFollowsThePreset();
    void emits_data();
    void emits();
    void overwriteQuestion();
    void damagedFile_data();
    void damagedFile();
    void cancel();
};

void TestSaveNotesDialog::form()
{
    SaveNotesDialog dialog(0, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("SaveNotesDialog"));
    // Equal size, minimum and maximum mean that the dialog cannot be resized.
    QCOMPARE(dialog.size(), QSize(380, 240));
    QCOMPARE(dialog.minimumSize(), QSize(380, 240));
    QCOMPARE(dialog.maximumSize(), QSize(380, 240));
    QVERIFY(!dialog.isSizeGripEnabled());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save notes preset as..."));
    QCOMPARE(dialog.styleSheet(), sheet);
    // The length is checked as a number of its own, so it has to be updated whenever the style
    // sheet changes, even if the copy above was changed to match.
    QCOMPARE(dialog.styleSheet().size(), 869);

    struct Expected {
        const char *name;
        const char *className;
        QRect geometry;
        const char *text;
    };
    // The rows stand in the order of the dialog's child list, because the loop below pairs them by
    // index. Moving a widget within the form's order means moving its row too. Geometries are x,
    // y, width, height.
    const Expected widgets[] = {
        {"nameLineEdit", "QLineEdit", {160, 150, 161, 22}, ""},
        {"savePushButton", "QPushButton", {20, 200, 141, 21}, "Save notes preset"},
        {"cancelPushButton", "QPushButton", {220, 200, 101, 21}, "Cancel"},
        {"nameLabel", "QLabel", {20, 150, 136, 20}, "Custom Label (optional)"},
        {"saveListLabel", "QLabel", {20, 20, 111, 20}, "Select destination"},
        {"saveListComboBox", "QComboBox", {160, 110, 201, 22}, ""},
        {"user1Radio", "QRadioButton", {140, 20, 84, 19}, "User1"},
        {"user2Radio", "QRadioButton", {140, 50, 84, 19}, "User2"},
        {"user3Radio", "QRadioButton", {140, 80, 84, 19}, "User3"},
        {"custRadio", "QRadioButton", {140, 110, 16, 19}, ""},
    };
    // The child list also holds objects that are not widgets, such as the button group. The cast
    // leaves them out, so they neither change the count nor shift the pairing with the rows.
    QList<QWidget *> children;
    for (QObject *o : dialog.children()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            children << w;
    }
    // This has to come before the loop: a failed QCOMPARE leaves the function, so widgets[i]
    // cannot run past the end of the array.
    QCOMPARE(children.size(), int(std::size(widgets)));
    for (int i = 0; i < children.size(); ++i) {
        const Expected &e = widgets[i];
        QWidget *w = children[i];
        QCOMPARE(w->objectName(), QLatin1String(e.name));
        QCOMPARE(QLatin1String(w->metaObject()->className()), QLatin1String(e.className));
        QCOMPARE(w->geometry(), e.geometry);
        QCOMPARE(text(w), QLatin1String(e.text));
    }
    const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    QCOMPARE(dialog.ui->nameLineEdit->maxLength(), 40);
    QCOMPARE(dialog.ui->nameLineEdit->alignment(), leftCentred);
    QCOMPARE(dialog.ui->nameLabel->alignment(), leftCentred);
    QCOMPARE(dialog.ui->saveListLabel->alignment(), leftCentred);
    QCOMPARE(dialog.ui->saveListComboBox->maxVisibleItems(), 15);
    QButtonGroup *group = dialog.findChild<QButtonGroup *>("buttonGroup");
    QVERIFY(group);
    // toggling() relies on this: checking one radio button unchecks the one that was checked
    // before.
    QVERIFY(group->exclusive());
    QCOMPARE(group->buttons(), (QList<QAbstractButton *>{dialog.ui->user1Radio, dialog.ui->user2Radio,
                                                        dialog.ui->user3Radio, dialog.ui->custRadio}));

    // Longer input is cut by the field.
    dialog.ui->custRadio->setChecked(true);
    // The text arrives as key presses, which a disabled field would not take. That is why the
    // custom radio button is checked first. Of the 45 characters typed, 40 stay.
    QTest::keyClicks(dialog.ui->nameLineEdit, QString(45, QLatin1Char('x')));
    QCOMPARE(dialog.ui->nameLineEdit->text(), QString(40, QLatin1Char('x')));
}

void TestSaveNotesDialog::startState_data()
{
    QTest::addColumn<bool>("withPresets");
    QTest::addColumn<int>("index");   // of the port's preset list
    // The row of the dialog's own list, which has no prompt entry and so lies one below the index:
    // index 3 gives entry 2 and 128 gives 127. Index 0, the prompt, also gives entry 0.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");

    QTest::newRow("prompt, no file") << false << 0 << 0 << "";
    // The prompt selects entry 0, which is preset 1, so its name already stands in the field.
    QTest::newRow("prompt") << true << 0 << 0 << "one";
    // The file spells this section in lower case, so the row also shows that the section is found
    // whatever its case.
    QTest::newRow("named preset") << true << 3 << 2 << "three";
    // Preset 2 exists but has no NamePreset, and this empties the field. A free preset leaves the
    // field alone, as the next row shows.
    QTest::newRow("preset without a name") << true << 2 << 1 << "";
    // A free preset keeps the name preset 1 put into the field.
    QTest::newRow("free preset") << true << 9 << 8 << "one";
    QTest::newRow("last preset") << false << 128 << 127 << "";
}

void TestSaveNotesDialog::startState()
{
    QFETCH(bool, withPresets);
    QFETCH(int, index);
    QFETCH(int, entry);
    QFETCH(QString, name);
    if (withPresets)
        writeBytes(notesFile, presetsText);
    SaveNotesDialog dialog(index, nullptr);
    QComboBox *list = dialog.ui->saveListComboBox;
    QCOMPARE(list->count(), 128);
    // An entry whose preset exists carries " - " and the name, even if the name is empty, as for
    // preset 2. A free one shows only its number. The names are there as soon as the dialog is
    // built, so the file has to be written before that.
    QCOMPARE(list->itemText(0), withPresets ? QStringLiteral("[PRST 1] - one") : QStringLiteral("[PRST 1]"));
    QCOMPARE(list->itemText(1), withPresets ? QStringLiteral("[PRST 2] - ") : QStringLiteral("[PRST 2]"));
    QCOMPARE(list->itemText(127), QStringLiteral("[PRST 128]"));
    QCOMPARE(list->currentIndex(), entry);
    QCOMPARE(dialog.ui->nameLineEdit->text(), name);
    // User1 is checked whatever index the dialog was opened with. A preset handed in is only
    // preselected in the list, which stays disabled until the custom radio button is chosen.
    QVERIFY(dialog.ui->user1Radio->isChecked());
    QCOMPARE(customEnabled(dialog), (QList<bool>{false, false, false}));
    QVERIFY(dialog.ui->saveListLabel->isEnabled());
}

void TestSaveNotesDialog::toggling()
{
    SaveNotesDialog dialog(0, nullptr);
    dialog.ui->custRadio->click();
    QCOMPARE(customEnabled(dialog), (QList<bool>{true, true, true}));
    QVERIFY(!dialog.ui->user1Radio->isChecked());
    dialog.ui->user3Radio->click();
    QCOMPARE(customEnabled(dialog), (QList<bool>{false, false, false}));
    QVERIFY(!dialog.ui->custRadio->isChecked());
    // Back to the custom choice first: the three widgets are then enabled again, and the check
    // after User2 shows that User2 itself disables them.
    dialog.ui->custRadio->click();
    dialog.ui->user2Radio->click();
    QCOMPARE(customEnabled(dialog), (QList<bool>{false, false, false}));
    QVERIFY(dialog.ui->saveListLabel->isEnabled());
}

void TestSaveNotesDialog::nameFollowsThePreset()
{
    writeBytes(notesFile, presetsText);
    // Index 5 selects entry 4, a free preset. Each setCurrentIndex() below therefore moves to a
    // different row; setting the current row again would signal no change.
    SaveNotesDialog dialog(5, nullptr);
    dialog.ui->custRadio->click();
    QComboBox *list = dialog.ui->saveListComboBox;
    QLineEdit *field = dialog.ui->nameLineEdit;
    // From here on each step builds on what the field held before, "typed", then "three" twice,
    // then nothing, so the steps cannot be reordered.
    field->setText("typed");
    list->setCurrentIndex(9);   // free: the typed text stays
    QCOMPARE(field->text(), QStringLiteral("typed"));
    list->setCurrentIndex(2);   // named, as prst_3
    QCOMPARE(field->text(), QStringLiteral("three"));
    list->setCurrentIndex(10);   // free again: the name shown before stays
    QCOMPARE(field->text(), QStringLiteral("three"));
    list->setCurrentIndex(1);   // without a name
    QCOMPARE(field->text(), QString());
}

void TestSaveNotesDialog::emits_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("entry");      // selected in the list
    QTest::addColumn<int>("user");       // 0: a preset
    // The number emitted, counted from 1: entry 9 becomes preset 10 and entry 127 becomes 128. It
    // is 0 in the rows where a user is saved.
    QTest::addColumn<int>("preset");

    // The users never ask, also when the selected preset exists.
    QTest::newRow("User1") << "user1Radio" << 0 << 1 << 0;
    // Entries 0, 2 and 1 of the three user rows are the presets 1, 3 and 2 of the file, so each of
    // these rows would raise the question if users did ask.
    QTest::newRow("User2") << "user2Radio" << 2 << 2 << 0;
    QTest::newRow("User3") << "user3Radio" << 1 << 3 << 0;
    // The two preset rows select presets that the file does not hold, so they save without a
    // question as well.
    QTest::newRow("free preset") << "custRadio" << 9 << 0 << 10;
    QTest::newRow("last preset") << "custRadio" << 127 << 0 << 128;
}

void TestSaveNotesDialog::emits()
{
    QFETCH(QString, radio);
    QFETCH(int, entry);
    QFETCH(int, user);
    QFETCH(int, preset);
    writeBytes(notesFile, presetsText);
    ModalWatcher watcher;
    SaveNotesDialog dialog(0, nullptr);
    dialog.show();
    Spies spies(&dialog);
    // The custom choice comes first so that the list and the field are enabled while they are set.
    // The row's own radio button is clicked afterwards; for the custom rows that click leaves it
    // checked.
    dialog.ui->custRadio->click();
    dialog.ui->saveListComboBox->setCurrentIndex(entry);
    // The blanks at both ends have to reach the signal unchanged.
    dialog.ui->nameLineEdit->setText(" spaced name ");
    dialog.findChild<QRadioButton *>(radio)->click();
    dialog.ui->savePushButton->click();

    QCOMPARE(watcher.count(), 0);
    QCOMPARE(spies.user.count(), user ? 1 : 0);
    QCOMPARE(spies.preset.count(), user ? 0 : 1);
    // userSaved carries only the user's number, presetSaved the preset's number and the name.
    if (user)
        QCOMPARE(spies.user.first(), QVariantList{user});
    else
        QCOMPARE(spies.preset.first(), (QVariantList{preset, " spaced name "}));
    QVERIFY(!dialog.isVisible());
}

void TestSaveNotesDialog::overwriteQuestion()
{
    writeBytes(notesFile, presetsText);
    ModalWatcher watcher;
    // Index 3 is the section prst_3 of the file, so saving to it has to ask.
    SaveNotesDialog dialog(3, nullptr);
    dialog.show();
    Spies spies(&dialog);
    dialog.ui->custRadio->click();
    dialog.ui->nameLineEdit->setText("new");

    // The answer is set before the click, because click() returns only once the modal question has
    // been closed.
    watcher.answer(QMessageBox::Cancel);
    dialog.ui->savePushButton->click();
    QCOMPARE(watcher.count(), 1);
    const ModalWatcher::Seen question = watcher.last();
    QCOMPARE(question.className, QStringLiteral("QMessageBox"));
    QCOMPARE(question.title, QStringLiteral("Preset already exists"));
    QCOMPARE(question.text, QStringLiteral("Preset 3 already exists.\nDo you want to overwrite it?"));
    QCOMPARE(question.icon, QMessageBox::Information);
    // Cancel keeps the dialog open with its choices.
    QCOMPARE(spies.preset.count() + spies.user.count(), 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.ui->custRadio->isChecked());
    QCOMPARE(dialog.ui->saveListComboBox->currentIndex(), 2);
    QCOMPARE(dialog.ui->nameLineEdit->text(), QStringLiteral("new"));

    // Escape is a Cancel as well.
    watcher.answerWith([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
    dialog.ui->savePushButton->click();
    QCOMPARE(watcher.count(), 2);
    QCOMPARE(spies.preset.count(), 0);
    QVERIFY(dialog.isVisible());

    // The question's default is Ok.
    dialog.ui->savePushButton->click();
    QCOMPARE(watcher.count(), 3);
    QCOMPARE(spies.preset.count(), 1);
    // The text typed into the field goes out, not the name "three" that the file holds for this
    // preset.
    QCOMPARE(spies.preset.first(), (QVariantList{3, "new"}));
    QCOMPARE(spies.user.count(), 0);
    QVERIFY(!dialog.isVisible());
}

void TestSaveNotesDialog::damagedFile_data()
{
    QTest::addColumn<QByteArray>("damaged");
    // One row for each damaged form of the same presets that the other tests use.
    for (const auto &[name, damaged] : damagedContents(presetsText))
        QTest::newRow(name.constData()) << damaged;
}

// A preset file that cannot be written is reported before the question
// whether to overwrite a preset; the dialog stays open as it was.
void TestSaveNotesDialog::damagedFile()
{
    QFETCH(QByteArray, damaged);
    writeDamaged(notesFile, damaged);
    ModalWatcher watcher;
    SaveNotesDialog dialog(3, nullptr);
    dialog.show();
    Spies spies(&dialog);
    dialog.ui->custRadio->click();
    dialog.ui->nameLineEdit->setText("new");
    dialog.ui->savePushButton->click();

    // Exactly one message: the undamaged text holds preset 3, which would otherwise bring up the
    // overwrite question, but only the read error appears.
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().text, "Cannot read " + notesFile
                                      + "\nThe file is left unchanged.\n\nWarning code: 1014");
    QCOMPARE(spies.preset.count() + spies.user.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.ui->nameLineEdit->text(), QStringLiteral("new"));
    // Compared after the attempt to save, so a rewrite of the damaged file would show here.
    QVERIFY(unchanged(notesFile, damaged));
    removeFile(notesFile);
}

void TestSaveNotesDialog::cancel()
{
    writeBytes(notesFile, presetsText);
    ModalWatcher watcher;
    // The Cancel button and closing the window have to end alike. Each pass builds a new dialog
    // and new spies, so neither inherits anything from the other.
    for (bool viaButton : {true, false}) {
        SaveNotesDialog dialog(3, nullptr);
        dialog.show();
        Spies spies(&dialog);
        dialog.ui->custRadio->click();
        if (viaButton)
            dialog.ui->cancelPushButton->click();
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(spies.preset.count() + spies.user.count(), 0);
    }
    QCOMPARE(watcher.count(), 0);
    // Neither way of leaving may touch the file, although an existing preset was selected.
    QCOMPARE(bytes(notesFile), presetsText);
}

QTEST_MAIN(TestSaveNotesDialog)
#include "tst_savenotesdialog.moc"
