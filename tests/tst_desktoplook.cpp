// The look of the tool on a Linux desktop: Qt's file dialog readable under
// the window's dark sheet, disabled controls dimmed, Qt's own texts in the
// session language, the version notes the build ships, and the language
// menu's mark.

#include "tests/tst_look_fixture.h"
#include "tests/tst_readout_fixture.h"

#include "editors/keyboardkey.h"
#include "mainwindow/versiondialog.h"
#include "ui_versiondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cmath>
#include <memory>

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

} // namespace

class TestDesktopLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { applyFormFont(); }
    void init() { fixture::resetDeviceState(); }
    void fileDialogReadable();
    void disabledLooksDimmed_data();
    void disabledLooksDimmed();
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
    QTest::newRow("fr") << "fr" << "Ce que fait cette version :";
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
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("fr") << "fr";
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
