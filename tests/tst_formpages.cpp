// The port pages, the external mapping page and the firmware updater page of
// the main window form: object names and classes on each of the three port
// pages, the differences between the pages, starting values and items,
// the focus chain and the slots bound by name.
#include "ui_mainwindow.h"

#include <QtTest>

#include <tuple>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Indexed by the port index used throughout the tests: 0 is the page of Port 1, 1 that of Port 3
// and 2 that of Port 4. There is no entry for a Port 2, so an index is never the port's own
// number.
const char *const suffixes[] = {"", "_2", "_3"};

// Port-1 names of the objects that carry a number of their own on the pages
// of Port 3 and Port 4 instead of the suffix.
const QHash<QString, QStringList> &numberedNames()
{
    // Each value holds exactly two names, the one for Port 3 first and the one for Port 4 second,
    // because portName() reads it with port - 1. The hash is built on the first call and then
    // shared, so iterators taken from separate calls to numberedNames() may be compared with each
    // other.
    static const QHash<QString, QStringList> names = {
        {"midiPort1Tab", {"midiPort3Tab", "midiPort4Tab"}},
        {"gridLayout_21", {"gridLayout_53", "gridLayout_67"}},
        {"scrollArea_2", {"scrollArea_4", "scrollArea_5"}},
        {"scrollAreaWidgetContents_8", {"scrollAreaWidgetContents_9", "scrollAreaWidgetContents_13"}},
        {"gridLayout_24", {"gridLayout_43", "gridLayout_54"}},
        {"gridLayout_6", {"gridLayout_12", "gridLayout_55"}},
        {"gridLayout_4", {"gridLayout_14", "gridLayout_56"}},
        {"label_2", {"label_4", "label_8"}},
        {"gridLayout_37", {"gridLayout_46", "gridLayout_60"}},
        {"effect01GroupBox", {"effect02GroupBox", "effect03GroupBox"}},
        {"effect11GroupBox", {"effect12GroupBox", "effect13GroupBox"}},
        {"effect21GroupBox", {"effect22GroupBox", "effect23GroupBox"}},
        {"gridLayout_17", {"gridLayout_51", "gridLayout_65"}},
        {"horizontalLayout_4", {"horizontalLayout_5", "horizontalLayout_6"}},
        {"gridLayout_34", {"gridLayout_52", "gridLayout_66"}},
        {"gridLayout_40", {"gridLayout_47", "gridLayout_61"}},
        {"horizontalLayout_8", {"horizontalLayout_9", "horizontalLayout_11"}},
        {"gridLayout_41", {"gridLayout_48", "gridLayout_62"}},
        {"label_13", {"label_16", "label_22"}},
        {"label_14", {"label_18", "label_24"}},
        {"label_15", {"label_17", "label_23"}},
        {"gridLayout_38", {"gridLayout_49", "gridLayout_63"}},
        {"horizontalLayout_7", {"horizontalLayout_10", "horizontalLayout_12"}},
        {"gridLayout_39", {"gridLayout_50", "gridLayout_64"}},
        {"label_10", {"label_19", "label_25"}},
        {"label_11", {"label_20", "label_26"}},
        {"label_12", {"label_21", "label_27"}},
        {"label_6", {"label_9", "label_28"}},
        {"scrollAreaWidgetContents_11", {"scrollAreaWidgetContents_12", "scrollAreaWidgetContents_14"}},
    };
    return names;
}

// Turns a port-1 name into the name of the matching object on another port. An entry in
// numberedNames() wins over the suffix: portName("label_2", 2) gives "label_8", while
// portName("enable1Button", 2) finds no entry and gives "enable1Button_3". The port must be 0 to
// 2.
QString portName(const QString &base, int port)
{
    // A port-1 name may itself end in "_2", as scrollArea_2 does, so the port can't be told from
    // the ending of a name; only this lookup decides. The test for port > 0 below also keeps port
    // - 1 from becoming a negative index.
    const auto it = numberedNames().constFind(base);
    if (port > 0 && it != numberedNames().constEnd())
        return it->at(port - 1);
    return base + suffixes[port];
}

// Both ends are included: numbered("X%1Z0_ComboBox", 0, 15) gives 16 names, from X0Z0_ComboBox to
// X15Z0_ComboBox.
QStringList numbered(const QString &pattern, int from, int to)
{
    QStringList names;
    for (int k = from; k <= to; ++k)
        names << pattern.arg(k);
    return names;
}

// Every named object of a port page, by port-1 name, with its class.
QList<std::tuple<QString, QByteArray>> portObjectTable()
{
    // Grouped by class to keep the table short. The class must be the exact one the object was
    // created with, since portObjects() compares class names and a subclass would not match. A new
    // object on the port pages goes here under its port-1 name, and also in numberedNames() if its
    // other names don't follow the suffix rule.
    const QList<QPair<QByteArray, QStringList>> byClass = {
        {"QWidget", {"midiPort1Tab", "scrollAreaWidgetContents_8", "enableGroup", "midiAllWidget",
                     "notesMidiWidget", "CC1MidiWidget", "CC2MidiWidget", "notesParamGroup",
                     "notesSetWidget", "scrollAreaWidgetContents_11", "assignGroup", "keyboardSetWidget"}},
        {"QScrollArea", {"scrollArea_2", "notesScrollArea"}},
        {"QGroupBox", {"enableSubGroup", "effect01GroupBox", "effect11GroupBox", "effect21GroupBox",
                       "subNotesParamGroup", "tonesGroupBox", "notePresetsGroupBox", "assignSubGroup"}},
        {"QGridLayout", {"gridLayout_21", "gridLayout_24", "gridLayout_6", "gridLayout_4", "gridLayout_37",
                         "gridLayout_17", "gridLayout_34", "gridLayout_40", "gridLayout_41",
                         "gridLayout_38", "gridLayout_39", "keyboardLayout"}},
        {"QHBoxLayout", {"horizontalLayout_4", "horizontalLayout_8", "horizontalLayout_7",
                         "startKeyLayout", "nKeysLayout"}},
        {"QLabel", QStringList{"label_2", "ChanNoteLabelName", "NoteNoteLabelName", "VelNoteLabelName",
                               "label_13", "label_14", "label_15", "label_10", "label_11", "label_12",
                               "label_6", "startKeyLabel", "nKeysLabel"}
                       + numbered("X%1_Label", 1, 16)},
        {"QPushButton", QStringList{"enableNotesOnOffButton", "enableEffect1Button", "enableEffect2Button",
                                    "plusHtButton", "minusHtButton", "plusToneButton", "minusToneButton",
                                    "user1Button", "user2Button", "user3Button", "saveNotesPresetButton",
                                    "mngNotesPresetButton", "assignAllButton"}
                            + numbered("enable%1Button", 1, 16) + numbered("assign%1Button", 1, 16)},
        {"QComboBox", QStringList{"DescCC1ComboBox", "DescCC2ComboBox", "ChanNoteComboBox",
                                  "NoteNoteComboBox", "VelNoteComboBox", "ChanCC1ComboBox",
                                  "ControlCC1ComboBox", "ValCC1ComboBox", "ChanCC2ComboBox",
                                  "ControlCC2ComboBox", "ValCC2ComboBox", "notesPresetCombo",
                                  "startKeyComboBox"}
                          + numbered("X%1Z0_ComboBox", 0, 15)},
        {"QCheckBox", {"sendOnClickCheckBox"}},
        {"QSpinBox", {"nKeysSpinBox"}},
    };
    // Flattens the groups into one (name, class) pair per object, the form addPortRows() takes.
    // The 144 names here become 432 test rows, one for each of the three ports.
    QList<std::tuple<QString, QByteArray>> objects;
    for (const auto &[cls, names] : byClass)
        for (const QString &name : names)
            objects.append({name, cls});
    return objects;
}

// The nine value selectors of a port, by section and column.
const QStringList valueSelectors = {"ChanNoteComboBox", "NoteNoteComboBox", "VelNoteComboBox",
                                    "ChanCC1ComboBox", "ControlCC1ComboBox", "ValCC1ComboBox",
                                    "ChanCC2ComboBox", "ControlCC2ComboBox", "ValCC2ComboBox"};

// The order counts as well as the texts: combos() compares the whole list with the items of the
// combo box, and the first entry is the one selected at the start.
const QStringList kindItems = {"Poly Aftertouch", "Control Change", "Program Change",
                               "Channel Aftertouch", "Pitch bend"};

// Builds the label of a test row. Indexing the literal "134" maps the port index to the digit of
// the port, so rowTag(1, "label_2") gives "port 3 label_2". The label keeps the port-1 name on
// every port, which makes the three rows of one entry easy to match in the output.
QByteArray rowTag(int port, const QString &what)
{
    return QByteArray("port ") + "134"[port] + " " + what.toUtf8();
}

// One row per port for each entry (port-1 name, values...): the port's name
// of the object, the values, then the port.
template<typename... Values>
void addPortRows(const QList<std::tuple<QString, Values...>> &table)
{
    // The tuple is unpacked into the name and a pack of values, so one template serves tables with
    // any number of value columns.
    for (const auto &entry : table)
        std::apply([](const QString &base, const Values &...values) {
            // The fold streams the translated name, then the values from left to right, then the
            // port index. A data function that calls this must therefore add its columns in that
            // order, with "name" first and "port" last, and with the same types as the tuple. For
            // {"label_2", "text", "Enable beams"} and port 1 the row holds "label_4", "text",
            // "Enable beams", 1.
            for (int port = 0; port < 3; ++port)
                ((QTest::newRow(rowTag(port, base)) << portName(base, port)) << ... << values) << port;
        }, entry);
}

} // namespace

// A window with slots named like the main window's, to see which signals
// the by-name connection reaches.
class ProbeWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Filled by the slots below in the order in which they run, so a comparison with a list checks
    // which slots ran, how often and in what order.
    QStringList calls;
public slots:
    // Port 1's box is bound through toggled(bool) and the other two through stateChanged(int). One
    // setChecked() that changes the state emits both signals, so each box still yields one call.
    void on_sendOnClickCheckBox_toggled(bool) { calls << "sendOnClickCheckBox toggled"; }
    // The by-name connection splits a slot name into object name and signal name. For the object
    // sendOnClickCheckBox the rest of this name would be "2_stateChanged", which is no signal, so
    // the slot belongs to sendOnClickCheckBox_2 alone.
    void on_sendOnClickCheckBox_2_stateChanged(int) { calls << "sendOnClickCheckBox_2 stateChanged"; }
    void on_sendOnClickCheckBox_3_stateChanged(int) { calls << "sendOnClickCheckBox_3 stateChanged"; }
    void on_DescCC1ComboBox_currentIndexChanged(int) { calls << "DescCC1ComboBox"; }
    void on_DescCC2ComboBox_3_currentIndexChanged(int) { calls << "DescCC2ComboBox_3"; }
    // The combo box starts empty with index -1, so adding its first item is enough to run this
    // slot: the index goes from -1 to 0.
    void on_startKeyComboBox_2_currentIndexChanged(int) { calls << "startKeyComboBox_2"; }
    void on_enableEffect1Button_2_clicked() { calls << "enableEffect1Button_2"; }
    void on_extMidiInComboBox_currentIndexChanged(int) { calls << "extMidiInComboBox"; }
    void on_flashProgButton_clicked() { calls << "flashProgButton"; }
};

// All cases share one window, which initTestCase() fills once. Qt Test runs the private slots in
// the order of their declaration and pairs each case with the function of the same name plus
// "_data", once per row. A case that changes a widget has to put the starting value back, or a
// later case may read the changed one.
class TestFormPages : public QObject
{
    Q_OBJECT

    ProbeWindow window;
    // Holds plain pointers to the widgets, which belong to the window. They can be used only after
    // setupUi() has run in initTestCase().
    Ui_MainWindow ui;

    // Searches the whole tree below the window and returns the object only if exactly one of type
    // T has this name. Both a missing name and a duplicate give null. With the default QObject the
    // search covers layouts as well as widgets.
    template<typename T = QObject>
    T *find(const QString &name)
    {
        const QList<T *> all = window.findChildren<T *>(name);
        return all.size() == 1 ? all.first() : nullptr;
    }
    // Takes a port-1 name and translates it. Cases whose row already holds the translated name
    // must call find() instead: passing "startKeyComboBox_2" here with port 1 would look for
    // "startKeyComboBox_2_2". The warning puts the translated name in the log before null is
    // returned.
    template<typename T = QObject>
    T *portObject(const QString &base, int port)
    {
        T *object = find<T>(portName(base, port));
        if (!object)
            qWarning("missing %s", qPrintable(portName(base, port)));
        return object;
    }

private slots:
    void initTestCase()
    {
        // Creates the widgets, gives them their starting values and connects the probe's slots by
        // name.
        ui.setupUi(&window);
        // Setup fills combo boxes and checks boxes that have slots here. The list stays empty only
        // if the slots are connected after those starting values are set, so this guards that
        // order. If it fails, the message lists the slots that ran.
        QVERIFY2(window.calls.isEmpty(), qPrintable(window.calls.join(", ")));
    }

    void portObjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("cls");
        QTest::addColumn<int>("port");
        addPortRows(portObjectTable());
    }
    // Checks that each name exists once, with the right class and on the right page. The list is
    // searched directly rather than through find(), so that a failure shows whether the name is
    // missing (0) or repeated (2 or more).
    void portObjects()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, cls);
        QFETCH(int, port);
        const QList<QObject *> found = window.findChildren<QObject *>(name);
        QCOMPARE(found.size(), 1);
        QCOMPARE(QByteArray(found.first()->metaObject()->className()), cls);

        // Each object lies on its own port's page.
        QWidget *page = ui.midiTabWidget->widget(port);
        // This gives null for a layout, which is no widget; the next step then takes the widget
        // the layout belongs to. For a layout nested in another one, parentWidget() climbs to the
        // widget that holds the outermost layout.
        QWidget *w = qobject_cast<QWidget *>(found.first());
        if (auto *l = qobject_cast<QLayout *>(found.first()))
            w = l->parentWidget();
        // The comparison with the page itself is needed for the page object and its own top
        // layout, because isAncestorOf() is false for a widget and itself.
        QVERIFY(w == page || page->isAncestorOf(w));
    }

    // Written out by hand instead of with addPortRows(), since here the expected values themselves
    // change with the port: Port 1 has its own set, while Port 3 and Port 4 share one.
    void portDifferences_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("sectionWidth");
        QTest::addColumn<int>("adjustPolicy");
        QTest::addColumn<int>("presetComboWidth");
        // The policy travels as an int and is cast the same way in the test, so the enum type
        // needs no registration for the data table.
        QTest::newRow("port 1") << 0 << "midiPort1Tab" << 400 << int(QComboBox::AdjustToContents) << 190;
        QTest::newRow("port 3") << 1 << "midiPort3Tab" << 350
                                << int(QComboBox::AdjustToContentsOnFirstShow) << 150;
        QTest::newRow("port 4") << 2 << "midiPort4Tab" << 350
                                << int(QComboBox::AdjustToContentsOnFirstShow) << 150;
    }
    void portDifferences()
    {
        QFETCH(int, port);
        QFETCH(QString, page);
        QFETCH(int, sectionWidth);
        QFETCH(int, adjustPolicy);
        QFETCH(int, presetComboWidth);
        QCOMPARE(ui.midiTabWidget->widget(port)->objectName(), page);
        for (const char *box : {"effect01GroupBox", "effect11GroupBox", "effect21GroupBox"})
            QCOMPARE(portObject<QGroupBox>(box, port)->maximumWidth(), sectionWidth);
        // The size policy applies to all nine value selectors of the port, not only to one
        // section. The selectors for the kind of message have the same policy on every port and
        // are checked in combos().
        for (const QString &selector : valueSelectors)
            QCOMPARE(int(portObject<QComboBox>(selector, port)->sizeAdjustPolicy()), adjustPolicy);
        QCOMPARE(portObject<QComboBox>("notesPresetCombo", port)->minimumWidth(), presetComboWidth);
    }

    // One row per port with nothing but its index. keyboardSettings() and beamColumns() reuse this
    // function, so a column added here reaches them too.
    void combos_data()
    {
        QTest::addColumn<int>("port");
        for (int port = 0; port < 3; ++port)
            QTest::newRow(rowTag(port, "page")) << port;
    }
    void combos()
    {
        QFETCH(int, port);
        // Collecting the items first lets one comparison cover number, order and texts, and a
        // mismatch is reported as a difference between two lists.
        for (const char *kind : {"DescCC1ComboBox", "DescCC2ComboBox"}) {
            auto *combo = portObject<QComboBox>(kind, port);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            QCOMPARE(items, kindItems);
            QCOMPARE(combo->currentIndex(), 0);
            QCOMPARE(combo->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
        }
        // The value selectors hold no items after setup. An empty combo box has index -1, not 0,
        // so both are checked.
        for (const QString &name : valueSelectors) {
            auto *combo = portObject<QComboBox>(name, port);
            QCOMPARE(combo->count(), 0);
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->maxVisibleItems(), 18);
            QVERIFY(!combo->isEditable());
            // The name compared is the port-1 name, so the exception holds on all three pages:
            // ChanNoteComboBox keeps the default limit of QComboBox, INT_MAX, while the other
            // eight are limited to 9999.
            QCOMPARE(combo->maxCount(), name == "ChanNoteComboBox" ? INT_MAX : 9999);
        }
        // These names count from 0 to 15, unlike the beam buttons and labels, which count from 1
        // to 16. Equal minimum and maximum widths fix each box at 45 pixels.
        for (int beam = 0; beam < 16; ++beam) {
            auto *combo = portObject<QComboBox>(QString("X%1Z0_ComboBox").arg(beam), port);
            QCOMPARE(combo->count(), 0);
            QCOMPARE(combo->currentIndex(), -1);
            QCOMPARE(combo->maxVisibleItems(), 15);
            QCOMPARE(combo->minimumWidth(), 45);
            QCOMPARE(combo->maximumWidth(), 45);
        }
        for (const char *name : {"startKeyComboBox", "notesPresetCombo"}) {
            auto *combo = portObject<QComboBox>(name, port);
            QCOMPARE(combo->count(), 0);
            QCOMPARE(combo->currentIndex(), -1);
        }
        // The two boxes start out equally empty but differ in the length of their drop-down list,
        // so these checks stay outside the loop.
        QCOMPARE(portObject<QComboBox>("startKeyComboBox", port)->maxVisibleItems(), 16);
        QCOMPARE(portObject<QComboBox>("notesPresetCombo", port)->maxVisibleItems(), 15);
    }

    // The property column lets one test serve labels, buttons and group boxes: the first two are
    // read through "text", the boxes through "title".
    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("text");
        // texts() doesn't fetch this column, but it must exist because addPortRows() ends each row
        // with the port. The same holds for sizes_data() and layouts_data().
        QTest::addColumn<int>("port");
        QList<std::tuple<QString, QByteArray, QString>> texts = {
            {"label_2", "text", "Enable beams"},
            {"enableNotesOnOffButton", "text", "Enable Notes On / Off"},
            {"enableEffect1Button", "text", "Enable Effect 1"},
            {"enableEffect2Button", "text", "Enable Effect 2"},
            {"ChanNoteLabelName", "text", "Channel"}, {"NoteNoteLabelName", "text", "Note"},
            {"VelNoteLabelName", "text", "Velocity"},
            {"label_13", "text", "Channel"}, {"label_14", "text", "Control"}, {"label_15", "text", "Value"},
            {"label_10", "text", "Channel"}, {"label_11", "text", "Control"}, {"label_12", "text", "Value"},
            {"subNotesParamGroup", "title", "Notes parameters (Combo X)"},
            {"plusHtButton", "text", "+1/2 tone"}, {"minusHtButton", "text", "-1/2 tone"},
            {"plusToneButton", "text", "+1 tone"}, {"minusToneButton", "text", "-1 tone"},
            {"user1Button", "text", "User 1"}, {"user2Button", "text", "User 2"},
            {"user3Button", "text", "User 3"},
            {"saveNotesPresetButton", "text", "Save preset..."},
            {"mngNotesPresetButton", "text", "Manage presets..."},
            {"label_6", "text", "Select beam to assign"}, {"assignAllButton", "text", "All"},
            {"sendOnClickCheckBox", "text", "Send Note on a click"},
            {"startKeyLabel", "text", "First Key > "}, {"nKeysLabel", "text", "Number of keys > "},
        };
        for (const char *box : {"enableSubGroup", "effect01GroupBox", "effect11GroupBox", "effect21GroupBox",
                                "tonesGroupBox", "notePresetsGroupBox", "assignSubGroup"})
            texts.append({box, "title", QString()});
        // For k = 5 this adds enable5Button, assign5Button and X5_Label, each expected to read
        // "5".
        for (int k = 1; k <= 16; ++k)
            for (const char *pattern : {"enable%1Button", "assign%1Button", "X%1_Label"})
                texts.append({QString(pattern).arg(k), "text", QString::number(k)});
        addPortRows(texts);
    }
    // The object is looked up as a plain QObject and read through the property system, so no cast
    // to the widget class is needed. The name in the row is already that of the port, hence find()
    // and not portObject().
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, property);
        QFETCH(QString, text);
        QObject *object = find(name);
        QVERIFY(object);
        QCOMPARE(object->property(property).toString(), text);
    }

    void keyboardSettings_data() { combos_data(); }
    // Covers the settings beside the keyboard, the grid that is to hold the keys and the scroll
    // area around it. The grid and the area are tied together at the end by comparing their common
    // widget.
    void keyboardSettings()
    {
        QFETCH(int, port);
        auto *keys = portObject<QSpinBox>("nKeysSpinBox", port);
        QCOMPARE(keys->minimum(), 24);
        QCOMPARE(keys->maximum(), 128);
        QCOMPARE(keys->value(), 60);
        QCOMPARE(keys->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QCOMPARE(keys->alignment(), Qt::AlignCenter);

        // The box starts checked on every port. slotsByName() relies on this, since unchecking a
        // box that is already clear would emit nothing.
        auto *check = portObject<QCheckBox>("sendOnClickCheckBox", port);
        QVERIFY(check->isChecked());
        QCOMPARE(check->styleSheet(), QString("background-color:0;"));

        // The on-screen keyboard inherits this grid's spacing and margins.
        auto *grid = portObject<QGridLayout>("keyboardLayout", port);
        // The form supplies an empty grid, so whatever is put in it later meets no leftover items.
        QCOMPARE(grid->count(), 0);
        QCOMPARE(grid->horizontalSpacing(), 0);
        QCOMPARE(grid->verticalSpacing(), 0);
        const QMargins m = grid->contentsMargins();
        QCOMPARE(m.top(), 0);
        QCOMPARE(m.bottom(), 5);
        // The left margin is compared with the current style's own value instead of a number,
        // because it varies with the platform's style, while the top (0) and bottom (5) are fixed.
        QCOMPARE(m.left(), grid->parentWidget()->style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
        // The expected name has to be translated as well: for port index 1 it is
        // scrollAreaWidgetContents_12.
        QCOMPARE(grid->parentWidget()->objectName(), portName("scrollAreaWidgetContents_11", port));

        auto *strip = portObject<QScrollArea>("notesScrollArea", port);
        // With a resizable widget the area stretches its content to the space available. The equal
        // minimum and maximum below keep the area itself 250 pixels high.
        QVERIFY(strip->widgetResizable());
        QCOMPARE(strip->widget(), grid->parentWidget());
        QCOMPARE(strip->minimumHeight(), 250);
        QCOMPARE(strip->maximumHeight(), 250);
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<int>("port");
        // QWIDGETSIZE_MAX is what Qt reports for a side without an upper limit, just as 0 is
        // reported for one without a lower limit. So {60, 20}, {60, none} means a width fixed at
        // 60 and a height of at least 20.
        const int none = QWIDGETSIZE_MAX;
        QList<std::tuple<QString, QSize, QSize>> sizes = {
            {"enableGroup", {0, 0}, {none, 35}},
            {"midiAllWidget", {0, 0}, {none, 120}},
            {"assignGroup", {0, 0}, {none, 35}},
            {"assignAllButton", {30, 18}, {30, 20}},
            {"subNotesParamGroup", {0, 0}, {none, 80}},
            {"startKeyComboBox", {60, 20}, {60, none}},
            {"nKeysSpinBox", {60, 20}, {none, 25}},
            {"sendOnClickCheckBox", {130, 20}, {200, 25}},
        };
        // The 32 numbered buttons share one size: 30 wide and 18 to 20 high.
        for (int k = 1; k <= 16; ++k)
            for (const char *pattern : {"enable%1Button", "assign%1Button"})
                sizes.append({QString(pattern).arg(k), {30, 18}, {30, 20}});
        addPortRows(sizes);
    }
    // Both sizes are compared as a whole, so a limit added in the form to a side that had none
    // also fails the case.
    void sizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        auto *w = find<QWidget>(name);
        QVERIFY(w);
        QCOMPARE(w->minimumSize(), minimum);
        QCOMPARE(w->maximumSize(), maximum);
    }

    void layouts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<int>("port");
        // The list type is spelled out because addPortRows() deduces its value types from the
        // argument, which bare braces can't provide. Margins are given as left, top, right,
        // bottom: {5, 5, 5, 12} has the 12 at the bottom.
        addPortRows(QList<std::tuple<QString, int, int, QMargins>>{
            {"gridLayout_21", 6, 6, {3, 3, 3, 3}},
            {"gridLayout_6", 6, 6, {5, 5, 5, 0}},
            {"gridLayout_4", 6, 6, {2, 2, 2, 2}},
            {"gridLayout_37", 3, 6, {5, 5, 5, 12}},
            {"gridLayout_17", 6, 6, {5, 5, 5, 5}},
            {"gridLayout_34", 4, 4, {0, 5, 0, 5}},
            {"gridLayout_41", 4, 4, {0, 5, 0, 5}},
            {"gridLayout_39", 4, 4, {0, 5, 0, 5}},
        });
    }
    // Spacings and margins are read from the layout itself. The two spacings are checked apart
    // because they can differ, as in gridLayout_37 with 3 across and 6 down.
    void layouts()
    {
        QFETCH(QString, name);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(QMargins, margins);
        auto *grid = find<QGridLayout>(name);
        QVERIFY(grid);
        QCOMPARE(grid->horizontalSpacing(), horizontal);
        QCOMPARE(grid->verticalSpacing(), vertical);
        QCOMPARE(grid->contentsMargins(), margins);
    }

    // Beam button N stands in column N and assign button N in column N + 1.
    void beamColumns_data() { combos_data(); }
    void beamColumns()
    {
        QFETCH(int, port);
        auto *enableGrid = portObject<QGridLayout>("gridLayout_4", port);
        // The layout of the assign row is reached through its group box. The cast gives null if
        // that layout is no grid, so it is verified before use.
        auto *assignGrid = qobject_cast<QGridLayout *>(
            portObject<QWidget>("assignSubGroup", port)->layout());
        QVERIFY(assignGrid);
        // Returns the column for a widget in row 0 and -1 for any other row, so each comparison
        // below checks row and column at once.
        auto column = [](QGridLayout *grid, QWidget *w) {
            int row, col, rows, cols;
            grid->getItemPosition(grid->indexOf(w), &row, &col, &rows, &cols);
            return row == 0 ? col : -1;
        };
        QCOMPARE(column(enableGrid, portObject<QWidget>("label_2", port)), 0);
        QCOMPARE(column(assignGrid, portObject<QWidget>("label_6", port)), 0);
        // The "All" button takes column 1, right after the label. That is why the assign buttons
        // stand one column further than the enable buttons: for k = 16 the columns are 17 and 16.
        QCOMPARE(column(assignGrid, portObject<QWidget>("assignAllButton", port)), 1);
        for (int k = 1; k <= 16; ++k) {
            QCOMPARE(column(enableGrid, portObject<QWidget>(QString("enable%1Button").arg(k), port)), k);
            QCOMPARE(column(assignGrid, portObject<QWidget>(QString("assign%1Button").arg(k), port)), k + 1);
        }
    }

    // Only port 1's widgets are in the window's chain; the others keep the
    // order in which they were created.
    void focusChain()
    {
        // Tab moves the focus only among visible widgets of a window that is really on screen, so
        // the case waits for the window and then selects the pages in both tab widgets.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui.tabWidget->setCurrentIndex(0);
        // The order Tab follows, which is not the order on the page: velocity comes before note,
        // and the controls of effect 2 are walked backwards before those of effect 1. The first
        // four names are checked in the loop over the ports and the remaining 13 after it.
        const QStringList chain = {"scrollArea_2", "sendOnClickCheckBox", "startKeyComboBox",
                                   "nKeysSpinBox", "notesScrollArea", "enableNotesOnOffButton",
                                   "ChanNoteComboBox", "VelNoteComboBox", "NoteNoteComboBox",
                                   "ValCC2ComboBox", "ControlCC2ComboBox", "ChanCC2ComboBox",
                                   "enableEffect2Button", "ValCC1ComboBox", "ControlCC1ComboBox",
                                   "ChanCC1ComboBox", "enableEffect1Button"};
        for (int port = 0; port < 3; ++port) {
            ui.midiTabWidget->setCurrentIndex(port);
            QStringList visited;
            // Each port starts from its own outer scroll area, which is scrollArea_4 for port
            // index 1.
            find<QWidget>(portName(chain.first(), port))->setFocus(Qt::TabFocusReason);
            // The name is noted before the key is sent, so the list holds the starting widget and
            // the three after it. The fourth Tab moves the focus on, but where it lands isn't
            // recorded.
            for (int i = 0; i < 4; ++i) {
                visited << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // On Port 1 these are the first four names of the chain. On the other ports the scroll
            // area is followed by the first three beam buttons, in the order of creation.
            const QStringList expected = port == 0
                ? chain.mid(0, 4)
                : QStringList{portName("scrollArea_2", port), portName("enable1Button", port),
                              portName("enable2Button", port), portName("enable3Button", port)};
            QCOMPARE(visited, expected);
        }
        // The rest of port 1's piece.
        ui.midiTabWidget->setCurrentIndex(0);
        // Resumes at the fourth name of the chain, where the first pass ended. Here the key is
        // sent before the comparison, so the first name checked is the one after this box,
        // notesScrollArea.
        ui.nKeysSpinBox->setFocus(Qt::TabFocusReason);
        for (const QString &next : chain.mid(4)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // The window is shared, so it is hidden again once the focus has been tested.
        window.hide();
    }

    // Changes one widget after another and compares the calls in the probe with the full list.
    // This shows that each slot ran exactly once, in the order of the changes, and that no other
    // slot joined in.
    void slotsByName()
    {
        window.calls.clear();
        ui.sendOnClickCheckBox->setChecked(false);
        ui.sendOnClickCheckBox_2->setChecked(false);
        ui.sendOnClickCheckBox_3->setChecked(false);
        // The new index must differ from the current 0, because setting the same index again emits
        // no signal.
        ui.DescCC1ComboBox->setCurrentIndex(2);
        ui.DescCC2ComboBox_3->setCurrentIndex(1);
        ui.enableEffect1Button_2->click();
        ui.flashProgButton->click();
        // This box already holds "No Device" at index 0, so adding an item leaves the selection
        // alone and runs no slot; only the change to index 1 does.
        ui.extMidiInComboBox->addItem("port");
        ui.extMidiInComboBox->setCurrentIndex(1);
        // Here the box is empty, so adding the item selects it at once and runs the slot without a
        // call to setCurrentIndex().
        ui.startKeyComboBox_2->addItem("C -1");
        QCOMPARE(window.calls, QStringList({"sendOnClickCheckBox toggled",
                                            "sendOnClickCheckBox_2 stateChanged",
                                            "sendOnClickCheckBox_3 stateChanged", "DescCC1ComboBox",
                                            "DescCC2ComboBox_3", "enableEffect1Button_2",
                                            "flashProgButton", "extMidiInComboBox",
                                            "startKeyComboBox_2"}));
        // Restore what the other cases read.
        ui.sendOnClickCheckBox->setChecked(true);
        // Restoring runs the slots again and adds to the list of calls. That does no harm to this
        // case, which clears the list before its own changes.
        ui.sendOnClickCheckBox_2->setChecked(true);
        ui.sendOnClickCheckBox_3->setChecked(true);
        ui.DescCC1ComboBox->setCurrentIndex(0);
        ui.DescCC2ComboBox_3->setCurrentIndex(0);
        // Removes the selected second item, so the selection falls back to "No Device" at index 0.
        // mappingPorts() runs later and expects just that one item.
        ui.extMidiInComboBox->removeItem(1);
        // Brings the box back to no items and index -1, the state combos() expects.
        ui.startKeyComboBox_2->clear();
    }

    void mappingGrids_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Row and column give the place of the scroll area in the page's grid. The six areas fill
        // a block of two rows (2 and 3) by three columns (1 to 3).
        QTest::newRow("main") << "mainScrollArea" << "scrollAreaWidgetContents" << "main_GridLayout" << 2 << 1;
        QTest::newRow("notesCtrl") << "notesCtrlScrollArea" << "scrollAreaWidgetContents_6"
                                   << "notesCtrl_GridLayout" << 3 << 1;
        QTest::newRow("detX") << "detXScrollArea" << "scrollAreaWidgetContents_2" << "detX_GridLayout" << 2 << 2;
        QTest::newRow("mainPresets") << "mainPresetsScrollArea" << "scrollAreaWidgetContents_3"
                                     << "mainPresets_GridLayout" << 2 << 3;
        QTest::newRow("notesPresets") << "notesPresetsArea" << "scrollAreaWidgetContents_15"
                                      << "notesPresets_GridLayout" << 3 << 2;
        QTest::newRow("midi") << "midiScrollArea" << "scrollAreaWidgetContents_16" << "midi_GridLayout" << 3 << 3;
    }
    // Follows each area inwards, from the scroll area to its content widget and to the empty grid
    // in it, and then outwards to its cell in the page's layout.
    void mappingGrids()
    {
        QFETCH(QString, area);
        QFETCH(QString, content);
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        auto *scroll = find<QScrollArea>(area);
        QVERIFY(scroll);
        QVERIFY(scroll->widgetResizable());
        QCOMPARE(scroll->styleSheet(), QString("background-color:#243C3C3C"));
        QCOMPARE(scroll->widget()->objectName(), content);
        QCOMPARE(scroll->sizePolicy().horizontalStretch(), 2);
        QCOMPARE(scroll->sizePolicy().verticalStretch(), 8);
        auto *layout = qobject_cast<QGridLayout *>(scroll->widget()->layout());
        QVERIFY(layout);
        QCOMPARE(layout->objectName(), grid);
        QCOMPARE(layout->count(), 0);
        // find() returns null for a repeated name, so this also confirms that only one grid in the
        // window has it.
        QCOMPARE(find<QGridLayout>(grid), layout);

        auto *page = find<QGridLayout>("gridLayout_3");
        QCOMPARE(page->parentWidget(), ui.mappingTab);
        int r, c, rows, cols;
        page->getItemPosition(page->indexOf(scroll), &r, &c, &rows, &cols);
        // All four numbers are compared at once: the cell must match the row of data, and the area
        // must span just one row and one column.
        QCOMPARE(QList<int>({r, c, rows, cols}), QList<int>({row, column, 1, 1}));
    }

    void mappingPorts()
    {
        // Input and output start alike, with a single placeholder item selected. slotsByName()
        // depends on it when it adds a second item at index 1.
        for (QComboBox *combo : {ui.extMidiInComboBox, ui.extMidiOutComboBox}) {
            QCOMPARE(combo->count(), 1);
            QCOMPARE(combo->itemText(0), QString("No Device"));
            QCOMPARE(combo->currentIndex(), 0);
        }
        QCOMPARE(ui.extMidiInLabel->text(), QString("MIDI In (Mapping)"));
        QCOMPARE(ui.extMidiOutLabel->text(), QString("MIDI Out (Thru)"));
        // Only the beginning of the long tooltip is fixed here. The label must carry the same full
        // text as its combo box, so a change to one has to be made to both.
        QVERIFY(ui.extMidiInComboBox->toolTip().startsWith("MIDI In (mapping)\nConnect"));
        QCOMPARE(ui.extMidiInLabel->toolTip(), ui.extMidiInComboBox->toolTip());
        QVERIFY(ui.extMidiOutComboBox->toolTip().startsWith("MIDI Out Through\nAll MIDI"));
        QCOMPARE(ui.extMidiOutLabel->toolTip(), ui.extMidiOutComboBox->toolTip());
        QCOMPARE(ui.externalPortsGroup->title(), QString("External controllers and mapping Ports"));
        QCOMPARE(ui.infoSettingsLabel->text(),
                 QString("Put \"-1\" in the 2nd or 3rd column to accept any value in these columns."));

        // Top to bottom: load, save, default.
        const QList<QPushButton *> buttons = {ui.loadMappingPushButton, ui.saveMappingPushButton,
                                              ui.defaultMappingPushButton};
        const QStringList texts = {"Load from File", "Save in File", "Default settings"};
        auto *grid = find<QGridLayout>("gridLayout_31");
        // The two lists run in parallel, and the index is also the expected row: load in 0, save
        // in 1, default in 2.
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->text(), texts[i]);
            QCOMPARE(buttons[i]->maximumWidth(), 250);
            int row, col, rows, cols;
            grid->getItemPosition(grid->indexOf(buttons[i]), &row, &col, &rows, &cols);
            QCOMPARE(row, i);
        }
    }

    void firmwareTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("status label") << "firmwareStatusLabel" << "YV Firmware Updater Status:";
        QTest::newRow("status value") << "firmwareStatusValue" << "Not connected";
        QTest::newRow("version label") << "firmwareVersionLabel" << "YV Firmware Updater Version:";
        QTest::newRow("version value") << "firmwareVersionValue" << "0.0";
        QTest::newRow("ID label") << "uniqueIDLabel" << "Unique ID:";
        QTest::newRow("ID value") << "uniqueIDValue" << "0";
        QTest::newRow("load button") << "flashProgButton" << "Load Firmware file";
        QTest::newRow("exit button") << "exitUpdaterButton" << "Exit Firmware Updater";
    }
    // The rows mix labels and buttons. Both have a "text" property, so the text is checked the
    // same way, and the cast to QPushButton then decides which font size applies and whether the
    // size limits are checked.
    void firmwareTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QObject *object = find(name);
        QVERIFY(object);
        QCOMPARE(object->property("text").toString(), text);
        if (auto *button = qobject_cast<QPushButton *>(object)) {
            QVERIFY(button->isEnabled());
            // The width is fixed at 260, while the height may vary from 35 to 40.
            QCOMPARE(button->minimumSize(), QSize(260, 35));
            QCOMPARE(button->maximumSize(), QSize(260, 40));
            QCOMPARE(button->font().pointSize(), 12);
        } else {
            QCOMPARE(qobject_cast<QWidget *>(object)->font().pointSize(), 10);
        }
    }

    // The bar runs to 50 and not to 100, so a value is not a percentage. "%p" in the format is
    // replaced by the share of the range covered: 25 of 50 reads "50 %".
    void firmwareProgress()
    {
        QProgressBar *bar = ui.flashProgressBar;
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 50);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->format(), QString("%p %"));
        // The text exists because the value is 0; with a value below the minimum QProgressBar
        // returns an empty text.
        QCOMPARE(bar->text(), QString("0 %"));
        bar->setValue(25);
        QCOMPARE(bar->text(), QString("50 %"));
        // Puts the shared bar back to its starting value.
        bar->setValue(0);
        QCOMPARE(ui.widget_11->minimumSize(), QSize(350, 300));
    }
};

// The generated main() creates the application object before the test object. That order is needed
// because the test object contains a window, and no widget may be built without a QApplication.
// The include after it brings in the meta-object code of both classes, which are declared in this
// source file and not in a header.
QTEST_MAIN(TestFormPages)
#include "tst_formpages.moc"
