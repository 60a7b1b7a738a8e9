// Output modes of the unit's musical ports: selector writes and their checks,
// the on/off switches, the effect kinds, the sections shown, lastMidiModes.

#include "tests/tst_readout_fixture.h"

#include "app/nametables.h"

#include <QComboBox>
#include <QPushButton>

using readout::Bench;
using readout::child;
using readout::connectedBench;
using readout::Message;
using readout::messagesOf;

namespace {

using Profile = QMap<int, int>;

// The buttons' style sheets are compared character by character, so a change of colour or spacing
// in the application has to be repeated here.
const QString onStyle = QStringLiteral(
    "QPushButton {background-color:#aaaa00;}QPushButton {border:1px solid #555555; "
    "border-radius:3px;}QPushButton:hover {background-color:#bb8800;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");
const QString offStyle = QStringLiteral(
    "QPushButton {background-color:#555555;}QPushButton {border:1px solid #888;}"
    "QPushButton:hover {background-color:#777;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");

} // namespace

// Port indexes 0, 1 and 2 stand for Ports 1, 3 and 4, with widget names ending in nothing, _2 and
// _3. A port's enable byte has Notes in bit 0, effect 1 in bits 1 to 3 and effect 2 in bits 4 to
// 6. An effect field is 0 when off, otherwise the kind's list index plus 2. So 0x31 means Notes
// on, effect 1 off and effect 2 with kind 1.
class TestOutputModes : public QObject
{
    Q_OBJECT

private slots:
    void selectorItems();
    void selectorWrites_data();
    void selectorWrites();
    void writeChecks_data();
    void writeChecks();
    void switches_data();
    void switches();
    void kindChanges();
    void kindOffWritesNothing();
    void sections_data();
    void sections();
    void failedReadsAreNotSent();
    void kindOutsideTheList();
    void lastMidiModesInSession();
};

void TestOutputModes::selectorItems()
{
    Bench b;
    QComboBox *channel = child<QComboBox>(b, "ChanCC2ComboBox_3");
    QComboBox *data = child<QComboBox>(b, "VelNoteComboBox");
    // Channel n sits at index n + 1, after the two special entries.
    QCOMPARE(channel->count(), 18);
    QCOMPARE(channel->itemText(0), QStringLiteral("N° beam"));
    QCOMPARE(channel->itemText(1), QStringLiteral("- NA -"));
    QCOMPARE(channel->itemText(2), QStringLiteral("1"));
    QCOMPARE(channel->itemText(17), QStringLiteral("16"));
    // Six variables come first, then the fixed values, so value v sits at index v + 6 and 127 is
    // at 133. The index arithmetic in the other tests rests on this offset.
    QCOMPARE(data->count(), 134);
    QCOMPARE(data->itemText(0), QStringLiteral("Var - Keyboard"));
    QCOMPARE(data->itemText(5), QStringLiteral("Var - Glide"));
    QCOMPARE(data->itemText(6), QStringLiteral("0"));
    QCOMPARE(data->itemText(133), QStringLiteral("127"));
    // Filling them wrote nothing.
    QVERIFY(!b.window->updatingUi);
}

void TestOutputModes::selectorWrites_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<Message>>("writes");
    QTest::addColumn<int>("parameter");   // read back

    // Index 70 is the fixed value 64 (70 - 6). The value goes out first and the port's flags byte
    // second, sent as 0xB7 with 67, 68 or 69 for Ports 1, 3 and 4. A flag bit is set while its
    // selector holds a variable, and velocity is already fixed in 0x29.
    QTest::newRow("fixed velocity on Port 3")
        << "VelNoteComboBox_2" << 70
        << QList<Message>{{0xB0, 38, 64}, {0xB7, 68, 0x29}} << 42;
    // Index 1 is below 6, so it is a variable: the index itself is sent, and the velocity bit 0x02
    // turns 0x29 into 0x2B.
    QTest::newRow("velocity from the combos on Port 3")
        << "VelNoteComboBox_2" << 1 << QList<Message>{{0xB0, 38, 1}, {0xB7, 68, 0x2B}} << 42;
    // Index 8 is note 2, and fixing the note clears bit 0x01: 0x29 becomes 0x28.
    QTest::newRow("fixed note on Port 1")
        << "NoteNoteComboBox" << 8 << QList<Message>{{0xB0, 34, 2}, {0xB7, 67, 0x28}} << 32;
    // Index 10 is value 4, and fixing effect 2's value clears bit 0x20: 0x29 becomes 0x09.
    QTest::newRow("fixed effect 2 value on Port 4")
        << "ValCC2ComboBox_3" << 10 << QList<Message>{{0xB0, 73, 4}, {0xB7, 69, 0x09}} << 57;
    // A channel is sent as its plain list index without the offset of 6, so index 5, shown as
    // channel 4, goes out as 5. The flags follow even though a channel has no bit in them.
    QTest::newRow("channel: flags sent unchanged")
        << "ChanCC1ComboBox" << 5 << QList<Message>{{0xB0, 49, 5}, {0xB7, 67, 0x29}} << 34;
}

void TestOutputModes::selectorWrites()
{
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(QList<Message>, writes);
    QFETCH(int, parameter);
    auto b = connectedBench();
    QVERIFY(b);
    child<QComboBox>(*b, combo)->setCurrentIndex(index);

    // The whole list is compared, so a third message or the reverse order fails too.
    QCOMPARE(messagesOf(b->writes()), writes);
    // The simulated unit must have stored the value under the parameter number, which differs from
    // the controller number used to send it, as with 38 and 42 in the first row.
    QCOMPARE(b->unit->unit.parameter(parameter), writes[0][2]);
    QCOMPARE(b->watcher.count(), 0);
    // The selectors are read back from the unit afterwards.
    QCOMPARE(child<QComboBox>(*b, combo)->currentIndex(), index);
}

void TestOutputModes::writeChecks_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    // The fault hits reads of this parameter, beginning with request number fromRequest and
    // lasting for count answers.
    QTest::addColumn<int>("faultIndex");
    QTest::addColumn<int>("fromRequest");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("answer");   // sent instead of the unit's answer
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("flagsSent");

    // Port 1's Notes data 2: reads 28, 33, then 28 again after the flags.
    QTest::newRow("value not confirmed") << "VelNoteComboBox" << 70 << 33 << 1 << 1
                                         << QList<int>{0xB7, 33, 65} << QList<int>{1000}
                                         << true;
    // The first read of 28 fetches the flags to change and the second confirms them, so a fault
    // from request 2 spoils only the confirmation. The code is 1001 plus the port index, which
    // makes it 1003 for Port 4.
    QTest::newRow("Port 1's flags not confirmed") << "VelNoteComboBox" << 70 << 28 << 2 << 1
                                                  << QList<int>{0xB7, 28, 0x7F}
                                                  << QList<int>{1001} << true;
    QTest::newRow("Port 4's flags not confirmed") << "VelNoteComboBox_3" << 70 << 30 << 2 << 1
                                                  << QList<int>{0xB7, 30, 0} << QList<int>{1003}
                                                  << true;
    // Three wrong answers from the first request on leave the old flags unknown. The byte must
    // then not be sent at all, since its other bits would be made up.
    QTest::newRow("Port 3's flags unreadable") << "VelNoteComboBox_2" << 70 << 29 << 1 << 3
                                               << QList<int>{0xB7, 99, 0}
                                               << QList<int>{506, 1002} << false;
}

void TestOutputModes::writeChecks()
{
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(int, faultIndex);
    QFETCH(int, fromRequest);
    QFETCH(int, count);
    QFETCH(QList<int>, answer);
    QFETCH(QList<int>, codes);
    QFETCH(bool, flagsSent);
    auto b = connectedBench();
    QVERIFY(b);
    const SimMessage wrong{quint8(answer[0]), quint8(answer[1]), quint8(answer[2]), 1};
    // Added after connecting, so the reads made while connecting get correct answers.
    b->rules << Bench::Rule{faultIndex, fromRequest, count, SimFault::wrongAnswer(wrong)};
    child<QComboBox>(*b, combo)->setCurrentIndex(index);

    QList<int> shown;
    for (const auto &seen : b->watcher.seen()) {
        // The code is the text after the last ": ". The 506 of a failed read has a different
        // wording, so the opening words are checked from 1000 up only.
        const int code = seen.text.section(": ", -1).toInt();
        shown << code;
        if (code >= 1000)
            QVERIFY(seen.text.startsWith("No Feedback / Error on Feedback received."));
    }
    QCOMPARE(shown, codes);
    bool flags = false;
    // Looks for a flags byte of any of the three ports, whatever its value.
    for (const auto &s : b->writes())
        flags = flags || (s.status() == 0xB7 && s.data1() >= 67 && s.data1() <= 69);
    QCOMPARE(flags, flagsSent);
}

void TestOutputModes::switches_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("before");        // the unit's enable byte of the port
    QTest::addColumn<QVariantMap>("session");
    QTest::addColumn<Message>("sent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");

    // This session holds the kinds that a switch-on uses: index 4 for effect 1 of Port 1 and index
    // 1 for effect 2 of Port 3.
    const QVariantMap plain = fixture::returningUser();
    QVariantMap garbage = plain;
    // The kinds have list indexes 0 to 4, so 9 matches none of them.
    garbage.insert("MIDI Settings/LastMidiMode_Port3_Eff2", 9);

    QTest::newRow("Notes off") << "enableNotesOnOffButton" << 0x01 << plain
                               << Message{0xB7, 64, 0x00} << "Enable Notes On / Off" << false;
    QTest::newRow("Notes on") << "enableNotesOnOffButton_3" << 0x0C << plain
                              << Message{0xB7, 66, 0x0D} << "Disable Notes On / Off" << true;
    // Kind 4 is stored as 4 + 2 = 6. Shifted by one bit it is 0x0C, and with the Notes bit kept
    // the byte is 0x0D.
    QTest::newRow("Effect 1 on as Pitch bend") << "enableEffect1Button" << 0x01 << plain
                                               << Message{0xB7, 64, 0x0D} << "Disable Effect 1"
                                               << true;
    // Only bits 1 to 3 are cleared: 0x3D without 0x0E is 0x31, so Notes and effect 2 stay on.
    QTest::newRow("Effect 1 off") << "enableEffect1Button" << 0x3D << plain
                                  << Message{0xB7, 64, 0x31} << "Enable Effect 1" << false;
    // Kind 1 gives the field 3, which is 0x30 in bits 4 to 6; with Notes on the byte is 0x31.
    QTest::newRow("Effect 2 on as Control Change") << "enableEffect2Button_2" << 0x01 << plain
                                                   << Message{0xB7, 65, 0x31}
                                                   << "Disable Effect 2" << true;
    // The field holds 7, which is no listed kind, yet switching off clears it like any other: 0x7F
    // becomes 0x0F.
    QTest::newRow("Effect 2 off") << "enableEffect2Button_2" << 0x7F << plain
                                  << Message{0xB7, 65, 0x0F} << "Enable Effect 2" << false;
    // A stored kind outside the list switches on the default kind.
    QTest::newRow("Effect 2 on, stored kind unknown") << "enableEffect2Button_2" << 0x01 << garbage
                                                      << Message{0xB7, 65, 0x31}
                                                      << "Disable Effect 2" << true;
}

void TestOutputModes::switches()
{
    QFETCH(QString, button);
    QFETCH(int, before);
    QFETCH(QVariantMap, session);
    QFETCH(Message, sent);
    QFETCH(QString, text);
    QFETCH(bool, on);
    const int port = button.endsWith("_2") ? 1 : button.endsWith("_3") ? 2 : 0;
    // Parameters 25, 26 and 27 are the enable bytes of Ports 1, 3 and 4.
    auto b = connectedBench({{25 + port, before}}, session);
    QVERIFY(b);
    QPushButton *pushButton = child<QPushButton>(*b, button);
    pushButton->click();

    // Only the first write is checked here; a switch-on may be followed by others.
    QCOMPARE(messagesOf(b->writes()).first(), sent);
    // The window's own copy must match the byte sent, because the next switch starts from it.
    QCOMPARE(b->window->portEnableStates[port], sent[2]);
    QCOMPARE(pushButton->text(), text);
    QCOMPARE(pushButton->styleSheet(), on ? onStyle : offStyle);
    const int mode = button.contains("Notes") ? 0 : button.contains("Effect1") ? 1 : 2;
    // The mode's selectors are enabled with it and stay visible.
    QWidget *selectors = b->window->trackedWidgets[(port == 0 ? 6 : port == 1 ? 23 : 36) + 4 + mode];
    QCOMPARE(selectors->isEnabled(), on);
    QVERIFY(!selectors->isHidden());
    // Notes have no kind selector, so the rest applies to the effects.
    if (mode > 0) {
        const QString sfx = port == 0 ? "" : port == 1 ? "_2" : "_3";
        QComboBox *kind = child<QComboBox>(*b, QStringLiteral("DescCC%1ComboBox").arg(mode) + sfx);
        QCOMPARE(kind->isEnabled(), on);
        if (on) {
            // Reverses the coding of the byte: 0x31 >> 4 is 3, and 3 - 2 is kind 1.
            QCOMPARE(kind->currentIndex(), ((sent[2] >> (mode == 1 ? 1 : 4)) & 7) - 2);
            // Each port has two entries, effect 1 before effect 2, so effect 2 of Port 3 is entry
            // 2 * 1 + 2 - 1 = 3.
            QCOMPARE(b->window->lastMidiModes[2 * port + mode - 1], kind->currentIndex());
        }
    }
}

// Program Change fixes the effect's value at 0; Control Change lists the
// controller names in the control selector and keeps its index.
void TestOutputModes::kindChanges()
{
    // 0x0D holds 6 in bits 1 to 3, which is kind 4.
    auto b = connectedBench({{25, 0x0D}});
    QVERIFY(b);
    QComboBox *kind = child<QComboBox>(*b, "DescCC1ComboBox");
    QComboBox *control = child<QComboBox>(*b, "ControlCC1ComboBox");
    QComboBox *value = child<QComboBox>(*b, "ValCC1ComboBox");
    QCOMPARE(kind->currentIndex(), 4);
    const int controlIndex = control->currentIndex();

    // Kind 2 gives the field 4, so the byte is 0x08 plus the Notes bit, 0x09. The fixed value 0
    // must also reach the unit, as parameter 36, and shows as index 6 in a selector that is
    // locked.
    kind->setCurrentIndex(2);
    QList<Message> writes = messagesOf(b->writes());
    QCOMPARE(writes.first(), (Message{0xB7, 64, 0x09}));
    QVERIFY(writes.contains(Message{0xB0, 51, 0}));
    QCOMPARE(b->unit->unit.parameter(36), 0);
    QCOMPARE(value->currentIndex(), 6);
    QVERIFY(!value->isEnabled());
    QCOMPARE(b->window->lastMidiModes[0], 2);
    // Compared with the name check further down: under this kind the control list shows plain
    // numbers.
    QCOMPARE(control->itemText(6), QStringLiteral("0"));

    // Without this, first() below would still return the 0x09 message.
    b->clearSent();
    kind->setCurrentIndex(1);
    QCOMPARE(messagesOf(b->writes()).first(), (Message{0xB7, 64, 0x07}));
    QVERIFY(value->isEnabled());
    QCOMPARE(control->count(), 134);
    // The names replace only the 128 numbers, from index 6 on. The six variables stay in front, so
    // the same index keeps meaning the same control.
    QCOMPARE(control->itemText(6), controllerNames[0]);
    QCOMPARE(control->itemText(133), controllerNames[127]);
    QCOMPARE(control->currentIndex(), controlIndex);
    QCOMPARE(b->watcher.count(), 0);
}

void TestOutputModes::kindOffWritesNothing()
{
    auto b = connectedBench();
    QVERIFY(b);
    // With the effect off, a newly chosen kind is neither sent nor remembered. Entry 5, effect 2
    // of Port 4, keeps the 1 from the session.
    child<QComboBox>(*b, "DescCC2ComboBox_3")->setCurrentIndex(3);
    QVERIFY(b->writes().isEmpty());
    QCOMPARE(b->window->lastMidiModes[5], 1);
}

void TestOutputModes::sections_data()
{
    QTest::addColumn<Profile>("unit");   // Port 1's modes
    // notesScrollArea, keyboardSetWidget, notesSetWidget, assignGroup, enableGroup, notesParamGroup
    QTest::addColumn<QList<bool>>("shown");

    QTest::newRow("Notes from the keyboard")
        << Profile{} << QList<bool>{true, true, true, true, true, false};
    // Flags 0x02 mark velocity as variable and the note as fixed. The keyboard plays no part then,
    // so its sections go and the parameter group appears.
    QTest::newRow("velocity from the combos, note fixed")
        << Profile{{28, 0x02}, {32, 60}, {33, 1}}
        << QList<bool>{false, false, false, false, true, true};
    // Flags 0x04 mark effect 1's control as variable, and 35 = 0 selects "Var - Keyboard". An
    // effect alone is enough to bring up the keyboard sections.
    QTest::newRow("Notes off, effect 1 from the keyboard")
        << Profile{{25, 0x0C}, {28, 0x04}, {35, 0}}
        << QList<bool>{true, true, true, true, true, false};
    // A mode that is off does not count.
    QTest::newRow("Notes off, nothing on") << Profile{{25, 0x00}}
                                           << QList<bool>{false, false, false, false, false, false};
    // 0x60 is effect 2 with kind 4, and flags 0x30 mark both its control and its value as
    // variable. Variables 2 and 4 need none of the six sections.
    QTest::newRow("effect 2 position and width")
        << Profile{{25, 0x60}, {28, 0x30}, {38, 2}, {39, 4}}
        << QList<bool>{false, false, false, false, false, false};
}

void TestOutputModes::sections()
{
    QFETCH(Profile, unit);
    QFETCH(QList<bool>, shown);
    auto b = connectedBench(unit);
    QVERIFY(b);
    // Positions within Port 1's block of trackedWidgets, which starts at 6, in the order of the
    // "shown" column. Both lists must change together.
    const int offsets[6] = {9, 8, 1, 0, 2, 7};
    for (int k = 0; k < 6; ++k) {
        QWidget *section = b->window->trackedWidgets[6 + offsets[k]];
        // isHidden() tells whether the section itself was hidden; isVisible() would also depend on
        // its parents being on screen.
        QCOMPARE(!section->isHidden(), shown[k]);
        QCOMPARE(section->isEnabled(), shown[k]);
    }
}

// A failed read of the enable bytes keeps the last bytes read: a switch
// toggles those and never sends a failed read's value.
void TestOutputModes::failedReadsAreNotSent()
{
    auto b = connectedBench();
    QVERIFY(b);
    const SimMessage wrong{0xB7, 99, 0, 1};
    // The three wrong answers spoil the read of the enable byte that follows the click, not the
    // click's own write.
    b->rules << Bench::Rule{25, 1, 3, SimFault::wrongAnswer(wrong)};
    child<QPushButton>(*b, "enableEffect1Button")->click();
    // 0x0D is the byte the click sent, and it stays in place although it could not be read back.
    QCOMPARE(b->window->portEnableStates[0], 0x0D);
    QCOMPARE(b->watcher.count(), 1);
    QVERIFY(b->watcher.last().text.endsWith("506"));

    child<QPushButton>(*b, "enableNotesOnOffButton")->click();
    // The second click starts from 0x0D and clears the Notes bit, giving 0x0C, so effect 1 keeps
    // its kind.
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB7, 64, 0x0D}, {0xB7, 64, 0x0C}}));
    for (int p = 0; p < 3; ++p)
        QVERIFY(b->window->portEnableStates[p] >= 0);
}

// An effect field beyond the five kinds is shown as on, without a kind that
// the list does not have, and is not remembered for the next switch-on.
void TestOutputModes::kindOutsideTheList()
{
    // 0x0F holds 7 in bits 1 to 3, which would be list index 5, one past the last kind.
    auto b = connectedBench({{25, 0x0F}});
    QVERIFY(b);
    QComboBox *kind = child<QComboBox>(*b, "DescCC1ComboBox");
    QCOMPARE(child<QPushButton>(*b, "enableEffect1Button")->text(), QStringLiteral("Disable Effect 1"));
    QVERIFY(kind->currentIndex() >= 0 && kind->currentIndex() < 5);
    // The 4 comes from the session and must not be overwritten by the unknown kind.
    QCOMPARE(b->window->lastMidiModes[0], 4);
    child<QPushButton>(*b, "enableEffect1Button")->click();
    child<QPushButton>(*b, "enableEffect1Button")->click();
    // Switching off clears the whole field and leaves 0x01. Switching on uses the remembered kind
    // 4, so 0x0D is sent and the 7 does not return.
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB7, 64, 0x01}, {0xB7, 64, 0x0D}}));
}

void TestOutputModes::lastMidiModesInSession()
{
    // 0x31 switches effect 2 of Port 4 on with kind 1, so here a change of kind is sent and
    // remembered, unlike in kindOffWritesNothing().
    auto b = connectedBench({{27, 0x31}});
    QVERIFY(b);
    QCOMPARE(b->window->lastMidiModes[5], 1);
    child<QComboBox>(*b, "DescCC2ComboBox_3")->setCurrentIndex(3);
    // Kind 3 gives the field 5, which is 0x50 in bits 4 to 6, plus the Notes bit.
    QCOMPARE(messagesOf(b->writes()).first(), (Message{0xB7, 66, 0x51}));
    QCOMPARE(b->window->lastMidiModes[5], 3);
    // The session values are read only after the window has closed, and must then hold the new
    // kind.
    b->window->close();
    QCOMPARE(fixture::sessionValue("MIDI Settings/LastMidiMode_Port4_Eff2").toInt(), 3);
    // An effect that was not touched keeps its stored kind.
    QCOMPARE(fixture::sessionValue("MIDI Settings/LastMidiMode_Port1_Eff1").toInt(), 4);
}

QTEST_MAIN(TestOutputModes)
#include "tst_outputmodes.moc"
