// Quick modes of Port 1: from a given unit, the exact writes of each button.

#include "tests/tst_readout_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>

using readout::Bench;
using readout::connectedBench;
using readout::Message;
using readout::messagesOf;

namespace {

using Profile = QMap<int, int>;

} // namespace

class TestQuickModes : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
};

// The unit's defaults on Port 1: Notes on (channel 1, note from the keyboard,
// velocity 127), both effects off; effect 1 on channel 1 with control 1 and
// the height, effect 2 on channel 1 with control 7 and the position; flags
// 0x29; angle filter on; times shown as 5 and 15. Effects switch on as
// Pitch bend (effect 1) and Control Change (effect 2).
void TestQuickModes::writes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Profile>("unit");
    QTest::addColumn<QList<Message>>("writes");
    QTest::addColumn<QList<Message>>("again");      // of a second click
    QTest::addColumn<QString>("keptCombo");         // lacks the text it is given

    // Notes off, both effects on as Pitch bend; notes on channel 2, fixed
    // note 5 and velocity 100; times shown as 1.
    const Profile allOn{{25, 0x6C}, {28, 0x28}, {31, 3}, {32, 5}, {33, 100}, {5, 0}, {6, 0}};
    QTest::newRow("Basic Harp, everything to change")
        << "harpEnabPushButton" << allOn
        << QList<Message>{{0xB7, 64, 0x6D}, {0xB7, 64, 0x61}, {0xB7, 64, 0x01},
                          {0xB0, 33, 2},    {0xB7, 67, 0x28}, {0xB0, 34, 0},
                          {0xB7, 67, 0x29}, {0xB0, 35, 127},  {0xB7, 67, 0x29},
                          {0xB0, 18, 6},    {0xB0, 19, 31}}
        << QList<Message>{} << QString();
    QTest::newRow("Basic Harp, nothing to change")
        << "harpEnabPushButton" << Profile{} << QList<Message>{} << QList<Message>{} << QString();
    QTest::newRow("Harp + Height")
        << "harpHeightEnabPushButton" << Profile{}
        << QList<Message>{{0xB7, 64, 0x0D}, {0xB0, 50, 0}, {0xB7, 67, 0x29}} << QList<Message>{}
        << QString();
    // Effect 1 on as Control Change: its control selector lists controller
    // names when "0" is looked for; Pitch bend then brings the plain numbers,
    // so a second click finds it.
    QTest::newRow("Harp + Height, effect 1 as Control Change")
        << "harpHeightEnabPushButton" << Profile{{25, 0x07}} << QList<Message>{{0xB7, 64, 0x0D}}
        << QList<Message>{{0xB0, 50, 0}, {0xB7, 67, 0x29}} << "ControlCC1ComboBox";
    QTest::newRow("Tracking Effects")
        << "trackingEnabPushButton" << Profile{}
        << QList<Message>{{0xB7, 64, 0x00}, {0xB7, 64, 0x30}, {0xB0, 18, 0}} << QList<Message>{}
        << "ControlCC2ComboBox";
    QTest::newRow("Theremin")
        << "thereminEnabPushButton" << Profile{}
        << QList<Message>{{0xB7, 64, 0x0D}, {0xB7, 64, 0x3D}, {0xB0, 34, 63}, {0xB7, 67, 0x28},
                          {0xB0, 50, 0},    {0xB7, 67, 0x28}, {0xB0, 51, 2},  {0xB7, 67, 0x28},
                          {0xB0, 67, 4},    {0xB7, 67, 0x28}, {0xB0, 24, 0},  {0xB0, 18, 0}}
        << QList<Message>{} << "ControlCC2ComboBox";
    // Both effects on, effect 2 as Program Change (its value fixed at 0):
    // its kind is set after the selectors; its control selector lists plain
    // numbers, and "1" is found.
    QTest::newRow("Theremin, effect 2 as Program Change")
        << "thereminEnabPushButton" << Profile{{25, 0x4D}, {28, 0x09}, {39, 0}, {12, 0}, {5, 0}}
        << QList<Message>{{0xB0, 34, 63}, {0xB7, 67, 0x08}, {0xB0, 50, 0}, {0xB7, 67, 0x08},
                          {0xB0, 51, 2},  {0xB7, 67, 0x08}, {0xB0, 66, 1}, {0xB7, 67, 0x08},
                          {0xB0, 67, 4},  {0xB7, 67, 0x28}, {0xB7, 64, 0x3D}}
        << QList<Message>{} << QString();
}

void TestQuickModes::writes()
{
    QFETCH(QString, button);
    QFETCH(Profile, unit);
    QFETCH(QList<Message>, writes);
    QFETCH(QList<Message>, again);
    QFETCH(QString, keptCombo);
    auto b = connectedBench(unit);
    QVERIFY(b);
    QComboBox *kept = keptCombo.isEmpty() ? nullptr : b->window->findChild<QComboBox *>(keptCombo);
    const int keptIndex = kept ? kept->currentIndex() : -1;
    QPushButton *pushButton = b->window->findChild<QPushButton *>(button);
    const QString style = pushButton->styleSheet();
    pushButton->click();

    QCOMPARE(messagesOf(b->writes()), writes);
    QCOMPARE(b->watcher.count(), 0);
    QCOMPARE(pushButton->styleSheet(), style);
    if (kept)
        QCOMPARE(kept->currentIndex(), keptIndex);

    b->clearSent();
    pushButton->click();
    QCOMPARE(messagesOf(b->writes()), again);
}

QTEST_MAIN(TestQuickModes)
#include "tst_quickmodes.moc"
