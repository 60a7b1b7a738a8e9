// Loading main configurations into the simulated unit: what reaches the unit
// and in which order, the checks of the stored values, missing slots and a
// unit that is lost during the load.

#include "tests/tst_beamnotes_fixture.h"
#include "tests/tst_mainconfig_fixture.h"

#include "app/messages.h"

#include <QStatusBar>

using namespace mainconfigfixture;
using notes::Marks;
using readout::Bench;
using readout::Message;
using readout::messagesOf;

namespace {

// Four beams, two port pairs: only Port 1 has a keyboard.
const QMap<int, int> twoPorts{{1, 4}, {127, 2}};
const QMap<int, int> fourPorts{{1, 4}, {127, 4}};

std::unique_ptr<Bench> loadedBench(const QMap<int, int> &unit = twoPorts)
{
    return readout::connectedBench(unit, notes::session());
}

// What the load writes whatever the slot holds: the filter width (the unit's
// own) and the beam mask of each port whose mask was read, sixteen times.
QList<Message> alwaysWrites(const Bench &b, int accuracy)
{
    QList<Message> writes{{0xB0, 22, accuracy}};
    for (int p = 0; p < 3; ++p) {
        if (!b.window->beamEnableMaskKnown[p])
            continue;
        const int mask = b.window->beamEnableMasks[p];
        for (int k = 0; k < 16; ++k) {
            for (int part = 0; part < 3; ++part)
                writes << Message{0xB4, 16 * p + part, (mask >> (7 * part)) & 0x7F};
        }
    }
    return writes;
}

QString logText()
{
    QFile log(logFileName());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QString statusText(const Bench &b)
{
    return b.window->ui->statusBar->currentMessage();
}

} // namespace

class TestMainConfigLoad : public QObject
{
    Q_OBJECT

private slots:
    void init() { removeFile(); }
    void cleanupTestCase() { removeFile(); }

    void nameConfigOnly();
    void partialSlot();
    void keyboardListOfThePresentNotes();
    void missingSlot();
    void damagedFile_data();
    void damagedFile();
    void masksUnknown_data();
    void masksUnknown();
    void noUnit();
    void groupAndKeyCase();
    void badValues_data();
    void badValues();
    void clampedValues_data();
    void clampedValues();
    void noteNotConfirmed();
    void saveIntoAnotherSlotLoadsIt();
    void answersLostDuringTheLoad_data();
    void answersLostDuringTheLoad();
    void closeDuringTheLoad();
};

void TestMainConfigLoad::nameConfigOnly()
{
    writeBytes("[CONFIG_1]\nNameConfig=empty\n");
    auto b = loadedBench();
    QVERIFY(b);
    b->window->loadPresetMain(1);

    QCOMPARE(messagesOf(b->writes()), alwaysWrites(*b, 25));
    // The filter width and Port 1's mask are read back; nothing else changed.
    QCOMPARE(b->reads(), (QList<int>{7, 65, 66, 67}));
    QCOMPARE(b->watcher.count(), 0);
    QCOMPARE(statusText(*b), QStringLiteral("===== Main Preset 1 loaded ====="));
}

void TestMainConfigLoad::partialSlot()
{
    writeBytes("[CONFIG_2]\nNameConfig=partial\nMain_Fps=100\nMain_MinZ=12\n"
               "Midi_Note1=70\nMidi_Note6=71\nMidi_EnableEffect1_3P=true\nMidi_Note2_3P=72\n"
               "Midi_Note0_4P=73\nMain_NBeamsX=7\n");
    auto b = loadedBench();
    QVERIFY(b);
    QCOMPARE(b->window->ui->nbPortsCombo->currentIndex(), 0);
    const int port3Enable = b->window->portEnableStates[1];
    b->window->loadPresetMain(2);

    QList<Message> expected{{0xB0, 20, 50}, {0xB0, 22, 25}, {0xB6, 64, 12}};
    const QList<Message> always = alwaysWrites(*b, 25).mid(1);
    expected << always.mid(0, 48) << Message{0xB4, 49, 70} << Message{0xB4, 54, 71};
    // Ports 3 and 4 whatever the port count shown; their masks, which this
    // unit of two port pairs never reported, are not sent.
    QCOMPARE(always.size(), 48);
    expected << Message{0xB7, 65, port3Enable | 0x0C}
             << Message{0xB4, 66, 72};
    expected << Message{0xB4, 80, 73};
    // The beam count last.
    expected << Message{0xB1, 32, 8};
    QCOMPARE(messagesOf(b->writes()), expected);
    QVERIFY(notes::dataBytesValid(b->sent()));
    QCOMPARE(b->watcher.count(), 0);
    QCOMPARE(b->window->noteCombos[0][6]->currentIndex(), 71);
    QCOMPARE(b->window->noteCombos[2][0]->currentIndex(), 73);
    QCOMPARE(b->window->ui->nBeamsXComboBox->currentIndex(), 7);
    // The beam count's slot rebuilt Port 1's keyboard from the unit's eight notes.
    QCOMPARE(notes::marks(b->window.get(), 0), notes::beamMarks(notes::unitNotes(*b, 0).mid(0, 8)));
    QCOMPARE(statusText(*b), QStringLiteral("===== Main Preset 2 loaded ====="));
}

void TestMainConfigLoad::keyboardListOfThePresentNotes()
{
    // Beam 6 is not in use with four beams; beam 0's note is absent.
    writeBytes("[CONFIG_2]\nNameConfig=k\nMidi_Note1=70\nMidi_Note6=71\nMidi_Note3=90\n");
    auto b = loadedBench();
    QVERIFY(b);
    b->window->loadPresetMain(2);
    QCOMPARE(notes::marks(b->window.get(), 0), (Marks{{70, "(1)"}, {90, "(2)"}}));
}

void TestMainConfigLoad::missingSlot()
{
    writeBytes("[CONFIG_1]\nNameConfig=one\n");
    auto b = loadedBench();
    QVERIFY(b);
    b->window->ui->mainConfigComboBox->setCurrentIndex(9);

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().text,
             QStringLiteral("Cannot open CONFIG_9\nIn _zt4qConfigs.preset\n\nWarning code: 701"));
    QVERIFY(logText().contains(
        QStringLiteral("Err 701 _ ")));
    QVERIFY(logText().contains(QStringLiteral("Cannot open CONFIG_9")));
    QCOMPARE(b->window->ui->mainConfigComboBox->currentIndex(), 0);
    QCOMPARE(b->sent().size(), 0);
    QCOMPARE(statusText(*b), QString());
}

void TestMainConfigLoad::damagedFile_data()
{
    QTest::addColumn<QByteArray>("damaged");
    for (const auto &[name, damaged] :
         userfiles::damagedContents("[CONFIG_1]\nNameConfig=one\nMain_Fps=100\n\n"))
        QTest::newRow(name.constData()) << damaged;
}

// A file that does not read as INI is said to be damaged, not missing the
// slot; nothing reaches the unit.
void TestMainConfigLoad::damagedFile()
{
    QFETCH(QByteArray, damaged);
    userfiles::writeDamaged(presetFile, damaged);
    auto b = loadedBench();
    QVERIFY(b);
    b->window->ui->mainConfigComboBox->setCurrentIndex(1);

    QCOMPARE(b->watcher.count(), 1);
    QCOMPARE(b->watcher.last().text,
             QStringLiteral("Cannot read _zt4qConfigs.preset\nThe file is left unchanged."
                            "\n\nWarning code: 702"));
    QCOMPARE(b->window->ui->mainConfigComboBox->currentIndex(), 0);
    QCOMPARE(b->sent().size(), 0);
    QCOMPARE(statusText(*b), QString());
    QVERIFY(userfiles::unchanged(presetFile, damaged));
    removeFile();
}

void TestMainConfigLoad::masksUnknown_data()
{
    QTest::addColumn<QString>("load");
    QTest::addColumn<QList<int>>("maskWrites");   // the controllers written, in order
    QList<int> port1;
    for (int k = 0; k < 16; ++k)
        port1 << 0 << 1 << 2;
    QTest::newRow("slot without masks") << "CONFIG_1" << QList<int>{};
    QTest::newRow("slot with the mask of port 1") << "CONFIG_2" << port1;
    QTest::newRow("notes preset") << "PRST_1" << QList<int>{};
}

// After a read-out that failed in the masks, a load writes no mask that was
// never read from the unit: only one the slot holds.
void TestMainConfigLoad::masksUnknown()
{
    QFETCH(QString, load);
    QFETCH(QList<int>, maskWrites);
    writeBytes("[CONFIG_1]\nNameConfig=no masks\nMidi_Note0=70\n\n"
               "[CONFIG_2]\nNameConfig=port 1\nMidi_BeamEnabled=5\n");
    userfiles::writeBytes("_zt4qNotes.preset", "[PRST_1]\nNote0=70\n");
    Bench b(notes::session());
    b.setParameters(fourPorts);
    QVERIFY(b.connect());
    // Port 1's mask: its read in the check pass answers, the three tries in
    // the fill pass do not.
    b.rules << Bench::Rule{65, 2, 3, SimFault::silence()};
    QCOMPARE(b.read(false), 1);
    b.clearSent();
    b.watcher.clear();
    const qsizetype logStart = logText().size();
    if (load.startsWith("PRST"))
        b.window->loadNotesPreset(0, 1);
    else
        b.window->loadPresetMain(load.back().digitValue());

    QList<int> written;
    for (const Message &m : messagesOf(b.writes())) {
        if (m[0] == 0xB4 && m[1] < 48)
            written << m[1];
    }
    QCOMPARE(written, maskWrites);
    if (load == "CONFIG_2")
        QVERIFY(messagesOf(b.writes()).contains(Message{0xB4, 0, 5}));
    const QString log = logText().mid(logStart);
    for (int port : {1, 3, 4}) {
        const QString line = QStringLiteral("Beam masks of port %1 not sent").arg(port);
        QCOMPARE(log.count(line), load == "PRST_1" || (port == 1 && load == "CONFIG_2") ? 0 : 1);
    }
    userfiles::removeFile("_zt4qNotes.preset");
}

void TestMainConfigLoad::noUnit()
{
    writeBytes("[CONFIG_4]\nNameConfig=four\nMain_Fps=100\nMidi_Note0=70\n");
    Bench b;
    b.window->loadPresetMain(4);
    b.window->loadPresetMain(9);
    QCOMPARE(b.sent().size(), 0);
    QCOMPARE(b.watcher.count(), 0);
    QCOMPARE(statusText(b), QString());
}

void TestMainConfigLoad::groupAndKeyCase()
{
    writeBytes("[config_5]\nNameConfig=five\nmain_fps=60\nMidi_Note0=70\n");
    auto b = loadedBench();
    QVERIFY(b);
    b->window->loadPresetMain(5);

    QList<Message> expected = alwaysWrites(*b, 25);
    expected.insert(49, Message{0xB4, 48, 70});
    QCOMPARE(messagesOf(b->writes()), expected);
    QCOMPARE(statusText(*b), QStringLiteral("===== Main Preset 5 loaded ====="));
}

void TestMainConfigLoad::badValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text");    // as in the file
    QTest::addColumn<QString>("logged");     // as in the log line

    QTest::newRow("gain beyond the list") << "Main_HWGain" << QByteArray("9") << "9";
    QTest::newRow("gain below the list") << "Main_HWGain" << QByteArray("-1") << "-1";
    QTest::newRow("a variant") << "Main_HWGain" << QByteArray("@Variant(\\0\\0\\0\\xf\\0\\x38\\xc3@)")
                               << "@QTime(01:02:00.000)";
    QTest::newRow("an unquoted comma") << "Main_ModulationTypeZ" << QByteArray("1,0") << "1, 0";
    QTest::newRow("beyond 32 bits") << "Main_NBeamsX" << QByteArray("99999999999") << "99999999999";
    QTest::newRow("a fraction") << "Main_Fps" << QByteArray("95.5") << "95.5";
    QTest::newRow("not a number") << "Main_MinZ" << QByteArray("low") << "low";
    QTest::newRow("trailing text") << "Main_Threshold" << QByteArray("12abc") << "12abc";
    QTest::newRow("partial check state") << "Main_DeviationFilter" << QByteArray("1") << "1";
    QTest::newRow("check state as a bool") << "Main_InvertZ" << QByteArray("true") << "true";
    QTest::newRow("angle not a number") << "Main_AngleZ0X3" << QByteArray("nan") << "nan";
    QTest::newRow("angle infinite") << "Main_AngleZ0X0" << QByteArray("-inf") << "-inf";
    QTest::newRow("mask beyond 16 bits") << "Midi_BeamEnabled_3P" << QByteArray("65536") << "65536";
    QTest::newRow("bool maybe") << "Midi_SendOnClick" << QByteArray("maybe") << "maybe";
    QTest::newRow("bool as a number") << "Midi_EnableNotes_4P" << QByteArray("1") << "1";
    QTest::newRow("first key beyond the notes") << "Midi_FirstKey" << QByteArray("128") << "128";
    QTest::newRow("effect kind beyond the list") << "Midi_DescEffect1" << QByteArray("5") << "5";
    QTest::newRow("selector beyond the list") << "Midi_Eff2Val_3P" << QByteArray("134") << "134";
    QTest::newRow("note beyond 127") << "Midi_Note0" << QByteArray("200") << "200";
    QTest::newRow("negative note") << "Midi_Note15_4P" << QByteArray("-1") << "-1";
}

void TestMainConfigLoad::badValues()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    QFETCH(QString, logged);
    writeBytes("[CONFIG_1]\nNameConfig=plain\n\n[CONFIG_3]\nNameConfig=bad\n" + key.toLatin1() + '='
               + text + '\n');
    auto b = loadedBench(fourPorts);
    QVERIFY(b);
    b->window->loadPresetMain(1);
    const QList<Message> plain = messagesOf(b->sent());
    b->clearSent();
    b->window->loadPresetMain(3);

    // Nothing of the value: the same messages as a slot without it.
    QCOMPARE(messagesOf(b->sent()), plain);
    QCOMPARE(b->watcher.count(), 0);
    QVERIFY2(logText().contains(QStringLiteral("Preset value ignored: CONFIG_3 ") + key + '='
                                + logged),
             qPrintable(logText().right(300)));
    QCOMPARE(statusText(*b), QStringLiteral("===== Main Preset 3 loaded ====="));
}

void TestMainConfigLoad::clampedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Message>>("writes");   // before the always writes of the ports

    QTest::newRow("frame rate above its range") << "Main_Fps" << "200"
                                                << QList<Message>{{0xB0, 20, 80}, {0xB0, 22, 25}};
    QTest::newRow("frame rate far beyond 32 bits")
        << "Main_Fps" << "-99999999999" << QList<Message>{{0xB0, 20, 0}, {0xB0, 22, 25}};
    QTest::newRow("angle beyond 800") << "Main_AngleZ0X0" << "1e6"
                                      << QList<Message>{{0xB0, 22, 25}, {0xB1, 80, 64}, {0xB1, 96, 125}};
    QTest::newRow("height beyond 127") << "Main_MaxZ" << "300"
                                       << QList<Message>{{0xB0, 22, 25}, {0xB6, 65, 127}};
}

void TestMainConfigLoad::clampedValues()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QList<Message>, writes);
    writeBytes(("[CONFIG_3]\nNameConfig=clamped\n" + key + '=' + text + '\n').toLatin1());
    // A unit whose maximum height is not already 127.
    QMap<int, int> unit = twoPorts;
    unit.insert(22, 100);
    auto b = loadedBench(unit);
    QVERIFY(b);
    b->window->loadPresetMain(3);
    QCOMPARE(messagesOf(b->writes()).mid(0, writes.size()), writes);
    QCOMPARE(b->writes().size(), writes.size() + alwaysWrites(*b, 25).size() - 1);
    QVERIFY(notes::dataBytesValid(b->sent()));
}

void TestMainConfigLoad::noteNotConfirmed()
{
    writeBytes("[CONFIG_2]\nNameConfig=n\nMidi_Note0=70\nMidi_Note1=71\n");
    auto b = loadedBench();
    QVERIFY(b);
    // The unit keeps note 5 for beam 1 whatever it is sent.
    b->unit->unit.setStoreHook(128, [](int) { return 5; });
    b->window->loadPresetMain(2);

    QCOMPARE(notes::shownCodes(b->watcher), QList<int>{1009});
    QCOMPARE(b->watcher.last().text.section('\n', 0, 0),
             QStringLiteral("No Feedback / Error on Feedback received."));
    // The combo keeps the stored note, and the load goes on.
    QCOMPARE(b->window->noteCombos[0][0]->currentIndex(), 70);
    QVERIFY(messagesOf(b->writes()).contains(Message{0xB4, 49, 71}));
    QCOMPARE(statusText(*b), QStringLiteral("===== Main Preset 2 loaded ====="));
}

void TestMainConfigLoad::saveIntoAnotherSlotLoadsIt()
{
    auto b = loadedBench();
    QVERIFY(b);
    b->window->savePresetMain(6, "six", false, false, false, true, false);
    QCOMPARE(b->window->ui->mainConfigComboBox->currentIndex(), 6);
    QCOMPARE(statusText(*b), QStringLiteral("===== Main Preset 6 loaded ====="));
    // Port 1's notes were saved, so written and read back.
    const QList<int> reads = b->reads();
    for (int i = 0; i < 16; ++i)
        QVERIFY(reads.contains(128 + i));
    QVERIFY(!reads.contains(144));

    // Saved again into the selected slot: not loaded again.
    b->clearSent();
    b->window->savePresetMain(6, "six again", false, false, false, true, false);
    QCOMPARE(b->sent().size(), 0);
    QCOMPARE(statusText(*b), QStringLiteral("===== Main Preset 6 saved ====="));
}

void TestMainConfigLoad::answersLostDuringTheLoad_data()
{
    QTest::addColumn<bool>("forGood");   // the unit falls silent at the read-back
    QTest::newRow("one answer lost: the second try gets it") << false;
    QTest::newRow("the unit falls silent") << true;
}

// A read-back whose answer is lost once costs one try, and the load goes on
// to its end with no message; a unit that falls silent ends the load.
void TestMainConfigLoad::answersLostDuringTheLoad()
{
    QFETCH(bool, forGood);
    writeBytes("[CONFIG_2]\nNameConfig=lost\nMidi_Note0=70\nMidi_Note1=71\nMidi_Note2=72\n"
               "Midi_Note0_3P=73\n");
    auto b = loadedBench();
    QVERIFY(b);
    // As after the connection: a read that times out puts the window into
    // the disconnected state.
    QObject::connect(&comZt4q, &ComHwZt4q::comFailed, b->window.get(),
                     &MainWindow::setDisconnectedState);
    b->rules << (forGood ? Bench::Rule{129, 1, 1000, std::nullopt}
                         : Bench::Rule{129, 1, 1, SimFault::silence()});
    b->window->loadPresetMain(2);
    QObject::disconnect(&comZt4q, &ComHwZt4q::comFailed, b->window.get(), nullptr);

    const QList<Message> writes = messagesOf(b->writes());
    QVERIFY(writes.contains(Message{0xB4, 49, 71}));
    QCOMPARE(writes.contains(Message{0xB4, 50, 72}), !forGood);
    QCOMPARE(writes.contains(Message{0xB4, 64, 73}), !forGood);
    QCOMPARE(comZt4q.isConnected(), !forGood);
    QCOMPARE(statusText(*b) == QStringLiteral("===== Main Preset 2 loaded ====="), !forGood);
    if (!forGood) {
        QCOMPARE(b->reads().count(129), 2);
        QCOMPARE(b->watcher.count(), 0);
        QCOMPARE(b->unit->unit.parameter(129), 71);
    }
}

// A close in one of the load's waits lets the load end first, so that the
// unit is left whole: the notes after it are written, no box opens, and the
// window closes once the load has returned.
void TestMainConfigLoad::closeDuringTheLoad()
{
    writeBytes("[CONFIG_2]\nNameConfig=closed\nMain_Fps=100\nMidi_Note0=70\nMidi_Note1=71\n"
               "Midi_Note0_3P=73\n");
    auto b = loadedBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->show();
    qsizetype closedAt = -1;
    const auto forward = b->unit->platform.onSend;
    b->unit->platform.onSend = [&, forward](const QString &out, quint8 s, quint8 d1, quint8 d2) {
        forward(out, s, d1, d2);
        if (closedAt == -1 && Message{s, d1, d2} == Message{0xB4, 48, 70}) {
            closedAt = 0;
            QTimer::singleShot(0, w, [&] {
                closedAt = b->sent().size();
                w->close();
            });
        }
    };
    w->loadPresetMain(2);

    QVERIFY(closedAt > 0);
    QVERIFY(w->isVisible());
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(b->watcher.count(), 0);
    const QList<Message> writes = messagesOf(b->writes());
    QVERIFY(writes.contains(Message{0xB4, 49, 71}));
    QVERIFY(writes.contains(Message{0xB4, 64, 73}));
    QCOMPARE(b->unit->unit.parameter(129), 71);
}

QTEST_MAIN(TestMainConfigLoad)
#include "tst_mainconfig_load.moc"
