// The Save dialog of main configurations: its form, its list, the label it
// proposes, the overwrite question and what it emits; and a save through the
// main window's button.

#include "tests/tst_mainconfig_fixture.h"

#include "presets/savemaindialog.h"
#include "ui_savemaindialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using readout::Bench;
using namespace mainconfigfixture;

namespace {

// The form test compares this text with the dialog's style sheet character for character, so
// spaces and line ends count: each rule ends with \n except the last. A change to the dialog's
// sheet needs the same change here, and a new value for the length the test checks beside it.
const QString sheet = QStringLiteral(
    "QDialog {background-color:#333;}\n"
    "QWidget {color:#ddd;}\n"
    "QComboBox {background-color:#4A4A4A;}\n"
    "QComboBox QAbstractItemView {background-color:#444;}\n"
    "QComboBox:hover{background-color:#405080;}\n"
    "QComboBox:!enabled{background-color:#202020;color:#808080;}\n"
    "QPushButton{background-color:#444;color:#EEE;border:1px solid #888; border-radius:4px;}\n"
    "QPushButton:!enabled{background-color:#202020;color:#808080}\n"
    "QPushButton:hover{background-color:#405080;}\n"
    "QPushButton:pressed {background:#505020;border:1px inset #222;}\n"
    "QSpinBox:!enabled {color:#777;}\n"
    "QDoubleSpinBox:!enabled {color:#777;}\n"
    "QLabel {background-color: rgba(0, 0, 0, 0);}\n"
    "QLineEdit {background-color:#333;color:#EEE;border:1px solid #888;}\n"
    "QLineEdit:hover{background-color:#446;}\n"
    "QMessageBox QPushButton {width:80px;height:20px;}");

// Slot 1 and 3 labelled, slot 2 used without a label, the others empty.
void writeSlots()
{
    // Slot 2 has a key but no NameConfig, which makes it used yet unlabelled. Slot 3 spells its
    // group in lower case, so the tests that find "three" there also show that the lookup ignores
    // case. The cancel test repeats these bytes literally and must be changed with them.
    writeBytes("[CONFIG_1]\nNameConfig=one\n\n[CONFIG_2]\nMain_Fps=90\n\n"
               "[config_3]\nNameConfig=three\nMain_Fps=91\n");
}

// Check boxes and push buttons both come through QAbstractButton. A line edit or a combo box falls
// through to the empty string, which is why their rows in the form's table expect "" whatever they
// hold.
QString text(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    return QString();
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending.
class TestSaveMainDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row, so a test that calls no
    // writeSlots() starts without a preset file, and no row sees what an earlier one saved.
    void init() { removeFile(); }
    // init() only clears up before a test, so the file of the last one has to be removed here.
    void cleanupTestCase() { removeFile(); }

    void form();
    void entries();
    void preselection_data();
    void preselection();
    void labelFollowsTheSlot();
    void emits_data();
    void emits();
    void overwriteQuestion();
    void damagedFile_data();
    void damagedFile();
    void cancel();
    void throughTheWindow();
};

void TestSaveMainDialog::form()
{
    // There is no preset file here, so no slot's label gets into the name field. The typing check
    // at the end needs that: 45 characters typed into an empty field leave exactly 40.
    SaveMainDialog dialog(0, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("SaveMainDialog"));
    QCOMPARE(dialog.minimumSize(), QSize(380, 250));
    QCOMPARE(dialog.maximumSize(), QSize(380, 250));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Main Configuration as..."));
    QCOMPARE(dialog.styleSheet(), sheet);
    QCOMPARE(dialog.styleSheet().size(), 779);

    struct Expected {
        const char *name;
        const char *className;
        QRect geometry;
        const char *text;
        int checked;   // -1: not a check box
    };
    // The rows stand in creation order, not by position on the form, and are matched by index. A
    // widget added to the dialog needs its row at the same place. Detection is the one box that
    // starts unchecked.
    const Expected widgets[] = {
        {"nameLineEdit", "QLineEdit", {160, 50, 161, 22}, "", -1},
        {"nameLabel", "QLabel", {20, 50, 136, 20}, "Custom Label (optional)", -1},
        {"savePushButton", "QPushButton", {30, 210, 131, 21}, "Save Main Config", -1},
        {"cancelPushButton", "QPushButton", {230, 210, 101, 21}, "Cancel", -1},
        {"saveListComboBox", "QComboBox", {161, 20, 201, 22}, "", -1},
        {"saveListLabel", "QLabel", {20, 20, 121, 20}, "Save Destination", -1},
        {"includeDetCheckBox", "QCheckBox", {160, 90, 201, 20}, "Include Detection settings", 0},
        {"includeAnglesCheckBox", "QCheckBox", {160, 150, 201, 20}, "Include Angles + N Beams", 1},
        {"includeNotesCheckBox", "QCheckBox", {160, 170, 201, 20}, "Include Notes and MIDI Effects", 1},
        {"includeHeightCheckBox", "QCheckBox", {160, 110, 201, 20}, "Include Height settings", 1},
        {"includeVarsXCheckBox", "QCheckBox", {160, 130, 201, 20}, "Include Vars X settings", 1},
    };
    // In creation order: the dialog's own children, first to last.
    QList<QWidget *> children;
    for (QObject *o : dialog.children()) {
        // children() gives direct children only, so the inner widgets of the combo box do not
        // appear; the cast leaves out children that are not widgets.
        if (auto *w = qobject_cast<QWidget *>(o))
            children << w;
    }
    // A failed QCOMPARE returns from the test, so the loop below cannot index past the end of the
    // table when the dialog has more children than rows.
    QCOMPARE(children.size(), int(std::size(widgets)));
    for (int i = 0; i < children.size(); ++i) {
        const Expected &e = widgets[i];
        QWidget *w = children[i];
        QCOMPARE(w->objectName(), QLatin1String(e.name));
        QCOMPARE(QLatin1String(w->metaObject()->className()), QLatin1String(e.className));
        QCOMPARE(w->geometry(), e.geometry);
        QCOMPARE(text(w), QLatin1String(e.text));
        // The -1 rows must skip this, as the cast gives null for a widget that is not a check box.
        if (e.checked >= 0)
            QCOMPARE(qobject_cast<QCheckBox *>(w)->isChecked(), e.checked == 1);
    }
    const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    QCOMPARE(dialog.ui->nameLineEdit->maxLength(), 40);
    QCOMPARE(dialog.ui->nameLineEdit->alignment(), leftCentred);
    QCOMPARE(dialog.ui->nameLabel->alignment(), leftCentred);
    QCOMPARE(dialog.ui->saveListLabel->alignment(), leftCentred);
    QCOMPARE(dialog.ui->saveListComboBox->maxVisibleItems(), 15);

    // Longer input is cut by the field.
    QTest::keyClicks(dialog.ui->nameLineEdit, QString(45, QLatin1Char('x')));
    QCOMPARE(dialog.ui->nameLineEdit->text(), QString(40, QLatin1Char('x')));
}

void TestSaveMainDialog::entries()
{
    writeSlots();
    SaveMainDialog dialog(0, nullptr);
    QComboBox *list = dialog.ui->saveListComboBox;
    // All 128 slots are listed, used or not, and entry i stands for slot i + 1. A used slot gets "
    // - " after its number even when its label is empty, which tells slot 2 from the empty slot 4.
    QCOMPARE(list->count(), 128);
    QCOMPARE(list->itemText(0), QStringLiteral("[MAIN CONF 1] - one"));
    QCOMPARE(list->itemText(1), QStringLiteral("[MAIN CONF 2] - "));
    QCOMPARE(list->itemText(2), QStringLiteral("[MAIN CONF 3] - three"));
    QCOMPARE(list->itemText(3), QStringLiteral("[MAIN CONF 4]"));
    QCOMPARE(list->itemText(127), QStringLiteral("[MAIN CONF 128]"));
}

void TestSaveMainDialog::preselection_data()
{
    // The main window's list has a prompt at index 0, so its index n is slot n, while the dialog's
    // entry is n - 1: index 3 gives entry 2. The prompt has no slot and falls to entry 0.
    QTest::addColumn<bool>("withSlots");
    QTest::addColumn<int>("index");   // of the main window's list
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("label");

    QTest::newRow("prompt, empty file") << false << 0 << 0 << "";
    QTest::newRow("prompt") << true << 0 << 0 << "one";
    QTest::newRow("used slot") << true << 3 << 2 << "three";
    // Slot 2 is used, so its missing label replaces slot 1's "one" with nothing.
    QTest::newRow("used slot without a label") << true << 2 << 1 << "";
    // An empty slot keeps the label slot 1 put into the field.
    QTest::newRow("empty slot") << true << 7 << 6 << "one";
    // The upper bound: index 128 must still find the dialog's last entry, 127.
    QTest::newRow("last slot") << false << 128 << 127 << "";
}

void TestSaveMainDialog::preselection()
{
    QFETCH(bool, withSlots);
    QFETCH(int, index);
    QFETCH(int, entry);
    QFETCH(QString, label);
    if (withSlots)
        writeSlots();
    SaveMainDialog dialog(index, nullptr);
    QCOMPARE(dialog.ui->saveListComboBox->currentIndex(), entry);
    QCOMPARE(dialog.ui->nameLineEdit->text(), label);
}

void TestSaveMainDialog::labelFollowsTheSlot()
{
    writeSlots();
    // Index 5 opens on entry 4, so every selection below is a real change; a combo box signals no
    // change when it is set to the index it already has.
    SaveMainDialog dialog(5, nullptr);
    QComboBox *list = dialog.ui->saveListComboBox;
    QLineEdit *field = dialog.ui->nameLineEdit;
    field->setText("typed");
    list->setCurrentIndex(9);   // empty: the typed text stays
    QCOMPARE(field->text(), QStringLiteral("typed"));
    list->setCurrentIndex(2);   // labelled
    QCOMPARE(field->text(), QStringLiteral("three"));
    // Typed again to show that a used slot replaces even the user's own text, here with an empty
    // label, where the empty slot above left it alone.
    field->setText("typed");
    list->setCurrentIndex(1);   // used without a label
    QCOMPARE(field->text(), QString());
}

void TestSaveMainDialog::emits_data()
{
    // Check box states in the order of the signal: detection, height, angles, notes, X.
    QTest::addColumn<QList<bool>>("flags");
    // The first two rows are complements, so each flag is seen both set and cleared. Neighbouring
    // flags differ in both, so two neighbours swapped in the signal, such as height and angles,
    // would fail.
    QTest::newRow("defaults changed") << QList<bool>{true, false, true, false, true};
    QTest::newRow("other half") << QList<bool>{false, true, false, true, false};
    QTest::newRow("none") << QList<bool>{false, false, false, false, false};
}

void TestSaveMainDialog::emits()
{
    QFETCH(QList<bool>, flags);
    writeSlots();
    ModalWatcher watcher;
    SaveMainDialog dialog(0, nullptr);
    dialog.show();
    QSignalSpy spy(&dialog, &SaveMainDialog::saveConfigValidated);
    // Entry 9 is slot 10, which writeSlots() leaves empty. The signal carries the slot number, so
    // 10 is expected below and not 9.
    dialog.ui->saveListComboBox->setCurrentIndex(9);
    // The outer spaces must arrive in the signal as typed: the dialog does not trim the label.
    dialog.ui->nameLineEdit->setText(" spaced label ");
    // Ordered as the signal's arguments, which is not the form's creation order: there angles and
    // notes come before height.
    QCheckBox *boxes[] = {dialog.ui->includeDetCheckBox, dialog.ui->includeHeightCheckBox,
                          dialog.ui->includeAnglesCheckBox, dialog.ui->includeNotesCheckBox,
                          dialog.ui->includeVarsXCheckBox};
    for (int k = 0; k < 5; ++k)
        boxes[k]->setChecked(flags[k]);
    dialog.ui->savePushButton->click();

    // An empty slot: no question.
    QCOMPARE(watcher.count(), 0);
    QCOMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.first();
    QCOMPARE(args[0].toInt(), 10);
    QCOMPARE(args[1].toString(), QStringLiteral(" spaced label "));
    // The slot and the label take the first two arguments, so flag k is argument 2 + k; notes, k =
    // 3, is argument 5.
    for (int k = 0; k < 5; ++k)
        QCOMPARE(args[2 + k].toBool(), flags[k]);
    QVERIFY(!dialog.isVisible());
}

void TestSaveMainDialog::overwriteQuestion()
{
    writeSlots();
    ModalWatcher watcher;
    // Slot 3 is used, so a save into it has to ask first. The same dialog serves both clicks,
    // which also shows that a refused save does not stand in the way of a later one.
    SaveMainDialog dialog(3, nullptr);
    dialog.show();
    QSignalSpy spy(&dialog, &SaveMainDialog::saveConfigValidated);
    dialog.ui->nameLineEdit->setText("new");
    // Detection starts unchecked and the label was "three", so both edits differ from what a reset
    // form would show after Cancel.
    dialog.ui->includeDetCheckBox->setChecked(true);

    watcher.answer(QMessageBox::Cancel);
    dialog.ui->savePushButton->click();
    QCOMPARE(watcher.count(), 1);
    const ModalWatcher::Seen question = watcher.last();
    QCOMPARE(question.className, QStringLiteral("QMessageBox"));
    QCOMPARE(question.title, QStringLiteral("Configuration already exists"));
    QCOMPARE(question.text,
             QStringLiteral("Configuration 3 already exists.\nDo you want to overwrite it?"));
    QCOMPARE(question.icon, QMessageBox::Information);
    // Cancel keeps the dialog open as it was.
    QCOMPARE(spy.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.ui->saveListComboBox->currentIndex(), 2);
    QCOMPARE(dialog.ui->nameLineEdit->text(), QStringLiteral("new"));
    QVERIFY(dialog.ui->includeDetCheckBox->isChecked());

    // The question's default is Ok.
    dialog.ui->savePushButton->click();
    QCOMPARE(watcher.count(), 2);
    QCOMPARE(spy.count(), 1);
    // The slot number again: entry 2 is still selected, and the signal says 3.
    QCOMPARE(spy.first()[0].toInt(), 3);
    QCOMPARE(spy.first()[1].toString(), QStringLiteral("new"));
    QVERIFY(!dialog.isVisible());
}

void TestSaveMainDialog::damagedFile_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<int>("slot");
    const QByteArray good = "[CONFIG_1]\nNameConfig=one\n\n[CONFIG_3]\nNameConfig=three\n";
    for (const auto &[name, damaged] : userfiles::damagedContents(good)) {
        // In the undamaged text slot 3 is used and slot 4 is empty. A save into slot 3 would
        // normally ask and one into slot 4 would not, yet both must end in the same single
        // warning.
        for (int slot : {3, 4})
            QTest::addRow("%s, slot %d", name.constData(), slot) << damaged << slot;
    }
}

// A file that cannot be written is reported at once, before the question
// whether to overwrite a slot; the dialog stays open as it was.
void TestSaveMainDialog::damagedFile()
{
    QFETCH(QByteArray, damaged);
    QFETCH(int, slot);
    // Damaged before the dialog is built, because the constructor already fills the list from the
    // file. The watcher also exists by then, so the single box counted below leaves no room for
    // another one at opening.
    userfiles::writeDamaged(presetFile, damaged);
    ModalWatcher watcher;
    SaveMainDialog dialog(slot, nullptr);
    dialog.show();
    QSignalSpy spy(&dialog, &SaveMainDialog::saveConfigValidated);
    dialog.ui->nameLineEdit->setText("new");
    dialog.ui->savePushButton->click();

    QCOMPARE(watcher.count(), 1);
    QCOMPARE(watcher.last().text,
             QStringLiteral("Cannot read _zt4qConfigs.preset\nThe file is left unchanged."
                            "\n\nWarning code: 702"));
    QCOMPARE(watcher.last().icon, QMessageBox::Warning);
    QCOMPARE(spy.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.ui->saveListComboBox->currentIndex(), slot - 1);
    QCOMPARE(dialog.ui->nameLineEdit->text(), QStringLiteral("new"));
    // The file must also keep its damaged bytes: the refused save neither repairs nor replaces it.
    QVERIFY(userfiles::unchanged(presetFile, damaged));
    removeFile();
}

void TestSaveMainDialog::cancel()
{
    writeSlots();
    ModalWatcher watcher;
    // Both ways out must behave alike: the Cancel button and closing the window itself. The file
    // is written once, before both passes, so the byte comparison at the end covers the two
    // together.
    for (bool viaButton : {true, false}) {
        // On a used slot, so an exit that tried to save would show up as an overwrite question in
        // the watcher's count.
        SaveMainDialog dialog(3, nullptr);
        dialog.show();
        QSignalSpy spy(&dialog, &SaveMainDialog::saveConfigValidated);
        if (viaButton)
            dialog.ui->cancelPushButton->click();
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(spy.count(), 0);
    }
    QCOMPARE(watcher.count(), 0);
    QCOMPARE(bytes(), QByteArray("[CONFIG_1]\nNameConfig=one\n\n[CONFIG_2]\nMain_Fps=90\n\n"
                                 "[config_3]\nNameConfig=three\nMain_Fps=91\n"));
}

void TestSaveMainDialog::throughTheWindow()
{
    writeSlots();
    // The list and its buttons are there while a unit is connected.
    Bench b;
    QVERIFY(b.connect());
    QCOMPARE(b.read(false), 0);
    // Drops whatever was seen while connecting and reading, so that entry 0 of the watcher's list
    // is the Save dialog.
    b.watcher.clear();
    QString title;
    int preselected = -1;
    // Set before the click, since the dialog opens and is answered inside it; the title and the
    // entry noted here are compared as soon as the click returns.
    b.watcher.answerWith([&](QWidget *w) {
        auto *dialog = qobject_cast<SaveMainDialog *>(w);
        // Inside the lambda a failed check leaves only the lambda; the failure is recorded and the
        // test function goes on.
        QVERIFY(dialog);
        title = dialog->windowTitle();
        preselected = dialog->ui->saveListComboBox->currentIndex();
        dialog->ui->saveListComboBox->setCurrentIndex(2);
        dialog->ui->nameLineEdit->setText("Stage right");
        // With detection off by default and notes now off, height, X and angles remain to be
        // saved.
        dialog->ui->includeNotesCheckBox->setChecked(false);
        // Clicked once the watcher is back, so that it answers the question.
        QTimer::singleShot(0, dialog->ui->savePushButton, &QPushButton::click);
    });
    b.window->ui->mainSaveAsButton->click();

    QCOMPARE(title, QStringLiteral("Save Main Configuration as..."));
    QCOMPARE(preselected, 0);
    // The dialog, then its overwrite question, answered Ok (the watcher then
    // meets the dialog once more, back on top while the save runs in it).
    QVERIFY(b.watcher.count() >= 2);
    QCOMPARE(b.watcher.seen()[0].className, QStringLiteral("SaveMainDialog"));
    QCOMPARE(b.watcher.seen()[1].title, QStringLiteral("Configuration already exists"));
    // Slot 3 as the file spells it, with the height, X, angle keys and the label.
    QCOMPARE(groups(), (QStringList{"CONFIG_1", "CONFIG_2", "config_3"}));
    const QMap<QString, QString> saved = group("config_3");
    QCOMPARE(saved.value("NameConfig"), QStringLiteral("Stage right"));
    // The label's key plus 10, 19 and 19 for the included parts make 49. An exact size also
    // catches keys of the parts left out.
    QCOMPARE(saved.size(), 1 + 10 + 19 + 19);
    // Slot 3 held Main_Fps=91 before. Its absence shows that a save replaces the whole group and
    // does not merge into the old one.
    QVERIFY(!saved.contains("Main_Fps"));
    // Selected, so loaded into the unit.
    QCOMPARE(b.window->ui->mainConfigComboBox->currentIndex(), 3);
    QCOMPARE(b.window->ui->mainConfigComboBox->itemText(3),
             QStringLiteral("[MAIN CONF 3] - Stage right"));
    // The message names the load, not the save, so the load into the unit has also finished by the
    // time the click returns.
    QCOMPARE(b.window->ui->statusBar->currentMessage(),
             QStringLiteral("===== Main Preset 3 loaded ====="));
}

QTEST_MAIN(TestSaveMainDialog)
#include "tst_savemaindialog.moc"
