// Beam notes of the port pages: the note combos, the refresh of the keyboard
// marks, the tone shift and the beam enable masks.

#include "tests/tst_beamnotes_fixture.h"

#include <QPushButton>

using namespace notes;
using readout::messagesOf;

namespace {

const QString beamOnStyle = QStringLiteral(
    "QPushButton {background-color:#aaaa00;}QPushButton {border:1px solid #aa5500;}"
    "QPushButton:hover {background-color:#bb8800;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");
const QString beamOffStyle = QStringLiteral(
    "QPushButton {background-color:#555555;}QPushButton {border:1px solid #888;}"
    "QPushButton:hover {background-color:#777;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");

// The unit's answer to a read of `index` replaced by this value.
SimFault answering(int index, int value)
{
    return SimFault::wrongAnswer({0xB7, quint8(index & 0x7F), quint8(value), 1});
}

// An answer that never matches the request: three of them fail a read (506).
SimFault garbled()
{
    return SimFault::wrongAnswer({0xB7, 99, 0, 1});
}

QList<Message> repeated(const QList<Message> &messages, int times)
{
    QList<Message> all;
    for (int k = 0; k < times; ++k)
        all << messages;
    return all;
}

QList<int> range(int first, int count)
{
    QList<int> values;
    for (int k = 0; k < count; ++k)
        values << first + k;
    return values;
}

} // namespace

class TestBeamNotes : public QObject
{
    Q_OBJECT

private slots:
    void noteCombo_data();
    void noteCombo();
    void noteComboUnderGuard();
    void refresh_data();
    void refresh();
    void beamCountRefreshesEveryKeyboard();
    void toneShiftClamps_data();
    void toneShiftClamps();
    void toneShiftAllBeams();
    void toneShiftStopsAtFailedRead();
    void toneShiftCheckFails();
    void maskToggle();
    void maskSentWhole();
    void maskUnknown_data();
    void maskUnknown();
};

void TestBeamNotes::noteCombo_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("beam");
    QTest::addColumn<int>("note");
    QTest::addColumn<bool>("confirmed");

    QTest::newRow("Port 1, beam 1") << 0 << 0 << 70 << true;
    QTest::newRow("Port 4, beam 6") << 2 << 5 << 50 << true;
    QTest::newRow("Port 3, beam 8, not confirmed") << 1 << 7 << 90 << false;
}

// A note combo writes its beam's note, checks it and marks the unit's notes
// on the port's keyboard.
void TestBeamNotes::noteCombo()
{
    QFETCH(int, port);
    QFETCH(int, beam);
    QFETCH(int, note);
    QFETCH(bool, confirmed);
    auto b = connectedBench();
    QVERIFY(b);
    if (!confirmed)
        b->rules << Bench::Rule{128 + 16 * port + beam, 1, 1, answering(128 + 16 * port + beam, 0)};
    b->window->noteCombos[port][beam]->setCurrentIndex(note);

    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB4, 48 + 16 * port + beam, note}}));
    // The check, then the refresh: the beam count and the notes of the 8 beams.
    QCOMPARE(b->reads(), QList<int>{128 + 16 * port + beam} << 1 << range(128 + 16 * port, 8));
    QCOMPARE(b->unit->unit.parameter(128 + 16 * port + beam), note);
    QCOMPARE(shownCodes(b->watcher), confirmed ? QList<int>{} : QList<int>{1004});
    if (!confirmed) {
        QVERIFY(b->watcher.last().text.startsWith("No Feedback / Error on Feedback received."));
        QCOMPARE(b->watcher.last().icon, QMessageBox::Warning);
    }
    QList<int> expected = range(48 + 12 * port, 8);
    expected[beam] = note;
    QCOMPARE(marks(b->window.get(), port), beamMarks(expected));
}

void TestBeamNotes::noteComboUnderGuard()
{
    auto b = connectedBench();
    QVERIFY(b);
    const Marks before = marks(b->window.get(), 1);
    b->window->updatingUi = true;
    b->window->noteCombos[1][2]->setCurrentIndex(30);
    b->window->updatingUi = false;
    QVERIFY(b->sent().isEmpty());
    QCOMPARE(marks(b->window.get(), 1), before);
}

void TestBeamNotes::refresh_data()
{
    QTest::addColumn<Profile>("unit");       // set after the read-out
    QTest::addColumn<QList<Bench::Rule>>("rules");
    QTest::addColumn<bool>("guarded");
    QTest::addColumn<QList<int>>("reads");
    QTest::addColumn<Marks>("shown");        // empty: the marks stay as they were

    const Profile changed{{1, 3}, {128, 70}, {129, 71}, {130, 72}};
    QTest::newRow("the unit's notes") << changed << QList<Bench::Rule>{} << false
                                      << (QList<int>{1, 128, 129, 130})
                                      << beamMarks({70, 71, 72});
    // A list without beam 2 would mark beam 3's note as beam 2's.
    QTest::newRow("a note read fails") << changed << QList<Bench::Rule>{{129, 1, 3, garbled()}}
                                       << false << (QList<int>{1, 128, 129, 129, 129})
                                       << Marks{};
    QTest::newRow("the beam count read fails")
        << changed << QList<Bench::Rule>{{1, 1, 3, garbled()}} << false
        << (QList<int>{1, 1, 1}) << Marks{};
    QTest::newRow("under the guard") << changed << QList<Bench::Rule>{} << true
                                     << (QList<int>{1, 128, 129, 130}) << Marks{};
    // Beams beyond 16 would read the next port's notes.
    QTest::newRow("a beam count above 16") << Profile{{1, 20}} << QList<Bench::Rule>{} << false
                                           << (QList<int>{1} << range(128, 16))
                                           << beamMarks(range(48, 16));
}

void TestBeamNotes::refresh()
{
    QFETCH(Profile, unit);
    QFETCH(QList<Bench::Rule>, rules);
    QFETCH(bool, guarded);
    QFETCH(QList<int>, reads);
    QFETCH(Marks, shown);
    auto b = connectedBench();
    QVERIFY(b);
    const Marks before = marks(b->window.get(), 0);
    QCOMPARE(before, beamMarks(range(48, 8)));
    const QPointer<KeyboardKey> key = liveKeys(b->window.get(), 0).first();
    b->setParameters(unit);
    b->rules = rules;
    b->window->updatingUi = guarded;
    b->window->assignNoteToKey(0, -1);
    b->window->updatingUi = false;

    QCOMPARE(b->reads(), reads);
    QVERIFY(b->writes().isEmpty());
    if (shown.isEmpty()) {
        QCOMPARE(marks(b->window.get(), 0), before);
        QVERIFY(key);   // not even rebuilt
    } else {
        QCOMPARE(marks(b->window.get(), 0), shown);
    }
}

// A new beam count reads the notes of the beams now in use onto all three
// keyboards, also notes the unit changed behind the window.
void TestBeamNotes::beamCountRefreshesEveryKeyboard()
{
    auto b = connectedBench();
    QVERIFY(b);
    Profile changed;
    QList<QList<int>> expected(3);
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < 4; ++i) {
            changed.insert(128 + 16 * p + i, 60 + 5 * p + i);
            expected[p] << 60 + 5 * p + i;
        }
    }
    b->setParameters(changed);
    b->window->ui->nBeamsXComboBox->setCurrentIndex(3);

    QCOMPARE(b->unit->unit.parameter(1), 4);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(marks(b->window.get(), p), beamMarks(expected[p]));
    QCOMPARE(b->watcher.count(), 0);
}

void TestBeamNotes::toneShiftClamps_data()
{
    QTest::addColumn<int>("typeShift");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    QTest::newRow("+1 on 127") << 0 << 127 << 127;
    QTest::newRow("-1 on 0") << 1 << 0 << 0;
    QTest::newRow("+2 on 60") << 2 << 60 << 62;
    QTest::newRow("+2 on 126") << 2 << 126 << 127;
    QTest::newRow("-2 on 1") << 3 << 1 << 0;
    QTest::newRow("kind 4 shifts by 0") << 4 << 60 << 60;
    QTest::newRow("kind -1 shifts by 0") << -1 << 60 << 60;
}

void TestBeamNotes::toneShiftClamps()
{
    QFETCH(int, typeShift);
    QFETCH(int, before);
    QFETCH(int, after);
    auto b = connectedBench({{128 + 16 + 4, before}});
    QVERIFY(b);
    b->window->toneShiftClicked(1, typeShift);
    QCOMPARE(messagesOf(b->writes()).at(4), (Message{0xB4, 64 + 4, after}));
    QCOMPARE(b->unit->unit.parameter(128 + 16 + 4), after);
    QCOMPARE(b->window->noteCombos[1][4]->currentIndex(), after);
    QCOMPARE(b->watcher.count(), 0);
    QVERIFY(dataBytesValid(b->sent()));
}

// All 16 beams move, each read, written and checked in turn; the keyboard
// marks the 8 in use.
void TestBeamNotes::toneShiftAllBeams()
{
    auto b = connectedBench();
    QVERIFY(b);
    b->window->toneShiftButtons[2][3]->click();

    QList<Message> writes;
    QList<int> reads;
    for (int i = 0; i < 16; ++i) {
        writes << Message{0xB4, 80 + i, 72 + i - 2};
        reads << 160 + i << 160 + i;
    }
    QCOMPARE(messagesOf(b->writes()), writes);
    QCOMPARE(b->reads(), reads);
    QCOMPARE(unitNotes(*b, 2), range(70, 16));
    QCOMPARE(comboNotes(*b, 2), range(70, 16));
    QCOMPARE(marks(b->window.get(), 2), beamMarks(range(70, 8)));
    QCOMPARE(unitNotes(*b, 0), range(48, 16));
    QCOMPARE(b->watcher.count(), 0);
}

void TestBeamNotes::toneShiftStopsAtFailedRead()
{
    auto b = connectedBench();
    QVERIFY(b);
    const Marks before = marks(b->window.get(), 0);
    const QPointer<KeyboardKey> key = liveKeys(b->window.get(), 0).first();
    b->rules << Bench::Rule{133, 1, 3, garbled()};
    b->window->toneShiftClicked(0, 0);

    QList<Message> writes;
    for (int i = 0; i < 5; ++i)
        writes << Message{0xB4, 48 + i, 49 + i};
    QCOMPARE(messagesOf(b->writes()), writes);
    QCOMPARE(unitNotes(*b, 0), range(49, 5) << range(53, 11));
    QCOMPARE(comboNotes(*b, 0), range(49, 5) << range(53, 11));
    QCOMPARE(shownCodes(b->watcher), QList<int>{506});
    QCOMPARE(marks(b->window.get(), 0), before);
    QVERIFY(key);
}

void TestBeamNotes::toneShiftCheckFails()
{
    auto b = connectedBench();
    QVERIFY(b);
    b->rules << Bench::Rule{130, 2, 1, answering(130, 99)};
    b->window->toneShiftClicked(0, 2);

    QCOMPARE(shownCodes(b->watcher), QList<int>{1008});
    QVERIFY(b->watcher.last().text.startsWith("No Feedback / Error on Feedback received."));
    QCOMPARE(b->writes().size(), 16);
    QCOMPARE(unitNotes(*b, 0), range(50, 16));
    // The combo and the keyboard show the note sent.
    QCOMPARE(comboNotes(*b, 0), range(50, 16));
    QCOMPARE(marks(b->window.get(), 0), beamMarks(range(50, 8)));
}

// Toggling beam index 3 of Port 3 sends the toggled mask; the buttons then
// show the mask that the unit reports.
void TestBeamNotes::maskToggle()
{
    auto b = connectedBench();
    QVERIFY(b);
    QCOMPARE(b->window->beamEnableMasks[1], 0xFFFF);
    b->rules << Bench::Rule{68, 1, 1, answering(68, 0x70)};
    child<QPushButton>(*b, "enable4Button_2")->click();

    QCOMPARE(messagesOf(b->writes()),
             (QList<Message>{{0xB4, 16, 119}, {0xB4, 17, 127}, {0xB4, 18, 3}}));
    QCOMPARE(b->reads(), (QList<int>{68, 69, 70}));
    QCOMPARE(b->unit->unit.parameter(68), 119);
    const int reported = 0x70 | 0x7F << 7 | 3 << 14;
    QCOMPARE(b->window->beamEnableMasks[1], reported);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(b->window->beamEnableButtons[1][i]->styleSheet(),
                 reported & (1 << i) ? beamOnStyle : beamOffStyle);
    }
}

// Below beam index 0 the stored mask goes out unchanged, once per beam, and
// only the read afterwards changes the member.
void TestBeamNotes::maskSentWhole()
{
    auto b = connectedBench();
    QVERIFY(b);
    b->window->beamEnableMasks[2] = 0x2A55;
    b->window->enableButtonClicked(2, -1);
    QCOMPARE(messagesOf(b->writes()),
             repeated({{0xB4, 32, 0x55}, {0xB4, 33, 0x54}, {0xB4, 34, 0}}, 16));
    QCOMPARE(b->window->beamEnableMasks[2], 0x2A55);
    QCOMPARE(b->window->beamEnableButtons[2][1]->styleSheet(), beamOffStyle);

    // A stored mask beyond 16 bits still goes out as 7-bit parts.
    b->clearSent();
    b->window->beamEnableMasks[2] = -1;
    b->window->enableButtonClicked(2, -1);
    QCOMPARE(messagesOf(b->writes()),
             repeated({{0xB4, 32, 0x7F}, {0xB4, 33, 0x7F}, {0xB4, 34, 0x7F}}, 16));
    QVERIFY(dataBytesValid(b->sent()));
}

void TestBeamNotes::maskUnknown_data()
{
    QTest::addColumn<bool>("readOut");          // the window read the unit before
    QTest::addColumn<int>("failingPart");       // of the refresh before the click; -1 none
    QTest::addColumn<bool>("rereadFails");
    QTest::addColumn<QList<Message>>("writes");

    // The unit's mask by now: 0x7E | 0x7F << 7 | 3 << 14; beam index 3 toggled.
    const QList<Message> toggled{{0xB4, 16, 0x76}, {0xB4, 17, 127}, {0xB4, 18, 3}};
    QTest::newRow("first part failed") << true << 0 << false << toggled;
    QTest::newRow("third part failed") << true << 2 << false << toggled;
    QTest::newRow("failed, and the re-read fails") << true << 1 << true << QList<Message>{};
    QTest::newRow("before the first read") << false << -1 << false << toggled;
    QTest::newRow("before the first read, read fails") << false << -1 << true
                                                       << QList<Message>{};
}

// A mask the unit did not report whole is read again before a toggle; no
// toggle is built from it.
void TestBeamNotes::maskUnknown()
{
    QFETCH(bool, readOut);
    QFETCH(int, failingPart);
    QFETCH(bool, rereadFails);
    QFETCH(QList<Message>, writes);
    auto b = readOut ? connectedBench() : std::make_unique<Bench>(session());
    QVERIFY(b);
    if (!readOut) {
        QVERIFY(b->connect());
        b->clearSent();
    }
    if (failingPart >= 0) {
        b->rules << Bench::Rule{68 + failingPart, 1, 3, garbled()};
        b->window->updateBeamEnableButtons(1);
        QCOMPARE(b->window->beamEnableMasks[1], 0xFFFF);
    }
    b->setParameters({{68, 0x7E}});
    b->clearSent();
    b->rules.clear();
    b->watcher.clear();
    if (rereadFails)
        b->rules << Bench::Rule{69, 1, 3, garbled()};
    // Before a read-out the page is locked: the slot stands in for the click.
    b->window->enableButtonClicked(1, 3);

    QCOMPARE(messagesOf(b->writes()), writes);
    QCOMPARE(b->unit->unit.parameter(68), rereadFails ? 0x7E : 0x76);
    if (rereadFails) {
        QCOMPARE(b->reads(), (QList<int>{68, 69, 69, 69}));
        QCOMPARE(shownCodes(b->watcher), QList<int>{506});
    } else {
        QCOMPARE(b->reads(), (QList<int>{68, 69, 70, 68, 69, 70}));
        QCOMPARE(b->window->beamEnableMasks[1], 0x76 | 0x7F << 7 | 3 << 14);
        QCOMPARE(b->window->beamEnableButtons[1][3]->styleSheet(), beamOffStyle);
        QCOMPARE(b->window->beamEnableButtons[1][0]->styleSheet(), beamOffStyle);
        QCOMPARE(b->window->beamEnableButtons[1][1]->styleSheet(), beamOnStyle);
    }
}

QTEST_MAIN(TestBeamNotes)
#include "tst_beamnotes.moc"
