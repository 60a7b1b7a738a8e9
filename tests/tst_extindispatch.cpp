// Messages of an external controller through the real router into the
// window: matching the mapping rows, the rows' actions over the simulated
// unit, the echo to the external output, learning, the spacing of the
// handlings and the bounded hand-over.

#include "tests/tst_controller_fixture.h"
#include "tests/tst_runs_fixture.h"

#include "mapping/mappingrules.h"
#include "mapping/mapspinbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

using controller::controlledBench;
using controller::mapRow;
using controller::padsIn;
using controller::padsOut;
using readout::Bench;
using readout::child;
using readout::Message;
using readout::messagesOf;
using readout::readRequest;
using runs::Run;

namespace {

const QString unitOut = QStringLiteral("ZT4Q Interactive");

// Rows of the table used below.
constexpr int restoreDefaultsRow = 3;
constexpr int sendNoteRow = 31;   // + 25 * port + beam
constexpr int enableNotesRow = 47; // + 25 * port; then disable, toggle, effect 1 ..., effect 2 ...
constexpr int hardAmpRow = 106;
constexpr int beamsRow = 107;
constexpr int fpsRow = 108;
constexpr int thresholdRow = 109;
constexpr int accuracyRow = 112;
constexpr int positionInvertedRow = 129;
constexpr int mainConfigRow = 153;   // + n
constexpr int notesPresetRow = 281;  // + 128 * port + n

// Shows a note in a beam's combo without writing it to the unit.
void showNote(MainWindow *w, int port, int beam, int note)
{
    const QSignalBlocker quiet(w->noteCombos[port][beam]);
    w->noteCombos[port][beam]->setCurrentIndex(note);
}

// A controlled bench whose beams 1 to 3 of port 1 show the notes 40 to 42, so
// that the Send Note row of beam n previews note 40 + n.
std::unique_ptr<Bench> previewBench()
{
    auto b = controlledBench();
    if (b) {
        for (int beam = 0; beam < 3; ++beam)
            showNote(b->window.get(), 0, beam, 40 + beam);
    }
    return b;
}

// The unit traffic of the previews of those beams, in order.
QList<Message> previews(const QList<int> &beams)
{
    QList<Message> expected;
    for (int beam : beams)
        expected << Message{0xB7, 112, 40 + beam};
    return expected;
}

// Delivers the messages from the controller, each at its time from now, and
// waits until the window has handled them all.
void playAt(Bench &b, const QList<Message> &messages, const QList<int> &atMs)
{
    for (int i = 0; i < messages.size(); ++i)
        b.unit->platform.deliver(padsIn, messages[i][0], messages[i][1], messages[i][2],
                                 atMs[i]);
    // The window keeps handling while the later ones arrive.
    QTest::qWait((atMs.isEmpty() ? 0 : atMs.last()) + 5);
    b.unit->platform.waitDelivered();
    QTRY_VERIFY_WITH_TIMEOUT(extInWaiting.load() == 0 && b.window->extInQueue.isEmpty()
                                 && b.window->extInDelayedRows.isEmpty()
                                 && !b.window->extInHandling,
                             10000);
}

// The same, `gapMs` apart.
void play(Bench &b, const QList<Message> &messages, int gapMs = 0)
{
    QList<int> atMs;
    for (int i = 0; i < messages.size(); ++i)
        atMs << i * gapMs;
    playAt(b, messages, atMs);
}

QList<Message> echoes(const Bench &b)
{
    return messagesOf(b.unit->platform.sentTo(padsOut));
}

QList<Message> unitTraffic(const Bench &b)
{
    return messagesOf(b.unit->platform.sentTo(unitOut));
}

// What the unit was sent besides parameter reads, with its times.
QList<FakeMidiPlatform::Sent> unitWrites(const Bench &b)
{
    QList<FakeMidiPlatform::Sent> writes = b.unit->platform.sentTo(unitOut);
    writes.removeIf([](const FakeMidiPlatform::Sent &s) { return readout::readIndex(s) >= 0; });
    return writes;
}

// How long the unit's first switch took: from its first message to the
// answer of the last one sent before `untilMs`, when the next one begins.
qint64 switchMs(const Bench &b, int answerMs, qint64 untilMs)
{
    const QList<FakeMidiPlatform::Sent> traffic = b.unit->platform.sentTo(unitOut);
    if (traffic.isEmpty())
        return 0;
    qint64 last = traffic.first().ms;
    for (const FakeMidiPlatform::Sent &s : traffic) {
        if (s.ms < untilMs)
            last = s.ms;
    }
    return last + answerMs - traffic.first().ms;
}

// How many messages the log says a row was dropped for, in single lines and
// in lines that count a stream.
int loggedDrops(const QString &log, const QString &line)
{
    int count = 0;
    const QRegularExpression counted(QRegularExpression::escape(line)
                                     + QStringLiteral("(?: \\((\\d+) messages\\))?\n"));
    for (auto it = counted.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        count += m.hasCaptured(1) ? m.captured(1).toInt() : 1;
    }
    return count;
}

// Writes to the unit and reads of FPS one after the other, as a value row sends them.
QList<Message> fpsWrites(const QList<int> &values)
{
    QList<Message> expected;
    for (int v : values)
        expected << Message{0xB0, 20, v} << readRequest(4);
    return expected;
}

} // namespace

class TestExtInDispatch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void matching_data();
    void matching();
    void pureRules_data();
    void pureRules();
    void commandRows_data();
    void commandRows();
    void calibrationRows_data();
    void calibrationRows();
    void userNotesRows_data();
    void userNotesRows();
    void valueRules_data();
    void valueRules();
    void outputSwitches_data();
    void outputSwitches();
    void sendNotePreview();
    void presetRows_data();
    void presetRows();
    void restoreDefaultsMidScan_data();
    void restoreDefaultsMidScan();
    void everyMatchingRowFires_data();
    void everyMatchingRowFires();
    void echoPrecedesTraffic();
    void wholeMessagesOnly_data();
    void wholeMessagesOnly();
    void staleEchoFailureKeepsPick();
    void failedEchoClosesOutput();
    void learning_data();
    void learning();
    void spacing();
    void waitingMessagesAfterHeldAction_data();
    void waitingMessagesAfterHeldAction();
    void boundedHandOver_data();
    void boundedHandOver();
    void messagesDuringBuildWait();
    void closeStopsDispatch();
    void momentaryPad_data();
    void momentaryPad();
    void faderLastValue_data();
    void faderLastValue();
    void rowsUnderTheirRowsBox_data();
    void rowsUnderTheirRowsBox();
    void heldPadWithAftertouch_data();
    void heldPadWithAftertouch();
    void switchTaps_data();
    void switchTaps();
    void faderDuringARun_data();
    void faderDuringARun();
    void quitWithMessagesWaiting();
};

void TestExtInDispatch::cleanup()
{
    mappingLearnRow = -1;
}

void TestExtInDispatch::matching_data()
{
    QTest::addColumn<QList<int>>("first");    // match values of Send Note 1 - Port 1
    QTest::addColumn<QList<int>>("second");   // and of Send Note 3 - Port 1
    QTest::addColumn<Message>("message");
    QTest::addColumn<QList<int>>("fired");    // beams previewed, in order

    const QList<int> none{0, 0, 0};
    const QList<int> anyVelocity{0x90, 60, -1};
    QTest::newRow("velocity 0") << anyVelocity << none << Message{0x90, 60, 0} << QList<int>{0};
    QTest::newRow("velocity 127")
        << anyVelocity << none << Message{0x90, 60, 127} << QList<int>{0};
    QTest::newRow("note off") << anyVelocity << none << Message{0x80, 60, 0} << QList<int>{};
    QTest::newRow("other channel")
        << anyVelocity << none << Message{0x91, 60, 100} << QList<int>{};
    QTest::newRow("other key") << anyVelocity << none << Message{0x90, 61, 100} << QList<int>{};
    QTest::newRow("data2 equal")
        << QList<int>{0x90, 60, 100} << none << Message{0x90, 60, 100} << QList<int>{0};
    QTest::newRow("data2 differs")
        << QList<int>{0x90, 60, 100} << none << Message{0x90, 60, 99} << QList<int>{};
    QTest::newRow("any data1")
        << QList<int>{0xB0, -1, 5} << none << Message{0xB0, 77, 5} << QList<int>{0};
    QTest::newRow("two equal rows, lower first")
        << anyVelocity << anyVelocity << Message{0x90, 60, 1} << QList<int>{0, 2};
    QTest::newRow("channel 0 never matches")
        << QList<int>{0, -1, -1} << QList<int>{0, 0, 0} << Message{0x80, 0, 0} << QList<int>{};
}

void TestExtInDispatch::matching()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(Message, message);
    QFETCH(QList<int>, fired);
    auto b = previewBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    mapRow(w, sendNoteRow, first[0], first[1], first[2]);
    mapRow(w, sendNoteRow + 2, second[0], second[1], second[2]);

    play(*b, {message});

    QCOMPARE(unitTraffic(*b), previews(fired));
    QCOMPARE(echoes(*b), QList<Message>{message});
}

// The rules at the edges of a range, apart from any widget.
void TestExtInDispatch::pureRules_data()
{
    QTest::addColumn<bool>("combo");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");   // or the item count of a combo
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("result");
    QTest::newRow("FPS 79") << false << 79 << 50 << 130 << 129;
    QTest::newRow("FPS 80 reaches the maximum") << false << 80 << 50 << 130 << 130;
    QTest::newRow("FPS 81") << false << 81 << 50 << 130 << 130;
    QTest::newRow("threshold 127") << false << 127 << 5 << 3000 << 132;
    QTest::newRow("negative minimum") << false << 10 << -5 << 100 << 5;
    QTest::newRow("last item") << true << 4 << 5 << 0 << 4;
    QTest::newRow("item count reached") << true << 5 << 5 << 0 << 4;
    QTest::newRow("one item") << true << 127 << 1 << 0 << 0;
}

void TestExtInDispatch::pureRules()
{
    QFETCH(bool, combo);
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, result);
    const int got = combo ? comboIndexForValue(value, minimum)
                          : rangeValueForValue(value, minimum, maximum);
    QCOMPARE(got, result);
}

void TestExtInDispatch::commandRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Message>("first");   // the first message to the unit
    QTest::addColumn<int>("noteWrites");  // beam notes written (0xB4)
    QTest::newRow("Start ZT4Q") << 0 << Message{0xC0, 0, 0} << 0;
    QTest::newRow("Pause ZT4Q") << 1 << Message{0xC0, 17, 0} << 0;
    QTest::newRow("Save in ZT4Q") << 4 << readRequest(122) << 0;
    QTest::newRow("Invert X") << 5 << Message{0xC0, 64, 0} << 0;
    // Each tone shift reads and writes the port's 16 beam notes.
    QTest::newRow("Plus Half Tone - Port 1") << 10 << Message{} << 16;
    QTest::newRow("Minus Tone - Port 4") << 27 << Message{} << 16;
}

void TestExtInDispatch::commandRows()
{
    QFETCH(int, row);
    QFETCH(Message, first);
    QFETCH(int, noteWrites);
    auto b = controlledBench();
    QVERIFY(b);
    mapRow(b->window.get(), row, 0x90, 1, -1);

    play(*b, {{0x90, 1, 0}});

    const QList<Message> traffic = unitTraffic(*b);
    QVERIFY(!traffic.isEmpty());
    if (!first.isEmpty())
        QCOMPARE(traffic.first(), first);
    const auto writes = std::count_if(traffic.cbegin(), traffic.cend(),
                                      [](const Message &m) { return m[0] == 0xB4; });
    QCOMPARE(int(writes), noteWrites);
}

// Each calibration row starts its run, which opens with its first question;
// cancelled there, the run ends.
void TestExtInDispatch::calibrationRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("value");   // Data2 of the message
    QTest::addColumn<QString>("title");
    QTest::newRow("Detection Assistant") << 6 << 0 << "Start calibration";
    QTest::newRow("Auto Calibration") << 7 << 0 << "Interact with beams";
    QTest::newRow("Learn One, beam 3") << 8 << 2 << "Interact with beams n°3";
    QTest::newRow("Learn All") << 9 << 0 << "Interact with beams n°1";
}

void TestExtInDispatch::calibrationRows()
{
    QFETCH(int, row);
    QFETCH(int, value);
    QFETCH(QString, title);
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    mapRow(w, row, 0xB0, 20, -1);
    b->watcher.answer(QMessageBox::Cancel);

    play(*b, {{0xB0, 20, value}});

    // The assistant starts 100 ms after the message.
    QTRY_COMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().title, title);
    QTRY_VERIFY(!w->calibrationRunning);
}

// Each user-notes row loads its own file into its own port.
void TestExtInDispatch::userNotesRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("user");   // 1..3
    QTest::addColumn<int>("port");   // 0: Port 1, 1: Port 3, 2: Port 4
    QTest::newRow("User Notes 1 - Port 1") << 14 << 1 << 0;
    QTest::newRow("User Notes 2 - Port 3") << 22 << 2 << 1;
    QTest::newRow("User Notes 3 - Port 4") << 30 << 3 << 2;
}

void TestExtInDispatch::userNotesRows()
{
    QFETCH(int, row);
    QFETCH(int, user);
    QFETCH(int, port);
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QCOMPARE(w->mappingRows[row].label, QString(QTest::currentDataTag()));
    const QString fileName = QStringLiteral("_User%1_Notes.preset").arg(user);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nValid=1\nNote0=61\n");
    file.close();
    mapRow(w, row, 0x90, 7, -1);

    play(*b, {{0x90, 7, 1}});
    QFile::remove(fileName);

    const QList<Message> traffic = unitTraffic(*b);
    QVERIFY(!traffic.isEmpty());
    // Beam 1's note controller: 48 + 16 per port.
    QCOMPARE(traffic.first(), Message({0xB4, 48 + 16 * port, 61}));
    QCOMPARE(b->watcher.count(), 0);
}

void TestExtInDispatch::valueRules_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("before");   // the widget's value or index before
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("after");
    QTest::addColumn<QList<Message>>("writes");   // the unit traffic; empty: not checked

    QTest::newRow("FPS 0") << fpsRow << "FPSSlider" << 100 << 0 << 50 << QList<Message>{};
    QTest::newRow("FPS 64") << fpsRow << "FPSSlider" << 100 << 64 << 114
                            << fpsWrites({64});
    QTest::newRow("FPS 127") << fpsRow << "FPSSlider" << 100 << 127 << 130
                             << QList<Message>{};
    QTest::newRow("threshold 0")
        << thresholdRow << "detLevelSlider" << 500 << 0 << 5 << QList<Message>{};
    QTest::newRow("threshold 127")
        << thresholdRow << "detLevelSlider" << 500 << 127 << 132 << QList<Message>{};
    QTest::newRow("beams 0") << beamsRow << "nBeamsXComboBox" << 5 << 0 << 0
                             << QList<Message>{};
    QTest::newRow("beams 15") << beamsRow << "nBeamsXComboBox" << 5 << 15 << 15
                              << QList<Message>{};
    QTest::newRow("beams 100") << beamsRow << "nBeamsXComboBox" << 5 << 100 << 15
                               << QList<Message>{};
    QTest::newRow("gain 2") << hardAmpRow << "hardAmpComboBox" << 0 << 2 << 2
                            << QList<Message>{};
    QTest::newRow("gain 4") << hardAmpRow << "hardAmpComboBox" << 0 << 4 << 4
                            << QList<Message>{};
    QTest::newRow("gain 90") << hardAmpRow << "hardAmpComboBox" << 0 << 90 << 4
                             << QList<Message>{};
    // The spin rule calls the editing-finished slot also when nothing changed.
    QTest::newRow("spin unchanged")
        << accuracyRow << "accuracySpinBox" << 13 << 3 << 13
        << QList<Message>{{0xB0, 22, 13}, readRequest(7)};
    QTest::newRow("check unchanged")
        << positionInvertedRow << "invertPosXCheckBox" << 1 << 0 << 1 << QList<Message>{};
}

void TestExtInDispatch::valueRules()
{
    QFETCH(int, row);
    QFETCH(QString, widget);
    QFETCH(int, before);
    QFETCH(int, value);
    QFETCH(int, after);
    QFETCH(QList<Message>, writes);
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QWidget *target = w->findChild<QWidget *>(widget);
    QVERIFY(target);
    auto current = [target] {
        if (auto *slider = qobject_cast<QSlider *>(target))
            return slider->value();
        if (auto *box = qobject_cast<QSpinBox *>(target))
            return box->value();
        if (auto *combo = qobject_cast<QComboBox *>(target))
            return combo->currentIndex();
        return int(qobject_cast<QCheckBox *>(target)->isChecked());
    };
    {
        const QSignalBlocker quiet(target);
        if (auto *slider = qobject_cast<QSlider *>(target))
            slider->setValue(before);
        else if (auto *box = qobject_cast<QSpinBox *>(target))
            box->setValue(before);
        else if (auto *combo = qobject_cast<QComboBox *>(target))
            combo->setCurrentIndex(before);
        else
            qobject_cast<QCheckBox *>(target)->setChecked(before != 0);
    }
    mapRow(w, row, 0xB0, 7, w->mappingValueRows[row] ? -1 : 0);

    play(*b, {{0xB0, 7, value}});

    QCOMPARE(current(), after);
    const QList<Message> traffic = unitTraffic(*b);
    if (!writes.isEmpty() || before == after)
        QCOMPARE(traffic, writes);
    else
        QVERIFY(!traffic.isEmpty());
}

void TestExtInDispatch::outputSwitches_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("writes");
    // The unit's defaults: Notes on, both effects off.
    QTest::newRow("enable notes while on") << enableNotesRow << false;
    QTest::newRow("disable notes while on") << enableNotesRow + 1 << true;
    QTest::newRow("toggle notes") << enableNotesRow + 2 << true;
    QTest::newRow("enable effect 1 while off") << enableNotesRow + 3 << true;
    QTest::newRow("disable effect 1 while off") << enableNotesRow + 4 << false;
    QTest::newRow("toggle effect 1") << enableNotesRow + 5 << true;
    QTest::newRow("enable effect 2 while off") << enableNotesRow + 6 << true;
    QTest::newRow("disable effect 2 while off") << enableNotesRow + 7 << false;
    QTest::newRow("enable notes of port 4 while on") << enableNotesRow + 50 << false;
    QTest::newRow("toggle effect 2 of port 4") << enableNotesRow + 58 << true;
}

void TestExtInDispatch::outputSwitches()
{
    QFETCH(int, row);
    QFETCH(bool, writes);
    auto b = controlledBench();
    QVERIFY(b);
    const int port = (row - sendNoteRow) / 25;
    const int before = b->window->portEnableStates[port];
    mapRow(b->window.get(), row, 0x90, 1, -1);

    play(*b, {{0x90, 1, 64}});

    const QList<Message> traffic = unitTraffic(*b);
    if (!writes) {
        QCOMPARE(traffic, QList<Message>{});
        return;
    }
    QVERIFY(!traffic.isEmpty());
    QCOMPARE(traffic.first().mid(0, 2), (Message{0xB7, 64 + port}));
    QVERIFY(traffic.first()[2] != before);
}

void TestExtInDispatch::sendNotePreview()
{
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QList<Message> played;
    QList<Message> expected;
    for (int port = 0; port < MainWindow::portCount; ++port) {
        const int beam = 2 + 5 * port;
        showNote(w, port, beam, 60 + port);
        mapRow(w, sendNoteRow + 25 * port + beam, 0x99, port, -1);
        played << Message{0x99, port, 100};
        expected << Message{0xB7, 112 + port, 60 + port};
    }

    play(*b, played);

    QCOMPARE(unitTraffic(*b), expected);
}

void TestExtInDispatch::presetRows_data()
{
    QTest::addColumn<int>("port");   // -1: the main configurations
    QTest::newRow("main configuration") << -1;
    QTest::newRow("notes preset of port 1") << 0;
    QTest::newRow("notes preset of port 4") << 2;
}

// The row selects entry n; the combo's change slot loads it, so the same n
// again, reporting no change, loads nothing.
void TestExtInDispatch::presetRows()
{
    QFETCH(int, port);
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QComboBox *combo = port < 0 ? w->ui->mainConfigComboBox : w->notesPresetCombos[port];
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (int n = 0; n <= 128; ++n)
            combo->addItem(QString::number(n));
        combo->setCurrentIndex(0);
    }
    const int row = port < 0 ? mainConfigRow + 7 : notesPresetRow + 128 * port + 7;
    mapRow(w, row, 0xC0, 7, 0);
    QSignalSpy changes(combo, &QComboBox::currentIndexChanged);

    play(*b, {{0xC0, 7, 0}});
    // The change slot runs first; its load of a missing slot goes back to entry 0.
    QVERIFY(changes.contains(QVariantList{7}));

    // Showing n already.
    {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(7);
    }
    changes.clear();
    play(*b, {{0xC0, 7, 0}});
    QCOMPARE(changes.count(), 0);
}

void TestExtInDispatch::restoreDefaultsMidScan_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<bool>("laterRowFires");
    QTest::newRow("Ok rebuilds the table") << QMessageBox::Ok << false;
    QTest::newRow("Cancel keeps it") << QMessageBox::Cancel << true;
}

void TestExtInDispatch::restoreDefaultsMidScan()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, laterRowFires);
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    showNote(w, 0, 0, 50);
    mapRow(w, restoreDefaultsRow, 0x90, 60, -1);
    mapRow(w, sendNoteRow, 0x90, 60, -1);
    b->watcher.answer(button);

    play(*b, {{0x90, 60, 100}});

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().text,
             QStringLiteral("Are you sure you want to clear all and restore Default mapping?"));
    const QList<Message> preview{{0xB7, 112, 50}};
    QCOMPARE(unitTraffic(*b), laterRowFires ? preview : QList<Message>());
    QCOMPARE(w->mappingValues[restoreDefaultsRow][0], laterRowFires ? 0x90 : 0);
}

void TestExtInDispatch::everyMatchingRowFires_data()
{
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    // The delayed row's action comes after the row that acts at once.
    QTest::addColumn<bool>("lowerActsLast");
    QTest::newRow("tone shift, note preview") << 10 << sendNoteRow << false;
    QTest::newRow("inversion, tone shift") << 5 << 10 << false;
    QTest::newRow("configuration, notes preset")
        << mainConfigRow + 1 << notesPresetRow + 1 << false;
    QTest::newRow("assistant, configuration") << 6 << mainConfigRow + 1 << true;
}

// Two rows that one message matches both fire, each once the one before has
// returned, though the first ran a run: the unit hears what two messages
// each matching one of them ask, in that order, the boxes are the same, and
// no row is dropped.
void TestExtInDispatch::everyMatchingRowFires()
{
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(bool, lowerActsLast);
    QVERIFY(runs::savePresetsUnlikeTheUnit(QStringLiteral("Both")));
    QList<Message> traffic[2];
    QStringList titles[2];
    for (int together = 0; together < 2; ++together) {
        QFile::remove(logFileName());
        auto b = previewBench();
        QVERIFY(b);
        MainWindow *w = b->window.get();
        // The assistant's first question, answered Cancel, ends it.
        b->watcher.answer(QMessageBox::Cancel);
        mapRow(w, lower, 0xB0, 105, -1);
        mapRow(w, upper, 0xB0, together ? 105 : 106, -1);
        QList<Message> messages{{0xB0, 105, 0}};
        if (!together)
            messages.insert(lowerActsLast ? 0 : 1, Message{0xB0, 106, 0});
        for (const Message &message : std::as_const(messages)) {
            play(*b, {message});
            // Long past the assistant's 100 ms.
            QTest::qWait(300);
            QTRY_VERIFY_WITH_TIMEOUT(!w->runInProgress(), 10000);
        }
        traffic[together] = unitTraffic(*b);
        for (const auto &seen : b->watcher.seen())
            titles[together] << seen.title;
        QVERIFY2(!runs::logText().contains(QStringLiteral(" dropped: ")),
                 qPrintable(runs::logText()));
    }
    QVERIFY(!traffic[0].isEmpty());
    QCOMPARE(traffic[1], traffic[0]);
    QCOMPARE(titles[1], titles[0]);
}

void TestExtInDispatch::echoPrecedesTraffic()
{
    auto b = controlledBench();
    QVERIFY(b);
    mapRow(b->window.get(), fpsRow, 0xB0, 7, -1);

    play(*b, {{0xB0, 7, 64}});

    const QList<FakeMidiPlatform::Sent> sent = b->unit->platform.sent();
    QVERIFY(sent.size() >= 3);
    QCOMPARE(sent.first().port, padsOut);
    QCOMPARE(messagesOf({sent.first()}), (QList<Message>{{0xB0, 7, 64}}));
    QCOMPARE(unitTraffic(*b), fpsWrites({64}));
    QCOMPARE(b->window->ui->FPSSlider->value(), 114);
}

// Events of the controller that are not one whole short message are dropped
// where they come in: no echo, no row fires, the external output stays open.
void TestExtInDispatch::wholeMessagesOnly_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QList<Message>>("echoed");
    QTest::addColumn<QList<int>>("fired");   // beams previewed
    const QList<Message> none;
    QTest::newRow("note on") << QByteArray("\x91\x3C\x40") << QList<Message>{{0x91, 0x3C, 0x40}}
                             << QList<int>{0};
    QTest::newRow("program change of 2 bytes")
        << QByteArray("\xC0\x05") << QList<Message>{{0xC0, 5, 0}} << QList<int>{2};
    QTest::newRow("lone status") << QByteArray("\x91") << none << QList<int>{};
    QTest::newRow("short note on") << QByteArray("\x91\x3C") << none << QList<int>{};
    QTest::newRow("running status") << QByteArray("\x91\x3C\x40\x3D") << none << QList<int>{};
    QTest::newRow("stray data") << QByteArray("\x3C\x40") << none << QList<int>{};
    QTest::newRow("data bytes of 0x80 and more") << QByteArray("\x91\xFF\xFF") << none
                                                 << QList<int>{};
    QTest::newRow("program change of 3 bytes")
        << QByteArray("\xC0\x05\x00", 3) << none << QList<int>{};
}

void TestExtInDispatch::wholeMessagesOnly()
{
    QFETCH(QByteArray, event);
    QFETCH(QList<Message>, echoed);
    QFETCH(QList<int>, fired);
    auto b = previewBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    // Rows that the event, read as status, data1, data2 with missing bytes
    // taken as 0, would match.
    mapRow(w, sendNoteRow, 0x91, -1, -1);
    mapRow(w, sendNoteRow + 1, 0x3C, -1, -1);
    mapRow(w, sendNoteRow + 2, 0xC0, 5, 0);

    b->unit->platform.deliverEvent(padsIn, event);
    play(*b, {});

    QCOMPARE(unitTraffic(*b), previews(fired));
    QCOMPARE(echoes(*b), echoed);
    QCOMPARE(extOutPort.currentPortName(), padsOut);
}

// A failure reported for an output the window has closed since, the user's
// pick reopening it, leaves the pick alone; one on the output that is open
// resets the box, once.
void TestExtInDispatch::staleEchoFailureKeepsPick()
{
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    QComboBox *box = w->ui->extMidiOutComboBox;
    const int picked = box->currentIndex();
    const quint64 before = extOutPort.opening();
    QVERIFY(before != 0);
    QCOMPARE(extOutPort.close(), 0u);
    QCOMPARE(extOutPort.openByName(padsOut), 0u);

    emit extInPort.echoFailed(before);
    QTest::qWait(20);
    QCOMPARE(box->currentIndex(), picked);
    QCOMPARE(extOutPort.currentPortName(), padsOut);

    const quint64 open = extOutPort.opening();
    emit extInPort.echoFailed(open);
    emit extInPort.echoFailed(open);
    QTRY_COMPARE(box->currentIndex(), 0);
    QCOMPARE(extOutPort.currentPortName(), QString());
}

void TestExtInDispatch::failedEchoClosesOutput()
{
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    showNote(w, 0, 0, 45);
    mapRow(w, sendNoteRow, 0x90, 60, -1);
    b->unit->platform.setSendFails(padsOut, true);

    play(*b, {{0x90, 60, 1}});

    QCOMPARE(w->ui->extMidiOutComboBox->currentIndex(), 0);
    QCOMPARE(extOutPort.currentPortName(), QString());
    QCOMPARE(b->watcher.count(), 0);
    // The message was still dispatched; later ones are not echoed any more.
    b->unit->platform.setSendFails(padsOut, false);
    play(*b, {{0x90, 60, 2}});
    QCOMPARE(echoes(*b), QList<Message>{});
    QCOMPARE(unitTraffic(*b), (QList<Message>{{0xB7, 112, 45}, {0xB7, 112, 45}}));
}

void TestExtInDispatch::learning_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Message>("message");
    QTest::addColumn<QList<int>>("stored");
    QTest::newRow("value row") << fpsRow << Message{0xB0, 7, 30} << QList<int>{0xB0, 7, -1};
    QTest::newRow("other row") << sendNoteRow << Message{0x90, 60, 100}
                               << QList<int>{0x90, 60, 100};
}

void TestExtInDispatch::learning()
{
    QFETCH(int, row);
    QFETCH(Message, message);
    QFETCH(QList<int>, stored);
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    // A row that matches the message already does not fire while another learns.
    mapRow(w, sendNoteRow + 1, message[0], -1, -1);
    w->toggleMappingLearn(row);
    QCOMPARE(mappingLearnRow.load(), row);

    play(*b, {message});

    QCOMPARE((QList<int>{w->mappingValues[row][0], w->mappingValues[row][1],
                         w->mappingValues[row][2]}),
             stored);
    QCOMPARE(mappingLearnRow.load(), -1);
    QCOMPARE(w->mappingLearnButtons[row]->text(), QStringLiteral("Learn"));
    QCOMPARE(echoes(*b), QList<Message>{message});
    QCOMPARE(unitTraffic(*b), QList<Message>{});
}

// Messages 3 ms apart: each is echoed as it comes, and each handling begins
// 10 ms after the previous one.
void TestExtInDispatch::spacing()
{
    auto b = previewBench();
    QVERIFY(b);
    mapRow(b->window.get(), sendNoteRow, 0x90, 60, -1);

    const qint64 start = b->unit->platform.elapsedMs();
    play(*b, {{0x90, 60, 1}, {0x90, 60, 2}, {0x90, 60, 3}}, 3);

    const QList<FakeMidiPlatform::Sent> echoed = b->unit->platform.sentTo(padsOut);
    QCOMPARE(echoed.size(), 3);
    for (int i = 0; i < echoed.size(); ++i)
        QVERIFY2(echoed[i].ms - (start + 3 * i) < 50,
                 qPrintable(QStringLiteral("echo %1 at %2 ms").arg(i).arg(echoed[i].ms - start)));
    const QList<FakeMidiPlatform::Sent> handled = unitWrites(*b);
    QCOMPARE(messagesOf(handled), previews({0, 0, 0}));
    for (int i = 1; i < handled.size(); ++i)
        QVERIFY2(handled[i].ms - handled[i - 1].ms >= 9,
                 qPrintable(QStringLiteral("%1 ms apart").arg(handled[i].ms - handled[i - 1].ms)));
}

void TestExtInDispatch::waitingMessagesAfterHeldAction_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("the default-mapping question") << restoreDefaultsRow;
    QTest::newRow("a toggle's wait") << enableNotesRow + 2;
}

// A fader moves while an earlier message's row holds the handling. Behind a
// toggle's wait, an edit, its messages wait and its last value acts right
// after the toggle, whose traffic stays in one piece; under the question the
// row itself opened they are dropped and logged, also once it has closed.
void TestExtInDispatch::waitingMessagesAfterHeldAction()
{
    QFETCH(int, row);
    QFile::remove(logFileName());
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    mapRow(w, row, 0x90, 1, -1);
    mapRow(w, fpsRow, 0xB0, 7, -1);
    const bool question = row == restoreDefaultsRow;
    if (question)
        b->watcher.answer(QMessageBox::Cancel, 200);

    // The toggle waits 100 ms before its reads; the fader moves meanwhile.
    play(*b, {{0x90, 1, 0}, {0xB0, 7, 21}, {0xB0, 7, 32}, {0xB0, 7, 43}}, 20);

    const QList<Message> traffic = unitTraffic(*b);
    const QList<Message> fader = question ? QList<Message>{} : fpsWrites({43});
    const int held = int(traffic.size() - fader.size());
    QVERIFY(held >= 0);
    QCOMPARE(traffic.mid(held), fader);
    for (const Message &m : traffic.mid(0, held))
        QVERIFY(m[0] != 0xB0 || m[1] != 20);
    QCOMPARE(echoes(*b).size(), 4);
    const QString log = runs::logText();
    if (question) {
        QCOMPARE(held, 0);
        QCOMPARE(log.count(QStringLiteral(
                     "Remote control row Frames Per Second dropped: a dialog is open")),
                 3);
    } else {
        QCOMPARE(traffic.first().mid(0, 2), (Message{0xB7, 64}));
        QVERIFY(!log.contains(QStringLiteral("dropped")));
    }
}

void TestExtInDispatch::boundedHandOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("notes") << "notes";
    QTest::newRow("a fader") << "fader";
    QTest::newRow("a switch") << "switch";
    QTest::newRow("a fader among notes") << "fader among notes";
    QTest::newRow("notes beyond the router's bound") << "notes beyond the router";
}

// With the window's thread blocked, 200 messages from the controller: each
// is echoed as it comes, the first is handled, and 128 wait behind it. Notes
// (Send Note) are handled in order, the rest dropped and logged once. A
// fader's or a switch's newer message takes the place of its older waiting
// one, so that the unit gets its last one and nothing is lost. Among notes,
// the fader's waiting value gives way first. Of 1100 notes, the router passes
// on 1024 and echoes all.
void TestExtInDispatch::boundedHandOver()
{
    QFETCH(QString, kind);
    QFile::remove(logFileName());
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    const int before = w->portEnableStates[0];
    QList<Message> played;
    if (kind == QLatin1String("fader")) {
        mapRow(w, fpsRow, 0xB0, 7, -1);
        for (int i = 0; i < 200; ++i)
            played << Message{0xB0, 7, i < 128 ? i : 255 - i};
    } else if (kind == QLatin1String("switch")) {
        w->setMappingRowValues(runs::rowOf(QStringLiteral("Enable Effect 1 - Port 1")),
                               {0x90, 60, -1});
        w->setMappingRowValues(runs::rowOf(QStringLiteral("Disable Effect 1 - Port 1")),
                               {0x80, 60, -1});
        for (int i = 0; i < 200; ++i)
            played << Message{i % 2 ? 0x80 : 0x90, 60, 100};
    } else {
        mapRow(w, sendNoteRow, 0x90, -1, -1);
        mapRow(w, fpsRow, 0xB0, 7, -1);
        const int notes = kind == QLatin1String("notes beyond the router") ? 1100 : 200;
        for (int i = 0; i < notes; ++i)
            played << Message{0x90, i >> 7, i & 0x7F};
        if (kind == QLatin1String("fader among notes"))
            played.insert(1, Message{0xB0, 7, 30});
    }

    // Delivered while this thread waits, so none of them is handled yet.
    for (const Message &m : played)
        b->unit->platform.deliver(padsIn, m[0], m[1], m[2]);
    b->unit->platform.waitDelivered();
    const int passedOn = std::min(int(played.size()), extInHandOverBound);
    QCOMPARE(extInWaiting.load(), passedOn);
    play(*b, {});
    QTest::qWait(50);

    QCOMPARE(echoes(*b), played);
    const QString log = runs::logText();
    if (kind == QLatin1String("fader")) {
        QCOMPARE(unitTraffic(*b), fpsWrites({played.first()[2], played.last()[2]}));
    } else if (kind == QLatin1String("switch")) {
        QList<Message> switches;
        for (const Message &m : unitTraffic(*b)) {
            if (m[0] == 0xB7 && m[1] == 64)
                switches << m;
        }
        QCOMPARE(switches.size(), 2);
        QCOMPARE(switches.last()[2], before);
        QCOMPARE(w->portEnableStates[0], before);
    } else {
        const QList<Message> traffic = unitTraffic(*b);
        for (const Message &m : traffic)
            QVERIFY(m[0] != 0xB0 || m[1] != 20);
        QCOMPARE(traffic.size(), extInWaitingBound + 1);
        // Each cause has its line: the router's bound, the waiting bound,
        // the fader's value that gave way.
        const int routerDropped = int(played.size()) - passedOn;
        const int gaveWay = kind == QLatin1String("fader among notes") ? 1 : 0;
        const int dropped = passedOn - extInWaitingBound - 1 - gaveWay;
        QVERIFY(log.contains(
            QStringLiteral("External MIDI In: dropped %1 messages beyond the 128 waiting\n")
                .arg(dropped)));
        QCOMPARE(log.contains(QStringLiteral("External MIDI In: dropped 1 messages that gave way "
                                             "to a newer message\n")),
                 gaveWay == 1);
        QCOMPARE(log.contains(QStringLiteral("External MIDI In: dropped %1 messages beyond the "
                                             "router's bound of 1024\n")
                                  .arg(routerDropped)),
                 routerDropped > 0);
        QCOMPARE(int(log.count(QStringLiteral("External MIDI In: dropped"))),
                 1 + gaveWay + (routerDropped > 0));
    }
    if (kind == QLatin1String("fader") || kind == QLatin1String("switch"))
        QVERIFY(!log.contains(QStringLiteral("dropped")));
}

// Calls already delivered when a table build starts are echoed as they came
// and handled after it, in order.
void TestExtInDispatch::messagesDuringBuildWait()
{
    auto b = previewBench();
    QVERIFY(b);
    const QList<Message> played{{0x90, 60, 1}, {0x90, 60, 2}, {0x90, 60, 3}};
    for (const Message &m : played)
        b->unit->platform.deliver(padsIn, m[0], m[1], m[2]);
    b->unit->platform.waitDelivered();

    b->window->buildMappingTable(false);
    mapRow(b->window.get(), sendNoteRow, 0x90, 60, -1);

    QCOMPARE(echoes(*b), played);
    QCOMPARE(unitTraffic(*b), QList<Message>{});
    play(*b, {});
    QCOMPARE(unitTraffic(*b), previews({0, 0, 0}));
}

// A close during an action's wait: no later row fires and no waiting message
// is handled.
void TestExtInDispatch::closeStopsDispatch()
{
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    mapRow(w, enableNotesRow + 2, 0x90, 1, -1);
    mapRow(w, fpsRow, 0x90, 1, -1);
    mapRow(w, sendNoteRow, 0x90, 2, -1);
    QTimer::singleShot(50, w, [w] { w->close(); });

    play(*b, {{0x90, 1, 0}, {0x90, 2, 0}}, 20);
    QTest::qWait(100);

    const QList<Message> traffic = unitTraffic(*b);
    QVERIFY(!traffic.isEmpty());
    QCOMPARE(traffic.first().mid(0, 2), (Message{0xB7, 64}));
    for (const Message &m : traffic)
        QVERIFY(!(m[0] == 0xB0 && m[1] == 20) && !(m[0] == 0xB7 && m[1] == 112));
    QCOMPARE(echoes(*b).size(), 2);
    QCOMPARE(w->extInQueue.size(), 0);
}

void TestExtInDispatch::momentaryPad_data()
{
    QTest::addColumn<int>("tapMs");
    for (int ms : {30, 80, 200, 600})
        QTest::addRow("%d ms", ms) << ms;
}

// A pad switches effect 1 on while it is held, against a unit that answers
// after 10 ms: its release comes during the switch-on's wait or its reads, or
// after them, and switches it off each time.
void TestExtInDispatch::momentaryPad()
{
    QFETCH(int, tapMs);
    QFile::remove(logFileName());
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Enable Effect 1 - Port 1")), {0x90, 60, -1});
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Disable Effect 1 - Port 1")), {0x80, 60, -1});
    const int before = w->portEnableStates[0];
    QVERIFY(before >= 0 && !(before & 0x0C));
    b->unit->unit.setAnswerDelayMs(10);

    play(*b, {{0x90, 60, 100}, {0x80, 60, 0}}, tapMs);

    QList<Message> switches;
    for (const Message &m : unitTraffic(*b)) {
        if (m[0] == 0xB7 && m[1] == 64)
            switches << m;
    }
    QCOMPARE(switches.size(), 2);
    QVERIFY(switches[0][2] & 0x0C);
    QCOMPARE(switches[1][2], before);
    QCOMPARE(w->portEnableStates[0], before);
    QVERIFY(!runs::logText().contains(QStringLiteral("dropped")));
}

void TestExtInDispatch::faderLastValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<Message>("write");   // the write each value makes
    QTest::addColumn<int>("readsPerWrite");
    QList<int> rising;
    for (int v = 0; v <= 37; ++v)
        rising << v;
    QTest::newRow("Frames Per Second, 5 ms a step")
        << "Frames Per Second" << rising << 5 << Message{0xB0, 20} << 1;
    QList<int> fast;
    for (int v = 0; v <= 60; ++v)
        fast << v;
    QTest::newRow("Frames Per Second, 2 ms a step")
        << "Frames Per Second" << fast << 2 << Message{0xB0, 20} << 1;
    QList<int> threshold;
    for (int v = 0; v <= 50; ++v)
        threshold << v;
    QTest::newRow("Detection Threshold") << "Detection Threshold" << threshold << 5
                                         << Message{0xB0, 16} << 2;
    // A knob turned from 3 beams up to 15 and back to 11.
    QList<int> beams;
    for (int count = 3; count <= 15; ++count)
        beams << count - 1;
    for (int count = 14; count >= 11; --count)
        beams << count - 1;
    QTest::newRow("Number of beams X") << "Number of beams X" << beams << 25
                                       << Message{0xB1, 32} << 13;
}

// A fader or knob mapped to a value row, against a unit that answers slowly:
// the unit and the window end where the controller stopped, as after its last
// value alone, with about as many writes as the unit had time for.
void TestExtInDispatch::faderLastValue()
{
    QFETCH(QString, key);
    QFETCH(QList<int>, values);
    QFETCH(int, stepMs);
    QFETCH(Message, write);
    QFETCH(int, readsPerWrite);
    constexpr int answerMs = 20;
    const int row = runs::rowOf(key);
    QVERIFY(row >= 0);
    struct Sweep {
        QList<int> unit;
        int shown = -1;
        int writes = 0;
        qint64 ms = 0;
    };
    const auto sweep = [&](const QList<int> &sent) {
        Sweep result;
        auto b = controlledBench();
        if (!b)
            return result;
        b->window->setMappingRowValues(row, {0xB0, 7, -1});
        b->unit->unit.setAnswerDelayMs(answerMs);
        QList<Message> played;
        for (int v : sent)
            played << Message{0xB0, 7, v};
        QElapsedTimer clock;
        clock.start();
        play(*b, played, stepMs);
        result.ms = clock.elapsed();
        result.unit = runs::parametersOf(b->unit->unit);
        for (const Message &m : unitTraffic(*b))
            result.writes += m.mid(0, 2) == write;
        QWidget *widget = b->window->findChild<QWidget *>(
            QLatin1String(mappingRowDefinitions()[row].action.widget));
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            result.shown = combo->currentIndex();
        else if (auto *slider = qobject_cast<QSlider *>(widget))
            result.shown = slider->value();
        return result;
    };
    QFile::remove(logFileName());
    const Sweep alone = sweep({values.last()});
    const Sweep swept = sweep(values);

    QVERIFY(!alone.unit.isEmpty());
    QCOMPARE(swept.unit, alone.unit);
    QCOMPARE(swept.shown, alone.shown);
    QVERIFY(swept.writes >= 1);
    // Each write waits for its read-backs; the values that came meanwhile
    // were skipped for the newest.
    const qint64 roomFor = swept.ms / (readsPerWrite * answerMs) + 2;
    QVERIFY2(swept.writes <= roomFor,
             qPrintable(QStringLiteral("%1 writes in %2 ms").arg(swept.writes).arg(swept.ms)));
    QVERIFY(!runs::logText().contains(QStringLiteral("dropped")));
}

void TestExtInDispatch::rowsUnderTheirRowsBox_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("code");
    QTest::newRow("user notes without their file") << "User Notes 1 - Port 1" << "1012";
    QTest::newRow("an empty main configuration") << "Main Config #5" << "701";
}

// Rows that come while a box of an earlier row is open are dropped and
// logged, as under a box the user opened, also once the box has closed.
void TestExtInDispatch::rowsUnderTheirRowsBox()
{
    QFETCH(QString, key);
    QFETCH(QString, code);
    QFile::remove(logFileName());
    // Port 1's user notes 1, which other cases save.
    QFile::remove(QStringLiteral("_User1_Notes.preset"));
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    // Entries for the slots, none of them saved.
    {
        const QSignalBlocker quiet(w->ui->mainConfigComboBox);
        w->ui->mainConfigComboBox->clear();
        for (int n = 0; n <= 8; ++n)
            w->ui->mainConfigComboBox->addItem(QString::number(n));
        w->ui->mainConfigComboBox->setCurrentIndex(0);
    }
    w->setMappingRowValues(runs::rowOf(key), {0x90, 1, -1});
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Frames Per Second")), {0xB0, 7, -1});
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Main Config #2")), {0x90, 2, -1});
    b->watcher.answer(QMessageBox::Ok, 400);

    play(*b, {{0x90, 1, 0}, {0xB0, 7, 30}, {0x90, 2, 0}}, 100);

    QCOMPARE(b->watcher.count(), 1);
    QVERIFY(b->watcher.last().text.endsWith(code));
    for (const Message &m : unitTraffic(*b))
        QVERIFY(m[0] != 0xB0 || m[1] != 20);
    const QString log = runs::logText();
    for (const char *dropped : {"Frames Per Second", "Main Config #2"})
        QVERIFY2(log.contains(QStringLiteral("Remote control row ") + QLatin1String(dropped)
                              + QStringLiteral(" dropped: a dialog is open")),
                 dropped);
}

void TestExtInDispatch::heldPadWithAftertouch_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::addColumn<int>("holdMs");
    for (int ms : {500, 1000, 2000, 3000}) {
        QTest::addRow("Effect 1, %d ms", ms)
            << "Enable Effect 1 - Port 1" << "Disable Effect 1 - Port 1" << ms;
        QTest::addRow("Position Inverted, %d ms", ms)
            << "Position Inverted" << "Position Not Inverted" << ms;
    }
}

// A pad held down sends polyphonic aftertouch every 5 ms, which no row wants:
// every message is echoed as it comes, the press switches on, and the
// release switches off again within one switch of its arrival.
void TestExtInDispatch::heldPadWithAftertouch()
{
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(int, holdMs);
    constexpr int answerMs = 10;
    QFile::remove(logFileName());
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->setMappingRowValues(runs::rowOf(on), {0x90, 60, -1});
    w->setMappingRowValues(runs::rowOf(off), {0x80, 60, -1});
    const QList<int> before = runs::parametersOf(b->unit->unit);
    b->unit->unit.setAnswerDelayMs(answerMs);
    QList<Message> played{{0x90, 60, 100}};
    QList<int> atMs{0};
    for (int t = 5; t < holdMs; t += 5) {
        played << Message{0xA0, 60, t / 5 % 128};
        atMs << t;
    }
    played << Message{0x80, 60, 0};
    atMs << holdMs;
    const qint64 start = b->unit->platform.elapsedMs();

    playAt(*b, played, atMs);

    QCOMPARE(echoes(*b), played);
    const QList<FakeMidiPlatform::Sent> writes = unitWrites(*b);
    QCOMPARE(writes.size(), 2);
    QCOMPARE(runs::parametersOf(b->unit->unit), before);
    const qint64 late = writes[1].ms - (start + holdMs);
    const qint64 oneSwitch = switchMs(*b, answerMs, start + holdMs);
    QVERIFY2(late <= oneSwitch + 100,
             qPrintable(QStringLiteral("the release acted %1 ms after it came; a switch takes %2 ms")
                            .arg(late)
                            .arg(oneSwitch)));
    QVERIFY(!runs::logText().contains(QStringLiteral("dropped")));
}

void TestExtInDispatch::switchTaps_data()
{
    QTest::addColumn<int>("answerMs");
    QTest::newRow("unit answering at once") << 0;
    QTest::newRow("unit answering after 60 ms") << 60;
}

// Ten taps 50 ms apart on an output's switch: the unit ends in the state of
// the last tap, its last write within two switches of it, and every message
// is echoed.
void TestExtInDispatch::switchTaps()
{
    QFETCH(int, answerMs);
    QFile::remove(logFileName());
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Enable Effect 1 - Port 1")), {0x90, 60, -1});
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Disable Effect 1 - Port 1")),
                           {0x80, 60, -1});
    const QList<int> before = runs::parametersOf(b->unit->unit);
    const int enabled = w->portEnableStates[0];
    b->unit->unit.setAnswerDelayMs(answerMs);
    QList<Message> played;
    QList<int> atMs;
    for (int tap = 0; tap < 10; ++tap) {
        played << Message{0x90, 60, 100} << Message{0x80, 60, 0};
        atMs << 50 * tap << 50 * tap + 25;
    }
    const qint64 start = b->unit->platform.elapsedMs();

    playAt(*b, played, atMs);

    QCOMPARE(echoes(*b), played);
    QCOMPARE(runs::parametersOf(b->unit->unit), before);
    QCOMPARE(w->portEnableStates[0], enabled);
    const QList<FakeMidiPlatform::Sent> writes = unitWrites(*b);
    QVERIFY(writes.size() >= 2);
    const qint64 late = writes.last().ms - (start + atMs.last());
    const qint64 oneSwitch = switchMs(*b, answerMs, writes[1].ms);
    QVERIFY2(late <= 2 * oneSwitch + 100,
             qPrintable(QStringLiteral("last write %1 ms after the last tap; a switch takes %2 ms")
                            .arg(late)
                            .arg(oneSwitch)));
    QVERIFY(!runs::logText().contains(QStringLiteral("dropped")));
}

void TestExtInDispatch::faderDuringARun_data()
{
    QTest::addColumn<Run>("run");
    QTest::newRow("read-out") << Run::ReadOut;
    QTest::newRow("configuration load") << Run::MainConfig;
    QTest::newRow("calibration") << Run::Automatic;
}

// A fader moved during a run, also while a request waits for the unit's
// answer: each message is echoed as it comes, none reaches the unit, and
// each is logged as dropped.
void TestExtInDispatch::faderDuringARun()
{
    QFETCH(Run, run);
    if (run == Run::MainConfig)
        QVERIFY(runs::savePresetsUnlikeTheUnit(QStringLiteral("Fader")));
    QFile::remove(logFileName());
    auto b = controlledBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    mapRow(w, fpsRow, 0xB0, 7, -1);
    b->unit->unit.setAnswerDelayMs(10);
    QList<Message> played;
    QList<int> atMs;
    for (int i = 0; i < 10; ++i) {
        played << Message{0xB0, 7, 20 + i};
        atMs << 30 + 20 * i;
    }
    // The calibration waits for a hand until it is stopped.
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, w, [w] {
        if (w->calibrationRunning)
            w->on_actionStopCal_triggered();
    });
    stopper.start(400);
    const qint64 start = b->unit->platform.elapsedMs();
    for (int i = 0; i < played.size(); ++i)
        b->unit->platform.deliver(padsIn, played[i][0], played[i][1], played[i][2], atMs[i]);

    runs::start(w, run);
    const qint64 runEnd = b->unit->platform.elapsedMs();
    play(*b, {});

    const QList<FakeMidiPlatform::Sent> echoed = b->unit->platform.sentTo(padsOut);
    QCOMPARE(messagesOf(echoed), played);
    for (int i = 0; i < echoed.size(); ++i) {
        QVERIFY2(echoed[i].ms < runEnd, "the run ended before the fader");
        QVERIFY2(echoed[i].ms - (start + atMs[i]) < 50,
                 qPrintable(QStringLiteral("echo %1 came %2 ms late")
                                .arg(i)
                                .arg(echoed[i].ms - start - atMs[i])));
    }
    for (const Message &m : unitTraffic(*b))
        QVERIFY(m[0] != 0xB0 || m[1] != 20);
    QCOMPARE(loggedDrops(runs::logText(),
                         QStringLiteral("Remote control row Frames Per Second dropped: a run is going on")),
             int(played.size()));
}

// A Quit while a switch's handling waits for the unit, with 60 notes waiting
// behind it: the window closes within a second of the switch's end, none of
// the notes reaches the unit, and one line says how many were dropped.
void TestExtInDispatch::quitWithMessagesWaiting()
{
    QFile::remove(logFileName());
    auto b = previewBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->setMappingRowValues(runs::rowOf(QStringLiteral("Toggle Effect 1 - Port 1")), {0x90, 1, -1});
    mapRow(w, sendNoteRow, 0x90, 2, -1);
    b->unit->unit.setAnswerDelayMs(20);
    QList<Message> played{{0x90, 1, 0}};
    for (int i = 0; i < 60; ++i)
        played << Message{0x90, 2, i};
    for (int i = 0; i < played.size(); ++i)
        b->unit->platform.deliver(padsIn, played[i][0], played[i][1], played[i][2], 2 * i);
    QTimer::singleShot(200, w, [w] { w->ui->actionQuit->trigger(); });

    QTRY_VERIFY_WITH_TIMEOUT(runs::logText().contains(QStringLiteral("Exit Ok")), 10000);
    const qint64 closed = b->unit->platform.elapsedMs();

    const QList<FakeMidiPlatform::Sent> traffic = b->unit->platform.sentTo(unitOut);
    QVERIFY(!traffic.isEmpty());
    QCOMPARE(readout::readIndex(traffic.first()), -1);
    for (const FakeMidiPlatform::Sent &s : traffic)
        QVERIFY(s.status() != 0xB7 || s.data1() != 112);
    QVERIFY2(closed - traffic.last().ms < 1000,
             qPrintable(QStringLiteral("closed %1 ms after the switch").arg(closed - traffic.last().ms)));
    QCOMPARE(echoes(*b), played);
    const QString log = runs::logText();
    QCOMPARE(log.count(QStringLiteral("External MIDI In: dropped")), 1);
    const qsizetype line = log.indexOf(QStringLiteral("External MIDI In: dropped 60 waiting messages at the close\n"));
    QVERIFY(line >= 0);
    QVERIFY(line < log.indexOf(QStringLiteral("Exit Ok")));
}

QTEST_MAIN(TestExtInDispatch)
#include "tst_extindispatch.moc"
