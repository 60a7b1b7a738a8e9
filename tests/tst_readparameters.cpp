// Reading the unit's identity and every parameter into the window.

#include "tests/tst_readout_fixture.h"

#include "editors/keyboard.h"
#include "editors/keyboardkey.h"
#include "app/messages.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextStream>

using readout::Bench;
using readout::readIndex;

namespace {

using Profile = QMap<int, int>;
using readout::Message;

// A unit whose values differ from the window's defaults almost everywhere.
Profile typicalUnit()
{
    return {
        {1, 5},                         // five beams
        {2, 52}, {3, 3},                // threshold 436
        {4, 25},                        // 75 frames per second
        {5, 11}, {6, 10},               // speeds shown as 8 and 7
        {7, 40}, {8, 3}, {9, 7},
        {10, 5},                        // position and glide inverted
        {11, 33}, {12, 9},
        {15, 0}, {16, 1}, {17, 9}, {18, 2}, {19, 52}, {20, 3},
        {21, 12}, {22, 100}, {23, 70},
        {74, 10}, {75, 110}, {76, 20}, {77, 120}, {78, 30}, {79, 100},
        {80, 11}, {81, 22}, {82, 33}, {83, 44}, {84, 0x29},
        {90, 0}, {106, 63},             // beam 1 at 0.0
        {91, 127}, {107, 0},            // beam 2 at -793.7
        {128, 60}, {128 + 32 + 3, 100},
        // Port 3: notes channel 5, note fixed at 64, velocity from the combos.
        {40, 5}, {41, 64}, {42, 1}, {29, 0x02},
        // Port 1's beams 1, 3, 5, ... enabled.
        {65, 0x55}, {66, 0x2A}, {67, 0x01},
    };
}

// Values the widgets cannot show as they are.
Profile edgeUnit()
{
    return {
        {2, 0}, {3, 30},                // threshold 3840
        {5, 0}, {6, 127}, {18, 60}, {19, 0},
        {12, 0}, {15, 1}, {16, 2},
        {104, 64}, {120, 0},            // beam 15 at -800.0
        {105, 64}, {121, 125},          // beam 16 at 800.0
    };
}

Profile roughSmoothingUnit()
{
    return {{19, 127}, {5, 127}};
}

QWidget *formWidget(MainWindow *w, const QString &name)
{
    return w->findChild<QWidget *>(name);
}

QStringList markedKeys(QWidget *page)
{
    QStringList marked;
    for (KeyboardKey *key : page->findChildren<KeyboardKey *>()) {
        if (key->isHidden())
            continue;
        const QList<QLabel *> found = key->findChildren<QLabel *>();
        if (!found.isEmpty())
            marked << found.first()->text();
    }
    marked.sort();
    return marked;
}

int visibleKeys(QWidget *page)
{
    int n = 0;
    for (KeyboardKey *key : page->findChildren<KeyboardKey *>())
        n += !key->isHidden();
    return n;
}

QString lastLogLine()
{
    QFile file(logFileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

class TestReadParameters : public QObject
{
    Q_OBJECT

private slots:
    void readRequestsInOrder();
    void widgetValues_data();
    void widgetValues();
    void membersFromUnit();
    void clampedValuesNotWrittenBack();
    void detectionWrittenBack_data();
    void detectionWrittenBack();
    void portPairs_data();
    void portPairs();
    void secondReadReplacesKeyboards();
    void firmwareChecks_data();
    void firmwareChecks();
    void identityShown_data();
    void identityShown();
    void startAndPause_data();
    void startAndPause();
    void progressTotalIsThePlan_data();
    void progressTotalIsThePlan();
    void unitFallsSilentInFill_data();
    void unitFallsSilentInFill();
    void lostAnswerCostsOneTry_data();
    void lostAnswerCostsOneTry();
    void closeDuringReadOut();
    void screenshot();

private:
    std::unique_ptr<Bench> bench;
    QString benchProfile;
};

// The routine's own reads: the identity twice, the port count, the check
// pass exactly; the fill pass and the tail in their order, between which the
// slots of the widgets may read as well. Indices from 128 go as (0xB7, 126, i - 128).
void TestReadParameters::readRequestsInOrder()
{
    Bench b;
    b.setParameters({{1, 8}, {127, 4}});
    QVERIFY(b.connect());
    QCOMPARE(b.read(false), 0);

    QList<int> head = {123, 124, 125, 126, 125, 126, 123, 124, 127};
    for (int i = 1; i <= 9; ++i)
        head << i;
    for (int i = 15; i <= 22; ++i)
        head << i;
    head << 10 << 11 << 12;
    for (int i = 74; i <= 79; ++i)
        head << i;
    for (int i = 0; i < 16; ++i)
        head << 90 + i << 106 + i;
    head << 127;
    for (int p = 0; p < 3; ++p) {
        head << 25 + p << 28 + p;
        for (int i = 31 + 9 * p; i <= 39 + 9 * p; ++i)
            head << i;
        for (int i = 65 + 3 * p; i <= 67 + 3 * p; ++i)
            head << i;
        for (int i = 128 + 16 * p; i <= 143 + 16 * p; ++i)
            head << i;
    }
    QCOMPARE(head.size(), 9 + 149);

    QList<int> fill = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 11, 74, 75, 76, 77, 78, 79,
                       15, 16, 17, 18, 20, 21, 22};
    for (int p = 0; p < 3; ++p) {
        fill << 25 << 26 << 27 << 31 + 9 * p << 34 + 9 * p << 37 + 9 * p << 28 + p;
        for (int k : {1, 2, 4, 5, 7, 8})
            fill << 31 + 9 * p + k;
        fill << 65 + 3 * p << 66 + 3 * p << 67 + 3 * p;
        for (int i = 0; i < 8; ++i)
            fill << 128 + 16 * p + i;
    }
    for (int i = 128; i < 176; ++i)
        fill << i;
    for (int i = 0; i < 16; ++i)
        fill << 90 + i << 106 + i;
    fill << 23 << 23 << 19 << 80 << 81 << 82 << 83 << 84 << 80 << 81 << 82 << 83;
    for (int k = 0; k < 6; ++k)
        fill << 84;

    const QList<int> reads = b.reads();
    QCOMPARE(reads.mid(0, head.size()), head);
    // The rest holds the fill pass and the tail in order.
    int next = 0;
    for (int i = head.size(); i < reads.size() && next < fill.size(); ++i) {
        if (reads.at(i) == fill.at(next))
            ++next;
    }
    QCOMPARE(next, fill.size());

    for (const auto &s : b.sent()) {
        if (s.status() == 0xB7 && (s.data1() == 126 || s.data1() == 127))
            QVERIFY(s.data2() < 128);
    }
    QVERIFY(b.reads().contains(143 + 32));
    const QList<FakeMidiPlatform::Sent> sent = b.sent();
    const auto last = std::find_if(sent.cbegin(), sent.cend(),
                                   [](const auto &s) { return readIndex(s) == 175; });
    QCOMPARE(last->data1(), quint8(126));
    QCOMPARE(last->data2(), quint8(47));
    QCOMPARE(b.watcher.count(), 0);
}

void TestReadParameters::widgetValues_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const char *profile, const char *widget, const char *property,
                        const QVariant &expected) {
        QTest::addRow("%s %s.%s", profile, widget, property)
            << QString(profile) << QString(widget) << QString(property) << expected;
    };
    // 128 * p3 + p2
    row("typical", "detLevelSlider", "value", 436);
    row("typical", "detLevelspinBox", "value", 436);
    // p4 + 50
    row("typical", "FPSSlider", "value", 75);
    row("typical", "FPSspinBox", "value", 75);
    // ceil(p5 ^ (1 / 1.32)) + 1, ceil(p6 ^ (1 / 1.31)) + 1
    row("typical", "minTimeSlider", "value", 8);
    row("typical", "maxTimeSlider", "value", 7);
    // Shown as 8, which its slider's slot writes back as 13.
    row("typical", "unit:5", "value", 13);
    row("typical", "accuracySpinBox", "value", 40);
    row("typical", "accuracySpinBox", "enabled", true);
    row("typical", "hardAmpComboBox", "currentIndex", 3);
    row("typical", "releaseSlider", "value", 7);
    row("typical", "invertPosXCheckBox", "checked", true);
    row("typical", "invertWidthXCheckBox", "checked", false);
    row("typical", "invertGlideXCheckBox", "checked", true);
    row("typical", "enableAngFilterCheckBox", "checked", true);
    row("typical", "stabGlideSlider", "value", 33);
    row("typical", "minPosXSpinBox", "value", 10);
    row("typical", "maxPosXSpinBox", "value", 110);
    row("typical", "minWidthXSpinBox", "value", 20);
    row("typical", "maxWidthXSpinBox", "value", 120);
    row("typical", "minGlideXSpinBox", "value", 30);
    row("typical", "maxGlideXSpinBox", "value", 100);
    row("typical", "modulationZComboBox", "currentIndex", 1);
    row("typical", "nbAbsoluteLabel", "hidden", false);
    row("typical", "invertZCheckBox", "checked", true);
    row("typical", "stabZSlider", "value", 9);
    // 40 - p18, on a range widened to 40
    row("typical", "ampZSlider", "value", 38);
    row("typical", "ampZSpinBox", "maximum", 40);
    // integer part of 40 - p19 ^ (1 / 1.3) + 1, on the range 1..40 of firmware 8.03
    row("typical", "smoothZSlider", "value", 20);
    row("typical", "smoothZSpinBox", "minimum", 1);
    row("typical", "smoothZSlider", "maximum", 40);
    row("typical", "filterZSlider", "value", 3);
    row("typical", "minHeightSpinBox", "value", 12);
    row("typical", "maxHeightSpinBox", "value", 100);
    row("typical", "centerHeightSpinBox", "value", 70);
    row("typical", "centerHeightSpinBox", "hidden", false);
    row("typical", "subPosXSpinBox", "value", 11);
    row("typical", "subWidthXSpinBox", "value", 22);
    row("typical", "subGlideXSpinBox", "value", 33);
    row("typical", "subHeightSpinBox", "value", 44);
    // bits of p84: 0, 3 and 5
    row("typical", "activSubEffect11CheckBox", "checked", true);
    row("typical", "activSubEffect12CheckBox", "checked", false);
    row("typical", "activSubEffect31CheckBox", "checked", false);
    row("typical", "activSubEffect32CheckBox", "checked", true);
    row("typical", "activSubEffect41CheckBox", "checked", false);
    row("typical", "activSubEffect42CheckBox", "checked", true);
    // ((high - 63) * 128 + low) / 10
    row("typical", "angleDoubleSpinBox_1", "value", 0.0);
    row("typical", "angleDoubleSpinBox_2", "value", -793.7);
    row("typical", "angleDoubleSpinBox_3", "value", -55.0);
    row("typical", "nBeamsXComboBox", "currentIndex", 4);
    row("typical", "angleDoubleSpinBox_5", "hidden", false);
    row("typical", "angleDoubleSpinBox_6", "hidden", true);
    row("typical", "X4Z0_ComboBox_3", "hidden", false);
    row("typical", "X5Z0_ComboBox_3", "hidden", true);
    row("typical", "enable6Button_2", "hidden", true);
    row("typical", "X0Z0_ComboBox", "currentIndex", 60);
    row("typical", "X3Z0_ComboBox_3", "currentIndex", 100);
    row("typical", "X7Z0_ComboBox_2", "currentIndex", 48 + 12 + 7);
    // Port 3's notes: channel index, fixed value + 6, variable source as it is.
    row("typical", "ChanNoteComboBox_2", "currentIndex", 5);
    row("typical", "NoteNoteComboBox_2", "currentIndex", 70);
    row("typical", "VelNoteComboBox_2", "currentIndex", 1);
    // The unit's default port 1 modes: flags 0x29.
    row("typical", "NoteNoteComboBox", "currentIndex", 0);
    row("typical", "VelNoteComboBox", "currentIndex", 127 + 6);
    row("typical", "ControlCC1ComboBox", "currentIndex", 1 + 6);
    row("typical", "ValCC1ComboBox", "currentIndex", 3);
    row("typical", "ControlCC2ComboBox", "currentIndex", 7 + 6);
    row("typical", "ValCC2ComboBox", "currentIndex", 2);
    // Mask 0x5555: beam 1 on, beam 2 off.
    row("typical", "enable1Button", "styleSheet",
        "QPushButton {background-color:#aaaa00;}QPushButton {border:1px solid #aa5500;}"
        "QPushButton:hover {background-color:#bb8800;}"
        "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");
    row("typical", "enable2Button", "styleSheet",
        "QPushButton {background-color:#555555;}QPushButton {border:1px solid #888;}"
        "QPushButton:hover {background-color:#777;}"
        "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");
    row("typical", "thereminEnabPushButton", "styleSheet",
        "QPushButton {background-color:#336;} QPushButton:hover {background-color:#bb8800;} "
        "QPushButton:pressed {background-color:#bb0000;}");

    // Clamped to the widgets' ranges, and the unit keeps its own values.
    row("edge", "detLevelSlider", "value", 3000);
    row("edge", "detLevelspinBox", "value", 3000);
    row("edge", "unit:2", "value", 0);
    row("edge", "unit:3", "value", 30);
    row("edge", "minTimeSlider", "value", 1);
    row("edge", "maxTimeSlider", "value", 25);
    row("edge", "unit:6", "value", 127);
    row("edge", "ampZSlider", "value", 1);
    row("edge", "unit:18", "value", 60);
    row("edge", "smoothZSlider", "value", 40);
    row("edge", "smoothZSpinBox", "value", 40);
    row("edge", "unit:19", "value", 0);
    row("edge", "enableAngFilterCheckBox", "checked", false);
    row("edge", "accuracySpinBox", "enabled", false);
    row("edge", "modulationZComboBox", "currentIndex", 0);
    row("edge", "nbAbsoluteLabel", "hidden", true);
    row("edge", "invertZCheckBox", "checked", false);
    row("edge", "angleDoubleSpinBox_15", "value", -800.0);
    row("edge", "angleDoubleSpinBox_16", "value", 800.0);
    row("rough", "smoothZSlider", "value", 1);
    row("rough", "minTimeSlider", "value", 15);
}

void TestReadParameters::widgetValues()
{
    QFETCH(QString, profile);
    QFETCH(QString, widget);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    // One read-out per profile; its rows follow one another.
    if (!bench || benchProfile != profile) {
        bench.reset();
        bench = std::make_unique<Bench>();
        bench->setParameters(profile == "typical" ? typicalUnit()
                             : profile == "edge"  ? edgeUnit()
                                                  : roughSmoothingUnit());
        QVERIFY(bench->connect());
        QCOMPARE(bench->read(false), 0);
        benchProfile = profile;
    }
    QVariant actual;
    if (widget.startsWith("unit:")) {
        actual = bench->unit->unit.parameter(widget.mid(5).toInt());
    } else {
        QWidget *w = formWidget(bench->window.get(), widget);
        QVERIFY2(w, qPrintable(widget));
        actual = property == "hidden" ? QVariant(w->isHidden()) : w->property(qPrintable(property));
    }
    QCOMPARE(actual, expected);
}

void TestReadParameters::membersFromUnit()
{
    bench.reset();
    Bench b;
    b.setParameters(typicalUnit());
    QVERIFY(b.connect());
    QCOMPARE(b.read(false), 0);
    MainWindow *w = b.window.get();
    // Every cell holds what the unit reported, the substitutes' too.
    const int cache[14] = {33, 10, 110, 20, 120, 30, 100, 11, 22, 33, 12, 70, 100, 44};
    for (int k = 0; k < 14; ++k)
        QCOMPARE(w->spinValueCache[k], cache[k]);
    QCOMPARE(w->sentAngles[0], 0.0);
    QCOMPARE(w->sentAngles[1], -793.7);
    QCOMPARE(w->sentAngles[15], 75.0);
    QCOMPARE(w->beamEnableMasks[0], 0x5555);
    QCOMPARE(w->beamEnableMasks[2], 0xFFFF);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(w->portEnableStates[p], 0x01);
    QVERIFY(!w->updatingUi);
    QVERIFY(!w->ui->midiInComboBox->isEnabled());
    QVERIFY(!w->ui->midiOutComboBox->isEnabled());
    QVERIFY(w->ui->actionAuto_Calibration->isEnabled());
    QVERIFY(w->ui->actionSave_in_Memory->isEnabled());
    QVERIFY(w->ui->menuCommands->isEnabled());
    QVERIFY(!w->ui->actionLoad_now->isVisible());
}

// A slider shows a value beyond its range clamped, without running its slot,
// which would write the clamped value over the unit's own.
void TestReadParameters::clampedValuesNotWrittenBack()
{
    bench.reset();
    Bench b;
    b.setParameters(edgeUnit());
    QVERIFY(b.connect());
    const Ui_MainWindow *ui = b.window->ui;
    QSignalSpy threshold(ui->detLevelSlider, &QSlider::valueChanged);
    QSignalSpy selectivity(ui->maxTimeSlider, &QSlider::valueChanged);
    QSignalSpy amplitude(ui->ampZSlider, &QSlider::valueChanged);
    QSignalSpy smoothing(ui->smoothZSlider, &QSlider::valueChanged);
    QSignalSpy frameRate(ui->FPSSlider, &QSlider::valueChanged);
    QCOMPARE(b.read(false), 0);
    QCOMPARE(ui->detLevelSlider->value(), 3000);
    QCOMPARE(ui->ampZSlider->value(), 1);
    QCOMPARE(ui->smoothZSlider->value(), 40);
    for (const QSignalSpy *spy : {&threshold, &selectivity, &amplitude, &smoothing})
        QCOMPARE(spy->count(), 0);
    // A value within the range runs the slot as a user's change would.
    QCOMPARE(frameRate.count(), 1);
}

void TestReadParameters::detectionWrittenBack_data()
{
    QTest::addColumn<Profile>("unit");
    QTest::addColumn<QList<Message>>("writes");
    QTest::addColumn<int>("gain");   // the combo's index after

    // From the window's defaults: threshold 10, 90 frames per second, times
    // 15 and 25, release 4, no gain, angle filter on.
    QTest::newRow("typical") << typicalUnit()
                             << QList<Message>{{0xB0, 16, 52}, {0xB0, 17, 3}, {0xB0, 20, 25},
                                               {0xB0, 18, 13}, {0xB0, 19, 10}, {0xB0, 15, 3},
                                               {0xB0, 21, 7}}
                             << 3;
    // Values beyond the sliders are not written; the filter is switched off.
    QTest::newRow("edge") << edgeUnit()
                          << QList<Message>{{0xB0, 20, 10}, {0xB0, 18, 0}, {0xB0, 21, 2},
                                            {0xB0, 24, 0}}
                          << 0;
    // A gain beyond the list leaves the combo without an item: nothing to send.
    QTest::newRow("gain beyond the list")
        << Profile{{8, 9}, {2, 10}, {3, 0}, {4, 40}, {5, 32}, {6, 64}, {9, 4}}
        << QList<Message>{} << -1;
}

// Every slider, check box and the gain combo that the read-out changes runs
// its slot, which writes the value shown back to the unit.
void TestReadParameters::detectionWrittenBack()
{
    QFETCH(Profile, unit);
    QFETCH(QList<Message>, writes);
    QFETCH(int, gain);
    bench.reset();
    Bench b;
    b.setParameters(unit);
    QVERIFY(b.connect());
    QCOMPARE(b.read(false), 0);

    QList<Message> detection;
    for (const Message &m : readout::messagesOf(b.writes())) {
        // (0xB0, 23) is the glide stabilisation of the X-axis effects.
        const bool detectionSetting = m[0] == 0xB0 && m[1] >= 15 && m[1] <= 24 && m[1] != 23;
        if (detectionSetting || (m[0] == 0xB1 && m[1] == 32))
            detection << m;
    }
    QCOMPARE(detection, writes);
    QCOMPARE(b.watcher.count(), 0);
    QCOMPARE(b.window->ui->hardAmpComboBox->currentIndex(), gain);
}

void TestReadParameters::portPairs_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<QList<bool>>("ports");   // tabs 1, 2 enabled; keyboards 0..2

    QTest::newRow("2") << 2 << 0 << QList<bool>{false, false, true, false, false};
    QTest::newRow("3") << 3 << 1 << QList<bool>{true, false, true, true, false};
    QTest::newRow("4") << 4 << 2 << QList<bool>{true, true, true, true, true};
}

void TestReadParameters::portPairs()
{
    QFETCH(int, pairs);
    QFETCH(int, comboIndex);
    QFETCH(QList<bool>, ports);
    bench.reset();
    Bench b;
    // Notes within each keyboard's keys: 48 on for Port 1, 0 on for the others.
    Profile unit{{127, pairs}, {1, 6}, {65, 0}, {66, 0}, {67, 0}};
    for (int i = 0; i < 6; ++i) {
        unit.insert(144 + i, 10 + i);
        unit.insert(160 + i, 20 + i);
    }
    b.setParameters(unit);
    QVERIFY(b.connect());
    QCOMPARE(b.read(false), 0);
    MainWindow *w = b.window.get();

    QCOMPARE(w->ui->nbPortsCombo->currentIndex(), comboIndex);
    QCOMPARE(w->ui->midiTabWidget->isTabEnabled(1), ports[0]);
    QCOMPARE(w->ui->midiTabWidget->isTabEnabled(2), ports[1]);
    QCOMPARE(w->ui->midiTabWidget->currentIndex(), 0);
    QWidget *const pages[3] = {w->ui->notesScrollArea, w->ui->notesScrollArea_2,
                               w->ui->notesScrollArea_3};
    for (int p = 0; p < 3; ++p) {
        QCOMPARE(w->keyboards[p] != nullptr, ports[2 + p]);
        if (ports[2 + p]) {
            // Six beams: the keys of their notes are marked.
            QCOMPARE(markedKeys(pages[p]),
                     (QStringList{"(1)", "(2)", "(3)", "(4)", "(5)", "(6)"}));
        } else {
            QCOMPARE(visibleKeys(pages[p]), 0);
        }
    }
    // Notes of every port are shown in their combos, whatever the port count.
    QCOMPARE(w->noteCombos[2][5]->currentIndex(), 25);

    const bool twoPairs = pairs == 2;
    QCOMPARE(w->trackedWidgets[8]->isHidden(), twoPairs);
    int maskMessages = 0;
    for (const auto &s : b.sent())
        maskMessages += s.status() == 0xB4 && s.data1() <= 2;
    QCOMPARE(maskMessages, twoPairs ? 3 : 0);
    // All sixteen beams of Port 1 play on a unit with two pairs.
    QCOMPARE(w->beamEnableMasks[0], twoPairs ? 0xFFFF : 0);
    QCOMPARE(b.unit->unit.parameter(67), twoPairs ? 3 : 0);
}

void TestReadParameters::secondReadReplacesKeyboards()
{
    bench.reset();
    Bench b;
    b.setParameters({{1, 3}});
    QVERIFY(b.connect());
    QCOMPARE(b.read(false), 0);
    b.unit->unit.setParameter(128, 70);
    QCOMPARE(b.read(false), 0);
    QTest::qWait(20);   // the old keys go with the event loop
    MainWindow *w = b.window.get();
    QCOMPARE(w->findChildren<Keyboard *>().size(), 3);
    // Port 1: 60 keys from note 48 (the session's defaults); beam 1 now on note 70.
    QCOMPARE(visibleKeys(w->ui->notesScrollArea), w->ui->nKeysSpinBox->value());
    QCOMPARE(markedKeys(w->ui->notesScrollArea), (QStringList{"(1)", "(2)", "(3)"}));
    QCOMPARE(w->ui->X0Z0_ComboBox->currentIndex(), 70);
}

void TestReadParameters::firmwareChecks_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("latest");
    QTest::addColumn<bool>("showInfo");
    QTest::addColumn<int>("answer");      // to the update offer
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("updateRequested");

    const int no = QMessageBox::No, yes = QMessageBox::Yes;
    const QString offer = "Firmware outdated", required = "Update Required",
                  info = "ZT4Q connected - Device information";
    QTest::newRow("8.02 refused") << 8 << 2 << -1 << true << no << -1
                                  << QStringList{required} << false;
    QTest::newRow("7.50 refused") << 7 << 50 << -1 << false << no << -1
                                  << QStringList{required} << false;
    QTest::newRow("offer declined") << 8 << 3 << 805 << true << no << 0
                                    << QStringList{offer, info} << false;
    QTest::newRow("offer accepted") << 8 << 3 << 805 << true << yes << -1
                                    << QStringList{offer} << true;
    QTest::newRow("no offer on a re-read") << 8 << 3 << 805 << false << yes << 0
                                           << QStringList{} << false;
    QTest::newRow("nothing newer") << 8 << 5 << 805 << true << yes << 0
                                   << QStringList{info} << false;
    QTest::newRow("no web version") << 8 << 3 << -1 << true << yes << 0
                                    << QStringList{info} << false;
    QTest::newRow("offer declined, then refused") << 8 << 2 << 805 << true << no << -1
                                                  << QStringList{offer, required} << false;
}

void TestReadParameters::firmwareChecks()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, latest);
    QFETCH(bool, showInfo);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QStringList, boxes);
    QFETCH(bool, updateRequested);
    bench.reset();
    Bench b;
    b.setParameters({{125, major}, {126, minor}});
    QVERIFY(b.connect());
    b.window->latestFirmwareVersion = latest;
    b.watcher.answer(QMessageBox::StandardButton(answer));
    QCOMPARE(b.read(showInfo), result);

    QStringList titles;
    for (const auto &seen : b.watcher.seen())
        titles << seen.title;
    QCOMPARE(titles, boxes);
    QCOMPARE(b.window->updateRequested, updateRequested);
    for (const auto &seen : b.watcher.seen()) {
        if (seen.title == "Firmware outdated") {
            QCOMPARE(seen.icon, QMessageBox::Question);
            QCOMPARE(seen.text,
                     QStringLiteral("ZT4Q - S/N: 1234 - Firmware version: %1.%2\n\n"
                                    "The new firmware version 8.05 is available.\n\n"
                                    "Your ZT4Q will be updated automatically, do you want to "
                                    "continue?\n\n(Firmware updates may be necessary to keep "
                                    "using the last software version)")
                         .arg(major)
                         .arg(minor, 2, 10, QChar('0')));
        } else if (seen.title == "Update Required") {
            QCOMPARE(seen.icon, QMessageBox::Warning);
            QCOMPARE(seen.text,
                     QStringLiteral("Firmware outdated: you must update your firmware (v8.03 "
                                    "or higher) to use this version of the software.\nCurrent "
                                    "firmware version: %1.%2")
                         .arg(major)
                         .arg(minor, 2, 10, QChar('0')));
        }
    }
    if (result == -1) {
        // Nothing beyond the identity was read; the identity is kept.
        QCOMPARE(b.reads(), (QList<int>{123, 124, 125, 126, 125, 126, 123, 124}));
        QCOMPARE(comZt4q.versionPart(ComHwZt4q::FirmwareMajor), major);
        QCOMPARE(comZt4q.versionPart(ComHwZt4q::FirmwareMinor), minor);
        QCOMPARE(b.window->keyboards[0], nullptr);
        QVERIFY(!b.window->trackedWidgets[0]->isEnabled());
        QVERIFY(!b.window->ui->midiTabWidget->isTabEnabled(1));
    }
}

void TestReadParameters::identityShown_data()
{
    QTest::addColumn<int>("serial");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("webBase");   // in the session file; empty: none
    QTest::addColumn<QString>("shownSerial");
    QTest::addColumn<QString>("shownVersion");
    QTest::addColumn<QString>("resources");
    QTest::addColumn<bool>("serialButton");

    QTest::newRow("short serial, built-in address")
        << 42 << 8 << 3 << QString() << "0042" << "8.03"
        << "https://updates.zt4q.invalid/Ressources/" << false;
    QTest::newRow("no serial set, address of the session")
        << 16383 << 9 << 10 << "http://127.0.0.1:8123" << "16383" << "9.10"
        << "http://127.0.0.1:8123/Ressources/" << true;
}

void TestReadParameters::identityShown()
{
    QFETCH(int, serial);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, webBase);
    QFETCH(QString, shownSerial);
    QFETCH(QString, shownVersion);
    QFETCH(QString, resources);
    QFETCH(bool, serialButton);
    bench.reset();
    QVariantMap session = fixture::returningUser();
    if (webBase.isEmpty())
        session.remove("Global Settings/WebBaseAddress");
    else
        session.insert("Global Settings/WebBaseAddress", webBase);
    Bench b(session);
    b.setParameters({{123, serial >> 7}, {124, serial & 0x7F}, {125, major}, {126, minor}});
    QVERIFY(b.connect());
    QCOMPARE(b.read(true), 0);

    QCOMPARE(comZt4q.versionPart(ComHwZt4q::SerialNumber), serial);
    QCOMPARE(b.window->ui->statusLabel->text(),
             "ZT4Q connected: Firmware version: " + shownVersion + " - S/N: " + shownSerial);
    QVERIFY(lastLogLine().endsWith(" > ZT4Q Connected - SN: " + shownSerial + " - FW:"
                                   + shownVersion));
    QCOMPARE(b.watcher.count(), 1);
    QCOMPARE(b.watcher.last().icon, QMessageBox::Information);
    QCOMPARE(b.watcher.last().text, "ZT4Q - S/N: " + shownSerial + "\n\nFirmware version: "
                                        + shownVersion
                                        + "\n\nFind the version notes and manual at:\n"
                                        + resources);
    QCOMPARE(!b.window->ui->SNButton->isHidden(), serialButton);
}

void TestReadParameters::startAndPause_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<bool>>("actions");   // start enabled, visible; pause enabled, visible

    QTest::newRow("running") << 0 << QList<bool>{false, false, true, true};
    QTest::newRow("paused") << 1 << QList<bool>{true, true, false, false};
    QTest::newRow("neither") << 2 << QList<bool>{false, true, false, true};
}

void TestReadParameters::startAndPause()
{
    QFETCH(int, state);
    QFETCH(QList<bool>, actions);
    bench.reset();
    Bench b;
    b.setParameters({{0, state}});
    QVERIFY(b.connect());
    QCOMPARE(b.read(false), 0);
    const Ui_MainWindow *ui = b.window->ui;
    QCOMPARE((QList<bool>{ui->actionStart->isEnabled(), ui->actionStart->isVisible(),
                          ui->actionPause->isEnabled(), ui->actionPause->isVisible()}),
             actions);
    // A value other than "running" is read once more before it is used.
    QCOMPARE(b.reads().count(0), state == 0 ? 1 : 2);
}

void TestReadParameters::progressTotalIsThePlan_data()
{
    QTest::addColumn<Profile>("unit");
    QTest::addColumn<bool>("shownBefore");   // the window shows the unit as it is
    QTest::addColumn<bool>("calibration");   // the read-out that ends a calibration
    QTest::newRow("running") << Profile{{0, 0}} << true << false;
    QTest::newRow("paused") << Profile{{0, 1}} << true << false;
    QTest::newRow("neither running nor paused") << Profile{{0, 2}} << true << false;
    QTest::newRow("two port pairs, one beam") << Profile{{127, 2}, {1, 1}} << true << false;
    QTest::newRow("three port pairs, 16 beams, paused")
        << Profile{{127, 3}, {1, 16}, {0, 1}} << true << false;
    QTest::newRow("after a calibration") << Profile{{1, 8}} << true << true;
    // The fill's slots write the form's values back and read them.
    QTest::newRow("first read-out of the window") << typicalUnit() << false << false;
}

// The status label counts the read-out's own requests, one by one, against
// a total that, once shown, stays as it is and is the number of requests the
// read-out sent.
void TestReadParameters::progressTotalIsThePlan()
{
    QFETCH(Profile, unit);
    QFETCH(bool, shownBefore);
    QFETCH(bool, calibration);
    bench.reset();
    auto b = std::make_unique<Bench>();
    b->setParameters(unit);
    QVERIFY(b->connect());
    if (shownBefore)
        QCOMPARE(b->read(false), 0);
    b->unit->unit.setHand(SimHand::Cue, 3000);
    QStringList shown;   // the label as each read request left
    auto forward = b->unit->platform.onSend;
    b->unit->platform.onSend = [&](const QString &out, quint8 s, quint8 d1, quint8 d2) {
        if (readIndex({QString(), quint32(s | d1 << 8 | d2 << 16), 0}) >= 0)
            shown << b->window->ui->statusLabel->text();
        forward(out, s, d1, d2);
    };
    if (calibration)
        b->window->learnOneAngle(0);
    else
        QCOMPARE(b->read(false), 0);

    static const QRegularExpression reading(
        QStringLiteral("^Reading the ZT4Q\\.\\.\\. (\\d+)(?: / (\\d+))?$"));
    const auto first = std::find_if(shown.cbegin(), shown.cend(), [](const QString &text) {
        return reading.match(text).hasMatch();
    });
    QVERIFY(first != shown.cend());
    const QStringList readout = shown.mid(int(first - shown.cbegin()));
    int done = 0;
    int total = -1;
    for (const QString &text : readout) {
        const auto match = reading.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const int now = match.captured(1).toInt();
        // A request of the read-out counts one; a read of a slot none.
        QVERIFY2(now == done + 1 || (!shownBefore && now == done), qPrintable(text));
        done = now;
        if (match.hasCaptured(2)) {
            if (total < 0)
                total = match.captured(2).toInt();
            QCOMPARE(match.captured(2).toInt(), total);
        } else {
            QCOMPARE(total, -1);
        }
    }
    QCOMPARE(done, total);
    if (shownBefore)
        QCOMPARE(int(readout.size()), total);
    else
        QVERIFY(readout.size() > total);
    QVERIFY(b->window->ui->statusLabel->text().startsWith(
        QStringLiteral("ZT4Q connected: Firmware version: ")));
}

void TestReadParameters::unitFallsSilentInFill_data()
{
    QTest::addColumn<int>("index");   // the unit falls silent at its read in the fill pass
    QTest::addColumn<QList<int>>("enableStates");   // the enable bytes kept after it

    // The enable bytes before the read-out are 0x11, 0x12, 0x13; the unit's are 0x01.
    QTest::newRow("frame rate") << 4 << QList<int>{0x11, 0x12, 0x13};
    QTest::newRow("Port 3's enable byte") << 26 << QList<int>{0x01, 0x12, 0x13};
    QTest::newRow("Port 1's mask") << 66 << QList<int>{0x01, 0x01, 0x01};
}

// The fill stops at the silent read: nothing after it reaches a widget, a
// member or the unit; the tail runs and the read-out fails once.
void TestReadParameters::unitFallsSilentInFill()
{
    QFETCH(int, index);
    QFETCH(QList<int>, enableStates);
    bench.reset();
    Bench b;
    b.setParameters(typicalUnit());
    QVERIFY(b.connect());
    MainWindow *w = b.window.get();
    const int fps = w->ui->FPSSlider->value();
    const int minTime = w->ui->minTimeSlider->value();
    for (int p = 0; p < 3; ++p) {
        w->portEnableStates[p] = 0x11 + p;
        w->beamEnableMasks[p] = 0x123 + p;
    }
    for (int &v : w->spinValueCache)
        v = 99;
    for (double &a : w->sentAngles)
        a = 12.5;
    // Its first read is in the check pass, its second in the fill pass.
    b.rules << Bench::Rule{index, 2, 1, std::nullopt};
    b.clearSent();
    QCOMPARE(w->readDeviceParameters(false), 1);

    const QList<ModalWatcher::Seen> seen = b.watcher.seen();
    QVERIFY(!seen.isEmpty());
    QVERIFY2(seen.size() <= 5, qPrintable(QString::number(seen.size())));
    QVERIFY(seen.last().text.startsWith("ZT4Q Parameters cannot be read."));
    QVERIFY(seen.last().text.endsWith("Error code: 10702"));
    for (int i = 0; i + 1 < seen.size(); ++i)
        QVERIFY(seen.at(i).text.endsWith("Warning code: 505"));

    // From the silent read on, the tool only asked: no write, no byte above 127.
    const QList<FakeMidiPlatform::Sent> sent = b.sent();
    int silentAt = -1;
    int seenOf = 0;
    for (int i = 0; i < sent.size() && silentAt < 0; ++i) {
        if (readIndex(sent.at(i)) == index && ++seenOf == 2)
            silentAt = i;
    }
    QVERIFY(silentAt >= 0);
    for (int i = silentAt; i < sent.size(); ++i) {
        QVERIFY2(readIndex(sent.at(i)) >= 0, qPrintable(QString::number(sent.at(i).message, 16)));
        QVERIFY(sent.at(i).data2() < 128);
    }

    // Nothing after the failed read was shown or kept.
    QCOMPARE(w->ui->minTimeSlider->value(), index == 4 ? minTime : 8);
    if (index == 4)
        QCOMPARE(w->ui->FPSSlider->value(), fps);
    QCOMPARE((QList<int>{w->portEnableStates[0], w->portEnableStates[1], w->portEnableStates[2]}),
             enableStates);
    QCOMPARE(w->beamEnableMasks[0], 0x123);
    QCOMPARE(w->spinValueCache[11], 99);
    for (double a : w->sentAngles)
        QCOMPARE(a, 12.5);
    QCOMPARE(w->ui->X0Z0_ComboBox->currentIndex(), 0);
    QVERIFY(w->ui->statusLabel->text() != QStringLiteral("ZT4Q connected: Firmware version: 8.03 - S/N: 1234"));
}

void TestReadParameters::lostAnswerCostsOneTry_data()
{
    QTest::addColumn<int>("index");     // whose answer is lost once
    QTest::addColumn<int>("request");   // at its n-th read
    QTest::newRow("identity") << 125 << 1;
    QTest::newRow("check pass") << 4 << 1;
    QTest::newRow("fill pass") << 4 << 2;
}

// One answer lost on the way: its read's second try gets the value, and the
// read-out goes on to its end with no message and the unit still connected.
void TestReadParameters::lostAnswerCostsOneTry()
{
    QFETCH(int, index);
    QFETCH(int, request);
    bench.reset();
    // The first read-out changes the widgets, whose slots may read too; the
    // second one is the reference.
    const std::unique_ptr<Bench> read = readout::connectedBench(typicalUnit());
    QVERIFY(read);
    Bench &b = *read;
    QCOMPARE(b.read(false), 0);
    const int reads = b.reads().count(index);
    MainWindow *w = b.window.get();
    // As outside the connection: a read that times out disconnects the window.
    QObject::connect(&comZt4q, &ComHwZt4q::comFailed, w, &MainWindow::setDisconnectedState,
                     Qt::UniqueConnection);
    QFile::remove(logFileName());
    w->ui->statusLabel->clear();
    b.rules << Bench::Rule{index, request, 1, SimFault::silence()};
    b.clearSent();
    const int result = w->readDeviceParameters(false);
    QObject::disconnect(&comZt4q, &ComHwZt4q::comFailed, w, nullptr);

    QCOMPARE(result, 0);
    QCOMPARE(b.watcher.count(), 0);
    QVERIFY(comZt4q.isConnected());
    QCOMPARE(b.reads().count(index), reads + 1);
    QFile log(logFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QCOMPARE(text.count(QStringLiteral("CheckFeedback fail - CommIndex = %1: try no2").arg(index & 0x7F)), 1);
    QVERIFY(!text.contains(QStringLiteral("try no3")));
    QCOMPARE(w->ui->statusLabel->text(),
             QStringLiteral("ZT4Q connected: Firmware version: 8.03 - S/N: 1234"));
}

// A close while the unit is being read ends the read-out quietly: nothing is
// asked of the unit after the close, and no box follows the window.
void TestReadParameters::closeDuringReadOut()
{
    bench.reset();
    Bench b;
    b.setParameters(typicalUnit());
    QVERIFY(b.connect());
    MainWindow *w = b.window.get();
    w->show();
    qsizetype closedAt = -1;
    const auto forward = b.unit->platform.onSend;
    b.unit->platform.onSend = [&, forward](const QString &out, quint8 s, quint8 d1, quint8 d2) {
        forward(out, s, d1, d2);
        if (closedAt == -1 && readout::Message{s, d1, d2} == readout::readRequest(30)) {
            closedAt = 0;
            QTimer::singleShot(0, w, [&] {
                closedAt = b.sent().size();
                w->close();
            });
        }
    };
    b.clearSent();
    w->readDeviceParameters(false);
    QVERIFY(closedAt > 0);
    // Once the request under way is answered.
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(b.watcher.count(), 0);
    QCOMPARE(b.sent().size(), closedAt);
}

// The window as the simulated unit fills it, for a look by eye.
void TestReadParameters::screenshot()
{
    bench.reset();
    Bench b;
    b.setParameters(typicalUnit());
    QVERIFY(b.connect());
    b.window->resize(1400, 900);
    b.window->show();
    QCOMPARE(b.read(false), 0);
    QTest::qWait(50);
    const QString path = qEnvironmentVariable("ZT4Q_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("ZT4Q_SCREENSHOT names no file");
    QVERIFY(b.window->grab().save(path));
}

QTEST_MAIN(TestReadParameters)
#include "tst_readparameters.moc"
