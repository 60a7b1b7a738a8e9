// The 666 rows of the remote-control mapping: keys, labels, grids, value
// flags and the actions they name.

#include "mapping/mappingtable.h"

#include <QSet>
#include <QTranslator>
#include <QtTest>

#include <map>

// Checks the mapping table against expectations typed out by hand, through mappingRowDefinitions()
// alone. The data-driven tests pick single rows by index, mostly the first or last of a run, and
// compare their fields or labels; the others walk the table and check what must hold across rows:
// value flags, grid runs and unique keys. Row indexes are the shared vocabulary, so inserting or
// moving a row shifts the expected numbers in several tests at once. The two enums are declared as
// metatypes because they travel through QTest data columns, which store their cells by metatype.
Q_DECLARE_METATYPE(MappingActionKind)
Q_DECLARE_METATYPE(MappingRule)

namespace {
using Kind = MappingActionKind;
using Rule = MappingRule;
using Slot = void (MainWindow::*)();

// The slots a row may name, by the name a table of cases gives them.
const std::map<QString, Slot> &slotsByName()
{
    // Member function pointers have no readable form in a table of cases, so cases carry a name
    // and the test resolves it here. The empty name maps to a null pointer, which is how a case
    // says that its row has no plain slot. A new name used in a case must be added here first,
    // since the lookup uses at(), which throws on an unknown key.
    static const std::map<QString, Slot> known = {
        {"", nullptr},
        {"startDetection", &MainWindow::startDetection},
        {"restoreDefaultMapping", &MainWindow::restoreDefaultMapping},
        {"on_actionLearn_All_One_by_One_triggered",
         &MainWindow::on_actionLearn_All_One_by_One_triggered},
        {"on_enableNotesOnOffButton_clicked", &MainWindow::on_enableNotesOnOffButton_clicked},
        {"on_enableNotesOnOffButton_2_clicked", &MainWindow::on_enableNotesOnOffButton_2_clicked},
        {"on_enableNotesOnOffButton_3_clicked", &MainWindow::on_enableNotesOnOffButton_3_clicked},
        {"on_enableEffect2Button_3_clicked", &MainWindow::on_enableEffect2Button_3_clicked},
        {"on_accuracySpinBox_editingFinished", &MainWindow::on_accuracySpinBox_editingFinished},
        {"on_subGlideXSpinBox_editingFinished", &MainWindow::on_subGlideXSpinBox_editingFinished},
    };
    return known;
}
} // namespace

// QTest runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the rows for the slot of the same name, which then runs once per row.
class TestMappingTable : public QObject
{
    Q_OBJECT

private slots:
    void boundaryRows_data();
    void boundaryRows();
    void portCommands();
    void valueRows();
    void gridSizes();
    void keysUniqueIgnoringCase();
    void labels_data();
    void labels();
};

// The cases sit on the edges of the runs, where an off-by-one in building the table would show. In
// the MIDI grid each port takes 25 rows, starting at 31, 56 and 81, so the note toggle at offset
// 18 is row 49 for the first port and row 99 for the third.
void TestMappingTable::boundaryRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("valueRow");
    QTest::addColumn<MappingActionKind>("kind");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<MappingRule>("rule");

    const QString mainG = "main_GridLayout", ctrlG = "notesCtrl_GridLayout",
                  midiG = "midi_GridLayout", detG = "detX_GridLayout",
                  configG = "mainPresets_GridLayout", presetG = "notesPresets_GridLayout";
    // The defaults describe a row without mask, slot, widget or rule, so a case spells out only
    // what differs. Port and number have no default: -1 has to be written where the action has
    // none. Port is an index and not the number in the label: 0, 1 and 2 go with Port 1, Port 3
    // and Port 4.
    auto row = [](int r, const char *key, const QString &grid, bool value, Kind kind, int port,
                  int number, int mask = 0, const char *slot = "", const char *widget = "",
                  Rule rule = Rule::None) {
        QTest::addRow("%d %s", r, key) << r << QString(key) << grid << value << kind << port
                                       << number << mask << QString(slot) << QString(widget)
                                       << rule;
    };
    row(0, "Start ZT4Q", mainG, false, Kind::Command, -1, -1, 0, "startDetection");
    row(3, "Restore Defaults", mainG, false, Kind::Command, -1, -1, 0, "restoreDefaultMapping");
    row(8, "Learn One", mainG, true, Kind::ValueCommand, -1, -1);
    row(9, "Learn All", mainG, false, Kind::Command, -1, -1, 0,
        "on_actionLearn_All_One_by_One_triggered");
    row(10, "Plus Half Tone - Port 1", ctrlG, false, Kind::PortCommand, 0, 0);
    row(17, "Plus Half Tone - Port 3", ctrlG, false, Kind::PortCommand, 1, 0);
    row(30, "User Notes 3 - Port 4", ctrlG, false, Kind::PortCommand, 2, 2);
    row(31, "Send Note 1 - Port 1", midiG, false, Kind::SendNote, 0, 0);
    row(47, "Enable Note On/Off - Port 1", midiG, false, Kind::EnableOutput, 0, 0, 0x01,
        "on_enableNotesOnOffButton_clicked");
    // Enabling, disabling and toggling share one slot and one mask per output and port; only the
    // kind tells them apart.
    row(49, "Toggle Note On/Off - Port 1", midiG, false, Kind::ToggleOutput, 0, 0, 0x01,
        "on_enableNotesOnOffButton_clicked");
    row(56, "Send Note 1 - Port 3", midiG, false, Kind::SendNote, 1, 0);
    row(73, "Disable Note On/Off - Port 3", midiG, false, Kind::DisableOutput, 1, 0, 0x01,
        "on_enableNotesOnOffButton_2_clicked");
    row(99, "Toggle Note On/Off - Port 4", midiG, false, Kind::ToggleOutput, 2, 0, 0x01,
        "on_enableNotesOnOffButton_3_clicked");
    row(105, "Toggle Effect 2 - Port 4", midiG, false, Kind::ToggleOutput, 2, 2, 0x60,
        "on_enableEffect2Button_3_clicked");
    row(106, "Hardware Amplification", detG, true, Kind::Widget, -1, -1, 0, "",
        "hardAmpComboBox", Rule::Combo);
    row(112, "Angle Deviation", detG, true, Kind::Widget, -1, -1, 0,
        "on_accuracySpinBox_editingFinished", "accuracySpinBox", Rule::Spin);
    // Widget rows without a value flag carry the fixed setting in number, here index 1. Rows 116
    // and 117 name the same check box and differ by 1 and 0. The widget cases with a value flag
    // have -1 there.
    row(115, "Absolute Height", detG, false, Kind::Widget, -1, 1, 0, "", "modulationZComboBox",
        Rule::Index);
    row(116, "Height Inverted Mod", detG, false, Kind::Widget, -1, 1, 0, "", "invertZCheckBox",
        Rule::Check);
    row(117, "Height Regular Mod", detG, false, Kind::Widget, -1, 0, 0, "", "invertZCheckBox",
        Rule::Check);
    row(138, "Substitute Glide", detG, true, Kind::Widget, -1, -1, 0,
        "on_subGlideXSpinBox_editingFinished", "subGlideXSpinBox", Rule::Spin);
    row(141, "Stab Glide", detG, true, Kind::Widget, -1, -1, 0, "", "stabGlideSlider",
        Rule::Slider);
    row(153, "Disable Sub Effect Port 4 - 2", detG, false, Kind::Widget, -1, 0, 0, "",
        "activSubEffect42CheckBox", Rule::Check);
    row(154, "Main Config #1", configG, false, Kind::MainConfig, -1, 1);
    row(158, "Main Config #5", configG, false, Kind::MainConfig, -1, 5);
    row(281, "Main Config #128", configG, false, Kind::MainConfig, -1, 128);
    // Presets count from 1 and each port has 128, so the row is 282 + 128 * port + preset - 1.
    // Port index 2 with preset 128 gives 282 + 256 + 127 = 665, the last row.
    row(282, "Notes Preset #1 - Port 1", presetG, false, Kind::NotesPreset, 0, 1);
    row(409, "Notes Preset #128 - Port 1", presetG, false, Kind::NotesPreset, 0, 128);
    row(410, "Notes Preset #1 - Port 3", presetG, false, Kind::NotesPreset, 1, 1);
    row(665, "Notes Preset #128 - Port 4", presetG, false, Kind::NotesPreset, 2, 128);
}

void TestMappingTable::boundaryRows()
{
    QFETCH(int, row);
    const QList<MappingRowDefinition> &rows = mappingRowDefinitions();
    // The size is checked before indexing, so a table that came out short fails here instead of
    // being read past its end.
    QCOMPARE(rows.size(), 666);
    const MappingRowDefinition &d = rows[row];
    QTEST(d.key(), "key");
    QTEST(QString(d.grid), "grid");
    QTEST(d.valueRow, "valueRow");
    QTEST(d.action.kind, "kind");
    QTEST(d.action.port, "port");
    QTEST(d.action.number, "number");
    QTEST(d.action.mask, "mask");
    QFETCH(QString, slot);
    QVERIFY(d.action.slot == slotsByName().at(slot));
    QTEST(QString(d.action.widget), "widget");
    QTEST(d.action.rule, "rule");
    // Compares two truth values, so it covers both directions: row 8 must have learnOneAngle as
    // its value slot, and no other listed case may.
    QCOMPARE(d.action.valueSlot == &MainWindow::learnOneAngle, row == 8);
}

// The tone shifts and the user notes call their slot with the port and the number.
void TestMappingTable::portCommands()
{
    const QList<MappingRowDefinition> &rows = mappingRowDefinitions();
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 7; ++k) {
            // Seven rows per port starting at row 10: four tone shifts, then three user notes
            // whose number starts again at 0. Port index 2 with k = 6 is row 10 + 14 + 6 = 30,
            // number 2, the third user note of Port 4.
            const MappingAction &a = rows[10 + 7 * p + k].action;
            QCOMPARE(a.port, p);
            QCOMPARE(a.number, k < 4 ? k : k - 4);
            QVERIFY(a.portSlot == (k < 4 ? &MainWindow::toneShiftClicked
                                         : &MainWindow::notePresetClicked));
        }
    }
}

void TestMappingTable::valueRows()
{
    // Row 8 is the one value row outside the detection grid, which covers rows 106 to 153. Found
    // rows are gathered in ascending order, so this list has to stay sorted for the comparison to
    // hold.
    QList<int> expected{8};
    for (int r : {106, 107, 108, 109, 110, 111, 112, 113, 118, 119, 120, 121, 122, 123, 124, 125,
                  126, 127, 128, 131, 132, 133, 136, 137, 138, 141})
        expected << r;
    QList<int> found;
    const QList<MappingRowDefinition> &rows = mappingRowDefinitions();
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].valueRow)
            found << r;
        // A spin box row always names the box's editing-finished slot.
        QCOMPARE(rows[r].action.rule == MappingRule::Spin, rows[r].action.slot != nullptr
                                                              && rows[r].action.kind == Kind::Widget);
    }
    QCOMPARE(found, expected);
}

void TestMappingTable::gridSizes()
{
    // sizes counts the rows met so far for each grid, and firstRow keeps where the grid began.
    QMap<QString, int> sizes;
    QMap<QString, int> firstRow;
    const QList<MappingRowDefinition> &rows = mappingRowDefinitions();
    for (int r = 0; r < rows.size(); ++r) {
        const QString grid = rows[r].grid;
        if (!sizes.contains(grid))
            firstRow[grid] = r;
        // Each grid holds one run of rows.
        QCOMPARE(r - firstRow[grid], sizes[grid]);
        ++sizes[grid];
    }
    const QMap<QString, int> expected{
        {"main_GridLayout", 10},         {"notesCtrl_GridLayout", 21},
        {"midi_GridLayout", 75},         {"detX_GridLayout", 48},
        {"mainPresets_GridLayout", 128}, {"notesPresets_GridLayout", 384}};
    QCOMPARE(sizes, expected);
    // The list of grid names has an order of its own, with the MIDI grid ahead of the notes
    // control grid, unlike the rows. It is compared as a list, so reordering it fails the test.
    QCOMPARE(QStringList(std::begin(mappingGridNames), std::end(mappingGridNames)),
             QStringList({"main_GridLayout", "midi_GridLayout", "notesCtrl_GridLayout",
                          "notesPresets_GridLayout", "detX_GridLayout", "mainPresets_GridLayout"}));
}

// Keys name groups in files that may have been written where names ignore case.
void TestMappingTable::keysUniqueIgnoringCase()
{
    QSet<QString> keys;
    for (const MappingRowDefinition &d : mappingRowDefinitions())
        keys.insert(d.key().toCaseFolded());
    QCOMPARE(keys.size(), 666);
}

void TestMappingTable::labels_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    QTest::newRow("literal") << 0 << "Start ZT4Q" << "Démarrer la ZT4Q";
    // This row's label is not its key, which is "Height Inverted Mod".
    QTest::newRow("own label") << 116 << "Height Inverted" << "Hauteur inversée";
    QTest::newRow("port template") << 17 << "Plus Half Tone - Port 3" << "Plus un demi-ton - Port 3";
    QTest::newRow("numbered family") << 665 << "Notes Preset #128 - Port 4"
                                     << "Preset de notes #128 - Port 4";
    QTest::newRow("send note") << 60 << "Send Note 5 - Port 3" << "Envoyer la note 5 - Port 3";
}

// Asks the same definition for its label before and after installing the translator. Both checks
// can pass only if label() looks up the translation on each call, not once when the table is
// built.
void TestMappingTable::labels()
{
    QFETCH(int, row);
    const MappingRowDefinition &d = mappingRowDefinitions()[row];
    QTEST(d.label(), "english");
    QTranslator translator;
    // The compiled French file has to lie beside the test executable; without it the test stops
    // here.
    QVERIFY(translator.load(QStringLiteral("zt4qinterface_fr"),
                            QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&translator);
    // The label is taken while the translator is installed and compared after its removal, so the
    // application is back in English whatever the comparison gives.
    const QString label = d.label();
    QCoreApplication::removeTranslator(&translator);
    QTEST(label, "french");
}

// The class is defined in a .cpp file, so the moc output has to be included by hand for its
// Q_OBJECT code to be built.
QTEST_MAIN(TestMappingTable)
#include "tst_mappingtable.moc"
