// Height (Z) and X-axis effect editors over the simulated unit: what each
// slider, spin box, combo and check box writes, what it reads back and
// shows, and how a failure is reported.

#include "tests/tst_readout_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

using readout::Bench;
using readout::child;
using readout::connectedBench;
using readout::Message;
using readout::messagesOf;

namespace {

using Profile = QMap<int, int>;

const QString feedbackText = QStringLiteral("No Feedback / Error on Feedback received.");
const QString selectInputText = QStringLiteral("No Feedback received / Select MIDI Input.");

// An edit of a spin box as the user finishes it.
void finishAt(QSpinBox *box, int value)
{
    box->setValue(value);
    emit box->editingFinished();
}

// A slider is moved; a spin box alone is edited and finished.
void setWidget(const Bench &b, const QString &name, int value)
{
    if (auto *slider = child<QSlider>(b, name))
        slider->setValue(value);
    else
        finishAt(child<QSpinBox>(b, name), value);
}

// The spin box that shows a slider's value, or the spin box itself.
QSpinBox *valueBox(const Bench &b, const QString &name)
{
    return child<QSpinBox>(b, QString(name).replace("Slider", "SpinBox"));
}

QList<int> shownCodes(const Bench &b)
{
    QList<int> codes;
    for (const auto &seen : b.watcher.seen())
        codes << seen.text.section(": ", -1).toInt();
    return codes;
}

SimFault wrongAnswer()
{
    return SimFault::wrongAnswer({0xB7, 99, 0, 1});
}

} // namespace

class TestHeightXEffects : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();
    void writes_data();
    void writes();
    void failures_data();
    void failures();
    void smoothingFollowsFirmware_data();
    void smoothingFollowsFirmware();
    void modulationAndInversion_data();
    void modulationAndInversion();
    void modulationGuard();
    void spinBoxesToSliders();
    void unchangedFinishSendsNothing();
    void unitStoresAnotherValue_data();
    void unitStoresAnotherValue();
    void failedWriteNotRepeated();
    void disconnectedSpinBoxes();
    void readAgainRefreshesCells();
    void bits_data();
    void bits();
    void bitFailures_data();
    void bitFailures();
    void readOutWritesBack();

private:
    void settingRows();
    // One read-out serves all rows of a table; each row's faults and
    // stored values are undone after it.
    Bench *tableBench();
    void keepInstead(Bench *b, int parameter, int stored);

    std::unique_ptr<Bench> shared;
    QByteArray sharedFunction;
    int hookedParameter = -1;
};

void TestHeightXEffects::init()
{
    // Only one window and unit at a time.
    if (shared && sharedFunction != QTest::currentTestFunction())
        shared.reset();
}

void TestHeightXEffects::cleanup()
{
    if (!shared)
        return;
    shared->rules.clear();
    if (hookedParameter >= 0)
        shared->unit->unit.setStoreHook(hookedParameter, {});
    hookedParameter = -1;
}

void TestHeightXEffects::cleanupTestCase()
{
    shared.reset();
}

Bench *TestHeightXEffects::tableBench()
{
    if (!shared) {
        shared = connectedBench();
        sharedFunction = QTest::currentTestFunction();
    } else {
        shared->clearSent();
        shared->watcher.clear();
    }
    return shared.get();
}

// The unit keeps `stored` whatever is written to the parameter; -1: what it gets.
void TestHeightXEffects::keepInstead(Bench *b, int parameter, int stored)
{
    if (stored < 0)
        return;
    b->unit->unit.setStoreHook(parameter, [stored](int) { return stored; });
    if (b == shared.get())
        hookedParameter = parameter;
}

// The unit's defaults after the read-out: smoothing 20, attack 10, amplitude
// 30, stabilisation 5, glide stabilisation 10; heights 0, 64, 127, 0; X
// ranges 0..127, substitutes 64, 0, 64.
void TestHeightXEffects::settingRows()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("value");
    QTest::addColumn<Message>("message");
    QTest::addColumn<int>("parameter");   // read back
    QTest::addColumn<int>("stored");      // what the unit keeps instead; -1: what it got
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, const char *widget, int value, Message message,
                        int parameter, int stored, int shown, int code, const QString &text) {
        QTest::newRow(name) << QString(widget) << value << message << parameter << stored
                            << shown << code << text;
    };
    const QString &select = selectInputText;
    const QString &feedback = feedbackText;
    row("smoothing 28", "smoothZSlider", 28, {0xB6, 15, 28}, 19, -1, 28, 1304, select);
    row("smoothing 1", "smoothZSlider", 1, {0xB6, 15, 120}, 19, -1, 1, 1304, select);
    row("smoothing, unit keeps 0", "smoothZSlider", 40, {0xB6, 15, 1}, 19, 0, 40, 1304, select);
    row("attack", "filterZSlider", 7, {0xB6, 48, 7}, 20, -1, 7, 1305, select);
    row("attack, unit keeps 9", "filterZSlider", 12, {0xB6, 48, 12}, 20, 9, 9, 1305, select);
    row("amplitude 1", "ampZSlider", 1, {0xB6, 32, 39}, 18, -1, 1, 1306, select);
    row("amplitude 40", "ampZSlider", 40, {0xB6, 32, 0}, 18, -1, 40, 1306, select);
    row("stabilisation", "stabZSlider", 3, {0xB6, 1, 3}, 17, -1, 3, 1307, select);
    row("glide stabilisation", "stabGlideSlider", 90, {0xB0, 23, 90}, 11, -1, 90, 1209,
        feedback);
    row("minimum height", "minHeightSpinBox", 20, {0xB6, 64, 20}, 21, -1, 20, 1300, feedback);
    row("centre height", "centerHeightSpinBox", 50, {0xB6, 66, 50}, 23, -1, 50, 1301, feedback);
    row("maximum height, unit keeps 90", "maxHeightSpinBox", 100, {0xB6, 65, 100}, 22, 90, 90,
        1302, feedback);
    row("substitute height", "subHeightSpinBox", 5, {0xB7, 3, 5}, 83, -1, 5, 1303, feedback);
    row("minimum position", "minPosXSpinBox", 10, {0xB0, 112, 10}, 74, -1, 10, 1210, feedback);
    row("maximum position", "maxPosXSpinBox", 100, {0xB0, 113, 100}, 75, -1, 100, 1211,
        feedback);
    row("minimum width", "minWidthXSpinBox", 11, {0xB0, 114, 11}, 76, -1, 11, 1212, feedback);
    row("maximum width", "maxWidthXSpinBox", 101, {0xB0, 115, 101}, 77, -1, 101, 1213, feedback);
    row("minimum glide", "minGlideXSpinBox", 12, {0xB0, 116, 12}, 78, -1, 12, 1217, feedback);
    row("maximum glide, unit keeps 50", "maxGlideXSpinBox", 102, {0xB0, 117, 102}, 79, 50, 50,
        1218, feedback);
    row("substitute position", "subPosXSpinBox", 13, {0xB7, 0, 13}, 80, -1, 13, 1214, feedback);
    row("substitute width", "subWidthXSpinBox", 14, {0xB7, 1, 14}, 81, -1, 14, 1215, feedback);
    row("substitute glide", "subGlideXSpinBox", 15, {0xB7, 2, 15}, 82, -1, 15, 1216, feedback);
}

void TestHeightXEffects::writes_data()
{
    settingRows();
}

void TestHeightXEffects::writes()
{
    QFETCH(QString, widget);
    QFETCH(int, value);
    QFETCH(Message, message);
    QFETCH(int, parameter);
    QFETCH(int, stored);
    QFETCH(int, shown);
    Bench *b = tableBench();
    QVERIFY(b);
    keepInstead(b, parameter, stored);
    setWidget(*b, widget, value);

    const QList<Message> written = messagesOf(b->writes());
    QVERIFY(!written.isEmpty());
    QCOMPARE(written.first(), message);
    QCOMPARE(b->reads().first(), parameter);
    QCOMPARE(b->unit->unit.parameter(parameter), stored >= 0 ? stored : message[2]);
    QCOMPARE(valueBox(*b, widget)->value(), shown);
    if (auto *slider = child<QSlider>(*b, widget)) {
        QCOMPARE(slider->value(), shown);
        // Moved to the value shown, the slider writes that too; a value it
        // cannot hold is shown clamped and not written over the unit's.
        QCOMPARE(written.size(), shown == value ? 1 : 2);
    }
    QCOMPARE(b->watcher.count(), 0);
}

void TestHeightXEffects::failures_data()
{
    settingRows();
}

// The read-back fails: the read's own message, then the editor's; no value
// is reverted, and the slider's spin box keeps what it showed.
void TestHeightXEffects::failures()
{
    QFETCH(QString, widget);
    QFETCH(int, value);
    QFETCH(Message, message);
    QFETCH(int, parameter);
    QFETCH(int, code);
    QFETCH(QString, text);
    Bench *b = tableBench();
    QVERIFY(b);
    b->rules << Bench::Rule{parameter, 1, 3, wrongAnswer()};
    QSpinBox *box = valueBox(*b, widget);
    const int before = box->value();
    setWidget(*b, widget, value);

    QCOMPARE(messagesOf(b->writes()), QList<Message>{message});
    QCOMPARE(shownCodes(*b), (QList<int>{506, code}));
    const ModalWatcher::Seen seen = b->watcher.last();
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.text, text + "\n\nWarning code: " + QString::number(code));
    if (auto *slider = child<QSlider>(*b, widget)) {
        QCOMPARE(slider->value(), value);
        QCOMPARE(box->value(), before);
    } else {
        QCOMPARE(box->value(), value);
    }
}

void TestHeightXEffects::smoothingFollowsFirmware_data()
{
    QTest::addColumn<int>("major");   // of the unit read; -1: none read
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sent");

    QTest::newRow("no unit read yet") << -1 << 0 << 10 << 7;
    QTest::newRow("8.02, refused") << 8 << 2 << 10 << 7;
    QTest::newRow("8.03") << 8 << 3 << 10 << 86;
    QTest::newRow("10.00") << 10 << 0 << 10 << 86;
}

void TestHeightXEffects::smoothingFollowsFirmware()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, value);
    QFETCH(int, sent);
    Bench b;
    QVERIFY(b.connect());
    if (major >= 0) {
        b.setParameters({{125, major}, {126, minor}});
        b.read(false);
    }
    b.clearSent();
    b.watcher.clear();
    b.window->ui->smoothZSlider->setValue(value);

    QCOMPARE(messagesOf(b.writes()).first(), (Message{0xB6, 15, sent}));
    QCOMPARE(b.window->ui->smoothZSpinBox->value(), value);
    QCOMPARE(b.watcher.count(), 0);
}

void TestHeightXEffects::modulationAndInversion_data()
{
    QTest::addColumn<Profile>("unit");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("target");     // combo index, or 1 for checked
    QTest::addColumn<int>("stored");     // what the unit keeps instead; -1: what it got
    QTest::addColumn<Message>("message");
    QTest::addColumn<int>("code");       // 0: none
    QTest::addColumn<bool>("labelShown");

    const Profile relative{{15, 1}, {16, 0}};
    const Profile absolute{{15, 0}, {16, 1}};
    QTest::newRow("absolute") << relative << "modulationZComboBox" << 1 << -1
                              << Message{0xB6, 16, 0} << 0 << true;
    QTest::newRow("absolute, not confirmed") << relative << "modulationZComboBox" << 1 << 1
                                             << Message{0xB6, 16, 0} << 1309 << true;
    QTest::newRow("relative") << absolute << "modulationZComboBox" << 0 << -1
                              << Message{0xB6, 16, 1} << 0 << false;
    QTest::newRow("relative, not confirmed") << absolute << "modulationZComboBox" << 0 << 0
                                             << Message{0xB6, 16, 1} << 1308 << false;
    QTest::newRow("inverted") << relative << "invertZCheckBox" << 1 << -1
                              << Message{0xB6, 127, 1} << 0 << false;
    QTest::newRow("inverted, not confirmed") << relative << "invertZCheckBox" << 1 << 0
                                             << Message{0xB6, 127, 1} << 1310 << false;
    QTest::newRow("not inverted, not confirmed") << absolute << "invertZCheckBox" << 0 << 1
                                                 << Message{0xB6, 127, 0} << 1311 << true;
}

void TestHeightXEffects::modulationAndInversion()
{
    QFETCH(Profile, unit);
    QFETCH(QString, widget);
    QFETCH(int, target);
    QFETCH(int, stored);
    QFETCH(Message, message);
    QFETCH(int, code);
    QFETCH(bool, labelShown);
    auto b = connectedBench(unit);
    QVERIFY(b);
    const int parameter = widget.startsWith("modulation") ? 15 : 16;
    keepInstead(b.get(), parameter, stored);
    if (auto *combo = child<QComboBox>(*b, widget))
        combo->setCurrentIndex(target);
    else
        child<QCheckBox>(*b, widget)->setChecked(target == 1);

    QCOMPARE(messagesOf(b->writes()), QList<Message>{message});
    QCOMPARE(b->reads(), QList<int>{parameter});
    QCOMPARE(shownCodes(*b), code ? QList<int>{code} : QList<int>{});
    if (code)
        QVERIFY(b->watcher.last().text.startsWith(selectInputText));
    QCOMPARE(!b->window->ui->nbAbsoluteLabel->isHidden(), labelShown);
}

// The read-out sets the combo under the guard and writes nothing back, also
// when a re-read changes it; every change outside the guard writes.
void TestHeightXEffects::modulationGuard()
{
    auto b = connectedBench({{15, 0}});
    QVERIFY(b);
    QComboBox *combo = b->window->ui->modulationZComboBox;
    QCOMPARE(combo->currentIndex(), 1);
    b->unit->unit.setParameter(15, 1);
    QCOMPARE(b->read(false), 0);
    QCOMPARE(combo->currentIndex(), 0);
    for (const Message &m : messagesOf(b->writes()))
        QVERIFY(m.mid(0, 2) != (Message{0xB6, 16}));

    b->clearSent();
    {
        QScopedValueRollback<bool> guard(b->window->updatingUi, true);
        combo->setCurrentIndex(1);
    }
    QVERIFY(b->sent().isEmpty());
    combo->setCurrentIndex(0);
    combo->setCurrentIndex(1);
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB6, 16, 1}, {0xB6, 16, 0}}));
    QCOMPARE(b->unit->unit.parameter(15), 0);
    QCOMPARE(b->watcher.count(), 0);
}

// A spin box beside a slider moves the slider, which writes; only while
// the unit is connected.
void TestHeightXEffects::spinBoxesToSliders()
{
    auto b = connectedBench();
    QVERIFY(b);
    const QStringList sliders{"smoothZSlider", "filterZSlider", "ampZSlider", "stabZSlider",
                              "stabGlideSlider"};
    for (const QString &name : sliders) {
        QSpinBox *box = valueBox(*b, name);
        const int moved = box->value() == 2 ? 3 : 2;
        comZt4q.setConnected(false);
        finishAt(box, moved);
        QVERIFY2(child<QSlider>(*b, name)->value() != moved, qPrintable(name));
        comZt4q.setConnected(true);
        emit box->editingFinished();
        QCOMPARE(child<QSlider>(*b, name)->value(), moved);
    }
    QCOMPARE(b->writes().size(), sliders.size());
    QCOMPARE(b->watcher.count(), 0);
}

const QStringList cachedBoxes{"minHeightSpinBox",  "centerHeightSpinBox", "maxHeightSpinBox",
                              "subHeightSpinBox",  "minPosXSpinBox",      "maxPosXSpinBox",
                              "minWidthXSpinBox",  "maxWidthXSpinBox",    "minGlideXSpinBox",
                              "maxGlideXSpinBox",  "subPosXSpinBox",      "subWidthXSpinBox",
                              "subGlideXSpinBox"};

// Every cell holds the unit's value after the read-out: finishing a box at
// what it shows sends nothing, and then nothing after an edit of its own.
void TestHeightXEffects::unchangedFinishSendsNothing()
{
    auto b = connectedBench({{21, 3}, {23, 60}, {80, 11}, {83, 44}, {78, 30}});
    QVERIFY(b);
    for (const QString &name : cachedBoxes)
        emit child<QSpinBox>(*b, name)->editingFinished();
    QVERIFY(b->sent().isEmpty());
    for (const QString &name : cachedBoxes) {
        QSpinBox *box = child<QSpinBox>(*b, name);
        finishAt(box, box->value() == box->maximum() ? box->value() - 1 : box->value() + 1);
        b->clearSent();
        emit box->editingFinished();
        QVERIFY2(b->sent().isEmpty(), qPrintable(name));
    }
    QCOMPARE(b->watcher.count(), 0);
}

void TestHeightXEffects::unitStoresAnotherValue_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<int>("cell");
    QTest::newRow("substitute position") << "subPosXSpinBox" << 80 << 7;
    QTest::newRow("minimum height") << "minHeightSpinBox" << 21 << 10;
    QTest::newRow("substitute height") << "subHeightSpinBox" << 83 << 13;
}

// The box shows what the unit keeps, its cell the value sent: finishing at
// the value shown sends that value.
void TestHeightXEffects::unitStoresAnotherValue()
{
    QFETCH(QString, box);
    QFETCH(int, parameter);
    QFETCH(int, cell);
    auto b = connectedBench();
    QVERIFY(b);
    b->unit->unit.setStoreHook(parameter, [](int written) { return std::min(written, 90); });
    QSpinBox *spinBox = child<QSpinBox>(*b, box);
    finishAt(spinBox, 100);
    QCOMPARE(spinBox->value(), 90);
    QCOMPARE(b->window->spinValueCache[cell], 100);

    b->clearSent();
    emit spinBox->editingFinished();
    QCOMPARE(b->writes().size(), 1);
    QCOMPARE(b->writes().first().data2(), quint8(90));
    QCOMPARE(b->window->spinValueCache[cell], 90);
    QCOMPARE(b->watcher.count(), 0);
}

// A failed write is not sent again for the same value; another value is.
void TestHeightXEffects::failedWriteNotRepeated()
{
    auto b = connectedBench();
    QVERIFY(b);
    QSpinBox *box = b->window->ui->subHeightSpinBox;
    b->rules << Bench::Rule{83, 1, 3, wrongAnswer()};
    finishAt(box, 30);
    QCOMPARE(shownCodes(*b), (QList<int>{506, 1303}));
    b->rules.clear();
    b->clearSent();
    b->watcher.clear();
    emit box->editingFinished();
    QVERIFY(b->sent().isEmpty());
    finishAt(box, 31);
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB7, 3, 31}}));
    QCOMPARE(b->watcher.count(), 0);
}

void TestHeightXEffects::disconnectedSpinBoxes()
{
    auto b = connectedBench();
    QVERIFY(b);
    comZt4q.setConnected(false);
    for (const QString &name : cachedBoxes)
        finishAt(child<QSpinBox>(*b, name), 42);
    QVERIFY(b->sent().isEmpty());
    QCOMPARE(b->watcher.count(), 0);
    for (int cell = MainWindow::minPosXCell; cell < MainWindow::spinCellCount; ++cell)
        QVERIFY(b->window->spinValueCache[cell] != 42);
}

// The unit changes behind the window (its defaults restored, another tool);
// after the next read-out an edit back to the value last sent goes out,
// for a substitute as for a minimum.
void TestHeightXEffects::readAgainRefreshesCells()
{
    auto b = connectedBench();
    QVERIFY(b);
    QSpinBox *substitute = b->window->ui->subPosXSpinBox;
    QSpinBox *minimum = b->window->ui->minPosXSpinBox;
    finishAt(substitute, 10);
    finishAt(minimum, 20);
    QCOMPARE(b->writes().size(), 2);

    b->unit->unit.setParameter(80, 64);
    b->unit->unit.setParameter(74, 0);
    QCOMPARE(b->read(false), 0);
    QCOMPARE(substitute->value(), 64);
    QCOMPARE(minimum->value(), 0);
    b->clearSent();
    finishAt(substitute, 10);
    finishAt(minimum, 20);
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB7, 0, 10}, {0xB0, 112, 20}}));
    QCOMPARE(b->unit->unit.parameter(80), 10);
    QCOMPARE(b->unit->unit.parameter(74), 20);
}

void TestHeightXEffects::bits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("reported");   // the byte the unit holds, whatever the boxes show
    QTest::addColumn<bool>("checked");
    QTest::addColumn<Message>("sent");

    QTest::newRow("invert glide on 0x03") << "invertGlideXCheckBox" << 0x03 << true
                                          << Message{0xB4, 127, 0x07};
    QTest::newRow("invert position off 0x07") << "invertPosXCheckBox" << 0x07 << false
                                              << Message{0xB4, 127, 0x06};
    QTest::newRow("invert width on 0x05") << "invertWidthXCheckBox" << 0x05 << true
                                          << Message{0xB4, 127, 0x07};
    QTest::newRow("port 4 effect 2 on 0") << "activSubEffect42CheckBox" << 0 << true
                                          << Message{0xB7, 70, 0x20};
    QTest::newRow("port 1 effect 1 on 0x3E") << "activSubEffect11CheckBox" << 0x3E << true
                                             << Message{0xB7, 70, 0x3F};
    QTest::newRow("port 1 effect 2 off 0x3F") << "activSubEffect12CheckBox" << 0x3F << false
                                              << Message{0xB7, 70, 0x3D};
    QTest::newRow("port 3 effect 1 on 0x01") << "activSubEffect31CheckBox" << 0x01 << true
                                             << Message{0xB7, 70, 0x05};
    QTest::newRow("port 3 effect 2 off 0x08") << "activSubEffect32CheckBox" << 0x08 << false
                                              << Message{0xB7, 70, 0x00};
    QTest::newRow("port 4 effect 1 off 0x30") << "activSubEffect41CheckBox" << 0x30 << false
                                              << Message{0xB7, 70, 0x20};
}

void TestHeightXEffects::bits()
{
    QFETCH(QString, box);
    QFETCH(int, reported);
    QFETCH(bool, checked);
    QFETCH(Message, sent);
    Bench *b = tableBench();
    QVERIFY(b);
    QCheckBox *checkBox = child<QCheckBox>(*b, box);
    {
        const QSignalBlocker blocker(checkBox);
        checkBox->setChecked(!checked);
    }
    const int parameter = sent[0] == 0xB4 ? 10 : 84;
    b->unit->unit.setParameter(parameter, reported);
    checkBox->setChecked(checked);

    QCOMPARE(b->reads(), (QList<int>{parameter, parameter}));
    QCOMPARE(messagesOf(b->writes()), QList<Message>{sent});
    QCOMPARE(b->unit->unit.parameter(parameter), sent[2]);
    QCOMPARE(b->watcher.count(), 0);
}

void TestHeightXEffects::bitFailures_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("failingRead");   // 1: the byte, 2: its check
    QTest::addColumn<int>("stored");        // what the unit keeps instead; -1: what it got
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("written");

    QTest::newRow("inversion unreadable") << "invertWidthXCheckBox" << 1 << -1
                                          << QList<int>{506, 1201} << false;
    QTest::newRow("substitutes unreadable") << "activSubEffect32CheckBox" << 1 << -1
                                            << QList<int>{506, 1206} << false;
    QTest::newRow("inversion check unreadable") << "invertPosXCheckBox" << 2 << -1
                                                << QList<int>{506, 1200} << true;
    QTest::newRow("substitutes not confirmed") << "activSubEffect41CheckBox" << 0 << 0
                                               << QList<int>{1207} << true;
    QTest::newRow("inversion not confirmed") << "invertGlideXCheckBox" << 0 << 0x01
                                             << QList<int>{1202} << true;
}

// A byte that cannot be read builds nothing and sends nothing; a failed or
// different check shows the box's code. The box keeps the user's state.
void TestHeightXEffects::bitFailures()
{
    QFETCH(QString, box);
    QFETCH(int, failingRead);
    QFETCH(int, stored);
    QFETCH(QList<int>, codes);
    QFETCH(bool, written);
    Bench *b = tableBench();
    QVERIFY(b);
    const int parameter = box.startsWith("invert") ? 10 : 84;
    if (failingRead > 0)
        b->rules << Bench::Rule{parameter, failingRead, 3, wrongAnswer()};
    keepInstead(b, parameter, stored);
    QCheckBox *checkBox = child<QCheckBox>(*b, box);
    {
        const QSignalBlocker blocker(checkBox);
        checkBox->setChecked(false);
    }
    checkBox->setChecked(true);

    QCOMPARE(shownCodes(*b), codes);
    QVERIFY(b->watcher.last().text.startsWith(feedbackText));
    QCOMPARE(b->writes().isEmpty(), !written);
    QVERIFY(checkBox->isChecked());
}

// The read-out sets the sliders and check boxes without the guard, so their
// slots write what is shown back to the unit, which keeps its values; the
// modulation combo and the spin boxes write nothing. A second read-out of
// the same unit changes no widget and writes nothing.
void TestHeightXEffects::readOutWritesBack()
{
    const Profile unit{{10, 0x05}, {15, 0}, {16, 0}, {19, 52}, {84, 0x29}, {80, 11}, {21, 3}};
    Bench b;
    b.setParameters(unit);
    QVERIFY(b.connect());
    QCOMPARE(b.read(false), 0);

    const auto editorMessage = [](const Message &m) {
        return m[0] == 0xB6 || (m[0] == 0xB4 && m[1] == 127)
            || (m[0] == 0xB7 && (m[1] <= 3 || m[1] == 70))
            || (m[0] == 0xB0 && (m[1] == 23 || (m[1] >= 112 && m[1] <= 117)));
    };
    QList<Message> written;
    for (const Message &m : messagesOf(b.writes())) {
        if (editorMessage(m))
            written << m;
    }
    // The form checks every one of these boxes; the unit's bits clear some.
    QCOMPARE(written.count(Message{0xB6, 15, 52}), 1);       // smoothing from 4 to 20
    QCOMPARE(written.count(Message{0xB4, 127, 0x05}), 1);    // width not inverted
    QCOMPARE(written.count(Message{0xB6, 127, 0}), 1);       // height not inverted
    QCOMPARE(written.count(Message{0xB7, 70, 0x29}), 3);     // three substitute boxes off
    for (const Message &m : written) {
        QVERIFY(m.mid(0, 2) != (Message{0xB6, 16}));
        QVERIFY(!(m[0] == 0xB7 && m[1] <= 3));
        QVERIFY(!(m[0] == 0xB0 && m[1] >= 112));
        QVERIFY(!(m[0] == 0xB6 && m[1] >= 64 && m[1] <= 66));
    }
    for (auto it = unit.cbegin(); it != unit.cend(); ++it)
        QCOMPARE(b.unit->unit.parameter(it.key()), it.value());
    QCOMPARE(b.watcher.count(), 0);

    QCOMPARE(b.read(false), 0);
    for (const Message &m : messagesOf(b.writes()))
        QVERIFY(!editorMessage(m));
}

QTEST_MAIN(TestHeightXEffects)
#include "tst_heightxeffects.moc"
