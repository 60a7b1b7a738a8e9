// The window and the dialogs on a Linux desktop: every text fits its widget,
// in English and in French, at the form's size and on a 1366 x 768 laptop
// screen (1366 x 740 without its panel); every control of the main page is
// reachable there; the window starts at a size that fits its screen; every
// tool-bar action stays reachable from a narrow bar.
//
// Runs offscreen on a screen of 1366 x 740. The offscreen platform takes its
// fonts from fontconfig, as the X11 one does: the metrics are those of a
// desktop with the same fonts (DejaVu Sans, from fonts-dejavu-core).

#include "tests/tst_look_fixture.h"
#include "tests/tst_readout_fixture.h"

#include "editors/keyboardkey.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/mididevices.h"
#include "mainwindow/versiondialog.h"
#include "presets/managemaindialog.h"
#include "presets/managenotesdialog.h"
#include "presets/savemaindialog.h"
#include "presets/savenotesdialog.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <climits>
#include <memory>

using readout::Bench;

namespace {

// The form is 100 pixels higher than the laptop's free area, so the two sizes give different
// layouts.
const QSize formSize(1342, 840);
// Has to agree with the screen that main() describes in its JSON text; initTestCase() stops the
// run if the two differ.
const QSize laptopSize(1366, 740);

// Records the texts a widget draws and what clips each of them, in the
// widget's coordinates, while the widget paints itself alone.
class TextRecorder : public QPaintEngine
{
public:
    // Both the rectangle and the clip are in device coordinates. drawnTexts() makes the device as
    // large as the widget, so these are the widget's coordinates too.
    struct Text
    {
        QString text;
        QRectF rect;
        QRegion clip;
    };

    // Claiming every feature makes QPainter pass its drawing straight on instead of emulating
    // parts of it, so texts arrive as text items.
    TextRecorder() : QPaintEngine(AllFeatures) {}
    // QPainter becomes active only if this returns true.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // No state is kept here; drawTextItem() asks the painter for the transform and the clip at the
    // moment it needs them.
    void updateState(const QPaintEngineState &) override {}
    // This and the next three drop whatever is not text. They still have to be overridden, as
    // widgets draw frames and icons along with their texts.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    Type type() const override { return User; }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QTransform toDevice = painter()->deviceTransform();
        // The point is the left end of the baseline, so the top lies one ascent above it. With a
        // baseline at y 15, an ascent of 12 and a descent of 3, the rectangle starts at y 3 and is
        // 15 high.
        const QRectF logical(p.x(), p.y() - item.ascent(), item.width(),
                             item.ascent() + item.descent());
        // The painter's clip is in logical coordinates and has to be mapped like the text. With no
        // clip set, the whole device counts as the clip.
        const QRegion clip = painter()->hasClipping()
                                 ? toDevice.map(painter()->clipRegion())
                                 : QRegion(QRect(QPoint(), deviceSize));
        // A clip may reach beyond the widget, so it is cut to the device. A text running over the
        // widget's edge then shows up as cut even if no clip was set.
        texts.append({item.text(), toDevice.mapRect(logical), clip & QRect(QPoint(), deviceSize)});
    }

    // Filled by the constructor of RecordingDevice. Left empty, it would make every clip empty and
    // every text look cut.
    QSize deviceSize;
    QList<Text> texts;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QSize &size) { engine.deviceSize = size; }
    // The function is const but has to hand out a pointer to an engine that can be changed, hence
    // the mutable member. As a member of the device, the engine also keeps its texts after the
    // painting has ended.
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable TextRecorder engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return engine.deviceSize.width();
        case PdmHeight:
            return engine.deviceSize.height();
        case PdmWidthMM:
            // 254 / 960 is 25.4 mm per inch over 96 dots per inch, in whole numbers: 960 pixels
            // give 254 mm. It has to match the 96 dpi reported below.
            return engine.deviceSize.width() * 254 / 960;
        case PdmHeightMM:
            return engine.deviceSize.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // Fonts are scaled by this resolution. It equals the logical dpi of the screen that
            // main() sets up, so the recorded texts are measured as on that screen.
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects the ratio multiplied by this scale, so a ratio of 1 is the scale itself.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

// The texts `w` draws, as it paints itself without its children.
QList<TextRecorder::Text> drawnTexts(QWidget *w)
{
    RecordingDevice device(w->size());
    // The empty flags matter: by default render() also draws the children, and their texts would
    // then be recorded for the parent as well and measured against the wrong widget.
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.engine.texts;
}

bool hasText(const QWidget *w)
{
    // QAbstractButton takes in push buttons, tool buttons, radio buttons and check boxes.
    // clippedTexts() skips every class that is not listed here.
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QTabBar *>(w);
}

bool isScrollViewport(const QWidget *w)
{
    // For a widget without a parent the cast gets null and gives null, so the result is false.
    // Scroll bars are also children of the area, which is why the viewport itself is compared.
    const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
    return area && area->viewport() == w;
}

QRect inWindow(const QWidget *w, const QRect &rect)
{
    // Only the corner is mapped and the size is kept, since moving from widget to window is a
    // plain shift.
    return QRect(w->mapTo(w->window(), rect.topLeft()), rect.size());
}

// Ignored leaves only the cuts by the ancestors. unreachableControls() uses it because the keys of
// the keyboard may lie over each other.
enum class Cover { Counts, Ignored };

// The part of `rect` (in w's coordinates) that shows, in window coordinates:
// cut by every ancestor up to the window or the nearest scroll area (whose
// content scrolls into view), less what widgets stacked above cover unless
// that is ignored.
QRegion shownPart(const QWidget *w, const QRect &rect, Cover cover)
{
    QRegion shown(inWindow(w, rect));
    if (auto *bar = qobject_cast<const QTabBar *>(w); bar && cover == Cover::Counts) {
        // The bar's scroll buttons lie over its tabs.
        for (const QWidget *button : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden scroll buttons keep a geometry but cover nothing.
            if (button->isVisible())
                shown -= inWindow(bar, button->geometry());
        }
    }
    // Climbs one level at a time: x is the branch that holds w, and p is the parent that may cut
    // it. If w is itself a window, the loop does not run and the whole rectangle stays.
    for (const QWidget *x = w; !x->isWindow(); x = x->parentWidget()) {
        const QWidget *p = x->parentWidget();
        const QObjectList &siblings = p->children();
        // Qt keeps child widgets in stacking order, so only those after x can lie above it. The
        // test of cover stands in the loop condition, so with Ignored the loop is never entered.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(x)) + 1;
             cover == Cover::Counts && i < siblings.size(); ++i) {
            const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
            // The cast drops children that are not widgets. A dialog may be a child too, but as a
            // window of its own it does not cover its parent's content.
            if (above && !above->isWindow() && above->isVisible())
                shown -= inWindow(p, above->geometry());
        }
        // Comes after the siblings, so overlaps inside the scrolled content still count, but
        // before the cut by the viewport, because content outside it can be scrolled into view.
        if (isScrollViewport(p))
            break;
        // The window's own rectangle is the last one applied: the loop ends only when x is the
        // window, after p has been.
        shown &= inWindow(p, p->rect());
    }
    return shown;
}

bool wholeShown(const QWidget *w, const QRect &rect, Cover cover = Cover::Counts)
{
    // Tests what is left of the rectangle once the shown part is taken away. An empty rectangle
    // leaves nothing and so counts as shown.
    return (QRegion(inWindow(w, rect)) - shownPart(w, rect, cover)).isEmpty();
}

// Fails with every finding on a line of its own.
bool noneFound(const QStringList &found)
{
    // Plain log lines keep the quotes and accents of the findings readable; without noquote() they
    // would come out escaped.
    for (const QString &line : found)
        qInfo().noquote() << line;
    return found.isEmpty();
}

QString describe(const QWidget *w)
{
    QString name = w->objectName();
    const QWidget *named = w;
    while (name.isEmpty() && named->parentWidget()) {
        named = named->parentWidget();
        name = QStringLiteral("in ") + named->objectName();
    }
    return name + QStringLiteral(" (") + QLatin1String(w->metaObject()->className())
         + QLatin1Char(')');
}

// Every visible text of `root`'s labels, buttons, check boxes, combo boxes
// and tab bars that its widget cuts or shortens, or that shows only in part.
QStringList clippedTexts(QWidget *root)
{
    QStringList found;
    // findChildren() does not return the root itself, so it is added by hand.
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        // Pages that are not current are not visible and are skipped, so a caller has to bring up
        // each page in turn. Widgets in a window of their own are skipped as well, since the
        // coordinates here are those of the root.
        if (!w->isVisible() || w->window() != root || !hasText(w))
            continue;
        for (const TextRecorder::Text &text : drawnTexts(w)) {
            // Rounded to whole pixels, so a width of 40.3 counts as 40 and a small fraction over
            // the edge is no finding.
            const QRect rect = text.rect.toRect();
            const QString what = describe(w) + QStringLiteral(" \"") + text.text + QLatin1Char('"');
            // Used only for the sizes in the message. The test itself works with the regions, as a
            // clip need not be a rectangle.
            const QRect shown = text.clip.boundingRect() & rect;
            // Has to be tested on its own: a text shortened with an ellipsis fits its widget and
            // would pass both of the other tests. The chain reports each drawn text at most once.
            if (text.text.contains(QChar(0x2026)))
                found << what + QStringLiteral(": shortened");
            else if (!(QRegion(rect) - text.clip).isEmpty())
                found << what + QStringLiteral(": needs %1x%2, shows %3x%4")
                                    .arg(rect.width()).arg(rect.height())
                                    .arg(shown.width()).arg(shown.height());
            else if (!wholeShown(w, rect))
                found << what + QStringLiteral(": covered or cut");
        }
    }
    return found;
}

bool isControl(const QWidget *w)
{
    // A scroll bar is a QAbstractSlider and would pass the test below, so it is ruled out first.
    if (qobject_cast<const QScrollBar *>(w))
        return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractSlider *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w);
}

// Every visible control of `root` that its ancestors cut (up to the scroll
// area it scrolls in; keys may lie over each other), or that only a second
// scroll bar of the same direction brings into view.
QStringList unreachableControls(const QWidget *root)
{
    QStringList found;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != root || !isControl(w))
            continue;
        // The whole widget has to show, not just its text. A control inside a scroll area is cut
        // only by what lies between it and the viewport.
        if (!wholeShown(w, w->rect(), Cover::Ignored))
            found << describe(w) + QStringLiteral(": cut");
        int sideways = 0;
        int upDown = 0;
        // Starts at the parent, so the scroll bars of a control that is itself a scroll area do
        // not count against it.
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto *area = qobject_cast<const QAbstractScrollArea *>(p)) {
                // A bar with nothing to scroll has a maximum of 0, so each area adds 1 only if it
                // really scrolls in that direction.
                sideways += area->horizontalScrollBar()->maximum() > 0;
                upDown += area->verticalScrollBar()->maximum() > 0;
            }
        }
        // One bar in each direction is accepted. A key in a keyboard that scrolls sideways, on a
        // page that also scrolls sideways, would count 2 and be reported.
        if (sideways > 1 || upDown > 1)
            found << describe(w) + QStringLiteral(": inside %1 sideways and %2 up-down scroll bars")
                                       .arg(sideways).arg(upDown);
    }
    return found;
}

void settle()
{
    // Handling events can queue new ones, such as a layout that follows a resize. Three rounds
    // with a short wait let these run before anything is measured.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

// A unit with four port pairs, read into the window: every port page shows.
std::unique_ptr<Bench> fullUnit()
{
    // The result may be null, so the tests check it with QVERIFY before they use the window.
    return readout::connectedBench({{127, 4}});
}

} // namespace

// The layout tests share one course: language first, then window or dialog, then size and page,
// then settle(), and only then the measuring. Measuring earlier would see a layout that is still
// changing.
class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void windowTexts_data();
    void windowTexts();
    void dialogTexts_data();
    void dialogTexts();
    void controlsReachable_data();
    void controlsReachable();
    void startingSize_data();
    void startingSize();
    void toolBarActionsReachable_data();
    void toolBarActionsReachable();
    void namesInLanguage_data();
    void namesInLanguage();
};

void TestScreenFit::initTestCase()
{
    // The expected sizes below hold only for this screen. If this function fails, QtTest runs none
    // of the tests.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), laptopSize);
    // QFontInfo names the font really in use after matching, whereas the font object holds only
    // the family that was asked for.
    const QString family = QFontInfo(QApplication::font()).family();
    QVERIFY2(family == QLatin1String("DejaVu Sans"),
             qPrintable(QStringLiteral("metrics taken with %1, not DejaVu Sans").arg(family)));
}

void TestScreenFit::init()
{
    fixture::resetDeviceState();
}

void TestScreenFit::windowTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const char *language : {"en", "fr"}) {
        // Two languages by two sizes give four rows, with tags such as "fr 1366x740". The tag also
        // goes into the names of the pictures.
        for (const QSize &size : {formSize, laptopSize}) {
            const QString tag = QStringLiteral("%1 %2x%3").arg(QLatin1String(language))
                                    .arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(tag)) << QString::fromLatin1(language) << size;
        }
    }
}

// The main page with each port page, the mapping page and the firmware page.
void TestScreenFit::windowTexts()
{
    QFETCH(QString, language);
    QFETCH(QSize, size);
    // Declared before the window, so it exists while the window is built and goes away after it.
    // The same order is kept in the other tests.
    const Language translations(language);
    const auto bench = fullUnit();
    QVERIFY(bench);
    MainWindow *w = bench->window.get();
    Ui_MainWindow *ui = w->ui;
    w->showNormal();
    w->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The firmware page is in the window only in updater mode.
    if (ui->tabWidget->indexOf(ui->firmwareTab) < 0)
        ui->tabWidget->addTab(ui->firmwareTab, w->tabTitles[2]);

    QStringList found;
    const QString prefix = QString::fromLatin1(QTest::currentDataTag());
    // Findings are collected with the name of their page, not failed at once, so a single run
    // lists those of all the pages.
    const auto walk = [&](const QString &page) {
        settle();
        keepPicture(w, prefix + QLatin1Char(' ') + page);
        for (const QString &text : clippedTexts(w))
            found << page + QStringLiteral(": ") + text;
    };
    for (int port = 0; port < ui->midiTabWidget->count(); ++port) {
        // The main tab has to be current too: a port page in a hidden tab is not visible, and
        // clippedTexts() would find nothing to check.
        ui->tabWidget->setCurrentWidget(ui->mainTab);
        ui->midiTabWidget->setCurrentIndex(port);
        walk(QStringLiteral("port %1").arg(port + 1));
    }
    ui->tabWidget->setCurrentWidget(ui->mappingTab);
    // Waits until all the rows exist. A walk before that would miss the texts of the rows still to
    // come.
    QTRY_COMPARE(w->mappingWidgetRows, int(MainWindow::mappingRowCount));
    // A row learning shows the longer text on its button.
    w->toggleMappingLearn(0);
    walk(QStringLiteral("mapping"));
    ui->tabWidget->setCurrentWidget(ui->firmwareTab);
    walk(QStringLiteral("firmware"));
    QVERIFY2(noneFound(found), qPrintable(QStringLiteral("%1 found").arg(found.size())));
}

void TestScreenFit::dialogTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialog");
    // Two languages by nine dialogs give 18 rows. Each dialog name has to match a branch in
    // dialogTexts().
    for (const char *language : {"en", "fr"}) {
        for (const char *dialog : {"about", "version", "midi ports", "save main", "save notes",
                                   "manage main", "manage notes", "question", "input"}) {
            const QString tag = QLatin1String(language) + QLatin1Char(' ') + QLatin1String(dialog);
            QTest::newRow(qPrintable(tag)) << QString::fromLatin1(language)
                                           << QString::fromLatin1(dialog);
        }
    }
}

// Each dialog as the window opens it.
void TestScreenFit::dialogTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, dialog);
    const Language translations(language);
    Bench bench;
    MainWindow *w = bench.window.get();
    w->show();

    // Declared after the bench, so the dialog is deleted first and takes itself off its parent's
    // child list. In the other order the window would delete its child dialog and the pointer
    // would delete it again.
    std::unique_ptr<QDialog> shown;
    if (dialog == QLatin1String("about"))
        shown = std::make_unique<AboutDialog>(nullptr);
    else if (dialog == QLatin1String("version"))
        shown = std::make_unique<VersionDialog>(nullptr);
    else if (dialog == QLatin1String("midi ports"))
        shown = std::make_unique<MidiDevices>(w);
    else if (dialog == QLatin1String("save main"))
        shown = std::make_unique<SaveMainDialog>(0, w);
    else if (dialog == QLatin1String("save notes"))
        shown = std::make_unique<SaveNotesDialog>(0, w);
    else if (dialog == QLatin1String("manage main"))
        shown = std::make_unique<ManageMainDialog>(0, w);
    else if (dialog == QLatin1String("manage notes"))
        shown = std::make_unique<ManageNotesDialog>(0, w);
    else if (dialog == QLatin1String("question"))
        shown = std::make_unique<QMessageBox>(
            QMessageBox::Question, MainWindow::tr("Restart to apply changes"),
            MainWindow::tr("The program needs to restart to apply changes.\n\n"
                           "Do you want to restart now?"),
            QMessageBox::Yes | QMessageBox::No, w);
    else {
        // This last branch takes every name not matched above, so a new row in dialogTexts_data()
        // needs a branch of its own. The dialog is set up through its own type before it moves
        // into the QDialog pointer.
        auto input = std::make_unique<QInputDialog>(w);
        input->setWindowTitle(MainWindow::tr("Beam To Assign ?"));
        input->setLabelText(MainWindow::tr("Beam To Assign ?"));
        input->setInputMode(QInputDialog::IntInput);
        shown = std::move(input);
    }
    // show() returns at once, where exec() would block until someone closed the dialog.
    shown->show();
    QTRY_VERIFY(shown->isVisible());
    settle();
    keepPicture(shown.get(), QString::fromLatin1(QTest::currentDataTag()));
    const QStringList found = clippedTexts(shown.get());
    QVERIFY2(noneFound(found), qPrintable(QStringLiteral("%1 found").arg(found.size())));
}

void TestScreenFit::controlsReachable_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("port");
    for (const char *language : {"en", "fr"}) {
        // The rows are made before any window exists, so the number of port pages is fixed here.
        // namesInLanguage() checks that a full unit shows three.
        for (int port = 0; port < 3; ++port) {
            const QString tag = QStringLiteral("%1 port %2").arg(QLatin1String(language)).arg(port + 1);
            QTest::newRow(qPrintable(tag)) << QString::fromLatin1(language) << port;
        }
    }
}

// On the laptop screen, the main page with a port page: every control shows
// or scrolls into view with one scroll bar per direction, and only the
// keyboard scrolls sideways.
void TestScreenFit::controlsReachable()
{
    QFETCH(QString, language);
    QFETCH(int, port);
    const Language translations(language);
    const auto bench = fullUnit();
    QVERIFY(bench);
    MainWindow *w = bench->window.get();
    w->showNormal();
    w->resize(laptopSize);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->ui->tabWidget->setCurrentWidget(w->ui->mainTab);
    w->ui->midiTabWidget->setCurrentIndex(port);
    settle();
    // A minimum size larger than the laptop screen would keep the window from shrinking this far,
    // and the checks below would then pass for the wrong size.
    QCOMPARE(w->size(), laptopSize);
    QStringList found = unreachableControls(w);
    // Only the areas of the page on show are looked at; those of the other ports are hidden and
    // get rows of their own. The areas named notesScrollArea are the ones allowed to scroll
    // sideways.
    for (const QScrollArea *area : w->ui->mainTab->findChildren<QScrollArea *>()) {
        if (area->isVisible() && !area->objectName().startsWith(QLatin1String("notesScrollArea"))
            && area->horizontalScrollBar()->maximum() > 0)
            found << area->objectName() + QStringLiteral(": scrolls sideways by %1 px")
                                              .arg(area->horizontalScrollBar()->maximum());
    }
    QVERIFY2(noneFound(found), qPrintable(QStringLiteral("%1 found").arg(found.size())));
}

void TestScreenFit::startingSize_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("expected");
    // Width and height are cut separately. 1150 x 718 fits and stays, 1342 x 840 loses only
    // height, and 1900 x 1000 is cut in both directions.
    QTest::newRow("the session's default") << QSize(1150, 718) << QSize(1150, 718);
    QTest::newRow("the form's size") << formSize << QSize(1342, 740);
    QTest::newRow("from a larger screen") << QSize(1900, 1000) << laptopSize;
}

// The size stored in the session, cut to the screen's free area, centred on it.
void TestScreenFit::startingSize()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, expected);
    QVariantMap session = fixture::returningUser();
    session.insert(QStringLiteral("Global Settings/Width"), stored.width());
    session.insert(QStringLiteral("Global Settings/Height"), stored.height());
    // The session has to be complete here: the test never resizes the window, so the size it
    // checks is the one the window took from the session.
    Bench bench(session);
    MainWindow *w = bench.window.get();
    QCOMPARE(w->geometry().size(), expected);
    const QRect area = w->screen()->availableGeometry();
    QVERIFY(area.contains(w->geometry()));
    const QPoint offset = w->geometry().center() - area.center();
    // An odd number of spare pixels cannot be split evenly, and center() rounds to whole pixels,
    // so one pixel off is accepted.
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestScreenFit::toolBarActionsReachable_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("connected");
    for (const char *language : {"en", "fr"}) {
        for (bool connected : {false, true}) {
            const QString tag = QStringLiteral("%1 %2").arg(QLatin1String(language),
                                                            connected ? "connected" : "not connected");
            QTest::newRow(qPrintable(tag)) << QString::fromLatin1(language) << connected;
        }
    }
}

// At the session's default width the actions that the bar has no room for
// are reached through its extension button: one that shows, is wide enough
// to hit, and opens the bar onto all of them.
void TestScreenFit::toolBarActionsReachable()
{
    QFETCH(QString, language);
    QFETCH(bool, connected);
    const Language translations(language);
    // Without a connection a plain Bench is used, so the bar is checked in both of its states.
    std::unique_ptr<Bench> bench = connected ? fullUnit() : std::make_unique<Bench>();
    QVERIFY(bench);
    MainWindow *w = bench->window.get();
    w->showNormal();
    w->resize(1150, 718);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    settle();
    QToolBar *bar = w->ui->toolBar;
    // Works out the list anew on each call, so the same test serves before and after the bar is
    // opened.
    const auto outOfReach = [bar] {
        QStringList hidden;
        for (QAction *action : bar->actions()) {
            // Separators have no text to reach, and an action hidden on purpose is not missing.
            if (action->isSeparator() || !action->isVisible())
                continue;
            // An action without a button, or with one that is hidden, cut or partly covered,
            // counts as out of reach.
            const QWidget *button = bar->widgetForAction(action);
            if (!button || !button->isVisible() || !wholeShown(button, button->rect()))
                hidden << action->iconText();
        }
        return hidden;
    };
    const QStringList hidden = outOfReach();
    // QToolBar makes this button itself and gives it this name, which is internal to Qt. The check
    // below fails if no button of that name is found.
    auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(extension);
    // Has to hold both ways: the button shows if an action is out of reach and stays away if none
    // is.
    QCOMPARE(extension->isVisible(), !hidden.isEmpty());
    // When every action fits there is nothing to open, so the row ends here as passed.
    if (hidden.isEmpty())
        return;
    QVERIFY(wholeShown(extension, extension->rect()));
    QVERIFY2(extension->width() >= 20, qPrintable(QString::number(extension->width())));
    keepPicture(w, QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" tool bar"));
    extension->click();
    // Opening the bar takes time, so the list is worked out again until it is empty or the wait
    // runs out.
    QTRY_VERIFY2(outOfReach().isEmpty(), qPrintable(QStringLiteral("out of reach: ")
                                                    + outOfReach().join(QStringLiteral(", "))));
    keepPicture(w, QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" tool bar open"));
}

void TestScreenFit::namesInLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("pitchClasses");
    QTest::addColumn<QStringList>("sources");
    // A note name or variable source of the other language.
    QTest::addColumn<QString>("foreign");
    // The last column finds French names, with or without the blank, such as "Fa# -1" or "Do4".
    // Combos, Position and Glide read the same in both languages and so appear in neither
    // expression.
    QTest::newRow("en") << "en"
                        << QStringList{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A",
                                       "A#", "B"}
                        << QStringList{"Var - Keyboard", "Var - Combos", "Var - Position",
                                       "Var - Height", "Var - Width", "Var - Glide"}
                        << "^((Do|Ré|Fa|Sol|La)#?|Mi|Si) ?-?\\d+$"
                           "|^Var - (Clavier|Hauteur|Largeur)$";
    // Here the expression finds the English names: "F# -1" matches but "Fa# -1" does not, since
    // only a sharp, a blank or the number may follow the letter.
    QTest::newRow("fr") << "fr"
                        << QStringList{"Do", "Do#", "Ré", "Ré#", "Mi", "Fa", "Fa#", "Sol",
                                       "Sol#", "La", "La#", "Si"}
                        << QStringList{"Var - Clavier", "Var - Combos", "Var - Position",
                                       "Var - Hauteur", "Var - Largeur", "Var - Glide"}
                        << "^[A-G]#? ?-?\\d+$|^Var - (Keyboard|Height|Width)$";
}

// Every port page names the variable sources and the notes in the window's
// language: each data selector's first items, each first-key selector's
// items, and the keyboard's C keys, which read as the first-key selector
// reads the same note (without its blank).
void TestScreenFit::namesInLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, pitchClasses);
    QFETCH(QStringList, sources);
    QFETCH(QString, foreign);
    const Language translations(language);
    const auto bench = fullUnit();
    QVERIFY(bench);
    MainWindow *w = bench->window.get();
    Ui_MainWindow *ui = w->ui;
    w->show();
    settle();
    const QRegularExpression foreignName(foreign);

    QStringList found;
    QSet<QString> shownSources;
    // Takes in the selectors of hidden pages too, as only their items are read, so no page has to
    // be brought up.
    for (const QComboBox *combo : w->findChildren<QComboBox *>()) {
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            if (foreignName.match(item).hasMatch())
                found << combo->objectName() + QStringLiteral(": \"") + item + QLatin1Char('"');
            if (item.startsWith(QLatin1String("Var - "))) {
                shownSources.insert(item);
                // The length is tested first, since sources[i] must not be read past the end. A
                // source has to stand at its own place in the list, not merely occur in it.
                if (i >= sources.size() || item != sources[i])
                    found << combo->objectName() + QStringLiteral(": \"%1\" as item %2")
                                                       .arg(item).arg(i);
            }
        }
    }

    // This array and the next are both indexed by port, so their order has to follow the pages of
    // the tab widget.
    const QComboBox *firstKeys[] = {ui->startKeyComboBox, ui->startKeyComboBox_2,
                                    ui->startKeyComboBox_3};
    const QSpinBox *keyCounts[] = {ui->nKeysSpinBox, ui->nKeysSpinBox_2, ui->nKeysSpinBox_3};
    QCOMPARE(ui->midiTabWidget->count(), 3);
    for (int port = 0; port < 3; ++port) {
        const QComboBox *firstKey = firstKeys[port];
        QCOMPARE(firstKey->count(), 128);
        for (int n = 0; n < 128; ++n) {
            // Twelve notes make an octave, counted from -1. Note 60 is 60 % 12 = 0 and 60 / 12 - 1
            // = 4, so "C 4"; note 0 is "C -1" and note 127 is "G 9".
            const QString name = pitchClasses[n % 12] + QLatin1Char(' ')
                               + QString::number(n / 12 - 1);
            if (firstKey->itemText(n) != name)
                found << firstKey->objectName() + QStringLiteral(": \"%1\" for note %2")
                                                      .arg(firstKey->itemText(n)).arg(n);
        }
        QStringList expectedKeys;
        const int start = firstKey->currentIndex();
        // The keyboard ends at note 127 even if the number of keys would reach further. Starting
        // at 36 with 25 keys, the C keys are 36, 48 and 60, expected as "C2", "C3" and "C4".
        for (int n = start; n < std::min(128, start + keyCounts[port]->value()); ++n) {
            if (n % 12 == 0)
                expectedKeys << firstKey->itemText(n).remove(QLatin1Char(' '));
        }
        QStringList keyTexts;
        for (const KeyboardKey *key : ui->midiTabWidget->widget(port)
                                          ->findChildren<KeyboardKey *>()) {
            // Only the C keys carry a text; a text on any other key would make the lists differ.
            if (!key->text().isEmpty())
                keyTexts << key->text();
        }
        // findChildren() does not return the keys by pitch, so both lists are sorted before they
        // are compared.
        keyTexts.sort();
        expectedKeys.sort();
        // Without this, a range that holds no C would compare two empty lists and pass without
        // testing anything.
        QVERIFY(!expectedKeys.isEmpty());
        QCOMPARE(keyTexts, expectedKeys);
    }
    QVERIFY2(noneFound(found), qPrintable(QStringLiteral("%1 found").arg(found.size())));
    // The loop above judges only the sources it meets; this also catches one that no selector
    // offers.
    QCOMPARE(shownSources, QSet<QString>(sources.cbegin(), sources.cend()));
}

// The tests run on a laptop screen of their own when they run offscreen.
int main(int argc, char *argv[])
{
    // Only the plain value is replaced. A platform given with options of its own, or another
    // platform, is left as it is.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) {
        QFile config(QStringLiteral("laptopscreen.json"));
        if (config.open(QIODevice::WriteOnly))
            config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,)"
                         R"( "height": 740, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        // Has to be set before the application object exists, because that object reads the
        // variable when it is built. This is why main() is written out here.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFileInfo(config).absoluteFilePath().toUtf8());
    }
    QApplication app(argc, argv);
    // Needs the application object, and has to come before the tests, as initTestCase() checks the
    // application's font.
    applyFormFont();
    TestScreenFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
