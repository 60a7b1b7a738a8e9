/*
 * Builds keyboards of note keys on a small scroll area and checks their range, geometry, painting,
 * assigned-note marks, click signal and lifetime. A host fixture supplies the page and grid, finds
 * the keys still shown there and works out each key's note from its position, so the checks rest
 * on what is laid out and not on an accessor of the keyboard. Rebuilding or deleting a keyboard
 * hides its old keys at once but destroys them later, so tests that count children run the
 * deferred deletions first. Key pointers have to be fetched again after a rebuild.
 */
#include "editors/keyboard.h"
#include "editors/keyboardkey.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Takes the place in the octave, so 61 gives 1 and is black while 60 gives 0 and is white. Notes
// must not be negative: the remainder would be negative too and match none of the cases.
bool blackNote(int note)
{
    const int n = note % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

// Runs every pending deferred deletion, as the event loop would.
void flushDeletions()
{
    // The null receiver means every object. Naming the event type matters, because processEvents
    // alone can leave deferred deletions queued when they were posted at the same loop level.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A port tab's keyboard strip: a scroll area 250 high whose content widget
// holds the grid `keyboardLayout` (spacing 0; margins default, 0, default, 5).
struct Host
{
    Host()
    {
        page = new QWidget;
        page->setMinimumHeight(230);
        page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout = new QGridLayout(page);
        // Read before they are replaced, so that the left and right margins keep the style's
        // defaults.
        const QMargins margins = layout->contentsMargins();
        layout->setSpacing(0);
        // With no top margin and 5 below, a page 230 high leaves 225 for the keys, enough for the
        // 200 that geometry() asks of a white key.
        layout->setContentsMargins(margins.left(), 0, margins.right(), 5);
        area.setFixedHeight(250);
        area.setWidgetResizable(true);
        // The area takes ownership of the page, and the page owns its layout, so destroying the
        // host destroys both along with the keys on the page.
        area.setWidget(page);
        area.resize(1200, 250);
        area.show();
    }

    // Keys on the page, not counting those already taken off it.
    QList<KeyboardKey *> liveKeys() const
    {
        // Lets posted show and layout events take effect first. This also runs timers that are
        // due, so calling it can itself change the keyboard.
        QCoreApplication::processEvents();
        QList<KeyboardKey *> result;
        for (KeyboardKey *key : page->findChildren<KeyboardKey *>()) {
            // Asks about visibility relative to the page, so a replaced key that is hidden but not
            // yet destroyed is left out.
            if (key->isVisibleTo(page))
                result.append(key);
        }
        return result;
    }

    // Lays the page out and maps each live key to its note: white and black
    // keys (told apart by height) in left-to-right order, over the notes
    // from `start`.
    std::map<int, KeyboardKey *> keysByNote(int start)
    {
        QCoreApplication::processEvents();
        // Forces the geometry to be computed now; the sorting and the heights below depend on it.
        layout->activate();
        QList<KeyboardKey *> all = liveKeys();
        auto byX = [](KeyboardKey *a, KeyboardKey *b) { return a->x() < b->x(); };
        std::sort(all.begin(), all.end(), byX);
        // The greatest height stands for the white keys, so at least one white key must be
        // present. A page with a single black key would have it sorted among the whites and give
        // an empty map.
        int tallest = 0;
        for (KeyboardKey *key : all)
            tallest = std::max(tallest, key->height());
        QList<KeyboardKey *> whites, blacks;
        for (KeyboardKey *key : all)
            (key->height() == tallest ? whites : blacks).append(key);
        std::map<int, KeyboardKey *> result;
        // Walks up the notes and takes the next key of the kind each note needs: from 48, the
        // first white, then the first black for 49, then the second white for 50.
        for (int note = start; !whites.isEmpty() || !blacks.isEmpty(); ++note) {
            QList<KeyboardKey *> &from = blackNote(note) ? blacks : whites;
            // The kind this note needs has run out while the other has keys left. Stopping leaves
            // the map short, so a wrong mix of keys shows up in the callers' size checks.
            if (from.isEmpty())
                break;
            result[note] = from.takeFirst();
        }
        return result;
    }

    QScrollArea area;
    QWidget *page;
    QGridLayout *layout;
};

// Gives an empty string for a key without a label, which the tests read as not marked.
QString labelOf(const KeyboardKey *key)
{
    const QList<QLabel *> labels = key->findChildren<QLabel *>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void range_data();
    void range();
    void geometry_data();
    void geometry();
    void blackKeysPaintedOverWhite();
    void assignedNotesMarked();
    void keyClickEmitsNote();
    void clickThatRebuilds();
    void assignIndex_data();
    void assignIndex();
    void assignIndexSurvivesRebuild();
    void defaultConstructor();
    void rebuildReplacesKeys();
    void deletingKeyboardRemovesKeys();
    void hostDestroyedFirst();
    void rebuildDuringItsOwnEvents();
    void deferredDeletionsInsideWaits();
};

void TestKeyboard::range_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstNote");
    QTest::addColumn<int>("keyCount");
    QTest::addColumn<int>("whiteCount");

    // Notes 48 to 107 are five whole octaves of seven white keys each, hence 35.
    QTest::newRow("48, 60") << 48 << 60 << 48 << 60 << 35;
    // Notes 100 to 127 are 28 keys: 5 white up to 107, 7 in the octave from 108 and 5 from 120 to
    // 127, together 17.
    QTest::newRow("first key 100 stops at 127") << 100 << 60 << 100 << 28 << 17;
    QTest::newRow("first key -1 is 48") << -1 << 60 << 48 << 60 << 35;
    // Both rules apply in turn: the start becomes 48, then 48 + 128 would pass 127, which leaves
    // 80 keys.
    QTest::newRow("first key -1, count cut at 127") << -1 << 128 << 48 << 80 << 47;
    QTest::newRow("count -1 is 60") << 0 << -1 << 0 << 60 << 35;
    QTest::newRow("all 128 notes") << 0 << 128 << 0 << 128 << 75;
    QTest::newRow("last note only") << 127 << 24 << 127 << 1 << 1;
    QTest::newRow("black first key") << 49 << 24 << 49 << 24 << 14;
}

void TestKeyboard::range()
{
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, firstNote);
    QFETCH(int, keyCount);
    QFETCH(int, whiteCount);

    Host host;
    // Has to stay in scope for the whole test, since its destruction takes the keys off the page.
    Keyboard keyboard(host.layout, start, count, host.page);
    const auto keys = host.keysByNote(firstNote);

    QCOMPARE(int(host.liveKeys().size()), keyCount);
    // Agreement with the count of live keys shows that white and black keys alternate as the notes
    // require; a wrong pattern would end the map early.
    QCOMPARE(int(keys.size()), keyCount);
    int whites = 0;
    for (const auto &[note, key] : keys) {
        const bool white = !blackNote(note);
        whites += white;
        QCOMPARE(key->width(), white ? 40 : 26);
        // The octave number is one less than note / 12, so 60 reads C4 and 0 reads C-1. Other keys
        // carry no text.
        const QString text = white && note % 12 == 0 ? QString("C%1").arg(note / 12 - 1) : QString();
        QCOMPARE(key->text(), text);
        QCOMPARE(key->toolTip(), QString("Click to Send or Assign a Note"));
    }
    QCOMPARE(whites, whiteCount);
    QCOMPARE(keys.begin()->first, firstNote);
    QCOMPARE(keys.rbegin()->first, firstNote + keyCount - 1);
}

void TestKeyboard::geometry_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");

    QTest::newRow("white first key") << 48 << 60;
    QTest::newRow("black first key") << 49 << 60;
    QTest::newRow("black last key") << 60 << 11; // up to A#4
    QTest::newRow("whole range") << 0 << 128;
}

void TestKeyboard::geometry()
{
    QFETCH(int, start);
    QFETCH(int, count);

    Host host;
    Keyboard keyboard(host.layout, start, count, host.page);
    const auto keys = host.keysByNote(start);
    QCOMPARE(int(keys.size()), count);

    const KeyboardKey *previousWhite = nullptr;
    for (const auto &[note, key] : keys) {
        if (blackNote(note)) {
            // Centred on the boundary of its white neighbours, over their upper part.
            const auto right = keys.find(note + 1);
            const auto left = keys.find(note - 1);
            // The boundary is the left edge of the next white key. When the range ends on a black
            // key, as 60 with 11 keys does at note 70, it is taken from the white key before; the
            // 1 is added because QRect::right() is the last pixel inside.
            const int boundary = right != keys.end() ? right->second->x()
                                                     : left->second->geometry().right() + 1;
            const KeyboardKey *white = right != keys.end() ? right->second : left->second;
            // One pixel of tolerance allows for rounding. With a boundary at 40, a key 26 wide
            // placed at 27 has its centre exactly there.
            QVERIFY2(qAbs(key->x() + key->width() / 2.0 - boundary) <= 1.0,
                     qPrintable(QString("black key %1 at %2, boundary %3")
                                    .arg(note).arg(key->x()).arg(boundary)));
            QCOMPARE(key->y(), white->y());
            // Between half and three quarters of the white height: beside a white key of 225,
            // heights from 113 to 167 pass.
            QVERIFY(key->height() > white->height() / 2);
            QVERIFY(key->height() < white->height() * 3 / 4);
        } else {
            // White keys stand side by side without gaps, filling the height.
            if (previousWhite)
                QCOMPARE(key->x(), previousWhite->x() + 40);
            QVERIFY(key->height() >= 200);
            previousWhite = key;
        }
    }
}

void TestKeyboard::blackKeysPaintedOverWhite()
{
    Host host;
    Keyboard keyboard(host.layout, 48, 24, host.page);
    // Marks one white key (50) and one black key (51), leaving 48, 49 and 52 as plain keys to
    // compare with.
    keyboard.setAssignedNotes({50, 51});
    const auto keys = host.keysByNote(48);
    const QImage image = host.page->grab().toImage();

    // Samples the key's middle column at a fraction of its height: 0.3 lies in the part black keys
    // cover, 0.9 below them.
    auto colourAt = [&](int note, double depth) {
        const QRect r = keys.at(note)->geometry();
        return image.pixelColor(r.center().x(), r.top() + int(depth * r.height()));
    };
    // The style shades the colours; compare kinds, not exact values.
    auto grey = [](const QColor &c) {
        return qAbs(c.red() - c.blue()) < 8 && qAbs(c.green() - c.blue()) < 8;
    };
    // Red and green close together with blue clearly lower. The assigned colours #EE9 (238, 238,
    // 153) and #787811 (120, 120, 17) both pass, while the greys fail on blue.
    auto yellowish = [](const QColor &c) {
        return qAbs(c.red() - c.green()) < 8 && c.blue() < c.red() - 30;
    };
    // The black key is drawn over the white keys it overlaps.
    QVERIFY(grey(colourAt(49, 0.3)) && colourAt(49, 0.3).lightness() < 60);
    QVERIFY(grey(colourAt(48, 0.9)) && colourAt(48, 0.9).lightness() > 200);
    QVERIFY(grey(colourAt(52, 0.3)) && colourAt(52, 0.3).lightness() > 200);
    QVERIFY(yellowish(colourAt(51, 0.3)) && colourAt(51, 0.3).lightness() < 128);
    QVERIFY(yellowish(colourAt(50, 0.9)) && colourAt(50, 0.9).lightness() > 128);
}

void TestKeyboard::assignedNotesMarked()
{
    Host host;
    Keyboard keyboard(host.layout, 48, 60, host.page);
    // The repeated 60 keeps its first position but still uses up the third, so 61 is marked (4)
    // and no key shows (3).
    keyboard.setAssignedNotes({60, 62, 60, 61});
    auto keys = host.keysByNote(48);

    QCOMPARE(labelOf(keys.at(60)), QString("(1)"));
    QCOMPARE(labelOf(keys.at(62)), QString("(2)"));
    QCOMPARE(labelOf(keys.at(61)), QString("(4)"));
    for (int note : {60, 62, 61}) {
        const QLabel *label = keys.at(note)->findChild<QLabel *>();
        QVERIFY(label->isVisibleTo(host.page));
        QCOMPARE(label->width(), keys.at(note)->width());
    }
    QVERIFY(keys.at(60)->styleSheet().contains("background-color:#EE9;"));
    QVERIFY(keys.at(61)->styleSheet().contains("background-color:#787811;"));
    int marked = 0;
    for (const auto &[note, key] : keys) {
        marked += !labelOf(key).isEmpty();
        if (note != 60 && note != 61 && note != 62) {
            QVERIFY(key->styleSheet().contains(blackNote(note) ? "background-color:#111;"
                                                               : "background-color:#EEE;"));
        }
    }
    QCOMPARE(marked, 3);

    // The marks follow the notes; none of the old ones stays on the page.
    keyboard.setAssignedNotes({64});
    // The label count below includes hidden keys' children, so the replaced keys must be destroyed
    // first.
    flushDeletions();
    keys = host.keysByNote(48);
    QCOMPARE(labelOf(keys.at(64)), QString("(1)"));
    QCOMPARE(labelOf(keys.at(60)), QString());
    QCOMPARE(int(host.page->findChildren<QLabel *>().size()), 1);
}

void TestKeyboard::keyClickEmitsNote()
{
    Host host;
    Keyboard keyboard(host.layout, 48, 60, host.page);
    const auto keys = host.keysByNote(48);
    QCOMPARE(keys.at(60)->text(), QString("C4"));

    QSignalSpy spy(&keyboard, &Keyboard::keyClicked);
    // A white key, a black key and the last key of the range, 48 + 59 = 107.
    for (int note : {60, 49, 107}) {
        QTest::mouseClick(keys.at(note), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // Taking the entry out empties the spy, so the count of 1 holds afresh for each click.
        QCOMPARE(spy.takeFirst().at(0).toInt(), note);
    }
}

void TestKeyboard::clickThatRebuilds()
{
    // Assigning a clicked note rebuilds the keyboard inside the key's own click.
    Host host;
    Keyboard keyboard(host.layout, 48, 60, host.page);
    QList<int> assigned;
    connect(&keyboard, &Keyboard::keyClicked, &keyboard, [&](int note) {
        assigned.append(note);
        // The clicked key is still emitting its signal here, so the rebuild may not destroy it on
        // the spot.
        keyboard.setAssignedNotes(assigned);
    });
    for (int note : {60, 61, 62}) {
        // Fetched anew for each click, because the previous round replaced every key.
        QTest::mouseClick(host.keysByNote(48).at(note), Qt::LeftButton);
        flushDeletions();
    }
    const auto keys = host.keysByNote(48);
    QCOMPARE(labelOf(keys.at(60)), QString("(1)"));
    QCOMPARE(labelOf(keys.at(61)), QString("(2)"));
    QCOMPARE(labelOf(keys.at(62)), QString("(3)"));
    QCOMPARE(int(host.page->findChildren<KeyboardKey *>().size()), 60);
}

void TestKeyboard::assignIndex_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("first beam") << 0 << 0;
    QTest::newRow("last beam") << 15 << 15;
    QTest::newRow("past the last beam") << 16 << -1;
    QTest::newRow("none") << -1 << -1;
    QTest::newRow("below none") << -7 << -1;
}

void TestKeyboard::assignIndex()
{
    QFETCH(int, value);
    QFETCH(int, expected);

    Host host;
    Keyboard keyboard(host.layout, 48, 60, host.page);
    QCOMPARE(keyboard.assignIndex(), -1);
    // A valid index comes first, so that an expected -1 proves the out-of-range value cleared it,
    // rather than being ignored or left from the start.
    keyboard.setAssignIndex(3);
    keyboard.setAssignIndex(value);
    QCOMPARE(keyboard.assignIndex(), expected);
}

void TestKeyboard::assignIndexSurvivesRebuild()
{
    Host host;
    Keyboard keyboard(host.layout, 48, 60, host.page);
    keyboard.setAssignIndex(5);
    keyboard.rebuild();
    keyboard.setAssignedNotes({60});
    keyboard.buildKeys(0, 24);
    QCOMPARE(keyboard.assignIndex(), 5);

    // A keyboard made anew starts without a beam to assign.
    Keyboard again(host.layout, 48, 60, host.page);
    QCOMPARE(again.assignIndex(), -1);
}

void TestKeyboard::defaultConstructor()
{
    Host host;
    Keyboard keyboard(host.layout, host.page);
    const auto keys = host.keysByNote(48);
    QCOMPARE(int(keys.size()), 60);
    QCOMPARE(keys.begin()->second->text(), QString("C3"));
    // The keyboard is itself a widget but stays hidden; its keys are shown on the host's page.
    QVERIFY(keyboard.isHidden());

    // rebuild keeps the range of the last build.
    keyboard.buildKeys(100, 10);
    keyboard.rebuild();
    flushDeletions();
    QCOMPARE(int(host.keysByNote(100).size()), 10);
}

void TestKeyboard::rebuildReplacesKeys()
{
    Host host;
    Keyboard keyboard(host.layout, 48, 60, host.page);
    keyboard.setAssignedNotes({60, 62});
    keyboard.rebuild();
    // Notes 60 and 62 lie outside 0 to 23, so no key of the new range gets a label.
    keyboard.buildKeys(0, 24);
    keyboard.rebuild();

    // Replaced keys leave the page at once and are gone after deferred deletion.
    QCOMPARE(int(host.liveKeys().size()), 24);
    flushDeletions();
    QCOMPARE(int(host.page->findChildren<KeyboardKey *>().size()), 24);
    QCOMPARE(int(host.page->findChildren<QLabel *>().size()), 0);
    // The grid holds two items after a build, however many builds came before; a leftover from an
    // earlier one would raise the count.
    QCOMPARE(host.layout->count(), 2);
}

void TestKeyboard::deletingKeyboardRemovesKeys()
{
    Host host;
    auto *keyboard = new Keyboard(host.layout, 48, 60, host.page);
    keyboard->setAssignedNotes({60, 61});
    // Guards a key of the first keyboard and turns null once that key is really destroyed, which
    // separates hidden from deleted.
    QPointer<KeyboardKey> key = host.keysByNote(48).at(60);

    // A new read of the unit deletes the keyboard and creates it again.
    for (int read = 0; read < 3; ++read) {
        delete keyboard;
        QCOMPARE(int(host.liveKeys().size()), 0);
        QCOMPARE(host.layout->count(), 0);
        keyboard = new Keyboard(host.layout, 48, 60, host.page);
        keyboard->setAssignedNotes({60, 61});
    }
    QSignalSpy spy(keyboard, &Keyboard::keyClicked);
    // A click on a key of a deleted keyboard before its deletion ran reaches nothing.
    QVERIFY(key);
    // The spy listens to the newest keyboard, so a signal here would mean an old key is still
    // wired to it.
    key->click();
    QCOMPARE(spy.count(), 0);

    flushDeletions();
    QVERIFY(!key);
    QCOMPARE(int(host.page->findChildren<KeyboardKey *>().size()), 60);
    QCOMPARE(int(host.page->findChildren<QLabel *>().size()), 2);
    QCOMPARE(host.layout->count(), 2);

    host.keysByNote(48).at(61)->click();
    QCOMPARE(spy.count(), 1);
    delete keyboard;
    flushDeletions();
    QCOMPARE(int(host.page->findChildren<KeyboardKey *>().size()), 0);
    QCOMPARE(int(host.page->findChildren<QLabel *>().size()), 0);
}

void TestKeyboard::hostDestroyedFirst()
{
    // The window's pages go before the keyboard when the window is destroyed.
    auto host = std::make_unique<Host>();
    // Given no parent, since the page's destruction would otherwise delete this stack object. The
    // other tests may pass the page because their keyboard is declared after the host and so goes
    // first.
    Keyboard keyboard(host->layout, 48, 60);
    keyboard.setAssignedNotes({60, 61});
    host.reset();
    // The layout, page and keys are gone by now. There is nothing to compare; the test passes when
    // these calls return without touching them.
    keyboard.setAssignedNotes({62});
    keyboard.rebuild();
}

void TestKeyboard::rebuildDuringItsOwnEvents()
{
    Host host;
    Keyboard keyboard(host.layout, 48, 60, host.page);
    // A settings change delivered while a rebuild processes events.
    QTimer::singleShot(0, &keyboard, [&keyboard] { keyboard.buildKeys(60, 24); });
    keyboard.setAssignedNotes({60});
    flushDeletions();

    QCOMPARE(int(host.liveKeys().size()), 24);
    QCOMPARE(int(host.page->findChildren<KeyboardKey *>().size()), 24);
    // Note 60 is also the first key of the new range 60 to 83, so its mark carries over to the
    // build made by the timer.
    QCOMPARE(int(host.page->findChildren<QLabel *>().size()), 1);
    QCOMPARE(host.layout->count(), 2);
}

void TestKeyboard::deferredDeletionsInsideWaits()
{
    Host host;
    Keyboard keyboard(host.layout, 48, 60, host.page);
    keyboard.setAssignedNotes({48, 49, 50, 51});

    // Waits that process events (a read of the unit, a message box) run
    // while the keyboard is being rebuilt and right after it.
    auto processingWait = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            flushDeletions();
        }
    };
    // Runs a real inner event loop for about 5 ms, which raises the loop level that decides when
    // deferred deletions are due.
    auto nestedLoop = [] {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Even rounds queue the forced deletions and odd rounds the inner loop, to run at the next
    // event processing; both waits then follow directly.
    for (int round = 0; round < 6; ++round) {
        if (round % 2)
            QTimer::singleShot(0, &keyboard, nestedLoop);
        else
            QTimer::singleShot(0, &keyboard, processingWait);
        // The last round, 5, assigns 53, 54 and 50, which gives the marks checked at the end.
        // Rounds 1 and 2 also repeat note 50 in the list.
        keyboard.setAssignedNotes({48 + round, 49 + round, 50});
        processingWait();
        nestedLoop();
    }
    QTimer::singleShot(0, &keyboard, processingWait);
    keyboard.rebuild();
    processingWait();

    QCOMPARE(int(host.page->findChildren<KeyboardKey *>().size()), 60);
    QCOMPARE(int(host.page->findChildren<QLabel *>().size()), 3);
    const auto keys = host.keysByNote(48);
    QCOMPARE(labelOf(keys.at(53)), QString("(1)"));
    QCOMPARE(labelOf(keys.at(54)), QString("(2)"));
    QCOMPARE(labelOf(keys.at(50)), QString("(3)"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
