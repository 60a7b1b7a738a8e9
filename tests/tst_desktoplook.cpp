// The look of the tool on a Linux desktop: Qt's file dialog readable under
// the window's dark sheet, the unit's busy and lost boxes dark, disabled
// controls dimmed, check boxes and radio buttons in three looks, disabled
// selectors and no live control during the runs, the menu titles and the
// status line during the runs, a tool bar whole at rest, a run's lock
// that moves nothing, a bar that keeps its places when the unit is lost and
// during F5, and labels broken between words, the status of a read-out, Qt's own texts in the
// session language, the version notes the build ships, and the language
// menu's mark.

#include "tests/tst_calibration_fixture.h"
#include "tests/tst_firmware_fixture.h"
#include "tests/tst_look_fixture.h"
#include "tests/tst_readout_fixture.h"

#include "editors/keyboardkey.h"
#include "mainwindow/versiondialog.h"
#include "presets/savemaindialog.h"
#include "presets/savenotesdialog.h"
#include "ui_versiondialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cmath>
#include <memory>
#include <optional>

using readout::Bench;

namespace {

double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
         + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `rect` of `w` with its background: the
// commonest colour there against the colour that stands out most from it.
double textContrast(QWidget *w, const QRect &rect)
{
    const QImage image = w->grab(rect).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(background, it.key()));
    return best;
}

// The commonest colour of `image`.
QRgb dominant(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb found = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            found = it.key();
        }
    }
    return found;
}

QRgb brightest(const QImage &image)
{
    QRgb found = qRgb(0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (luminance(image.pixel(x, y)) > luminance(found))
                found = image.pixel(x, y);
    return found;
}

// How a check box's or radio button's indicator looks: the colour of its
// box, and its brightest colour (the frame, or the tick or dot).
struct IndicatorLook {
    QRgb box;
    QRgb mark;
    double markContrast;   // of the brightest colour inside the box against the box
};

IndicatorLook indicatorLook(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton *>(button);
    const QRect area = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    // Over what lies behind the button.
    QWidget *under = button->parentWidget();
    const QImage image =
        under->grab(QRect(button->mapTo(under, area.topLeft()), area.size())).toImage();
    // Inside the frame, where the box and its mark are.
    const QImage inside = image.copy(image.rect().adjusted(3, 3, -3, -3));
    const QRgb box = dominant(inside);
    return {box, brightest(image), contrast(box, brightest(inside))};
}

bool distinct(const IndicatorLook &a, const IndicatorLook &b)
{
    return contrast(a.box, b.box) >= 1.5 || contrast(a.mark, b.mark) >= 1.5;
}

QString rgbText(QRgb rgb)
{
    return QColor(rgb).name();
}

// The combo boxes of the window that a user sees now.
QList<QComboBox *> shownCombos(QWidget *w)
{
    QList<QComboBox *> found;
    for (QComboBox *combo : w->findChildren<QComboBox *>()) {
        if (combo->isVisible() && !combo->visibleRegion().isEmpty())
            found << combo;
    }
    return found;
}

// A combo box drawn disabled: the field of the sheets' disabled rule.
bool looksDisabled(QComboBox *combo)
{
    return dominant(combo->grab().toImage()) == qRgb(0x20, 0x20, 0x20);
}

// Learns beam 1's angle, runs `measure` while the window waits for the hand,
// then stops.
void learnWhile(Bench &b, const std::function<void()> &measure)
{
    MainWindow *w = b.window.get();
    // Once the unit is told to detect, the window waits for the hand.
    calibration::onSent(
        b, [](const QString &t) { return t == QStringLiteral("C0 00 00"); },
        [measure, w] {
            measure();
            w->on_actionStopCal_triggered();
        });
    w->learnOneAngle(0);
}

// Runs `measure` inside a run that holds the lock: Learn One Angle while it
// waits for the hand (Stop shows), or a read-out at its last request (the
// last of the seven reads of parameter 84). False when the read-out failed.
bool measureInRun(Bench &b, bool calibration, const std::function<void()> &measure)
{
    if (calibration) {
        learnWhile(b, measure);
        return true;
    }
    auto seen = std::make_shared<int>(0);
    calibration::onSent(
        b, [seen](const QString &t) { return t == QStringLiteral("p84") && ++*seen == 7; },
        measure);
    return b.read(false) == 0;
}

// One row for each session language.
void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("fr") << "fr";
}

// One row for each session language, width (the session's default and the
// form's) and run named in the column `column`.
void addRunRows(const char *column, std::initializer_list<const char *> runs)
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>(column);
    QTest::addColumn<int>("width");
    for (const char *language : {"en", "fr"}) {
        for (int width : {1150, 1342}) {
            for (const char *run : runs)
                QTest::addRow("%s %d %s", language, width, run)
                    << QString::fromLatin1(language) << QString::fromLatin1(run) << width;
        }
    }
}

// Shows the window `width` wide, its tool bar laid out; false when it does
// not show or the bar is not that wide.
bool showAtWidth(MainWindow *w, int width)
{
    w->show();
    w->resize(width, 718);
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    QTest::qWait(50);
    return w->ui->toolBar->width() == width;
}

// The menus of the menu bar whose titles are bright, by name.
QStringList brightTitles(MainWindow *w)
{
    QStringList names;
    for (QAction *title : w->ui->menuBar->actions()) {
        if (title->menu() && title->isEnabled())
            names << title->menu()->objectName();
    }
    return names;
}

// The titles that show otherwise than their menus are set.
QStringList titlesUnlikeTheirMenus(MainWindow *w)
{
    QStringList names;
    for (QAction *title : w->ui->menuBar->actions()) {
        if (title->menu() && title->isEnabled() != title->menu()->isEnabled())
            names << title->menu()->objectName();
    }
    return names;
}

// Where the tool bar's buttons and separators, the tab row and the page on
// screen are, one line each. Start, Pause and Stop share the bar's first
// place: whichever of them shows is listed as that place.
QStringList windowLayout(MainWindow *w)
{
    const auto place = [w](const QWidget *widget) {
        const QRect r(widget->mapTo(w, QPoint()), widget->size());
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    Ui_MainWindow *ui = w->ui;
    QToolBar *bar = ui->toolBar;
    const QList<QAction *> first{ui->actionStart, ui->actionPause, ui->actionStopCal};
    QStringList lines;
    int separator = 0;
    for (QAction *action : bar->actions()) {
        const QWidget *button = bar->widgetForAction(action);
        if (!button || !button->isVisible())
            continue;
        const QString name = first.contains(action) ? QStringLiteral("start, pause or stop")
                             : action->isSeparator()
                                 ? QStringLiteral("separator %1").arg(++separator)
                                 : action->objectName();
        lines << name + QStringLiteral(": ") + place(button);
    }
    lines << QStringLiteral("tab row: ") + place(ui->tabWidget->tabBar())
          << QStringLiteral("page: ") + place(ui->tabWidget->currentWidget());
    return lines;
}

// The tool bar's actions that are on offer but not on the bar itself.
QStringList inTheExtension(MainWindow *w)
{
    QToolBar *bar = w->ui->toolBar;
    QStringList names;
    for (QAction *action : bar->actions()) {
        const QWidget *button = bar->widgetForAction(action);
        if (!action->isSeparator() && action->isVisible() && !(button && button->isVisible()))
            names << action->objectName();
    }
    const auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    if (extension && extension->isVisible())
        names << QStringLiteral("(extension shown)");
    return names;
}

} // namespace

class TestDesktopLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyFormFont(); }
    void init() { fixture::resetDeviceState(); }
    void fileDialogReadable();
    void unitBoxesDark_data();
    void unitBoxesDark();
    void disabledLooksDimmed_data();
    void disabledLooksDimmed();
    void indicatorLooks_data();
    void indicatorLooks();
    void combosDuringRuns_data();
    void combosDuringRuns();
    void nothingLiveDuringRuns_data();
    void nothingLiveDuringRuns();
    void menuTitlesDuringRuns_data();
    void menuTitlesDuringRuns();
    void runStatusStaysOverMenus_data();
    void runStatusStaysOverMenus();
    void toolBarWholeAtRest_data();
    void toolBarWholeAtRest();
    void lockMovesNothing_data();
    void lockMovesNothing();
    void toolBarKeepsItsPlaces_data();
    void toolBarKeepsItsPlaces();
    void toolBarLabelsBreakBetweenWords_data();
    void toolBarLabelsBreakBetweenWords();
    void readoutStatus_data();
    void readoutStatus();
    void qtTextsInTheSessionLanguage_data();
    void qtTextsInTheSessionLanguage();
    void versionNotesShipped_data();
    void versionNotesShipped();
    void languageMarked_data();
    void languageMarked();
};

// Qt's own file dialog, opened on the window as the mapping and firmware
// files are: its folder list, side bar, header and name field read clearly.
void TestDesktopLook::fileDialogReadable()
{
    Bench bench;
    MainWindow *w = bench.window.get();
    w->show();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("presets")));
    for (const char *name : {"default.zt4qmap", "live set.zt4qmap"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(w, QStringLiteral("Load mapping"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(files && sidebar && name);
    QTRY_VERIFY(files->model()->rowCount(files->rootIndex()) == 3);
    name->setText(QStringLiteral("live set"));
    QTest::qWait(50);

    // An entry's text, right of its icon, whose colours would stand out
    // whatever the text's.
    const auto entryText = [](QAbstractItemView *view, const QModelIndex &index) {
        QRect rect = view->visualRect(index);
        rect.setLeft(rect.left() + view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view) + 8);
        return rect;
    };
    const QModelIndex first = files->model()->index(0, 0, files->rootIndex());
    const QModelIndex place = sidebar->model()->index(0, 0);
    const struct {
        const char *what;
        QWidget *widget;
        QRect rect;
    } texts[] = {
        {"folder entry", files->viewport(), entryText(files, first)},
        {"side bar entry", sidebar->viewport(), entryText(sidebar, place)},
        // "Size": the first section carries the sort arrow.
        {"header", files->header(),
         QRect(files->header()->sectionViewportPosition(1), 0, files->header()->sectionSize(1),
               files->header()->height())},
        {"file name", name, name->rect()},
    };
    keepPicture(&dialog, QStringLiteral("file dialog"));
    for (const auto &text : texts) {
        QVERIFY2(!text.rect.isEmpty(), text.what);
        const double ratio = textContrast(text.widget, text.rect);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: contrast %2")
                                              .arg(QLatin1String(text.what)).arg(ratio)));
    }
}

void TestDesktopLook::unitBoxesDark_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("code");
    for (const char *language : {"en", "fr"}) {
        QTest::addRow("%s 504 busy", language) << QString::fromLatin1(language) << 504;
        QTest::addRow("%s 505 lost", language) << QString::fromLatin1(language) << 505;
    }
}

// The boxes of a read that finds the unit busy (504) or gets no answer
// (505) are raised by the device protocol without a window of their own;
// they have the window's dark look all the same, their text readable.
void TestDesktopLook::unitBoxesDark()
{
    QFETCH(QString, language);
    QFETCH(int, code);
    const Language translations(language);
    const auto bench = readout::connectedBench();
    QVERIFY(bench);
    MainWindow *w = bench->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QImage box;
    QImage text;
    bench->watcher.answerWith([&](QWidget *modal) {
        box = modal->grab().toImage();
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            text = box.copy(QRect(label->mapTo(modal, QPoint()), label->size()));
        keepPicture(modal, QStringLiteral("box %1 %2").arg(code).arg(language));
        static_cast<QMessageBox *>(modal)->buttons().first()->click();
    });
    if (code == 504) {
        // An earlier exchange still unanswered.
        comZt4q.setWaitingFeedback(true);
    } else {
        for (int i = 0; i < 3; ++i)
            bench->unit->unit.scriptFault(SimFault::silence());
    }
    QCOMPARE(comZt4q.readParameter(4), -1);

    QCOMPARE(bench->watcher.count(), 1);
    const QString message = code == 504 ? QObject::tr("Timeout - Device is Busy")
                                        : QObject::tr("Timeout - No communication with Device");
    QCOMPARE(bench->watcher.last().text,
             message + QStringLiteral("\n\nWarning code: %1").arg(code));
    QVERIFY(!box.isNull() && !text.isNull());
    const QRgb background = dominant(box);
    QVERIFY2(luminance(background) < 0.05, qPrintable(rgbText(background)));
    QCOMPARE(dominant(text), background);
    QVERIFY2(contrast(background, brightest(text)) >= 4.5, qPrintable(rgbText(brightest(text))));
}

void TestDesktopLook::disabledLooksDimmed_data()
{
    QTest::addColumn<QString>("widget");
    // A button of the top strip, of the angle table and of a port page, a
    // check box, a label and a slider of the settings panel, a beam enable
    // button, a tool-bar button and a key of the keyboard.
    for (const char *name : {"mainSaveAsButton", "learn_1", "saveNotesPresetButton",
                             "invertZCheckBox", "FPSLabel", "FPSSlider", "enable1Button",
                             "tool bar", "key"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each kind of control looks different once disabled, as during
// calibrations and read-outs.
void TestDesktopLook::disabledLooksDimmed()
{
    QFETCH(QString, widget);
    const auto bench = readout::connectedBench();
    QVERIFY(bench);
    MainWindow *w = bench->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget *control = nullptr;
    if (widget == QLatin1String("tool bar"))
        control = w->ui->toolBar->widgetForAction(w->ui->actionSave_in_Memory);
    else if (widget == QLatin1String("key"))
        control = w->ui->scrollAreaWidgetContents_11->findChild<KeyboardKey *>();
    else
        control = w->findChild<QWidget *>(widget);
    QVERIFY(control);
    QVERIFY(control->isVisible());
    // The text of a check box or a tool button: their indicator and icon dim
    // by themselves.
    QRect area = control->rect();
    if (auto *check = qobject_cast<QCheckBox *>(control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        area = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    } else if (qobject_cast<QToolButton *>(control)) {
        area.setTop(area.bottom() - control->fontMetrics().height() - 3);
    }
    control->setEnabled(true);
    QTest::qWait(20);
    const QImage enabled = control->grab(area).toImage();
    control->setEnabled(false);
    QTest::qWait(20);
    const QImage disabled = control->grab(area).toImage();
    QCOMPARE(disabled.size(), enabled.size());
    QVERIFY(disabled != enabled);
}

void TestDesktopLook::indicatorLooks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    for (const char *language : {"en", "fr"}) {
        const auto row = [language](const char *where, const char *name) {
            QTest::addRow("%s %s %s", language, where, name)
                << QString::fromLatin1(language) << QString::fromLatin1(where)
                << QString::fromLatin1(name);
        };
        row("save main", "includeDetCheckBox");
        row("save notes", "user1Radio");
        // The settings panel's own, and a port page's with its own palette.
        row("window", "enableAngFilterCheckBox");
        row("window", "sendOnClickCheckBox");
    }
}

// Unchecked, checked and disabled (checked or not) look different at a
// glance, the tick or dot stands out from its box, and disabled is dimmer.
void TestDesktopLook::indicatorLooks()
{
    QFETCH(QString, language);
    QFETCH(QString, where);
    QFETCH(QString, name);
    const Language translations(language);
    const auto bench = readout::connectedBench();
    QVERIFY(bench);
    MainWindow *w = bench->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    std::unique_ptr<QDialog> dialog;
    if (where == QLatin1String("save main"))
        dialog = std::make_unique<SaveMainDialog>(0, w);
    else if (where == QLatin1String("save notes"))
        dialog = std::make_unique<SaveNotesDialog>(0, w);
    QWidget *top = w;
    if (dialog) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        top = dialog.get();
    }
    auto *button = top->findChild<QAbstractButton *>(name);
    QVERIFY(button);
    QVERIFY(button->isVisible());
    if (dialog)
        keepPicture(top, where + QStringLiteral(" ") + language);

    // A radio button of its group is unchecked on its own here.
    if (button->group())
        button->group()->setExclusive(false);
    const auto lookOf = [button](bool checked, bool enabled) {
        button->setEnabled(enabled);
        button->setChecked(checked);
        QTest::qWait(20);
        return indicatorLook(button);
    };
    const IndicatorLook unchecked = lookOf(false, true);
    const IndicatorLook checked = lookOf(true, true);
    const IndicatorLook checkedOff = lookOf(true, false);
    const IndicatorLook uncheckedOff = lookOf(false, false);
    const auto describe = [](const IndicatorLook &l) {
        return QStringLiteral("box %1 mark %2").arg(rgbText(l.box), rgbText(l.mark));
    };
    const QString looks = QStringLiteral("unchecked: %1; checked: %2; disabled checked: %3; "
                                         "disabled unchecked: %4")
                              .arg(describe(unchecked), describe(checked), describe(checkedOff),
                                   describe(uncheckedOff));
    QVERIFY2(checked.markContrast >= 3.0,
             qPrintable(QStringLiteral("tick contrast %1; %2").arg(checked.markContrast).arg(looks)));
    QVERIFY2(distinct(unchecked, checked), qPrintable(looks));
    QVERIFY2(distinct(checked, checkedOff), qPrintable(looks));
    QVERIFY2(distinct(unchecked, uncheckedOff), qPrintable(looks));
    QVERIFY2(distinct(checkedOff, uncheckedOff), qPrintable(looks));
    QVERIFY2(distinct(unchecked, checkedOff), qPrintable(looks));
    QVERIFY2(luminance(checkedOff.mark) < luminance(checked.mark), qPrintable(looks));
    QVERIFY2(luminance(uncheckedOff.mark) < luminance(unchecked.mark), qPrintable(looks));
}

void TestDesktopLook::combosDuringRuns_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("calibration");
    for (const char *language : {"en", "fr"}) {
        QTest::addRow("%s calibration", language) << QString::fromLatin1(language) << true;
        QTest::addRow("%s read-out", language) << QString::fromLatin1(language) << false;
    }
}

// A disabled selector looks disabled during a calibration (when all are)
// and during a read-out (the unit's ports), and one disabled at rest keeps
// its look when the run locks the window.
void TestDesktopLook::combosDuringRuns()
{
    QFETCH(QString, language);
    QFETCH(bool, calibration);
    const Language translations(language);
    // The unit's ports are disabled at rest while it is connected.
    const auto bench = readout::connectedBench({{1, 8}});
    QVERIFY(bench);
    Bench &b = *bench;
    MainWindow *w = b.window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(50);
    QHash<QComboBox *, QImage> atRest;
    for (QComboBox *combo : shownCombos(w)) {
        if (!combo->isEnabled())
            atRest.insert(combo, combo->grab().toImage());
    }
    QVERIFY(atRest.contains(w->ui->midiInComboBox));

    QStringList faults;
    int disabledSeen = 0;
    bool measured = false;
    const auto measure = [&] {
        if (measured)
            return;
        measured = true;
        QCoreApplication::processEvents();
        const QList<QComboBox *> combos = shownCombos(w);
        for (QComboBox *combo : combos) {
            if (calibration && combo->isEnabled())
                faults << combo->objectName() + QStringLiteral(" enabled");
            if (combo->isEnabled())
                continue;
            ++disabledSeen;
            if (!looksDisabled(combo))
                faults << combo->objectName() + QStringLiteral(" looks live");
            if (atRest.contains(combo) && combo->grab().toImage() != atRest.value(combo))
                faults << combo->objectName() + QStringLiteral(" changed its look");
        }
        if (calibration)
            keepPicture(w, QStringLiteral("calibration ") + language);
    };
    if (calibration) {
        learnWhile(b, measure);
    } else {
        calibration::onSent(
            b, [](const QString &t) { return t == QStringLiteral("p140"); }, measure);
        QCOMPARE(b.read(false), 0);
    }
    QVERIFY(measured);
    QVERIFY(disabledSeen >= 3);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
}

void TestDesktopLook::nothingLiveDuringRuns_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("calibration");
    for (const char *language : {"en", "fr"}) {
        QTest::addRow("%s calibration", language) << QString::fromLatin1(language) << true;
        QTest::addRow("%s read-out's last request", language)
            << QString::fromLatin1(language) << false;
    }
}

// During a calibration, and during the last request of a read-out, no
// control a user sees is live but the calibration's Stop, and no action of
// the menus but Stop and Quit.
void TestDesktopLook::nothingLiveDuringRuns()
{
    QFETCH(QString, language);
    QFETCH(bool, calibration);
    const Language translations(language);
    // Connected as at start-up, which enables Stop and the unit's commands.
    Bench b;
    MainWindow *w = b.window.get();
    w->refreshAllPorts();
    QVERIFY(comZt4q.isConnected());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget *const stop = w->ui->toolBar->widgetForAction(w->ui->actionStopCal);
    QStringList live;
    bool stopLive = false;
    bool measured = false;
    const auto measure = [&] {
        if (measured)
            return;
        measured = true;
        QCoreApplication::processEvents();
        for (QWidget *control : w->findChildren<QWidget *>()) {
            const bool isControl = qobject_cast<QAbstractButton *>(control)
                                   || qobject_cast<QComboBox *>(control)
                                   || qobject_cast<QAbstractSpinBox *>(control)
                                   || qobject_cast<QAbstractSlider *>(control)
                                   || qobject_cast<QLineEdit *>(control)
                                   || qobject_cast<QTabBar *>(control)
                                   || qobject_cast<KeyboardKey *>(control);
            // The tool bar's overflow arrow only lists its actions, checked below.
            const bool overflow = control->objectName() == QLatin1String("qt_toolbar_ext_button");
            if (isControl && !overflow && control != stop && control->isVisible()
                && !control->visibleRegion().isEmpty() && control->isEnabled())
                live << control->metaObject()->className() + QStringLiteral(" ")
                            + control->objectName();
        }
        for (QAction *action : w->findChildren<QAction *>()) {
            const bool ownDoor = action == w->ui->actionStopCal || action == w->ui->actionQuit;
            if (!ownDoor && action->isEnabled() && !action->associatedObjects().isEmpty()
                && !action->isSeparator() && !action->menu())
                live << action->objectName();
        }
        stopLive = w->ui->actionStopCal->isVisible() && w->ui->actionStopCal->isEnabled();
    };
    QVERIFY(measureInRun(b, calibration, measure));
    QVERIFY(measured);
    QVERIFY2(live.isEmpty(), qPrintable(live.join(QStringLiteral(", "))));
    QCOMPARE(stopLive, calibration);
}

void TestDesktopLook::menuTitlesDuringRuns_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QStringList>("bright");
    // Menu keeps Quit, Global settings keeps a calibration's Stop; nothing
    // else of the menus is live during a run.
    const QStringList quitOnly{QStringLiteral("menuMenu")};
    const QStringList withStop{QStringLiteral("menuMenu"), QStringLiteral("menuCommands")};
    for (const char *language : {"en", "fr"}) {
        const auto row = [language](const char *run, const QStringList &bright) {
            QTest::addRow("%s %s", language, run)
                << QString::fromLatin1(language) << QString::fromLatin1(run) << bright;
        };
        row("connection's read-out", quitOnly);
        row("read-out", quitOnly);
        row("calibration", withStop);
        row("updater's exit", quitOnly);
    }
}

// During every kind of run a menu title is dimmed exactly when nothing in its
// menu can be used; afterwards each title is as the window sets its menu.
void TestDesktopLook::menuTitlesDuringRuns()
{
    QFETCH(QString, language);
    QFETCH(QString, run);
    QFETCH(QStringList, bright);
    const Language translations(language);
    std::optional<QStringList> seen;
    bool duringRun = false;
    const auto measureIn = [&](MainWindow *w) {
        return [&, w] {
            if (seen)
                return;
            QCoreApplication::processEvents();
            duringRun = w->runInProgress();
            seen = brightTitles(w);
        };
    };
    MainWindow *w = nullptr;
    std::unique_ptr<Bench> bench;
    firmwarefixture::UpdaterWindow updater;
    if (run == QLatin1String("updater's exit")) {
        QVERIFY(updater.start());
        w = updater.w.get();
        // The unit is asked to leave its updater; the window then waits.
        firmwarefixture::atFirstRequest(*updater.unit, 0xC4, 0, [&] {
            QTimer::singleShot(0, w, measureIn(w));
            return true;
        });
        w->exitUpdaterMode();
    } else {
        bench = std::make_unique<Bench>();
        w = bench->window.get();
        // The first read-out, from the disconnected window; the others over a
        // unit connected as at start-up, which enables Stop.
        const bool connecting = run == QLatin1String("connection's read-out");
        if (!connecting) {
            w->refreshAllPorts();
            QVERIFY(comZt4q.isConnected());
        }
        if (run == QLatin1String("calibration")) {
            learnWhile(*bench, measureIn(w));
        } else {
            calibration::onSent(
                *bench, [](const QString &t) { return t == QStringLiteral("p84"); },
                measureIn(w));
            if (connecting)
                w->refreshAllPorts();
            else
                QCOMPARE(bench->read(false), 0);
        }
    }
    QVERIFY(seen);
    QVERIFY(duringRun);
    QCOMPARE(seen->join(QStringLiteral(", ")), bright.join(QStringLiteral(", ")));
    QVERIFY(!w->runInProgress());
    QCOMPARE(titlesUnlikeTheirMenus(w).join(QStringLiteral(", ")), QString());
}

void TestDesktopLook::runStatusStaysOverMenus_data()
{
    addLanguageRows();
}

// While Learn One Angle waits for the hand, the pointer goes over the menu
// titles, opens a menu and goes over its items: the run's status stays.
void TestDesktopLook::runStatusStaysOverMenus()
{
    QFETCH(QString, language);
    const Language translations(language);
    // Connected as at start-up: Stop keeps Global settings open.
    Bench bench;
    MainWindow *w = bench.window.get();
    w->refreshAllPorts();
    QVERIFY(comZt4q.isConnected());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QMenuBar *bar = w->ui->menuBar;
    QMenu *menu = w->ui->menuCommands;
    QString before;
    QString after;
    bool opened = false;
    bool closed = false;
    learnWhile(bench, [&] {
        before = w->ui->statusBar->currentMessage();
        for (QAction *title : bar->actions())
            QTest::mouseMove(bar, bar->actionGeometry(title).center());
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        opened = QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000);
        for (QAction *item : menu->actions()) {
            if (item->isVisible() && !item->isSeparator())
                QTest::mouseMove(menu, menu->actionGeometry(item).center());
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        closed = QTest::qWaitFor([menu] { return !menu->isVisible(); }, 5000);
        after = w->ui->statusBar->currentMessage();
    });
    QCOMPARE(before, MainWindow::tr("Waiting for interaction..."));
    QVERIFY(opened && closed);
    QCOMPARE(after, before);
}

void TestDesktopLook::toolBarWholeAtRest_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("connected");
    for (const char *language : {"en", "fr"}) {
        QTest::addRow("%s connected", language) << QString::fromLatin1(language) << true;
        QTest::addRow("%s not connected", language) << QString::fromLatin1(language) << false;
    }
}

// At the form's width the tool bar shows every button it offers, with or
// without a unit: none waits in the extension.
void TestDesktopLook::toolBarWholeAtRest()
{
    QFETCH(QString, language);
    QFETCH(bool, connected);
    const Language translations(language);
    Bench b;
    MainWindow *w = b.window.get();
    if (connected) {
        w->refreshAllPorts();
        QVERIFY(comZt4q.isConnected());
    }
    QVERIFY(showAtWidth(w, 1342));
    keepPicture(w, QStringLiteral("at rest ") + QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(inTheExtension(w).join(QStringLiteral(", ")), QString());
}

void TestDesktopLook::lockMovesNothing_data()
{
    addRunRows("run", {"learn one angle", "calibrate angles", "read-out"});
}

// A run's lock greys the window without moving anything: every tool-bar
// button, the tab row and the page stay where they were, Stop takes the
// place of Start and Pause, which stay hidden while it shows, and no action
// goes into the bar's extension or out of it. Measured throughout real runs
// over a unit with a hand on cue, as the user starts them; the
// calibrations start and pause detection in their steps.
void TestDesktopLook::lockMovesNothing()
{
    QFETCH(QString, language);
    QFETCH(QString, run);
    QFETCH(int, width);
    const Language translations(language);
    // Connected as at start-up: detection runs, Pause shows.
    Bench b;
    MainWindow *w = b.window.get();
    w->refreshAllPorts();
    QVERIFY(comZt4q.isConnected());
    b.unit->unit.setHand(SimHand::Cue, 3000);
    QVERIFY(showAtWidth(w, width));
    QVERIFY(w->ui->actionPause->isVisible());
    const QStringList before = windowLayout(w);
    const QStringList outside = inTheExtension(w);

    Ui_MainWindow *ui = w->ui;
    QToolBar *bar = ui->toolBar;
    QStringList faults;
    int locked = 0;
    int withStop = 0;
    const auto check = [&] {
        if (!w->runInProgress())
            return;
        // The layouts that the run's last change asked for, not those before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString moment = QStringLiteral("\"%1\": ").arg(ui->statusBar->currentMessage());
        for (const QString &line : windowLayout(w)) {
            if (!before.contains(line))
                faults << moment + line;
        }
        if (inTheExtension(w) != outside)
            faults << moment + QStringLiteral("in the extension ")
                          + inTheExtension(w).join(QStringLiteral(", "));
        if (!ui->tabWidget->tabBar()->isEnabled())
            ++locked;
        if (bar->widgetForAction(ui->actionStopCal)->isVisible()) {
            ++withStop;
            for (QAction *action : {ui->actionStart, ui->actionPause}) {
                if (action->isVisible() || bar->widgetForAction(action)->isVisible())
                    faults << moment + action->objectName() + QStringLiteral(" beside Stop");
            }
        }
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, w, check);
    watch.start(5);
    if (run == QLatin1String("learn one angle")) {
        b.watcher.answerValue(QStringLiteral("1"));
        ui->actionLearn_One_Angle->trigger();
    } else if (run == QLatin1String("calibrate angles")) {
        ui->actionAuto_Calibration->trigger();
    } else {
        QCOMPARE(b.read(false), 0);
    }
    watch.stop();
    keepPicture(w, QStringLiteral("after ") + QString::fromLatin1(QTest::currentDataTag()));

    QVERIFY(!w->runInProgress());
    QVERIFY(locked > 0);
    const bool calibration = run != QLatin1String("read-out");
    if (calibration) {
        QVERIFY(ui->statusBar->currentMessage().startsWith(MainWindow::tr("Calibration done!")));
        QVERIFY(withStop > 0);
    } else {
        QCOMPARE(withStop, 0);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QTest::qWait(20);
    QCOMPARE(windowLayout(w), before);
    QCOMPARE(inTheExtension(w), outside);
}

void TestDesktopLook::toolBarKeepsItsPlaces_data()
{
    addRunRows("change", {"unit lost in learn one angle", "F5"});
}

// The tool bar has a rest with a unit and one without, and a change of
// state goes from one to the other without stops between: a Learn One
// Angle whose unit falls silent while the window waits for the hand leaves
// the bar as the not-connected rest shows it, and F5 over a connected unit
// moves nothing and sends nothing into the extension from its start to its
// end, its read-out included.
void TestDesktopLook::toolBarKeepsItsPlaces()
{
    QFETCH(QString, language);
    QFETCH(QString, change);
    QFETCH(int, width);
    const Language translations(language);
    Bench b;
    MainWindow *w = b.window.get();
    QVERIFY(showAtWidth(w, width));
    const QStringList notConnected = windowLayout(w);
    const QStringList notConnectedOutside = inTheExtension(w);
    w->refreshAllPorts();
    QVERIFY(comZt4q.isConnected());
    QTest::qWait(50);
    const QStringList connected = windowLayout(w);
    const QStringList connectedOutside = inTheExtension(w);
    b.clearSent();

    if (change == QLatin1String("F5")) {
        // Each misplaced line with the status of the first moment it showed.
        QMap<QString, QString> faults;
        const auto check = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QStringList wrong;
            for (const QString &line : windowLayout(w)) {
                if (!connected.contains(line))
                    wrong << line;
            }
            if (inTheExtension(w) != connectedOutside)
                wrong << QStringLiteral("in the extension ")
                             + inTheExtension(w).join(QStringLiteral(", "));
            for (const QString &line : std::as_const(wrong)) {
                if (!faults.contains(line))
                    faults.insert(line, QStringLiteral("\"%1\": ").arg(w->ui->statusLabel->text()));
            }
        };
        // At every request of the read-out, and between them.
        auto forward = b.unit->platform.onSend;
        b.unit->platform.onSend = [&](const QString &out, quint8 s, quint8 d1, quint8 d2) {
            check();
            forward(out, s, d1, d2);
        };
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, w, check);
        watch.start(5);
        w->ui->actionUpdate_All->trigger();
        watch.stop();
        b.unit->platform.onSend = forward;
        QVERIFY(comZt4q.isConnected());
        QVERIFY(b.reads().size() > 300);
        QStringList found;
        for (auto it = faults.cbegin(); it != faults.cend(); ++it)
            found << it.value() + it.key();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QTest::qWait(20);
        QCOMPARE(windowLayout(w), connected);
        QCOMPARE(inTheExtension(w), connectedOutside);
        return;
    }
    // Silent for good from the state read that follows the start of
    // detection, when Stop shows.
    b.rules << Bench::Rule{0, 2, 1, std::nullopt};
    b.watcher.answerValue(QStringLiteral("1"));
    w->ui->actionLearn_One_Angle->trigger();
    QVERIFY(!w->runInProgress());
    QVERIFY(!comZt4q.isConnected());
    QCOMPARE(calibration::codes(b.watcher), QList<int>{505});
    QTest::qWait(20);
    keepPicture(w, QStringLiteral("after ") + QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(windowLayout(w), notConnected);
    QCOMPARE(inTheExtension(w), notConnectedOutside);
}

void TestDesktopLook::toolBarLabelsBreakBetweenWords_data()
{
    addLanguageRows();
}

// A label that goes on two lines keeps a dash with a word of its line: no
// line of a tool-bar label begins or ends with one.
void TestDesktopLook::toolBarLabelsBreakBetweenWords()
{
    QFETCH(QString, language);
    const Language translations(language);
    Bench b;
    const auto isDash = [](QChar c) { return c.category() == QChar::Punctuation_Dash; };
    QStringList faults;
    int twoLines = 0;
    for (QAction *action : b.window->ui->toolBar->actions()) {
        if (action->isSeparator())
            continue;
        const QStringList lines = action->iconText().split(QLatin1Char('\n'));
        twoLines += lines.size() > 1;
        for (const QString &line : lines) {
            const QString words = line.trimmed();
            if (words.isEmpty() || isDash(words.front()) || isDash(words.back()))
                faults << action->iconText().replace(QLatin1Char('\n'), QLatin1String(" / "));
        }
    }
    QVERIFY(twoLines > 0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestDesktopLook::readoutStatus_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reading");
    QTest::newRow("en") << "en" << "Reading the ZT4Q\\.\\.\\. (\\d+)(?: / (\\d+))?";
    QTest::newRow("fr") << "fr" << "Lecture du ZT4Q\\.\\.\\. (\\d+)(?: / (\\d+))?";
}

// From the first request of a read-out to its last the status label says
// the unit is being read, with the read-out's requests done and, once known,
// their total; the connected text follows.
void TestDesktopLook::readoutStatus()
{
    QFETCH(QString, language);
    QFETCH(QString, reading);
    const Language translations(language);
    Bench b;
    QVERIFY(b.connect());
    QStringList shown;
    auto forward = b.unit->platform.onSend;
    b.unit->platform.onSend = [&](const QString &out, quint8 s, quint8 d1, quint8 d2) {
        if (readout::readIndex({QString(), quint32(s | d1 << 8 | d2 << 16), 0}) >= 0)
            shown << b.window->ui->statusLabel->text();
        forward(out, s, d1, d2);
    };
    const QRegularExpression progress(QLatin1Char('^') + reading + QLatin1Char('$'));
    // The first read-out, whose fill writes what the form showed, and one of
    // a unit that the window already shows.
    for (int pass = 0; pass < 2; ++pass) {
        shown.clear();
        QCOMPARE(b.read(false), 0);
        QVERIFY(shown.size() > 300);
        int done = 0;
        int total = -1;
        for (int k = 0; k < shown.size(); ++k) {
            const auto match = progress.match(shown.at(k));
            QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("request %1: %2")
                                                       .arg(k + 1).arg(shown.at(k))));
            // The first pass's slots read as well; their reads do not count.
            const int now = match.captured(1).toInt();
            QVERIFY(now == done + 1 || (pass == 0 && now == done));
            done = now;
            if (match.hasCaptured(2) && total < 0)
                total = match.captured(2).toInt();
            QCOMPARE(match.hasCaptured(2) ? match.captured(2).toInt() : -1, total);
        }
        QCOMPARE(done, total);
        if (pass == 1)
            QCOMPARE(total, int(shown.size()));
        QVERIFY(b.window->ui->statusLabel->text().startsWith(
            MainWindow::tr("ZT4Q connected: Firmware version: ")));
    }
}

void TestDesktopLook::qtTextsInTheSessionLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("space");
    QTest::newRow("en") << "en" << "&Yes" << "Cancel" << "Space";
    QTest::newRow("fr") << "fr" << "&Oui" << "Annuler" << "Espace";
}

// Qt's standard buttons and key names follow the session language; the
// window's shortcuts stay the keys they are.
void TestDesktopLook::qtTextsInTheSessionLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, yes);
    QFETCH(QString, cancel);
    QFETCH(QString, space);
    const Language translations(language);
    QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
    Bench bench;
    const QKeySequence start = bench.window->ui->actionStart->shortcut();
    QCOMPARE(start, QKeySequence(Qt::Key_Space));
    QCOMPARE(start.toString(QKeySequence::NativeText), space);
    QCOMPARE(bench.window->ui->actionQuit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TestDesktopLook::versionNotesShipped_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("heading");
    QTest::newRow("en") << "en" << "What this version does:";
    QTest::newRow("fr") << "fr" << "Ce que fait cette version\u00a0:";
}

// A first start finds the build's notes beside the program, in the session
// language, and shows them without a warning.
void TestDesktopLook::versionNotesShipped()
{
    QFETCH(QString, language);
    QFETCH(QString, heading);
    const Language translations(language);
    ModalWatcher watcher;
    VersionDialog dialog(nullptr);
    QCOMPARE(watcher.count(), 0);
    const QStringList lines = dialog.ui->label->text().split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines.at(0), QStringLiteral("ZT4Q Raviv Ivez Iduvazure - version 3.54"));
    QVERIFY2(lines.contains(heading), qPrintable(lines.join(QLatin1Char('|'))));
}

void TestDesktopLook::languageMarked_data()
{
    addLanguageRows();
}

// The language menu marks the window's language; choosing the other one
// and not restarting keeps the mark where it is.
void TestDesktopLook::languageMarked()
{
    QFETCH(QString, language);
    QVariantMap session = fixture::returningUser();
    session.insert(QStringLiteral("lang"), language);
    Bench bench(session);
    Ui_MainWindow *ui = bench.window->ui;
    const bool french = language == QLatin1String("fr");
    QVERIFY(ui->actionEnglish->isCheckable() && ui->actionFrench->isCheckable());
    QCOMPARE(ui->actionEnglish->isChecked(), !french);
    QCOMPARE(ui->actionFrench->isChecked(), french);

    bench.watcher.answer(QMessageBox::No);
    (french ? ui->actionEnglish : ui->actionFrench)->trigger();
    QCOMPARE(bench.watcher.count(), 1);
    QCOMPARE(ui->actionEnglish->isChecked(), !french);
    QCOMPARE(ui->actionFrench->isChecked(), french);
    QCOMPARE(fixture::sessionValue(QStringLiteral("lang")).toString(),
             french ? QStringLiteral("en") : QStringLiteral("fr"));
}

QTEST_MAIN(TestDesktopLook)
#include "tst_desktoplook.moc"
