// Checks the main window form against its description: objects, actions,
// menus, tool bar, ranges, items, sheets, focus chain, translation.
#include "ui_mainwindow.h"

#include <QtTest>
#include <QMainWindow>
#include <QToolButton>
#include <QTranslator>

// Qt's object-creation hook (exported by QtCore, used by inspection tools):
// records every QObject in construction order.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

// Positions in qtHookData: the first holds the version of the hook table, the other two hold
// callback addresses stored as integers. creationOrder() checks the first before it writes to the
// others.
const int kHookVersion = 0, kHookAddQObject = 3, kHookRemoveQObject = 4;

// One expected object of the form. The table built from it serves three tests: objects() looks
// each entry up, creationOrder() compares the whole sequence, and french() walks it to collect
// texts. Adding an entry therefore extends all three, and its place in the table matters for the
// second.
struct ObjectEntry
{
    // Both the Qt object name and the tag of the test row, which objects() reads back through
    // currentDataTag(). It has to be unique in the table, because objects() accepts exactly one
    // object of that name in the window.
    const char *name;
    // Compared with the name in the object's meta-object, so the match is exact: a widget promoted
    // to a subclass with its own Q_OBJECT would fail even though a cast to the base class would
    // succeed.
    const char *className;
};

// Every named object of the frame, the main tab and the settings panel, in
// creation order. The contents of the port tabs, the mapping page and the
// firmware page are not listed: they come between their pages' entries.
const ObjectEntry kObjects[] = {
    {"actionStart", "QAction"},
    {"actionQuit", "QAction"},
    {"actionAbout", "QAction"},
    {"actionPause", "QAction"},
    {"actionRestore_Defaults", "QAction"},
    {"actionSave_in_Memory", "QAction"},
    {"actionLoad_Firmware", "QAction"},
    {"actionLoad_Firmware_2_0", "QAction"},
    {"actionLoad_now", "QAction"},
    {"actionUpdate_All", "QAction"},
    {"actionRestart", "QAction"},
    {"actionGo_to_mapping_settings", "QAction"},
    {"actionSave_mapping", "QAction"},
    {"actionLoad_mapping", "QAction"},
    {"actionRestore_default_mapping", "QAction"},
    {"actionInvert_X_Notes", "QAction"},
    {"actionStopCal", "QAction"},
    {"actionAuto_Calibration", "QAction"},
    {"actionLearn_One_Angle", "QAction"},
    {"actionDetection_Assistant", "QAction"},
    {"actionEnglish", "QAction"},
    {"actionFrench", "QAction"},
    {"actionShow_Version_Notes", "QAction"},
    {"actionLearn_All_One_by_One", "QAction"},
    {"actionMidi_configuration", "QAction"},
    {"centralWidget", "QWidget"},
    {"gridLayout", "QGridLayout"},
    {"statusLabel", "QLabel"},
    {"tabWidget", "QTabWidget"},
    {"mainTab", "QWidget"},
    {"gridLayout_9", "QGridLayout"},
    {"widget_4", "QWidget"},
    {"gridLayout_11", "QGridLayout"},
    {"SNButton", "QPushButton"},
    {"zt4qPortsGroup", "QGroupBox"},
    {"gridLayout_25", "QGridLayout"},
    {"midiOutLabel", "QLabel"},
    {"midiOutComboBox", "QComboBox"},
    {"midiInComboBox", "QComboBox"},
    {"midiInLabel", "QLabel"},
    {"label_5", "QLabel"},
    {"label_3", "QLabel"},
    {"portsSelectionLayout", "QHBoxLayout"},
    {"nbPortsLabel", "QLabel"},
    {"nbPortsCombo", "QComboBox"},
    {"presetsGroup", "QGroupBox"},
    {"gridLayout_23", "QGridLayout"},
    {"mainSaveAsButton", "QPushButton"},
    {"mainManageButton", "QPushButton"},
    {"mainConfigComboBox", "QComboBox"},
    {"splitter", "QSplitter"},
    {"globalMidiAngleWidget", "QWidget"},
    {"gridLayout_13", "QGridLayout"},
    {"midiTabWidget", "QTabWidget"},
    {"midiPort1Tab", "QWidget"},
    {"midiPort3Tab", "QWidget"},
    {"midiPort4Tab", "QWidget"},
    {"anglesParamGroup", "QGroupBox"},
    {"gridLayout_26", "QGridLayout"},
    {"scrollArea_3", "QScrollArea"},
    {"scrollAreaWidgetContents_10", "QWidget"},
    {"gridLayout_29", "QGridLayout"},
    {"anglesWidget", "QWidget"},
    {"gridLayout_33", "QGridLayout"},
    {"learn_6", "QPushButton"},
    {"angleDoubleSpinBox_1", "QDoubleSpinBox"},
    {"angleDoubleSpinBox_7", "QDoubleSpinBox"},
    {"angleDoubleSpinBox_15", "QDoubleSpinBox"},
    {"learn_1", "QPushButton"},
    {"learn_13", "QPushButton"},
    {"angleDoubleSpinBox_4", "QDoubleSpinBox"},
    {"learn_12", "QPushButton"},
    {"learn_7", "QPushButton"},
    {"angleDoubleSpinBox_2", "QDoubleSpinBox"},
    {"angleDoubleSpinBox_13", "QDoubleSpinBox"},
    {"angleDoubleSpinBox_12", "QDoubleSpinBox"},
    {"learn_11", "QPushButton"},
    {"learn_10", "QPushButton"},
    {"learn_16", "QPushButton"},
    {"learn_15", "QPushButton"},
    {"learn_8", "QPushButton"},
    {"learn_2", "QPushButton"},
    {"learn_9", "QPushButton"},
    {"angleDoubleSpinBox_9", "QDoubleSpinBox"},
    {"angleDoubleSpinBox_3", "QDoubleSpinBox"},
    {"angleLabel", "QLabel"},
    {"angleDoubleSpinBox_16", "QDoubleSpinBox"},
    {"angleDoubleSpinBox_14", "QDoubleSpinBox"},
    {"clickLearnLabel", "QLabel"},
    {"learn_5", "QPushButton"},
    {"angleDoubleSpinBox_6", "QDoubleSpinBox"},
    {"learn_14", "QPushButton"},
    {"angleDoubleSpinBox_10", "QDoubleSpinBox"},
    {"learn_3", "QPushButton"},
    {"angleDoubleSpinBox_8", "QDoubleSpinBox"},
    {"learn_4", "QPushButton"},
    {"angleDoubleSpinBox_11", "QDoubleSpinBox"},
    {"angleDoubleSpinBox_5", "QDoubleSpinBox"},
    {"widget_10", "QWidget"},
    {"gridLayout_32", "QGridLayout"},
    {"nBeamsXLabelName", "QLabel"},
    {"enableAngFilterCheckBox", "QCheckBox"},
    {"nBeamsXComboBox", "QComboBox"},
    {"accuracySpinBox", "QSpinBox"},
    {"mainSettingsWidget", "QWidget"},
    {"gridLayout_20", "QGridLayout"},
    {"scrollArea", "QScrollArea"},
    {"scrollAreaWidgetContents_7", "QWidget"},
    {"gridLayout_16", "QGridLayout"},
    {"detectionGroup", "QGroupBox"},
    {"gridLayout_18", "QGridLayout"},
    {"detLevelSlider", "QSlider"},
    {"DetSpeedLabel", "QLabel"},
    {"hardAmpComboBox", "QComboBox"},
    {"maxTimeSlider", "QSlider"},
    {"hardAmpLabelName", "QLabel"},
    {"releaseSpinBox", "QSpinBox"},
    {"DetSelectivityLabel", "QLabel"},
    {"FPSLabel", "QLabel"},
    {"minTimeSlider", "QSlider"},
    {"detLevelspinBox", "QSpinBox"},
    {"FPSSlider", "QSlider"},
    {"FPSspinBox", "QSpinBox"},
    {"ThreLabel", "QLabel"},
    {"releaseLabel", "QLabel"},
    {"maxTimeSpinBox", "QSpinBox"},
    {"minTimeSpinBox", "QSpinBox"},
    {"releaseSlider", "QSlider"},
    {"heightGroup", "QGroupBox"},
    {"gridLayout_2", "QGridLayout"},
    {"smoothZSlider", "QSlider"},
    {"ampZSpinBox", "QSpinBox"},
    {"filterZSlider", "QSlider"},
    {"smoothZLabel", "QLabel"},
    {"ampZSlider", "QSlider"},
    {"filterZLabel", "QLabel"},
    {"modulationZComboBox", "QComboBox"},
    {"filterZSpinBox", "QSpinBox"},
    {"stabZLabel", "QLabel"},
    {"modulationZLabel", "QLabel"},
    {"stabZSpinBox", "QSpinBox"},
    {"stabZSlider", "QSlider"},
    {"ampZLabel", "QLabel"},
    {"smoothZSpinBox", "QSpinBox"},
    {"nbAbsoluteLabel", "QLabel"},
    {"gridLayout_87", "QGridLayout"},
    {"centerHeightSpinBox", "QSpinBox"},
    {"modulationZLabel_5", "QLabel"},
    {"modulationZLabel_4", "QLabel"},
    {"maxHeightSpinBox", "QSpinBox"},
    {"minHeightSpinBox", "QSpinBox"},
    {"modulationZLabel_9", "QLabel"},
    {"subHeightSpinBox", "QSpinBox"},
    {"horizontalLayout", "QHBoxLayout"},
    {"invertZCheckBox", "QCheckBox"},
    {"posXGroup", "QGroupBox"},
    {"gridLayout_68", "QGridLayout"},
    {"gridLayout_88", "QGridLayout"},
    {"activSubEffect41CheckBox", "QCheckBox"},
    {"activSubEffect11CheckBox", "QCheckBox"},
    {"activSubEffect31CheckBox", "QCheckBox"},
    {"activSubEffect12CheckBox", "QCheckBox"},
    {"modulationZLabel_10", "QLabel"},
    {"activSubEffect32CheckBox", "QCheckBox"},
    {"activSubEffect42CheckBox", "QCheckBox"},
    {"gridLayout_85", "QGridLayout"},
    {"maxWidthXSpinBox", "QSpinBox"},
    {"minWidthXLabel", "QLabel"},
    {"minWidthXSpinBox", "QSpinBox"},
    {"maxWidthXLabel", "QLabel"},
    {"modulationZLabel_7", "QLabel"},
    {"subWidthXSpinBox", "QSpinBox"},
    {"horizontalLayout_2", "QHBoxLayout"},
    {"invertPosXCheckBox", "QCheckBox"},
    {"horizontalLayout_14", "QHBoxLayout"},
    {"invertGlideXCheckBox", "QCheckBox"},
    {"horizontalLayout_3", "QHBoxLayout"},
    {"invertWidthXCheckBox", "QCheckBox"},
    {"gridLayout_84", "QGridLayout"},
    {"modulationZLabel_3", "QLabel"},
    {"maxPosXSpinBox", "QSpinBox"},
    {"modulationZLabel_2", "QLabel"},
    {"minPosXSpinBox", "QSpinBox"},
    {"subPosXSpinBox", "QSpinBox"},
    {"modulationZLabel_6", "QLabel"},
    {"horizontalLayout_15", "QHBoxLayout"},
    {"stabGlideLabel", "QLabel"},
    {"stabGlideSpinBox", "QSpinBox"},
    {"stabGlideSlider", "QSlider"},
    {"gridLayout_86", "QGridLayout"},
    {"minGlideXSpinBox", "QSpinBox"},
    {"maxGlideXLabel", "QLabel"},
    {"minGlideXLabel", "QLabel"},
    {"maxGlideXSpinBox", "QSpinBox"},
    {"modulationZLabel_8", "QLabel"},
    {"subGlideXSpinBox", "QSpinBox"},
    {"widget", "QWidget"},
    {"gridLayout_35", "QGridLayout"},
    {"label", "QLabel"},
    {"widget_7", "QWidget"},
    {"gridLayout_22", "QGridLayout"},
    {"harpHeightEnabPushButton", "QPushButton"},
    {"trackingEnabPushButton", "QPushButton"},
    {"thereminEnabPushButton", "QPushButton"},
    {"harpEnabPushButton", "QPushButton"},
    {"mappingTab", "QWidget"},
    {"firmwareTab", "QWidget"},
    {"menuBar", "QMenuBar"},
    {"menuMenu", "QMenu"},
    {"menuOutils", "QMenu"},
    {"menuCommands", "QMenu"},
    {"menuExternal_mapping", "QMenu"},
    {"menuLanguage", "QMenu"},
    {"statusBar", "QStatusBar"},
    {"toolBar", "QToolBar"},
};

// Expected sheet of the window itself. Its length is pinned separately in
// commonSheetsEverywhere(), so an edit here needs the count there updated too. It ends with a line
// break, so sheets() accepts platform rules that follow directly.
const char kWindowSheet[] =
    "QWidget {color:white;}\n"
    "QDialog {background-color:#303030;}\n"
    "QMessageBox QPushButton {width:80px;height:20px;}\n"
    "QDialog QPushButton {width:80px;height:20px;}\n"
    "QGroupBox{border:0px solid #407090; color:#BBB;background-color:#333;}\n"
    "\n"
    "QMenuBar {background-color:#303030;}\n"
    "QMenuBar::item {background:#333333; color:#e0e0e0;}\n"
    "QMenuBar::item:selected {background:#505050;}\n"
    "QMenuBar::item:!enabled{background:#333333;color:#808080;}\n"
    "QMenu {background-color:#303030;}\n"
    "QMenu::item:selected {background:#505050;}\n"
    "QMenu::item:!enabled {background:#333333;color:#808080;}\n"
    "\n"
    "QPushButton{border:1px solid #88F; border-radius:3px;}\n"
    "QPushButton {background:#106070;}\n"
    "QPushButton:hover {background:#104080;}\n"
    "QPushButton:pressed {background:#505020;border:1px inset #222;}\n"
    "\n"
    "QComboBox {background-color:#4A4A4A;}\n"
    "QComboBox QAbstractItemView {background-color:#444;}\n"
    "QComboBox:hover{background-color:#405080;}\n"
    "QComboBox:!enabled{background-color:#202020;color:#808080;}\n"
    "\n"
    "QSpinBox{background-color:#4A4A4A;}\n"
    "QSpinBox:hover{background-color:#405080;}\n"
    "QSpinBox:!enabled {color:#777;}\n"
    "\n"
    "QDoubleSpinBox{background-color:#4A4A4A;}\n"
    "QDoubleSpinBox:hover{background-color:#405080;}\n"
    "QDoubleSpinBox:!enabled {color:#777;}\n"
    "\n"
    "QStatusBar {background-color:#333;}\n"
    "\n"
    "QLabel {background-color: rgba(0, 0, 0, 0);}\n"
    "\n"
    "QScrollArea {background-color:#00000000; }\n"
    "\n"
    "QScrollBar:vertical {background:black;width:15px;margin:16px 0px 16px 0px;}\n"
    "QScrollBar::handle:vertical {background:#446;border:0px solid #AAA;}\n"
    "QScrollBar::handle:vertical:hover{background:#557;border:0px solid #AAA;}\n"
    "QScrollBar::add-line:vertical {height: 15px; subcontrol-position: bottom; subcontrol-origin: margin;}\n"
    "QScrollBar::sub-line:vertical {height: 15px; subcontrol-position: top; subcontrol-origin: margin;}\n"
    "\n"
    "QScrollBar:horizontal {background:black;height:15px;margin:0px 16px 0px 16px;}\n"
    "QScrollBar::handle:horizontal {background:#446;border:0px solid #AAA;}\n"
    "QScrollBar::handle:horizontal:hover{background:#557;border:0px solid #AAA;}\n"
    "QScrollBar::add-line:horizontal {width: 15px; subcontrol-position: right; subcontrol-origin: margin;}\n"
    "QScrollBar::sub-line:horizontal {width: 15px; subcontrol-position: left; subcontrol-origin: margin;}\n"
    "\n";
// The rules select by object name (#tabWidget, #mainTab, #mappingTab, #firmwareTab), so renaming
// one of those objects would leave its rules without a target while this text still compared
// equal.
const char kTabWidgetSheet[] =
    "#tabWidget::pane {border:1px solid #999;}\n"
    "#tabWidget QTabBar {border:0px solid #555;}\n"
    "\n"
    "#tabWidget QTabBar::tab {border:1px white solid;padding:7px 15px;}\n"
    "QWidget QTabWidget {background-color:#444;}\n"
    "QWidget QTabWidget:!enabled {background-color:#111;color:#555;}\n"
    "#tabWidget QTabBar::tab:selected {background-color:#336;}\n"
    "#tabWidget QTabBar::tab:selected:hover {background-color:#224;}\n"
    "#tabWidget QTabBar::tab:hover {background-color:#224;}\n"
    "#tabWidget QTabBar::tab:!enabled {color:#555;}\n"
    "\n"
    "#mainTab {background-color:#102;}\n"
    "#mappingTab {background-color:#102;}\n"
    "#firmwareTab {background-color:#102;}\n"
    "\n";
// There is no line break after the last rule, so sheets() demands that whatever follows it in the
// actual sheet begins with one.
const char kToolBarSheet[] =
    "QToolBar {background:#222;}\n"
    "QToolButton{background-color:222;height:50px;margin:2px; padding-left:3px; padding-right:3px;border-radius:4px;border: 1px #aaa solid;}\n"
    "QToolButton:hover {background-color:#456;}\n"
    "QToolButton:pressed {background-color:#000;}\n"
    "QToolBar::separator {background:qlineargradient(spread:reflect, x1:0.5, y1:1, x2:1, y2:1, stop:0 #BBB, stop:1 #000);width:3px;margin:3px 10px;}";
// Expected for both mainTab and firmwareTab. It ends in "};", the stray semicolon that sheets()
// looks for, so these two widgets must carry exactly this text with nothing appended.
const char kPageSheet[] =
    "QWidget{border:0px;}\n"
    "QGroupBox{border:1px solid #407090; color:#407090;}\n"
    "QPushButton{border:1px solid #88F; border-radius:3px;}\n"
    "QPushButton {background:#106070;}\n"
    "QPushButton:hover {background:#104080;}\n"
    "QPushButton:pressed {background:#505020;border:1px inset #222;}\n"
    "QCheckBox {border:0px};";
// commonSheetsEverywhere() compares this with the full sheet of each spin box by equality, so
// unlike the sheets checked in sheets() it leaves no room for added platform rules.
const char kSpinBoxSheet[] =
    "QSpinBox{background-color:#4A4A4A;}\n"
    "QSpinBox:hover{background-color:#405080;}";
// Same rules as for the integer boxes but under another selector: QDoubleSpinBox does not derive
// from QSpinBox, so a QSpinBox rule would not reach it. Also compared by equality.
const char kDoubleSpinBoxSheet[] =
    "QDoubleSpinBox{background-color:#4A4A4A;}\n"
    "QDoubleSpinBox:hover{background-color:#405080;}";
// Compared as a prefix, so a platform may add slider rules after it. The negative vertical margin
// lets the handle reach beyond the 4 pixel groove.
const char kSliderSheet[] =
    "QSlider::groove:horizontal {border:1px solid #909090;background-color:#4A4A4A;height:4px;margin:6px 0;}\n"
    "QSlider::handle:horizontal {background-color:#707090;margin:-6px 0;width:5px;border:1px solid #A0A0A0;}\n"
    "QSlider::handle:horizontal:hover {background-color:#606080;margin:-6px 0;width:5px;}";

// Where the two hooks below write. Qt calls them as plain functions with just the object as
// argument, so the destination has to be reachable from here. Null means that nothing is being
// recorded.
QList<QObject *> *createdObjects = nullptr;

// Called by Qt from the QObject constructor. At that moment the derived part of the object does
// not exist yet and setupUi() has not named it, so the hook keeps the bare pointer and
// creationOrder() reads the names later.
void recordObject(QObject *object)
{
    // Objects created while no list is set are ignored, so the hook may be entered outside a
    // recording without harm.
    if (createdObjects)
        createdObjects->append(object);
}

// Called by Qt when a QObject is destroyed. Without it, a temporary object deleted during
// construction would leave a dangling pointer in the list, which creationOrder() would then
// dereference. It also keeps the order right when a later object reuses the address: the old entry
// is gone and the new one is appended at the end.
void forgetObject(QObject *object)
{
    // The pointer is used here as a key and not dereferenced, because the object is already being
    // torn down.
    if (createdObjects)
        createdObjects->removeAll(object);
}

// The form on a plain window, built under whatever translation is installed.
struct Form
{
    // Owns the objects that setupUi() creates below it; destroying the window deletes them through
    // Qt's parent relation.
    QMainWindow window;
    // Holds pointers into the window's object tree, so they are valid for as long as the window
    // above lives.
    Ui::MainWindow ui;
    Form() { ui.setupUi(&window); }
    // Finds an object by name at any depth below the window and returns null when the name is
    // unknown or the object is not a T. ranges() uses that null to tell spin boxes from sliders.
    // The window is not its own child, so "MainWindow" cannot be found this way. A const Form
    // still hands out mutable objects, so tests on the shared form must refrain from changing
    // them.
    template<typename T> T *get(const char *name) const
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
};

// Turns a list of actions into names that can be compared as a whole, order included. Separators
// all become the same word, so the tables in menus_data() and toolBar() can state where they stand
// without needing a name for them.
QStringList entryNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("separator") : a->objectName());
    return names;
}

} // namespace

// A window with slots named after form objects, to see what connects by name.
class SlotWindow : public QMainWindow
{
    Q_OBJECT
public:
    // One counter for each slot below, so slotsByName() can tell an extra or missing call apart
    // from a single one.
    int quitCount = 0, beamsCount = 0, fpsCount = 0;
public slots:
    // The slot names follow the pattern on_<object name>_<signal name>, by which Qt connects them
    // during setupUi(). Renaming the slot, or the object in the form, breaks the connection
    // without a compile error; slotsByName() is what notices.
    void on_actionQuit_triggered() { ++quitCount; }
    // The int parameter has to match the signal currentIndexChanged(int), since the connection by
    // name compares the signatures as well.
    void on_nBeamsXComboBox_currentIndexChanged(int) { ++beamsCount; }
    void on_FPSSlider_valueChanged(int) { ++fpsCount; }
};

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills a
// table first, and the slot of the same name then runs once for each row, with the row's tag
// naming the object under test. Tests that type, set values or show the window build a Form of
// their own, so the order of the tests does not influence the state that the shared one shows.
class TstForm : public QObject
{
    Q_OBJECT
    // one form for the checks that change nothing; the others build their own
    std::unique_ptr<Form> shared;
private slots:
    // Runs before the tests. Those that dereference shared without a null test rely on it, and
    // building the form here means that the QApplication already exists, which widgets require.
    void initTestCase() { shared = std::make_unique<Form>(); }
    void objects_data();
    void objects();
    void creationOrder();
    void objectCounts();
    void windowSettings();
    void windowName();
    void actions_data();
    void actions();
    void menus_data();
    void menus();
    void toolBar();
    void tabs();
    void ranges_data();
    void ranges();
    void angleBoxes();
    void combos_data();
    void combos();
    void sizes_data();
    void sizes();
    void layouts_data();
    void layouts();
    void cells_data();
    void cells();
    void sheets_data();
    void sheets();
    void commonSheetsEverywhere();
    void startingState();
    void focusChain();
    void slotsByName();
    void french();
    void screenshot();
};

// Turns each table entry into a row tagged with the object's name, so a failure report names the
// object and a single one can be run from the command line.
void TstForm::objects_data()
{
    QTest::addColumn<QString>("className");
    for (const ObjectEntry &e : kObjects)
        QTest::newRow(e.name) << QString::fromLatin1(e.className);
}

// Checks existence, uniqueness and exact class of one object. Position among its siblings is left
// to creationOrder() and cells().
void TstForm::objects()
{
    QFETCH(QString, className);
    const Form &form = *shared;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Searches for QObject rather than for the expected class, so an object of the right name but
    // the wrong class is found and reported as a class mismatch instead of as missing.
    const QList<QObject *> found = form.window.findChildren<QObject *>(name);
    // A second object of the same name would make findChild() return whichever comes first, and
    // the other tests here look objects up by name.
    QCOMPARE(found.size(), 1);
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
}

// Builds a form with Qt's object hooks pointed at the two functions above, then reduces the
// recording to the names in kObjects and compares the order with the table. If the form created
// actionQuit before actionStart, the first two entries would be swapped and the comparison would
// fail at index 0.
void TstForm::creationOrder()
{
    // Checked before anything is altered, so when this fails no hook needs to be put back.
    QVERIFY2(qtHookData[kHookVersion] >= 1, "no object-creation hook in this Qt");
    // Declared outside the inner block, so the list is still there when the form is destroyed at
    // the end of that block.
    QList<QObject *> created;
    // Set before the hooks are installed; otherwise the first objects would reach recordObject()
    // with no list to go to.
    createdObjects = &created;
    // Another tool may already have registered its own callbacks. The old values are kept so they
    // can be restored exactly, rather than cleared to zero.
    const quintptr previousAdd = qtHookData[kHookAddQObject];
    const quintptr previousRemove = qtHookData[kHookRemoveQObject];
    // The table stores integers, hence the casts from function pointers. From here on, QObjects
    // created or destroyed in this process pass through the two functions.
    qtHookData[kHookAddQObject] = reinterpret_cast<quintptr>(&recordObject);
    qtHookData[kHookRemoveQObject] = reinterpret_cast<quintptr>(&forgetObject);
    {
        // The form must stay alive to the end of this block: the recorded pointers lead to its
        // objects, and their names are read below. Its window is recorded too, but "MainWindow" is
        // not in the table and is filtered out.
        Form form;
        // Restored directly after construction and ahead of the comparison. QCOMPARE returns from
        // the function when it fails, which would otherwise leave the hooks pointing here for the
        // tests that follow.
        qtHookData[kHookAddQObject] = previousAdd;
        qtHookData[kHookRemoveQObject] = previousRemove;
        // The list is a local variable, so the global pointer to it has to be cleared before the
        // function returns.
        createdObjects = nullptr;

        // The recording also holds the contents of the port tabs and pages and Qt's own unnamed
        // helper objects. This set lets through just the names that the table lists.
        QSet<QString> listed;
        for (const ObjectEntry &e : kObjects)
            listed.insert(QString::fromLatin1(e.name));
        QStringList order;
        // Names can be read now because setupUi() has finished. as_const keeps the loop from
        // detaching the list.
        for (QObject *o : std::as_const(created)) {
            if (listed.contains(o->objectName()))
                order << o->objectName();
        }
        // The expected names are compared as one list, so an object that is missing, created twice
        // or out of place shows up as a difference in length or at an index.
        QStringList expected;
        for (const ObjectEntry &e : kObjects)
            expected << QString::fromLatin1(e.name);
        QCOMPARE(order, expected);
    }
}

// Counts totals over the entire form, which covers the parts that kObjects leaves out. A layout or
// spacer lost from a port tab changes a number here even though no table names it.
void TstForm::objectCounts()
{
    // the whole form, port tabs and pages included; Qt's own internal
    // layouts have no object name
    const Form &form = *shared;
    // rows counts horizontal box layouts; spacers counts stretch items in the named layouts of
    // whatever type.
    int grids = 0, rows = 0, spacers = 0;
    // The search is recursive, so layouts nested inside other layouts are reached as well as those
    // set directly on widgets.
    for (const QLayout *layout : form.window.findChildren<QLayout *>()) {
        // Skipping an unnamed layout also skips its spacers, so the third total does not depend on
        // how Qt builds its own widgets.
        if (layout->objectName().isEmpty())
            continue;
        // Grid and horizontal box layouts are unrelated classes, so a layout adds to at most one
        // of the two counters. Another kind of layout would add to neither, though its spacers
        // would still be counted below.
        if (qobject_cast<const QGridLayout *>(layout))
            ++grids;
        else if (qobject_cast<const QHBoxLayout *>(layout))
            ++rows;
        // spacerItem() is null for items that hold a widget or a nested layout. The comparison
        // yields 0 or 1, which is added to the sum.
        for (int i = 0; i < layout->count(); ++i)
            spacers += layout->itemAt(i)->spacerItem() != nullptr;
    }
    // The three totals describe the form as a whole and have to be updated together with it. The
    // number alone does not say which object is gone; the name-based tests narrow that down.
    QCOMPARE(grids, 95);
    QCOMPARE(rows, 21);
    QCOMPARE(spacers, 78);
    // Direct children only, because separators and the actions that open menus belong to the menus
    // and the tool bar. The 25 are the named actions that head kObjects.
    QCOMPARE(form.window.findChildren<QAction *>(Qt::FindDirectChildrenOnly).size(), 25);
    // One for each row of menus_data(). A submenu would be a child of its menu and would not count
    // here.
    QCOMPARE(form.ui.menuBar->findChildren<QMenu *>(Qt::FindDirectChildrenOnly).size(), 5);
}

// Checks what setupUi() sets on the window itself, its bars and the outer grid of the central
// widget.
void TstForm::windowSettings()
{
    const Form &form = *shared;
    const QMainWindow &w = form.window;
    QVERIFY(w.isEnabled());
    // The same size that screenshot() expects of the rendered window, so a change to the form's
    // size affects both tests.
    QCOMPARE(w.size(), QSize(1342, 840));
    QCOMPARE(w.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The minimum is smaller than the actual size, which is allowed: the fixed policy and the
    // minimum size are independent properties.
    QCOMPARE(w.minimumSize(), QSize(550, 550));
    QCOMPARE(w.font().pointSize(), 8);
    // This is the window's own setting. The tool bar has a different one, text under the icon,
    // which toolBar() checks.
    QCOMPARE(w.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(w.isAnimated());
    QVERIFY(!w.documentMode());
    // The title includes the program's version, so raising the version in the form requires the
    // same change here.
    QCOMPARE(w.windowTitle(), QStringLiteral("Yorvelan - ZT4Q Raviv Ivez Iduvazure - v3.54"));
    QCOMPARE(w.centralWidget(), form.ui.centralWidget);
    QCOMPARE(w.menuBar(), form.ui.menuBar);
    QCOMPARE(w.statusBar(), form.ui.statusBar);
    QCOMPARE(w.toolBarArea(form.ui.toolBar), Qt::TopToolBarArea);
    QCOMPARE(form.ui.menuBar->geometry(), QRect(0, 0, 1342, 21));

    const QGridLayout *grid = form.ui.gridLayout;
    QCOMPARE(grid->spacing(), 6);
    int left, top, right, bottom;
    grid->getContentsMargins(&left, &top, &right, &bottom);
    // The form leaves this margin to the style. Asking the style for the value keeps the test
    // independent of the style it runs under; a fixed number would hold for just some of them.
    const int styleMargin = form.ui.centralWidget->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    QCOMPARE(left, styleMargin);
    // The right and bottom margins are set by the form and are therefore plain numbers. The top
    // one is left to the style and is covered by the gridLayout row of layouts_data().
    QCOMPARE(right, 5);
    QCOMPARE(bottom, 0);
    // Filled by getItemPosition() in the order row, column, row span, column span. The same four
    // variables serve both lookups.
    int row, column, rows, columns;
    grid->getItemPosition(grid->indexOf(form.ui.tabWidget), &row, &column, &rows, &columns);
    // Row 2, column 1, one cell. The status label sits in the next row of the same column, so it
    // appears directly under the tabs.
    QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({2, 1, 1, 1}));
    grid->getItemPosition(grid->indexOf(form.ui.statusLabel), &row, &column, &rows, &columns);
    QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({3, 1, 1, 1}));
    QCOMPARE(form.ui.statusLabel->indent(), 5);
}

// setupUi() names the window only when it has no name yet. Code that names its window first keeps
// that name, and selectors or saved settings based on it continue to match.
void TstForm::windowName()
{
    Form unnamed;
    QCOMPARE(unnamed.window.objectName(), QStringLiteral("MainWindow"));
    QMainWindow named;
    // Has to come before setupUi(), since the rule under test depends on the name the window has
    // at the time of that call.
    named.setObjectName(QStringLiteral("Other"));
    Ui::MainWindow ui;
    ui.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("Other"));
}

// One row per action, tagged with its object name. The inner table writes an empty string where
// the form sets no icon text or tool tip, and the loop at the end replaces it with what Qt reports
// in that case.
void TstForm::actions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconText");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("shortcut");
    // States whether the form gives the action an icon; actions() then also tries to draw it.
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<bool>("enabled");
    // an empty icon text or tool tip falls back to the text
    const struct { const char *name, *text, *iconText, *toolTip, *shortcut; bool icon, enabled; } rows[] = {
        {"actionStart", "Start ZT4Q", "Start", "Start Detection", "Space", true, true},
        {"actionQuit", "Quit", "", "Exit program", "Ctrl+Q", false, true},
        {"actionAbout", "About", "", "About", "Ctrl+A", true, true},
        {"actionPause", "Pause ZT4Q", "Pause", "Pause Detection", "Space", true, true},
        {"actionRestore_Defaults", "Restore Defaults", "", "", "Ctrl+D", true, true},
        {"actionSave_in_Memory", "Save all in ZT4Q", "Save in ZT4Q",
         "Save all parameters in the Flash memory of the ZT4Q", "Ctrl+S", true, true},
        {"actionLoad_Firmware", "Start Legacy Updater", "", "", "", false, true},
        {"actionLoad_Firmware_2_0", "Start Firmware Updater", "", "", "", false, true},
        {"actionLoad_now", "Load Firmware file", "", "", "", false, false},
        {"actionUpdate_All", "Update All", "", "", "F5", false, true},
        {"actionRestart", "Restart ZT4Q", "Restart", "", "Ctrl+R", true, true},
        {"actionGo_to_mapping_settings", "Go to mapping settings", "", "", "", false, true},
        {"actionSave_mapping", "Save mapping", "", "", "", false, true},
        {"actionLoad_mapping", "Load mapping", "", "", "", false, true},
        {"actionRestore_default_mapping", "Restore default mapping", "", "", "", false, true},
        {"actionInvert_X_Notes", "Invert X Notes", "", "", "F9", true, true},
        {"actionStopCal", "Stop Calibration", "", "Stop Calibration", "Esc", true, true},
        {"actionAuto_Calibration", "Calibrate Angles", "",
         "Calibrate Angles by interacting with the first and last beam", "", true, true},
        {"actionLearn_One_Angle", "Learn One Angle", "", "", "", true, true},
        {"actionDetection_Assistant", "Detection Assistant", "", "", "", true, true},
        {"actionEnglish", "English", "", "", "", false, true},
        {"actionFrench", "Fran\u00e7ais", "", "", "", false, true},
        {"actionShow_Version_Notes", "Show Version Notes", "", "", "", false, true},
        {"actionLearn_All_One_by_One", "Learn All - One by One", "", "", "", true, true},
        {"actionMidi_configuration", "MIDI ports Settings", "", "MIDI Configuration", "", true, true},
    };
    // Example: actionQuit has no icon text, so "Quit" is expected for it, while its tool tip is
    // set and stays "Exit program". Qt strips "&" and "..." from the text when it falls back; no
    // text in the table contains either, so the plain text is the right expectation.
    for (const auto &r : rows) {
        // UTF-8 because of the c with cedilla in the French entry; this relies on the compiler
        // encoding narrow strings as UTF-8. Shortcuts are plain ASCII and need no such care.
        const QString text = QString::fromUtf8(r.text);
        QTest::newRow(r.name) << text << (*r.iconText ? QString::fromUtf8(r.iconText) : text)
                              << (*r.toolTip ? QString::fromUtf8(r.toolTip) : text)
                              << QString::fromLatin1(r.shortcut) << r.icon << r.enabled;
    }
}

// Compares one action with its row, then checks the properties that are alike for all rows.
void TstForm::actions()
{
    QFETCH(QString, text);
    QFETCH(QString, iconText);
    QFETCH(QString, toolTip);
    QFETCH(QString, shortcut);
    QFETCH(bool, hasIcon);
    QFETCH(bool, enabled);
    const Form &form = *shared;
    const QAction *a = form.get<QAction>(QTest::currentDataTag());
    QVERIFY(a);
    // The window owns the actions, so menus and tool bar merely refer to them; deleting a menu
    // would not delete its actions.
    QCOMPARE(a->parent(), &form.window);
    QCOMPARE(a->text(), text);
    QCOMPARE(a->iconText(), iconText);
    QCOMPARE(a->toolTip(), toolTip);
    // An empty string gives an empty key sequence, which equals the sequence of an action without
    // a shortcut. Rows without one therefore need no special case.
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    QCOMPARE(a->isEnabled(), enabled);
    // Visible and not checkable for each row: the form itself hides no action and makes none a
    // toggle.
    QVERIFY(a->isVisible());
    QVERIFY(!a->isCheckable());
    QVERIFY(a->statusTip().isEmpty());
    QCOMPARE(a->shortcutContext(), Qt::WindowShortcut);
    QCOMPARE(!a->icon().isNull(), hasIcon);
    // An icon that is not null need not have an image that can be drawn, for instance when a
    // resource is left out of the build. Drawing a pixmap at the tool bar's icon size of 80 by 35
    // tests the image itself.
    if (hasIcon)
        QVERIFY2(!a->icon().pixmap(80, 35).isNull(), "icon image does not load");
}

// Lists each menu's title and its full contents, with separators written as the word that
// entryNames() returns for them.
void TstForm::menus_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    // in the menu bar's order
    QTest::newRow("menuMenu") << "Menu" << QStringList{"actionUpdate_All", "actionQuit"};
    // The first entry is a separator, which is really in the menu's list of actions even if a
    // style does not draw it at the top. Leaving it out would shift the rest by one and fail the
    // comparison.
    QTest::newRow("menuCommands") << "Global settings" << QStringList{
        "separator", "actionStart", "actionPause", "actionStopCal", "separator",
        "actionRestart", "actionSave_in_Memory", "actionRestore_Defaults", "separator",
        "actionDetection_Assistant", "actionAuto_Calibration", "actionLearn_One_Angle",
        "actionLearn_All_One_by_One", "actionInvert_X_Notes", "separator", "actionMidi_configuration"};
    QTest::newRow("menuExternal_mapping") << "External mapping" << QStringList{
        "actionGo_to_mapping_settings", "separator", "actionSave_mapping", "actionLoad_mapping",
        "actionRestore_default_mapping"};
    // Holds both updater entries and actionLoad_now, the one action that startingState() expects
    // to be disabled.
    QTest::newRow("menuOutils") << "Tools" << QStringList{
        "separator", "actionAbout", "actionShow_Version_Notes", "separator",
        "actionLoad_Firmware", "actionLoad_Firmware_2_0", "actionLoad_now"};
    QTest::newRow("menuLanguage") << "Language" << QStringList{"actionEnglish", "actionFrench"};
}

// Checks one menu per row, and with each row also the order of the menus in the bar. That second
// part does not depend on the row and repeats the same result.
void TstForm::menus()
{
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    const Form &form = *shared;
    const QMenu *menu = form.get<QMenu>(QTest::currentDataTag());
    QVERIFY(menu);
    QCOMPARE(menu->parent(), form.ui.menuBar);
    QCOMPARE(menu->title(), title);
    // Compared as a complete list, so an extra entry, a missing separator and a changed order fail
    // alike.
    QCOMPARE(entryNames(menu->actions()), entries);

    // the bar shows the menus in the order of the table
    QStringList bar;
    // Each action in the bar is expected to open a menu, since its menu() is used directly. The
    // names come from the menus, so the check does not depend on the titles or their language.
    for (QAction *a : form.ui.menuBar->actions())
        bar << a->menu()->objectName();
    QCOMPARE(bar, QStringList({"menuMenu", "menuCommands", "menuExternal_mapping", "menuOutils",
                               "menuLanguage"}));
}

// Checks the bar's settings, the sequence of its actions and the captions on its buttons.
void TstForm::toolBar()
{
    const Form &form = *shared;
    QToolBar *bar = form.ui.toolBar;
    QCOMPARE(bar->windowTitle(), QStringLiteral("toolBar"));
    QVERIFY(!bar->isMovable());
    QVERIFY(!bar->isFloatable());
    QCOMPARE(bar->contextMenuPolicy(), Qt::PreventContextMenu);
    // actions() draws the icons at this same size, so the two belong together when the size
    // changes.
    QCOMPARE(bar->iconSize(), QSize(80, 35));
    // Overrides the icon-only style of the window for this bar, which is why the captions compared
    // below are visible.
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Same actions as in the menus for the most part, but in another order: here
    // actionRestore_Defaults comes before actionSave_in_Memory, in the Global settings menu after
    // it.
    QCOMPARE(entryNames(bar->actions()), QStringList({
        "actionStart", "actionPause", "actionStopCal", "separator", "actionRestart",
        "actionRestore_Defaults", "actionSave_in_Memory", "separator", "actionDetection_Assistant",
        "actionAuto_Calibration", "actionLearn_One_Angle", "actionLearn_All_One_by_One",
        "actionInvert_X_Notes", "separator", "actionMidi_configuration", "separator", "actionAbout"}));
    // the labels under the icons
    QStringList labels;
    // Separators are passed over before the cast: their widget is not a QToolButton, so the cast
    // would give null and text() would be called on it.
    for (QAction *a : bar->actions()) {
        if (!a->isSeparator())
            labels << qobject_cast<QToolButton *>(bar->widgetForAction(a))->text();
    }
    // The buttons show the icon text and not the action's text: "Start" for the action called
    // "Start ZT4Q", and "Save in ZT4Q" for "Save all in ZT4Q". Where no icon text is set, the full
    // text appears, as with "Restore Defaults".
    QCOMPARE(labels, QStringList({
        "Start", "Pause", "Stop Calibration", "Restart", "Restore Defaults", "Save in ZT4Q",
        "Detection Assistant", "Calibrate Angles", "Learn One Angle", "Learn All - One by One",
        "Invert X Notes", "MIDI ports Settings", "About"}));
}

// Checks both tab widgets with the same loop, then the two halves of the splitter.
void TstForm::tabs()
{
    const Form &form = *shared;
    // One row for each tab widget, with page names and titles in tab order. The names are compared
    // too because moving a page with its title would still change which index refers to it.
    const struct { QTabWidget *tabs; QStringList pages, titles; } rows[] = {
        {form.ui.tabWidget, {"mainTab", "mappingTab", "firmwareTab"},
         {"ZT4Q Settings", "External MIDI Mapping", "Firmware Updater"}},
        {form.ui.midiTabWidget, {"midiPort1Tab", "midiPort3Tab", "midiPort4Tab"},
         {"MIDI Effects configuration [ ZT4Q ]", "MIDI Effects configuration [ ZT4Q_3 ]",
          "MIDI Effects configuration [ ZT4Q_4 ]"}},
    };
    for (const auto &r : rows) {
        // Also guards the loop below, which runs over exactly three pages and takes the widget at
        // each index without testing for null.
        QCOMPARE(r.tabs->count(), 3);
        QCOMPARE(r.tabs->currentIndex(), 0);
        QCOMPARE(r.tabs->tabShape(), QTabWidget::Triangular);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(r.tabs->widget(i)->objectName(), r.pages[i]);
            QCOMPARE(r.tabs->tabText(i), r.titles[i]);
            QVERIFY(r.tabs->isTabEnabled(i));
        }
    }
    QCOMPARE(form.ui.splitter->orientation(), Qt::Horizontal);
    // Index 0 is the left side, as the orientation is horizontal: ports and angles on the left,
    // the settings panel on the right.
    QCOMPARE(form.ui.splitter->widget(0), form.ui.globalMidiAngleWidget);
    QCOMPARE(form.ui.splitter->widget(1), form.ui.mainSettingsWidget);
}

// Limits and starting values of the integer controls. Where a value has both a spin box and a
// slider, the two rows carry the same three numbers; with different limits one control could hold
// a value that its partner would clamp.
void TstForm::ranges_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    // Starting values lie inside their limits, and some sit at an end: minTime starts at its
    // maximum of 15, and detLevel at 10 near the bottom of 5 to 3000.
    const struct { const char *name; int lo, hi, value; } rows[] = {
        {"accuracySpinBox", 10, 127, 25},
        {"FPSspinBox", 50, 130, 90}, {"FPSSlider", 50, 130, 90},
        {"detLevelspinBox", 5, 3000, 10}, {"detLevelSlider", 5, 3000, 10},
        {"minTimeSpinBox", 1, 15, 15}, {"minTimeSlider", 1, 15, 15},
        {"maxTimeSpinBox", 1, 25, 25}, {"maxTimeSlider", 1, 25, 25},
        {"releaseSpinBox", 1, 10, 4}, {"releaseSlider", 1, 10, 4},
        {"ampZSpinBox", 1, 30, 1}, {"ampZSlider", 1, 30, 1},
        {"smoothZSpinBox", 0, 15, 4}, {"smoothZSlider", 0, 15, 4},
        {"filterZSpinBox", 0, 15, 0}, {"filterZSlider", 0, 15, 0},
        {"stabZSpinBox", 0, 15, 0}, {"stabZSlider", 0, 15, 0},
        {"stabGlideSpinBox", 0, 127, 0}, {"stabGlideSlider", 0, 127, 0},
        {"minHeightSpinBox", 0, 127, 0}, {"centerHeightSpinBox", 0, 127, 64},
        {"maxHeightSpinBox", 0, 127, 127}, {"subHeightSpinBox", 0, 127, 0},
        {"minPosXSpinBox", 0, 127, 0}, {"maxPosXSpinBox", 0, 127, 127}, {"subPosXSpinBox", 0, 127, 0},
        {"minWidthXSpinBox", 0, 127, 0}, {"maxWidthXSpinBox", 0, 127, 127}, {"subWidthXSpinBox", 0, 127, 0},
        {"minGlideXSpinBox", 0, 127, 0}, {"maxGlideXSpinBox", 0, 127, 127}, {"subGlideXSpinBox", 0, 127, 0},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.lo << r.hi << r.value;
}

// Handles both kinds of control. The row does not say which kind it is; the lookup by type
// decides.
void TstForm::ranges()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    // A form of its own, because the typing below changes the value of the box.
    Form form;
    const char *name = QTest::currentDataTag();
    // Null for the slider rows, which sends them to the other branch. A misspelt name also ends up
    // there and fails at the null check.
    if (auto *box = form.get<QSpinBox>(name)) {
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(box->value(), value);
        QCOMPARE(box->singleStep(), 1);
        QCOMPARE(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QCOMPARE(box->alignment(), Qt::AlignCenter);
        QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
        // typed values outside the range are refused
        box->selectAll();
        // The selected text is replaced by what is typed. For a maximum of 127 the keys are 1, 2,
        // 8: "12" is accepted, the 8 would make 128 and is refused, so the value stays 12. For a
        // maximum of 15 the 6 of "16" is refused and 1 remains.
        QTest::keyClicks(box, QString::number(maximum + 1));
        // Tests just the upper limit, since which digits get through differs from row to row.
        QVERIFY(box->value() <= maximum);
    } else {
        auto *slider = form.get<QSlider>(name);
        QVERIFY(slider);
        QCOMPARE(slider->minimum(), minimum);
        QCOMPARE(slider->maximum(), maximum);
        QCOMPARE(slider->value(), value);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->singleStep(), 1);
        // qstrcmp() returns 0 for equal strings. The range of releaseSlider is 1 to 10, where a
        // page step of 10 would jump from one end to the other, so it alone has a page step of 1.
        QCOMPARE(slider->pageStep(), qstrcmp(name, "releaseSlider") == 0 ? 1 : 10);
        QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
        QVERIFY(!slider->invertedAppearance());
    }
}

// The sixteen angle boxes and their buttons differ only in the number in their names, tool tips,
// captions and grid columns, so one loop derives all of these from the beam number.
void TstForm::angleBoxes()
{
    // Own form, because the last lines set values on one of the boxes.
    Form form;
    // Beams are numbered from 1, in the object names as well as in the grid.
    for (int beam = 1; beam <= 16; ++beam) {
        // Appending this to a literal gives a temporary byte array, which lives until the lookup
        // in the same statement has finished.
        const QByteArray n = QByteArray::number(beam);
        auto *box = form.get<QDoubleSpinBox>("angleDoubleSpinBox_" + n);
        auto *learn = form.get<QPushButton>("learn_" + n);
        QVERIFY(box && learn);
        // Angles run from -800.0 to 800.0 with one decimal, while a single step is a whole unit;
        // finer values have to be typed.
        QCOMPARE(box->minimum(), -800.0);
        QCOMPARE(box->maximum(), 800.0);
        QCOMPARE(box->decimals(), 1);
        QCOMPARE(box->singleStep(), 1.0);
        QCOMPARE(box->value(), 0.0);
        QCOMPARE(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QCOMPARE(box->toolTip(), QStringLiteral("Angle position of beam %1").arg(beam));
        QCOMPARE(learn->text(), QString::number(beam));
        QCOMPARE(learn->minimumSize(), QSize(45, 15));
        QCOMPARE(learn->maximumSize(), QSize(60, 20));
        int row, column, rows, columns;
        form.ui.gridLayout_33->getItemPosition(form.ui.gridLayout_33->indexOf(box), &row, &column, &rows, &columns);
        // The column is the beam number itself, because column 0 holds the row's label. Beam 3 has
        // its box at row 1, column 3 and its button right below at row 2, column 3.
        QCOMPARE(QList<int>({row, column}), QList<int>({1, beam}));
        form.ui.gridLayout_33->getItemPosition(form.ui.gridLayout_33->indexOf(learn), &row, &column, &rows, &columns);
        QCOMPARE(QList<int>({row, column}), QList<int>({2, beam}));
    }
    // one decimal kept, the range enforced
    form.ui.angleDoubleSpinBox_3->setValue(12.34);
    // With one decimal, 12.34 is rounded to 12.3 on the way in, so code that reads the box back
    // does not get the number it set.
    QCOMPARE(form.ui.angleDoubleSpinBox_3->value(), 12.3);
    form.ui.angleDoubleSpinBox_3->setValue(900);
    // setValue() clamps to the nearest limit instead of refusing the value: 900 becomes 800.
    QCOMPARE(form.ui.angleDoubleSpinBox_3->value(), 800.0);
}

// Items, selected index and item limit of each combo box. INT_MAX is what Qt reports when no limit
// has been set.
void TstForm::combos_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("maxCount");
    QStringList beams;
    // The number of beams is one more than the index of the item: index 0 is "1" and index 15 is
    // "16".
    for (int n = 1; n <= 16; ++n)
        beams << QString::number(n);
    // The device lists start with a single placeholder, so index 0 exists and is selected before a
    // port has been listed.
    QTest::newRow("midiInComboBox") << QStringList{"No Device"} << 0 << INT_MAX;
    QTest::newRow("midiOutComboBox") << QStringList{"No Device"} << 0 << INT_MAX;
    QTest::newRow("nbPortsCombo") << QStringList{"2 In / 2 Out (Default)", "3 In / 3 Out", "4 In / 4 Out"}
                                  << 0 << INT_MAX;
    QTest::newRow("mainConfigComboBox") << QStringList{"[Select Config]"} << 0 << INT_MAX;
    // A limit of 17 with 16 items leaves room for exactly one more, which combos() fills before it
    // tests the limit.
    QTest::newRow("nBeamsXComboBox") << beams << 0 << 17;
    QTest::newRow("hardAmpComboBox") << QStringList{"No Amplification", "x 2", "x 4", "x 8", "x 16"} << 0 << 17;
    QTest::newRow("modulationZComboBox") << QStringList{"Relative modulation", "Absolute modulation"} << 0 << 10;
}

// Compares the initial contents, then fills the boxes that have a limit and tries to exceed it.
void TstForm::combos()
{
    QFETCH(QStringList, items);
    QFETCH(int, current);
    QFETCH(int, maxCount);
    // Own form, because items are added below.
    Form form;
    auto *combo = form.get<QComboBox>(QTest::currentDataTag());
    QVERIFY(combo);
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    // Compared before the filling loop, which would otherwise add its own entries to the list.
    QCOMPARE(texts, items);
    QCOMPARE(combo->currentIndex(), current);
    QCOMPARE(combo->maxCount(), maxCount);
    // items beyond the limit are not added
    while (combo->count() < maxCount && maxCount < 100)
        combo->addItem(QStringLiteral("more"));
    // The threshold of 100 separates the real limits, 17 and 10, from INT_MAX, which no loop could
    // fill. For modulationZComboBox the loop above adds 8 items to the 2 present; the next one is
    // ignored and the count stays at 10.
    if (maxCount < 100) {
        combo->addItem(QStringLiteral("one too many"));
        QCOMPARE(combo->count(), maxCount);
    }
}

// Size policies, stretch factors and size limits for a selection of widgets. It includes
// neighbours that differ in detail, such as the first and second angle box.
void TstForm::sizes_data()
{
    QTest::addColumn<int>("hPolicy");
    QTest::addColumn<int>("vPolicy");
    QTest::addColumn<int>("hStretch");
    QTest::addColumn<int>("vStretch");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    // Qt's default maximum for a widget, meaning no limit. {900, N} therefore restricts the width
    // and leaves the height free.
    const int N = QWIDGETSIZE_MAX;
    using P = QSizePolicy;
    // Columns after the name: horizontal and vertical policy, horizontal and vertical stretch,
    // minimum size, maximum size. A minimum of {0, 0} is the default and means that none was set.
    const struct { const char *name; P::Policy h, v; int hs, vs; QSize min, max; } rows[] = {
        {"centralWidget", P::Fixed, P::Fixed, 0, 0, {0, 0}, {N, N}},
        {"statusLabel", P::Preferred, P::Fixed, 0, 1, {0, 0}, {N, N}},
        {"tabWidget", P::Expanding, P::Expanding, 0, 0, {0, 0}, {N, N}},
        {"widget_4", P::Preferred, P::Expanding, 0, 1, {0, 0}, {N, 110}},
        {"zt4qPortsGroup", P::Preferred, P::Minimum, 6, 0, {0, 0}, {900, N}},
        {"SNButton", P::Minimum, P::Minimum, 2, 0, {0, 0}, {N, N}},
        {"presetsGroup", P::Minimum, P::Minimum, 3, 0, {0, 0}, {440, N}},
        {"midiInComboBox", P::Expanding, P::Expanding, 3, 0, {0, 20}, {N, N}},
        {"nbPortsCombo", P::MinimumExpanding, P::Expanding, 0, 0, {140, 20}, {300, N}},
        {"mainConfigComboBox", P::Minimum, P::Expanding, 1, 1, {0, 0}, {400, N}},
        {"splitter", P::Expanding, P::Expanding, 0, 5, {0, 0}, {N, N}},
        {"globalMidiAngleWidget", P::Preferred, P::Expanding, 2, 0, {0, 0}, {N, N}},
        {"midiTabWidget", P::Expanding, P::Expanding, 0, 1, {0, 0}, {N, N}},
        {"anglesParamGroup", P::Preferred, P::Minimum, 0, 0, {0, 100}, {N, N}},
        {"angleDoubleSpinBox_1", P::Minimum, P::Expanding, 1, 1, {45, 15}, {60, 20}},
        {"angleDoubleSpinBox_2", P::Minimum, P::Minimum, 1, 0, {45, 15}, {60, 20}},
        {"learn_1", P::Minimum, P::Expanding, 1, 1, {45, 15}, {60, 20}},
        {"learn_16", P::Minimum, P::Minimum, 0, 0, {45, 15}, {60, 20}},
        {"enableAngFilterCheckBox", P::Fixed, P::Preferred, 0, 0, {0, 20}, {200, 25}},
        {"accuracySpinBox", P::Minimum, P::Minimum, 0, 1, {39, 15}, {N, 35}},
        {"nBeamsXComboBox", P::Minimum, P::Minimum, 0, 1, {45, 20}, {N, 30}},
        {"mainSettingsWidget", P::Preferred, P::Preferred, 1, 0, {350, 0}, {600, N}},
        {"detectionGroup", P::Minimum, P::Fixed, 5, 0, {0, 0}, {N, N}},
        {"heightGroup", P::Preferred, P::Fixed, 5, 0, {0, 0}, {N, N}},
        {"FPSLabel", P::Minimum, P::Minimum, 3, 0, {0, 20}, {N, 20}},
        {"FPSSlider", P::Minimum, P::Minimum, 3, 0, {0, 20}, {N, 20}},
        {"detLevelSlider", P::Expanding, P::Minimum, 0, 0, {0, 20}, {N, 20}},
        {"smoothZSpinBox", P::Expanding, P::Minimum, 1, 1, {0, 20}, {N, 20}},
        {"stabZSpinBox", P::Minimum, P::Minimum, 0, 1, {0, 15}, {N, 20}},
        {"modulationZLabel", P::Preferred, P::Minimum, 0, 1, {0, 15}, {N, 20}},
        {"modulationZLabel_9", P::Expanding, P::Minimum, 0, 1, {0, 20}, {N, 20}},
        {"minGlideXLabel", P::Preferred, P::Minimum, 5, 1, {0, 20}, {N, 20}},
        {"centerHeightSpinBox", P::Minimum, P::Minimum, 2, 1, {0, 15}, {N, 20}},
        {"activSubEffect42CheckBox", P::Minimum, P::Minimum, 0, 1, {0, 20}, {N, 20}},
        {"stabGlideSlider", P::Expanding, P::Minimum, 3, 1, {0, 20}, {N, 20}},
        {"label", P::Preferred, P::Minimum, 0, 0, {0, 20}, {N, N}},
        {"widget_7", P::Preferred, P::Preferred, 0, 0, {0, 15}, {N, N}},
    };
    // The columns were declared as int, so the policies are converted; QFETCH requires the type of
    // the column to match exactly.
    for (const auto &r : rows)
        QTest::newRow(r.name) << int(r.h) << int(r.v) << r.hs << r.vs << r.min << r.max;
}

// Reads properties and changes nothing, so the shared form is sufficient.
void TstForm::sizes()
{
    QFETCH(int, hPolicy);
    QFETCH(int, vPolicy);
    QFETCH(int, hStretch);
    QFETCH(int, vStretch);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    const Form &form = *shared;
    // Looked up as QWidget, which matches whatever kind of widget the row names, from a label to a
    // splitter.
    const QWidget *w = form.get<QWidget>(QTest::currentDataTag());
    QVERIFY(w);
    const QSizePolicy p = w->sizePolicy();
    QCOMPARE(int(p.horizontalPolicy()), hPolicy);
    QCOMPARE(int(p.verticalPolicy()), vPolicy);
    QCOMPARE(p.horizontalStretch(), hStretch);
    QCOMPARE(p.verticalStretch(), vStretch);
    QCOMPARE(w->minimumSize(), minimum);
    QCOMPARE(w->maximumSize(), maximum);
}

// Spacing and margins of the layouts. Values that the form leaves to the style are marked instead
// of given as numbers, since they change with the style.
void TstForm::layouts_data()
{
    QTest::addColumn<int>("hSpacing");
    QTest::addColumn<int>("vSpacing");
    QTest::addColumn<QList<int>>("margins"); // left, top, right, bottom; -1: the style's default
    // Stands for "ask the style" in the margins and is resolved in layouts(). It cannot collide
    // with a margin in the table, as the others are zero or more.
    const int S = -1;
    // The group boxes of the settings panel keep 20 pixels at the top and those of the upper row
    // less, so the top margin is often a number where the other three are S.
    const struct { const char *name; int h, v; QList<int> margins; } rows[] = {
        {"gridLayout", 6, 6, {S, S, 5, 0}},
        {"gridLayout_9", 6, 6, {11, 11, 11, 11}},
        {"gridLayout_11", 6, 6, {S, 0, S, S}},
        {"gridLayout_25", 6, 6, {S, 15, S, S}},
        {"portsSelectionLayout", 6, 6, {0, 0, 0, 0}},
        {"gridLayout_23", 6, 6, {11, 11, 11, 11}},
        {"gridLayout_13", 6, 6, {4, 11, 4, 11}},
        {"gridLayout_26", 6, 4, {2, 14, 2, 0}},
        {"gridLayout_29", 6, 6, {S, 2, S, 0}},
        {"gridLayout_32", 6, 6, {S, 2, S, 2}},
        {"gridLayout_33", 6, 4, {S, 0, S, 5}},
        {"gridLayout_20", 6, 6, {5, 5, 5, 5}},
        {"gridLayout_16", 6, 15, {11, 11, 11, 11}},
        {"gridLayout_18", 6, 5, {S, 20, S, S}},
        {"gridLayout_2", 6, 5, {S, 20, S, S}},
        {"gridLayout_68", 6, 5, {S, 20, S, S}},
        {"gridLayout_87", 6, 6, {0, 0, 0, 0}},
        {"gridLayout_88", 6, 6, {0, 0, 0, 0}},
        {"horizontalLayout_15", 6, 6, {0, 0, 0, 0}},
        {"gridLayout_35", 6, 3, {0, 0, 0, 5}},
        {"gridLayout_22", 6, 6, {5, 0, 5, 0}},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.h << r.v << r.margins;
}

// Compares one layout with its row, resolving the style's margins at run time.
void TstForm::layouts()
{
    QFETCH(int, hSpacing);
    QFETCH(int, vSpacing);
    QFETCH(QList<int>, margins);
    const Form &form = *shared;
    const QLayout *layout = form.get<QLayout>(QTest::currentDataTag());
    QVERIFY(layout);
    // A grid has two spacings, and its spacing() returns -1 when they differ, as for gridLayout_26
    // with 6 and 4. They are therefore read separately. A row layout has one spacing, so its
    // second column is not compared.
    if (auto *grid = qobject_cast<const QGridLayout *>(layout)) {
        QCOMPARE(grid->horizontalSpacing(), hSpacing);
        QCOMPARE(grid->verticalSpacing(), vSpacing);
    } else {
        QCOMPARE(layout->spacing(), hSpacing);
    }
    // For a nested layout, parentWidget() gives the widget on which the outermost layout is set,
    // so the style is available there too.
    const QStyle *style = layout->parentWidget()->style();
    // In the same order as the margins in the table and in the list below: left, top, right,
    // bottom. The loop uses one index for all three.
    const QStyle::PixelMetric metrics[] = {QStyle::PM_LayoutLeftMargin, QStyle::PM_LayoutTopMargin,
                                           QStyle::PM_LayoutRightMargin, QStyle::PM_LayoutBottomMargin};
    const QMargins m = layout->contentsMargins();
    const QList<int> actual = {m.left(), m.top(), m.right(), m.bottom()};
    for (int i = 0; i < 4; ++i) {
        // For gridLayout_25 with {S, 15, S, S}, index 0 asks the style for its left margin, index
        // 1 expects 15, and the last two ask the style again.
        const int expected = margins[i] == -1 ? style->pixelMetric(metrics[i], nullptr, layout->parentWidget())
                                              : margins[i];
        QCOMPARE(actual[i], expected);
    }
}

// Which grid cell a widget or nested layout occupies. The tag is the object inside, the first
// column the name of the grid around it.
void TstForm::cells_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QList<int>>("cell"); // row, column, row span, column span
    // Row and column numbers may have gaps, such as rows 0 and 2 in gridLayout_23. They are the
    // grid's own numbers and not a count of visible rows.
    const struct { const char *widget, *layout; QList<int> cell; } rows[] = {
        {"widget_4", "gridLayout_9", {0, 0, 1, 1}},
        {"splitter", "gridLayout_9", {1, 0, 1, 1}},
        {"zt4qPortsGroup", "gridLayout_11", {0, 0, 1, 1}},
        {"SNButton", "gridLayout_11", {0, 1, 1, 1}},
        {"presetsGroup", "gridLayout_11", {0, 3, 1, 1}},
        {"midiInLabel", "gridLayout_25", {0, 0, 1, 1}},
        {"midiInComboBox", "gridLayout_25", {0, 1, 1, 1}},
        {"label_3", "gridLayout_25", {0, 3, 1, 1}},
        {"midiOutLabel", "gridLayout_25", {1, 0, 1, 1}},
        {"midiOutComboBox", "gridLayout_25", {1, 1, 1, 1}},
        {"label_5", "gridLayout_25", {1, 3, 1, 1}},
        {"mainConfigComboBox", "gridLayout_23", {0, 0, 1, 1}},
        {"mainManageButton", "gridLayout_23", {2, 0, 1, 1}},
        {"anglesParamGroup", "gridLayout_13", {1, 0, 1, 1}},
        {"midiTabWidget", "gridLayout_13", {3, 0, 1, 1}},
        {"scrollArea_3", "gridLayout_26", {1, 0, 1, 1}},
        {"widget_10", "gridLayout_29", {0, 0, 1, 4}},
        {"anglesWidget", "gridLayout_29", {1, 2, 1, 1}},
        {"nBeamsXLabelName", "gridLayout_32", {0, 1, 1, 1}},
        {"nBeamsXComboBox", "gridLayout_32", {0, 2, 1, 1}},
        {"enableAngFilterCheckBox", "gridLayout_32", {0, 4, 1, 1}},
        {"accuracySpinBox", "gridLayout_32", {0, 5, 1, 1}},
        {"angleLabel", "gridLayout_33", {1, 0, 1, 1}},
        {"clickLearnLabel", "gridLayout_33", {2, 0, 1, 1}},
        {"widget", "gridLayout_20", {0, 0, 1, 1}},
        {"scrollArea", "gridLayout_20", {1, 0, 1, 1}},
        {"detectionGroup", "gridLayout_16", {0, 0, 1, 1}},
        {"heightGroup", "gridLayout_16", {2, 0, 1, 1}},
        {"posXGroup", "gridLayout_16", {3, 0, 1, 1}},
        {"hardAmpLabelName", "gridLayout_18", {0, 0, 1, 1}},
        {"hardAmpComboBox", "gridLayout_18", {0, 1, 1, 2}},
        {"FPSspinBox", "gridLayout_18", {3, 1, 1, 1}},
        {"detLevelSlider", "gridLayout_18", {4, 2, 1, 1}},
        {"DetSpeedLabel", "gridLayout_18", {5, 0, 1, 1}},
        {"maxTimeSpinBox", "gridLayout_18", {6, 1, 1, 1}},
        {"releaseSlider", "gridLayout_18", {10, 2, 1, 1}},
        {"modulationZLabel", "gridLayout_2", {3, 0, 1, 2}},
        {"modulationZComboBox", "gridLayout_2", {3, 3, 1, 2}},
        {"nbAbsoluteLabel", "gridLayout_2", {4, 0, 1, 5}},
        {"ampZSpinBox", "gridLayout_2", {6, 3, 1, 1}},
        {"smoothZSlider", "gridLayout_2", {7, 4, 1, 1}},
        {"filterZLabel", "gridLayout_2", {8, 0, 1, 2}},
        {"stabZLabel", "gridLayout_2", {10, 0, 1, 1}},
        {"modulationZLabel_5", "gridLayout_87", {0, 0, 1, 1}},
        {"centerHeightSpinBox", "gridLayout_87", {0, 2, 1, 1}},
        {"modulationZLabel_4", "gridLayout_87", {0, 4, 1, 1}},
        {"modulationZLabel_9", "gridLayout_87", {1, 0, 1, 4}},
        {"subHeightSpinBox", "gridLayout_87", {1, 4, 1, 1}},
        {"maxPosXSpinBox", "gridLayout_84", {0, 2, 1, 1}},
        {"modulationZLabel_3", "gridLayout_84", {0, 3, 1, 1}},
        {"maxWidthXLabel", "gridLayout_85", {0, 3, 1, 1}},
        {"modulationZLabel_8", "gridLayout_86", {1, 0, 1, 3}},
        {"subGlideXSpinBox", "gridLayout_86", {1, 3, 1, 1}},
        {"modulationZLabel_10", "gridLayout_88", {0, 0, 1, 2}},
        {"activSubEffect11CheckBox", "gridLayout_88", {1, 0, 1, 1}},
        {"activSubEffect32CheckBox", "gridLayout_88", {2, 1, 1, 1}},
        {"activSubEffect41CheckBox", "gridLayout_88", {4, 0, 1, 1}},
        {"label", "gridLayout_35", {0, 0, 1, 1}},
        {"widget_7", "gridLayout_35", {2, 0, 1, 1}},
        {"harpEnabPushButton", "gridLayout_22", {0, 0, 1, 1}},
        {"harpHeightEnabPushButton", "gridLayout_22", {0, 1, 1, 1}},
        {"trackingEnabPushButton", "gridLayout_22", {1, 0, 1, 1}},
        {"thereminEnabPushButton", "gridLayout_22", {1, 1, 1, 1}},
    };
    for (const auto &r : rows)
        QTest::newRow(r.widget) << QString::fromLatin1(r.layout) << r.cell;
    // nested layouts, named by their own object names
    const struct { const char *inner, *layout; QList<int> cell; } nested[] = {
        {"portsSelectionLayout", "gridLayout_25", {2, 0, 1, 2}},
        {"gridLayout_87", "gridLayout_2", {0, 0, 1, 5}},
        {"horizontalLayout", "gridLayout_2", {1, 0, 1, 5}},
        {"gridLayout_84", "gridLayout_68", {1, 0, 1, 1}},
        {"horizontalLayout_2", "gridLayout_68", {4, 0, 1, 1}},
        {"gridLayout_85", "gridLayout_68", {6, 0, 1, 1}},
        {"horizontalLayout_3", "gridLayout_68", {7, 0, 1, 1}},
        {"gridLayout_86", "gridLayout_68", {8, 0, 1, 1}},
        {"horizontalLayout_15", "gridLayout_68", {9, 0, 1, 1}},
        {"horizontalLayout_14", "gridLayout_68", {10, 0, 1, 1}},
        {"gridLayout_88", "gridLayout_68", {12, 0, 1, 1}},
    };
    // These rows go into the same table as the widgets; cells() finds out for itself which of the
    // two it has.
    for (const auto &r : nested)
        QTest::newRow(r.inner) << QString::fromLatin1(r.layout) << r.cell;
}

// Finds the grid and the object by name and compares the cell. An object that has moved to another
// grid fails at the index check, before its position is read.
void TstForm::cells()
{
    QFETCH(QString, layout);
    QFETCH(QList<int>, cell);
    const Form &form = *shared;
    auto *grid = form.get<QGridLayout>(layout.toLatin1());
    // Looked up as plain QObject, because the row may name a widget or a layout and these share no
    // closer base that findChild() could use.
    QObject *child = form.get<QObject>(QTest::currentDataTag());
    QVERIFY(grid && child);
    // indexOf() has one overload for widgets and one for layout items. A layout is both a QObject
    // and a layout item, so the pointer must first be cast to QLayout for the conversion to the
    // item base to be right. The second cast is unchecked and relies on the table naming nothing
    // but widgets and layouts.
    const int index = qobject_cast<QWidget *>(child) ? grid->indexOf(static_cast<QWidget *>(child))
                                                     : grid->indexOf(static_cast<QLayout *>(child));
    // -1 means that the object is not a direct item of this grid, for example because it sits in a
    // layout nested within it.
    QVERIFY(index >= 0);
    int row, column, rows, columns;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    QCOMPARE(QList<int>({row, column, rows, columns}), cell);
}

// Expected sheets by object name. Longer ones used as constants stand at the top; the rest are
// written here, with line breaks exactly as in the form, since the comparison is by character.
void TstForm::sheets_data()
{
    QTest::addColumn<QString>("sheet");
    // The tag is the window's own object name, which sheets() treats separately.
    QTest::newRow("MainWindow") << QString::fromUtf8(kWindowSheet);
    QTest::newRow("tabWidget") << QString::fromUtf8(kTabWidgetSheet);
    QTest::newRow("toolBar") << QString::fromUtf8(kToolBarSheet);
    QTest::newRow("mainTab") << QString::fromUtf8(kPageSheet);
    QTest::newRow("firmwareTab") << QString::fromUtf8(kPageSheet);
    QTest::newRow("centralWidget") << "#centralWidget {background-color:#303030;}";
    QTest::newRow("statusLabel") << "QLabel {border:0px;padding:3px 15px 3px 0px;}";
    QTest::newRow("statusBar") << "QStatusBar {border:0px;}\nQLabel {border:0px;}";
    QTest::newRow("widget_4") << "#widget_4 {background:0;}";
    QTest::newRow("splitter") << "#splitter{background:0;}";
    QTest::newRow("widget_10") << "#widget_10 {background:0;}";
    QTest::newRow("label_3") << "color:#cc0;";
    QTest::newRow("label_5") << "color:#cc0;";
    QTest::newRow("enableAngFilterCheckBox") << "background-color:0;";
    // The leading line break is part of the sheet and takes part in the comparison.
    QTest::newRow("SNButton") << "\nQPushButton:hover {background:#1060B0;}\n"
        "QPushButton {background-color: qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:1, fx:0.5, "
        "fy:0.500, stop:0 rgba(0, 53, 255, 255), stop:1 rgba(0, 0, 0, 255));}";
    QTest::newRow("globalMidiAngleWidget") << "#globalMidiAngleWidget{background-color:#003C3C3C;}\n"
                                              "#globalMidiAngleWidget{border:1px solid #AAA;}";
    // The :first and :last rules give the outer two tabs their own colours, so the general
    // :selected colour shows on the middle one. Adding or reordering tabs changes which page gets
    // which colour.
    QTest::newRow("midiTabWidget") << "QTabWidget::pane {border:1px solid #999;}\n"
        "QTabBar{background-color:#00000000;border:0px solid #555;}\n"
        "QTabBar::tab:selected {background-color:#633;}\n"
        "QTabBar::tab:selected:hover {background-color:#422;}\n"
        "QTabBar::tab:first:selected {background-color:#336;}\n"
        "QTabBar::tab:first:selected:hover {background-color:#224;}\n"
        "QTabBar::tab:last:selected {background-color:#363;}\n"
        "QTabBar::tab:last:selected:hover {background-color:#242;}\n"
        "#midiPort1Tab {background-color:#181028;}\n"
        "#midiPort3Tab {background-color:#201020;}\n"
        "#midiPort4Tab {background-color:#181820;}\n"
        "\n"
        "QTabBar::tab-bar { background-color:#111;border:0px solid white;padding:7px 15px;}\n";
    QTest::newRow("anglesWidget") << "QWidget{border:0px;}\n"
        "QGroupBox{border:1px solid #407090; color:#407090;}\n"
        "QPushButton{border:1px solid #88F; border-radius:3px;}\n"
        "QPushButton {background:#106070;}\n"
        "QPushButton:hover {background:#104080;}\n"
        "QPushButton:pressed {background:#505020;border:1px inset #222;}\n"
        "QCheckBox {border:0px;}\n"
        "QComboBox {background-color:#4A4A4A;}\n"
        "QComboBox:hover{background-color:#405080;}\n"
        "QComboBox:!enabled{background-color:#202020;color:#808080;}\n"
        "QCheckBox:!enabled{color:#808080;}\n"
        "QCheckBox::indicator:!enabled{background-color:#808080;color:#808080;}\n"
        "QGroupBox{border:1px solid #407090; color:#407090;}\n"
        "QSpinBox:!enabled {color:#777;}\n"
        "QDoubleSpinBox:!enabled {color:#777;}\n"
        "QLabel {background-color: rgba(0, 0, 0, 0);}\n"
        "QSlider {background-color:transparent;}";
    QTest::newRow("mainSettingsWidget") << "#mainSettingsWidget{background-color:#243C3C3C;}\n"
                                           "#mainSettingsWidget{border:1px solid #AAA;}";
    QTest::newRow("nbAbsoluteLabel") << "font-style:oblique;";
    QTest::newRow("widget") << "#widget {background-color:#333;}";
    QTest::newRow("widget_7") << "#widget_7 {background:0;}";
    // An empty text means that the form sets no sheet here. The prefix comparison then holds for
    // whatever sheet is present, so platform rules may stand from the first character.
    QTest::newRow("detectionGroup") << "";
    QTest::newRow("harpEnabPushButton") << "";
}

// Compares the beginning of the widget's sheet with the row and then judges the remainder, if
// there is one.
void TstForm::sheets()
{
    QFETCH(QString, sheet);
    const Form &form = *shared;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // findChild() searches below the window and does not return the window itself, so its name is
    // handled directly.
    const QWidget *w = name == QLatin1String("MainWindow") ? &form.window : form.get<QWidget>(name.toLatin1());
    QVERIFY(w);
    // The sheet as it is; rules of this platform may follow it on lines of
    // their own, but none after a stray ';', which ends the parse.
    const QString actual = w->styleSheet();
    // left() returns the whole string when it is shorter than asked, so a truncated sheet fails
    // here as a difference in text.
    QCOMPARE(actual.left(sheet.size()), sheet);
    const QString added = actual.mid(sheet.size());
    // Example: kToolBarSheet ends with "}" and no line break, so an addition has to begin with
    // one. kWindowSheet ends with a line break, so an addition may start at once. After kPageSheet
    // with its final "};" no addition is accepted.
    if (!added.isEmpty()) {
        QVERIFY2(!sheet.endsWith(QLatin1String("};")), qPrintable(added));
        QVERIFY2(sheet.isEmpty() || sheet.endsWith(QLatin1Char('\n')) || added.startsWith(QLatin1Char('\n')),
                 qPrintable(added));
    }
}

// Covers every spin box and slider in the form, including those in the port tabs that the tables
// do not name.
void TstForm::commonSheetsEverywhere()
{
    const Form &form = *shared;
    // Measures the constant and not the form. Together with the MainWindow row of sheets() it
    // catches an edit made to the form and to the constant alike.
    QCOMPARE(QString::fromUtf8(kWindowSheet).size(), 2163);
    const auto spinBoxes = form.window.findChildren<QSpinBox *>();
    // The number makes sure that the loop below really visits the boxes; over an empty list it
    // would pass without checking anything.
    QCOMPARE(spinBoxes.size(), 27);
    for (const QSpinBox *box : spinBoxes)
        QVERIFY2(box->styleSheet() == QLatin1String(kSpinBoxSheet), qPrintable(box->objectName()));
    const auto doubleBoxes = form.window.findChildren<QDoubleSpinBox *>();
    QCOMPARE(doubleBoxes.size(), 16);
    for (const QDoubleSpinBox *box : doubleBoxes)
        QVERIFY2(box->styleSheet() == QLatin1String(kDoubleSpinBoxSheet), qPrintable(box->objectName()));
    const auto sliders = form.window.findChildren<QSlider *>();
    QCOMPARE(sliders.size(), 10);
    for (const QSlider *slider : sliders)
        QVERIFY2(slider->styleSheet().startsWith(QLatin1String(kSliderSheet)),
                 qPrintable(slider->objectName()));
}

// What the user sees before a device is connected: texts, fonts, check marks, alignment and
// enabled actions.
void TstForm::startingState()
{
    const Form &form = *shared;
    const Ui::MainWindow &ui = form.ui;
    QCOMPARE(ui.statusLabel->text(), QStringLiteral("Not Connected"));
    // Names the port as a system may list it; the quotation marks are part of the label.
    QCOMPARE(ui.label_3->text(), QStringLiteral("\"MIDIIN2 (ZT4Q Interactive)\" reserved for the feedback"));
    QCOMPARE(ui.label_5->text(), QStringLiteral("\"ZT4Q Interactive\" reserved for the control"));
    QCOMPARE(ui.modulationZLabel_8->text(), QStringLiteral("Substitute glide value"));
    // The group box has a frame but no title, so an empty string is the expected state.
    QVERIFY(ui.presetsGroup->title().isEmpty());
    QCOMPARE(ui.anglesParamGroup->title(), QStringLiteral("Beam Angles configuration"));
    QCOMPARE(ui.widget_4->font().pointSize(), 10);
    QCOMPARE(ui.label_3->font().pointSize(), 10);
    QCOMPARE(ui.SNButton->font().pointSize(), 12);
    QCOMPARE(ui.nbAbsoluteLabel->alignment(), Qt::AlignRight | Qt::AlignTop);
    QCOMPARE(ui.scrollArea_3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Checks that the scroll areas hold the containers into which the form puts its controls; a
    // container left outside would exist by name but not scroll.
    QCOMPARE(ui.scrollArea_3->widget(), ui.scrollAreaWidgetContents_10);
    QCOMPARE(ui.scrollArea->widget(), ui.scrollAreaWidgetContents_7);
    QVERIFY(ui.enableAngFilterCheckBox->isChecked());
    // White text from the form's palette; the window's sheet dims it when disabled.
    QCOMPARE(ui.enableAngFilterCheckBox->palette().color(QPalette::Active, QPalette::WindowText),
             QColor(Qt::white));
    // A line break in the tool tip means that the text has kept its several lines.
    QVERIFY(ui.enableAngFilterCheckBox->toolTip().contains(QLatin1Char('\n')));
    const auto checks = ui.mainSettingsWidget->findChildren<QCheckBox *>();
    // The six substitute switches and the four invert boxes. The angle filter box lies outside
    // this panel and is checked above.
    QCOMPARE(checks.size(), 10);
    for (const QCheckBox *c : checks)
        QVERIFY2(c->isChecked(), qPrintable(c->objectName()));
    // left column of the substitute switches faces right, the right column left
    QCOMPARE(ui.activSubEffect31CheckBox->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ui.activSubEffect32CheckBox->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(ui.invertGlideXCheckBox->layoutDirection(), Qt::RightToLeft);
    // Slider and box control the same value and share one explanation; editing one tool tip
    // without the other fails here.
    QCOMPARE(ui.releaseSlider->toolTip(), ui.releaseSpinBox->toolTip());
    QVERIFY(ui.maxTimeSpinBox->toolTip().isEmpty());
    QVERIFY(ui.modulationZComboBox->toolTip().isEmpty());
    QStringList disabled;
    for (const QAction *a : form.window.findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        if (!a->isEnabled())
            disabled << a->objectName();
    }
    // Exactly one action starts disabled, in agreement with the enabled column of actions_data().
    QCOMPARE(disabled, QStringList{"actionLoad_now"});
}

// Compares the order in which the Tab key visits the named widgets. Layout position plays no part
// in this, so moving a widget in the grid leaves the chain as it is.
void TstForm::focusChain()
{
    QStringList expected = {
        "tabWidget", "midiInComboBox", "midiOutComboBox", "mainSaveAsButton", "mainManageButton",
        "mainConfigComboBox", "SNButton", "scrollArea", "hardAmpComboBox", "releaseSpinBox",
        "FPSSlider", "detLevelSlider", "minTimeSlider", "minTimeSpinBox", "FPSspinBox",
        "maxTimeSlider", "releaseSlider", "maxTimeSpinBox", "detLevelspinBox", "filterZSlider",
        "stabZSpinBox", "modulationZComboBox", "filterZSpinBox", "smoothZSlider", "stabZSlider",
        "smoothZSpinBox", "scrollArea_3"};
    // All sixteen angle boxes come first and then all sixteen buttons, so tabbing goes along one
    // row and then along the other.
    for (int n = 1; n <= 16; ++n)
        expected << QStringLiteral("angleDoubleSpinBox_%1").arg(n);
    for (int n = 1; n <= 16; ++n)
        expected << QStringLiteral("learn_%1").arg(n);
    // Most of these belong to the port tabs and the mapping page, whose contents kObjects does not
    // list.
    expected << "midiTabWidget" << "scrollArea_2" << "sendOnClickCheckBox" << "startKeyComboBox"
             << "nKeysSpinBox" << "notesScrollArea" << "enableNotesOnOffButton" << "ChanNoteComboBox"
             << "VelNoteComboBox" << "NoteNoteComboBox" << "ValCC2ComboBox" << "ControlCC2ComboBox"
             << "ChanCC2ComboBox" << "enableEffect2Button" << "ValCC1ComboBox" << "ControlCC1ComboBox"
             << "ChanCC1ComboBox" << "enableEffect1Button" << "mainPresetsScrollArea" << "mainScrollArea"
             << "extMidiInComboBox" << "extMidiOutComboBox" << "saveMappingPushButton"
             << "loadMappingPushButton" << "defaultMappingPushButton";
    // 27 names at the start, 16 boxes, 16 buttons and 25 at the end. It guards the expected list
    // itself against a lost entry.
    QCOMPARE(expected.size(), 84);

    const Form &form = *shared;
    // the listed widgets in the order the chain visits them from tabWidget on
    const QSet<QString> listed(expected.begin(), expected.end());
    // Names in the order of the first visit.
    QStringList visited;
    QWidget *w = form.ui.tabWidget;
    // The focus chain is a ring, so following it from tabWidget leads back to tabWidget, which
    // ends the loop. The body runs first, because the condition is false at the start.
    do {
        // The ring also contains labels, containers and Qt's internal helper widgets. They are
        // passed over, so the test fixes the relative order of the listed widgets and not their
        // direct succession.
        if (listed.contains(w->objectName()) && !visited.contains(w->objectName()))
            visited << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form.ui.tabWidget);
    // A listed widget that is absent from the ring makes the visited list shorter and fails here
    // as well.
    QCOMPARE(visited, expected);
}

// Uses a window that has slots with matching names, and checks that setupUi() connects each of
// them once and not before the initial values are in place.
void TstForm::slotsByName()
{
    SlotWindow window;
    Ui::MainWindow ui;
    // The window passed in is the object whose slots are searched, so the slots have to be members
    // of it.
    ui.setupUi(&window);
    // building sets values and indexes without running a slot
    QCOMPARE(window.beamsCount + window.fpsCount + window.quitCount, 0);
    ui.actionQuit->trigger();
    // From index 0 to 3, a real change. Selecting the current index again would emit nothing and
    // leave the counter at 0.
    ui.nBeamsXComboBox->setCurrentIndex(3);
    // From 90 to 100, within the slider's limits of 50 to 130, so the value is taken as given and
    // the signal is emitted once.
    ui.FPSSlider->setValue(100);
    QCOMPARE(window.quitCount, 1);
    // Exactly 1: a connection made twice, for instance by name and by hand as well, would show up
    // as 2.
    QCOMPARE(window.beamsCount, 1);
    QCOMPARE(window.fpsCount, 1);
}

// Builds one form without and one with the French translation. The English one supplies the source
// texts to look up, the French one shows that setupUi() applies them.
void TstForm::french()
{
    QTranslator translator;
    // load() adds the .qm ending itself. The file is expected beside the test program, so the
    // build has to place it there.
    QVERIFY2(translator.load(QCoreApplication::applicationDirPath() + QStringLiteral("/zt4qinterface_fr")),
             "zt4qinterface_fr.qm missing from the program folder");
    // Built before the translator is installed, so its texts are the untranslated sources that
    // serve as keys below.
    Form english;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Texts are looked up while setupUi() runs, so the translator must be installed by now. It can
    // be removed directly afterwards, because the widgets keep the strings they were given.
    Form french;
    QCoreApplication::removeTranslator(&translator);

    // every text of the listed objects is translated (possibly to itself)
    QStringList missing;
    // Collects failures instead of stopping at the first, so one run lists all texts that lack a
    // translation.
    auto check = [&](const QString &source) {
        // translate() returns an empty string when there is no entry, while a text translated to
        // itself returns that text and passes. "MainWindow" is the context under which the form's
        // texts are stored.
        if (!source.isEmpty() && translator.translate("MainWindow", source.toUtf8().constData()).isEmpty())
            missing << source;
    };
    check(english.window.windowTitle());
    // Limited to the objects in the table. Each is used without a null test, which relies on the
    // names that objects() checks.
    for (const ObjectEntry &e : kObjects) {
        QObject *o = english.window.findChild<QObject *>(QString::fromLatin1(e.name));
        // The properties are read by name, so one loop serves all classes. A class without the
        // property returns an invalid value, which the type test below filters out.
        for (const char *property : {"text", "iconText", "toolTip", "title", "windowTitle"}) {
            // a spin box's text is its value
            if (qobject_cast<QAbstractSpinBox *>(o) && qstrcmp(property, "text") == 0)
                continue;
            const QVariant v = o->property(property);
            if (v.typeId() == QMetaType::QString)
                check(v.toString());
        }
        if (auto *a = qobject_cast<QAction *>(o))
            check(a->shortcut().toString());
        // Items are not available as one of the properties above, so they are read one by one. The
        // same applies to tab titles.
        if (auto *combo = qobject_cast<QComboBox *>(o)) {
            for (int i = 0; i < combo->count(); ++i)
                check(combo->itemText(i));
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(o)) {
            for (int i = 0; i < tabs->count(); ++i)
                check(tabs->tabText(i));
        }
    }
    // One source often occurs several times, for example as text and icon text of the same action,
    // and would otherwise be reported each time.
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(" | "))));

    // the French form reads French
    QCOMPARE(french.ui.actionQuit->text(), QStringLiteral("Quitter"));
    // Requires only a difference, so the wording of the translation may be revised without
    // touching the test.
    QVERIFY(french.ui.tabWidget->tabText(0) != english.ui.tabWidget->tabText(0));
    QVERIFY(french.ui.statusLabel->text() != english.ui.statusLabel->text());
    QVERIFY(french.ui.detectionGroup->title() != english.ui.detectionGroup->title());
    // and keeps every shortcut
    QCOMPARE(french.ui.actionStart->shortcut(), QKeySequence(Qt::Key_Space));
    QCOMPARE(french.ui.actionStopCal->shortcut(), QKeySequence(Qt::Key_Escape));
    for (const QAction *a : english.window.findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        // Found by object name, which is not translated and therefore the same in both forms.
        const QAction *f = french.get<QAction>(a->objectName().toLatin1());
        QVERIFY2(f->shortcut() == a->shortcut(), qPrintable(a->objectName()));
    }
}

// The one test in this class that shows the window. It checks the size and that something was
// drawn, not what the picture looks like.
void TstForm::screenshot()
{
    // Own form, since showing a window activates its layouts and could alter the geometry that
    // other tests read.
    Form form;
    form.window.show();
    // Waits until the window system has exposed the window, so the layouts have been applied
    // before the picture is taken.
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    const QPixmap shot = form.window.grab();
    // The size of a pixmap is in device pixels, so this expects a screen scale of 1; at a scale of
    // 2 the picture would be twice as wide and high.
    QCOMPARE(shot.size(), QSize(1342, 840));
    // a rendered window, not one flat colour
    // kept in the test's folder for a look
    QVERIFY(shot.save(QStringLiteral("mainwindow.png")));
    // Single pixels can be read from an image but not from a pixmap.
    const QImage image = shot.toImage();
    QSet<QRgb> colours;
    // Samples every twentieth pixel in both directions: 68 columns by 42 rows, or 2856 points
    // instead of more than a million.
    for (int y = 0; y < image.height(); y += 20)
        for (int x = 0; x < image.width(); x += 20)
            colours.insert(image.pixel(x, y));
    // A window that was not painted would give one or very few colours. Ten is a low bar that the
    // backgrounds, borders, texts and icons together should exceed.
    QVERIFY(colours.size() > 10);
}

// Creates the QApplication first and the test object after it, then runs the tests. The test
// object, and with it the shared form, is destroyed before the application, as widgets require.
QTEST_MAIN(TstForm)
#include "tst_form.moc"
