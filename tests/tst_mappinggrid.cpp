// The mapping page's grids: the rows' widgets, the match values taken from
// the boxes, the wheel over a box, and learning.

#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include "mapping/mappingtable.h"
#include "mapping/mapspinbox.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/modalwatcher.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace fixture;

namespace {
const QString grey = QStringLiteral("QLabel {color:#EEE;background-color:transparent;}");
const QString yellow = QStringLiteral("QLabel {color:#FE0;background-color:transparent;}");
const QString newButton = QStringLiteral("QPushButton {width:65px;}");
const QString idleButton = QStringLiteral(
    "QPushButton {background-color:#106070;width:65px;} QPushButton:hover "
    "{background-color:#104080;}");
const QString learningButton = QStringLiteral(
    "QPushButton {background-color:#c22;width:65px;} QPushButton:hover "
    "{background-color:#b11;}");
const QString valueTip =
    QStringLiteral("The value assigned here corresponds to the value sent by the controller");
} // namespace

class TestMappingGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshBuild();
    void boxes();
    void gridLayout();
    void typedValues();
    void wheelScrollsPage_data();
    void wheelScrollsPage();
    void learning_data();
    void learning();
    void learningWarning_data();
    void learningWarning();
    void rebuildEndsLearning();
    void rebuildResetsRows();
    void rowsMadeAfterStartUp();
    void rowsBeforeTheirWidgets();
    void showingPageMakesAllRows();
    void screenshot();

private:
    void showMappingPage();
    void choosePortWithoutOpening();
    void type(MapSpinBox *box, const QString &text, bool confirm);
    QList<int> values(int row) const
    {
        return {w->mappingValues[row][0], w->mappingValues[row][1], w->mappingValues[row][2]};
    }

    FakeMidiPlatform platform;
    std::unique_ptr<ModalWatcher> watcher;
    std::unique_ptr<MainWindow> w;
};

void TestMappingGrid::initTestCase()
{
    MidiPlatform::install(&platform);
}

void TestMappingGrid::init()
{
    resetDeviceState();
    platform.clearPorts();
    watcher = std::make_unique<ModalWatcher>();
    writeSession(returningUser());
    w = std::make_unique<MainWindow>();
    QTest::qWait(20);
    // At once, as the page's first showing makes them; the tests of the rows
    // made later build their own windows.
    w->makeMappingWidgets(MainWindow::mappingRowCount);
}

void TestMappingGrid::cleanup()
{
    w.reset();
    watcher.reset();
    mappingLearnRow = -1;
}

void TestMappingGrid::showMappingPage()
{
    w->ui->tabWidget->setCurrentWidget(w->ui->mappingTab);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

// Learning only looks at the combo's entry.
void TestMappingGrid::choosePortWithoutOpening()
{
    QSignalBlocker blocker(w->ui->extMidiInComboBox);
    w->ui->extMidiInComboBox->addItem(QStringLiteral("Pads"));
    w->ui->extMidiInComboBox->setCurrentIndex(1);
}

void TestMappingGrid::type(MapSpinBox *box, const QString &text, bool confirm)
{
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, text);
    if (confirm)
        QTest::keyClick(box, Qt::Key_Return);
}

// Every row unassigned: Channel and Data1 at 0, Data2 at 0 or, on a value
// row, disabled at -1 with its tool tip; grey labels, new Learn buttons.
void TestMappingGrid::freshBuild()
{
    const QList<MappingRowDefinition> &definitions = mappingRowDefinitions();
    QCOMPARE(mappingLearnRow.load(), -1);
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        const bool valueRow = definitions[r].valueRow;
        QCOMPARE(w->mappingRows[r].key, definitions[r].key());
        QCOMPARE(w->mappingRows[r].label, definitions[r].label());
        QCOMPARE(w->mappingValueRows[r], valueRow);
        const QList<int> expected{0, 0, valueRow ? -1 : 0};
        QCOMPARE(values(r), expected);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(w->mappingSpins[r][c]->value(), expected[c]);
        MapSpinBox *data2 = w->mappingSpins[r][2];
        QCOMPARE(data2->isEnabled(), !valueRow);
        QCOMPARE(data2->toolTip(), valueRow ? valueTip : QString());
        QCOMPARE(w->mappingLabels[r]->text(), definitions[r].label());
        QCOMPARE(w->mappingLabels[r]->styleSheet(), grey);
        QCOMPARE(w->mappingLearnButtons[r]->text(), QStringLiteral("Learn"));
        QCOMPARE(w->mappingLearnButtons[r]->styleSheet(), newButton);
    }
}

void TestMappingGrid::boxes()
{
    const int ranges[3][2] = {{0, 255}, {-1, 127}, {-1, 127}};
    for (int r : {0, 8}) {
        for (int c = 0; c < 3; ++c) {
            MapSpinBox *box = w->mappingSpins[r][c];
            QCOMPARE(box->minimum(), ranges[c][0]);
            QCOMPARE(box->maximum(), ranges[c][1]);
            QCOMPARE(box->displayIntegerBase(), 16);
            QCOMPARE(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
            QCOMPARE(box->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
            QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
            QCOMPARE(box->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            QCOMPARE(box->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
            QCOMPARE(box->styleSheet(),
                     QStringLiteral("QWidget {background-color:#4A4A4A;text-transform:uppercase;}"
                                    "QWidget:hover{background-color:#405080;}"));
        }
    }
    w->mappingSpins[0][0]->setValue(0x9A);
    QCOMPARE(w->mappingSpins[0][0]->text(), QStringLiteral("9a"));
}

// Each row at its own index in the grid its table entry names; below them
// a spacer, and the column stretches.
void TestMappingGrid::gridLayout()
{
    const QList<MappingRowDefinition> &definitions = mappingRowDefinitions();
    for (int g = 0; g < mappingGridCount; ++g)
        QCOMPARE(w->mappingGrids[g]->objectName(), QString(mappingGridNames[g]));
    QMap<QGridLayout *, int> rowsPerGrid;
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        QGridLayout *grid = w->mappingRowLayouts[r];
        QCOMPARE(grid->objectName(), QString(definitions[r].grid));
        ++rowsPerGrid[grid];
        QCOMPARE(grid->itemAtPosition(r, 0)->widget(), w->mappingLabels[r]);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid->itemAtPosition(r, c + 1)->widget(), w->mappingSpins[r][c]);
        QCOMPARE(grid->itemAtPosition(r, 4)->widget(), w->mappingLearnButtons[r]);
    }
    for (QGridLayout *grid : w->mappingGrids) {
        QCOMPARE(grid->count(), 5 * rowsPerGrid[grid] + 1);
        QSpacerItem *spacer = grid->itemAtPosition(666, 0)->spacerItem();
        QVERIFY(spacer);
        QCOMPARE(spacer->sizeHint(), QSize(10, 10));
        QCOMPARE(spacer->expandingDirections(), Qt::Horizontal | Qt::Vertical);
        const int stretches[5] = {6, 2, 2, 2, 3};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(grid->columnStretch(c), stretches[c]);
    }
}

// Values reach the match values only when a box's editing is finished.
void TestMappingGrid::typedValues()
{
    showMappingPage();
    const int r = 20;
    type(w->mappingSpins[r][0], "90", true);
    type(w->mappingSpins[r][1], "-1", true);
    type(w->mappingSpins[r][2], "-1", true);
    QCOMPARE(values(r), QList<int>({0x90, -1, -1}));
    QCOMPARE(w->mappingLabels[r]->styleSheet(), yellow);

    type(w->mappingSpins[r][1], "3c", false);
    QCOMPARE(w->mappingSpins[r][1]->value(), 0x3C);
    QCOMPARE(values(r), QList<int>({0x90, -1, -1}));

    type(w->mappingSpins[r][0], "0", true);
    QCOMPARE(values(r), QList<int>({0, 0x3C, -1}));
    QCOMPARE(w->mappingLabels[r]->styleSheet(), grey);
    QCOMPARE(w->mappingLabels[r + 1]->styleSheet(), grey);
}

// A wheel turn as the framework delivers one from the mouse: to the widget
// under the pointer, then to each parent while it stays ignored.
static void turnWheel(QWidget *under, QPoint pos)
{
    for (QWidget *widget = under; widget; widget = widget->parentWidget()) {
        QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(widget, &event);
        if (event.isAccepted() || widget->isWindow())
            return;
        pos = widget->mapToParent(pos);
    }
}

void TestMappingGrid::wheelScrollsPage_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("unfocused: the page scrolls") << false;
    QTest::newRow("focused: the value steps") << true;
}

void TestMappingGrid::wheelScrollsPage()
{
    QFETCH(bool, focused);
    w->resize(700, 560);
    showMappingPage();
    MapSpinBox *box = w->mappingSpins[283][0];
    box->setValue(5);
    if (focused)
        box->setFocus();
    else
        w->ui->extMidiInComboBox->setFocus();
    QTRY_COMPARE(box->hasFocus(), focused);
    auto *area = qobject_cast<QScrollArea *>(box->parentWidget()->parentWidget()->parentWidget());
    QVERIFY(area);
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QWidget *lineEdit = box->childAt(box->rect().center());
    QVERIFY(lineEdit);
    turnWheel(lineEdit, lineEdit->rect().center());
    QCOMPARE(bar->value() > 0, !focused);
    QCOMPARE(box->value(), focused ? 4 : 5);
    QCOMPARE(w->mappingValues[283][0], 0);
}

// Clicks on Learn buttons, in order, and the row left learning (-1: none).
void TestMappingGrid::learning_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("learning");

    QTest::newRow("idle, click") << QList<int>{5} << 5;
    QTest::newRow("same row twice") << QList<int>{5, 5} << -1;
    QTest::newRow("another row") << QList<int>{3, 5} << 5;
    QTest::newRow("back and forth") << QList<int>{3, 5, 3} << 3;
    QTest::newRow("another, then it again") << QList<int>{3, 5, 5} << -1;
}

void TestMappingGrid::learning()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, learning);
    choosePortWithoutOpening();
    for (int r : clicks)
        w->mappingLearnButtons[r]->click();
    QCOMPARE(mappingLearnRow.load(), learning);
    // Every start of learning sets all the other buttons idle.
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        QPushButton *button = w->mappingLearnButtons[r];
        QCOMPARE(button->text(), r == learning ? QStringLiteral("Learning...") : QStringLiteral("Learn"));
        QCOMPARE(button->styleSheet(), r == learning ? learningButton : idleButton);
    }
    QCOMPARE(watcher->count(), 0);
}

void TestMappingGrid::learningWarning_data()
{
    QTest::addColumn<bool>("portChosen");
    QTest::newRow("no port") << false;
    QTest::newRow("port chosen") << true;
}

// Without an external input the user is told, and the row learns all the same.
void TestMappingGrid::learningWarning()
{
    QFETCH(bool, portChosen);
    if (portChosen) {
        choosePortWithoutOpening();
    }
    w->toggleMappingLearn(7);
    QCOMPARE(mappingLearnRow.load(), 7);
    QCOMPARE(w->mappingLearnButtons[7]->text(), QStringLiteral("Learning..."));
    QCOMPARE(watcher->count(), portChosen ? 0 : 1);
    if (!portChosen) {
        QCOMPARE(watcher->last().title, QStringLiteral("Warning"));
        QCOMPARE(watcher->last().text,
                 QStringLiteral("External MIDI In port (mapping) is not selected\n\n"
                                "Warning code: 600"));
    }
}

// The new buttons read "Learn", and no row takes the next message.
void TestMappingGrid::rebuildEndsLearning()
{
    choosePortWithoutOpening();
    w->toggleMappingLearn(42);
    QCOMPARE(mappingLearnRow.load(), 42);
    w->buildMappingTable(false);
    QCOMPARE(mappingLearnRow.load(), -1);
    QCOMPARE(w->mappingLearnButtons[42]->text(), QStringLiteral("Learn"));
    QVERIFY(!w->mappingBuildRunning);
}

// A rebuild on the shown page gives every row its defaults in the widgets it
// has: none is lost, none added.
void TestMappingGrid::rebuildResetsRows()
{
    showMappingPage();
    choosePortWithoutOpening();
    w->mappingSpins[12][0]->setValue(0xB0);
    w->updateMappingRow(12);
    w->toggleMappingLearn(30);
    QPointer<QLabel> label = w->mappingLabels[12];
    w->buildMappingTable(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(w->mappingLabels[12], label.data());
    QCOMPARE(values(12), QList<int>({0, 0, 0}));
    QCOMPARE(w->mappingSpins[12][0]->value(), 0);
    QCOMPARE(w->mappingLabels[12]->styleSheet(), grey);
    for (int r : {0, 30, 665}) {
        QCOMPARE(w->mappingLearnButtons[r]->text(), QStringLiteral("Learn"));
        QCOMPARE(w->mappingLearnButtons[r]->styleSheet(), newButton);
    }
    QCOMPARE(w->findChildren<MapSpinBox *>().size(), 3 * 666);
    int labels = 0, buttons = 0;
    for (QGridLayout *grid : w->mappingGrids) {
        labels += int(grid->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).size());
        buttons += int(grid->parentWidget()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly).size());
        QVERIFY(grid->parentWidget()->isVisible());
    }
    QCOMPARE(labels, 666);
    QCOMPARE(buttons, 666);
    QVERIFY(w->mappingLabels[12]->isVisible());
}

// The window comes up with the session's values and no row widgets; the
// event loop then makes them all, showing those values.
void TestMappingGrid::rowsMadeAfterStartUp()
{
    w.reset();
    const QString row10 = mappingRowDefinitions()[10].key();
    QVariantMap session = returningUser();
    session[row10 + QStringLiteral("/Channel")] = 0x90;
    session[row10 + QStringLiteral("/Data1")] = 60;
    session[row10 + QStringLiteral("/Data2")] = 5;
    writeSession(session);
    w = std::make_unique<MainWindow>();
    QCOMPARE(w->mappingWidgetRows, 0);
    QVERIFY(!w->mappingSpins[0][0] && !w->mappingLabels[665] && !w->mappingLearnButtons[10]);
    QCOMPARE(values(10), QList<int>({0x90, 60, 5}));

    QTRY_COMPARE_WITH_TIMEOUT(w->mappingWidgetRows, MainWindow::mappingRowCount, 60000);
    QVERIFY(!w->mappingWidgetTimer.isActive());
    QCOMPARE(w->findChildren<MapSpinBox *>().size(), 3 * 666);
    QCOMPARE(w->mappingSpins[10][0]->value(), 0x90);
    QCOMPARE(w->mappingSpins[10][2]->value(), 5);
    QCOMPARE(w->mappingLabels[10]->styleSheet(), yellow);
    QCOMPARE(w->mappingLabels[11]->styleSheet(), grey);
}

// What happens to rows before their widgets exist (a learned message,
// learning begun) is what the widgets show when they are made, part of
// them first and the rest at the page's showing.
void TestMappingGrid::rowsBeforeTheirWidgets()
{
    w.reset();
    w = std::make_unique<MainWindow>();
    choosePortWithoutOpening();
    w->toggleMappingLearn(120);
    w->onExtInCalled(0xB3, 7, 100);
    QCOMPARE(mappingLearnRow.load(), -1);
    const QList<int> learned{0xB3, 7, w->mappingValueRows[120] ? -1 : 100};
    QCOMPARE(values(120), learned);
    w->toggleMappingLearn(600);
    QCOMPARE(watcher->count(), 0);

    w->makeMappingWidgets(100);
    QCOMPARE(w->mappingWidgetRows, 100);
    QVERIFY(w->mappingLearnButtons[99] && !w->mappingLearnButtons[100]);
    QCOMPARE(w->mappingLearnButtons[99]->styleSheet(), idleButton);
    showMappingPage();
    QCOMPARE(w->mappingWidgetRows, MainWindow::mappingRowCount);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(w->mappingSpins[120][c]->value(), learned[c]);
    QCOMPARE(w->mappingLabels[120]->styleSheet(), yellow);
    QCOMPARE(w->mappingLearnButtons[600]->text(), QStringLiteral("Learning..."));
    QCOMPARE(w->mappingLearnButtons[600]->styleSheet(), learningButton);
    QCOMPARE(w->mappingLearnButtons[120]->text(), QStringLiteral("Learn"));
    QCOMPARE(w->mappingLearnButtons[120]->styleSheet(), idleButton);
    QCOMPARE(w->mappingLearnButtons[665]->styleSheet(), idleButton);
}

// A page shown before the event loop has made every row makes the rest
// before it is painted; a page shown only for a moment makes none.
void TestMappingGrid::showingPageMakesAllRows()
{
    w.reset();
    w = std::make_unique<MainWindow>();
    w->show();
    // The first load may switch pages: it runs first.
    QTest::qWait(20);
    // The rows made so far stay as they are.
    w->mappingWidgetTimer.stop();
    const int made = w->mappingWidgetRows;
    QVERIFY(made < MainWindow::mappingRowCount);
    w->ui->tabWidget->setCurrentWidget(w->ui->mappingTab);
    w->ui->tabWidget->setCurrentIndex(0);
    QCoreApplication::sendPostedEvents(w.get(), QEvent::MetaCall);
    QCOMPARE(w->mappingWidgetRows, made);

    w->ui->tabWidget->setCurrentWidget(w->ui->mappingTab);
    // The calls posted to the window, without a turn of the event loop.
    QCoreApplication::sendPostedEvents(w.get(), QEvent::MetaCall);
    QCOMPARE(w->mappingWidgetRows, MainWindow::mappingRowCount);
    for (QGridLayout *grid : w->mappingGrids)
        QVERIFY(grid->parentWidget()->isVisible());
    QVERIFY(w->mappingLabels[0]->isVisible());
    QVERIFY(w->mappingLearnButtons[665]->isVisible());
}

// The page with assigned rows, a row learning and the value rows' disabled
// Data2, for a look by eye.
void TestMappingGrid::screenshot()
{
    const QString path = qEnvironmentVariable("ZT4Q_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("ZT4Q_SCREENSHOT names no file");
    w.reset();
    w = std::make_unique<MainWindow>();
    w->resize(1400, 900);
    // After the first load, which shows the main page of a window without a unit.
    QTest::qWait(20);
    showMappingPage();
    choosePortWithoutOpening();
    for (int r : {0, 1, 2, 106, 108})
        w->setMappingRowValues(r, {0x90 + r % 16, r % 128, -1});
    w->mappingLearnButtons[3]->click();
    QTest::qWait(100);
    QVERIFY(w->grab().save(path));
}

QTEST_MAIN(TestMappingGrid)
#include "tst_mappinggrid.moc"
