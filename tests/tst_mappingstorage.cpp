// The mapping in the session file and in mapping files: the layout written,
// what is taken from hostile or damaged files, the file dialogs, and the
// default mapping.

#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include "app/messages.h"
#include "mapping/mappingstore.h"
#include "mapping/mappingtable.h"
#include "mapping/mapspinbox.h"
#include "presets/presetfile.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/filechecks.h"
#include "tests/support/modalwatcher.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRect>
#include <QtTest>

#include <memory>

using namespace fixture;

namespace {
using Values = QList<int>;

// The bytes QSettings writes for one value of the group "Pause ZT4Q".
QByteArray written(const QVariant &channel)
{
    // QSettings merges into a file that already exists, so a leftover from an earlier run would
    // add its keys to the bytes returned.
    const QString name = QStringLiteral("written.ini");
    QFile::remove(name);
    {
        // The inner block ends the settings object's life before the file is opened: its
        // destructor is what writes the value to disk. Read any earlier, the file could still be
        // absent or empty.
        QSettings settings(name, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Pause ZT4Q/Channel"), channel);
    }
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(name);
    return bytes;
}

// Replaces the whole file, in the current folder when the name is relative. A failed QVERIFY
// returns from this helper only: the test is marked failed but its next lines still run.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing file fails the caller's comparison
// instead of stopping the run.
QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the lines that begin with "[". For "[A]\nx=1\n[B]\n" the split gives "[A]", "x=1", "[B]"
// and an empty last part, so the result is 2.
int sectionCount(const QByteArray &ini)
{
    int n = 0;
    for (const QByteArray &line : ini.split('\n'))
        n += line.startsWith('[');
    return n;
}
} // namespace

// Each test gets its own window, started from the session that init() writes. A row's state lives
// twice, in its boxes and in the match values, and the tests move it between those and the disk,
// then compare. Dialogs are modal, so the answer is given to the watcher before the call that
// opens one.
class TestMappingStorage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void hostileFiles_data();
    void hostileFiles();
    void unreadableFile_data();
    void unreadableFile();
    void damagedSession();
    void unwritableFile();
    void refusedWrites();
    void oversizedFile();
    void fileDialogs();
    void savedNameSuffix_data();
    void savedNameSuffix();
    void suffixedNameAskedBeforeReplacing();
    void cancelledLoadUpdatesRows();
    void defaultMapping_data();
    void defaultMapping();
    void menuAndButtons_data();
    void menuAndButtons();
    void defaultsReachSessionAtClose();

private:
    void newWindow();
    void learn(int row, const Values &values);
    // These are the match values, not what the boxes show; the two differ while a box's value is
    // unconfirmed.
    Values values(int row) const
    {
        return {w->mappingValues[row][0], w->mappingValues[row][1], w->mappingValues[row][2]};
    }
    // A snapshot by value of all rows, taken before an action so that a change in a row the test
    // did not name is found too.
    QList<Values> allValues() const
    {
        QList<Values> all;
        for (int r = 0; r < MainWindow::mappingRowCount; ++r)
            all << values(r);
        return all;
    }
    // The path is made absolute so that it does not depend on the folder the dialog shows. The
    // load has finished, warnings included, when this returns.
    void loadFile(const QString &name)
    {
        watcher->answerFile(QDir::current().absoluteFilePath(name));
        w->loadMappingFile();
    }
    void saveFile(const QString &name)
    {
        watcher->answerFile(QDir::current().absoluteFilePath(name));
        w->saveMappingFile();
    }

    // Declared before the window, so it is destroyed after it: the installed pointer stays valid
    // as long as a window can exist.
    FakeMidiPlatform platform;
    std::unique_ptr<ModalWatcher> watcher;
    std::unique_ptr<MainWindow> w;
};

void TestMappingStorage::initTestCase()
{
    MidiPlatform::install(&platform);
}

void TestMappingStorage::init()
{
    // The session must be on disk before the window is made, since the window reads it at
    // start-up.
    resetDeviceState();
    platform.clearPorts();
    watcher = std::make_unique<ModalWatcher>();
    writeSession(returningUser());
    newWindow();
}

void TestMappingStorage::cleanup()
{
    // The window goes while the watcher still exists, so a dialog shown on its way out would still
    // be answered.
    w.reset();
    watcher.reset();
}

void TestMappingStorage::newWindow()
{
    // Without this reset the assignment below would build the new window while the old one is
    // still alive, and the two would share the session file.
    w.reset();
    w = std::make_unique<MainWindow>();
    // Lets the event loop run what the window leaves until after its constructor, such as the
    // first load.
    QTest::qWait(20);
    // The boxes below are set and read as the user sees them on the page.
    w->makeMappingWidgets(MainWindow::mappingRowCount);
}

// As the boxes confirmed one by one.
void TestMappingStorage::learn(int row, const Values &v)
{
    // setValue() changes only the box, and clamps to the box's range: 0 to 255 for Channel, -1 to
    // 127 for the other two. The match values follow in updateMappingRow(), which takes the row's
    // three boxes together.
    for (int c = 0; c < 3; ++c)
        w->mappingSpins[row][c]->setValue(v[c]);
    w->updateMappingRow(row);
}

void TestMappingStorage::roundTrip_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<bool>("learned");
    QTest::newRow("default, session") << true << false;
    QTest::newRow("learned, session") << true << true;
    QTest::newRow("default, file") << false << false;
    QTest::newRow("learned, file") << false << true;
}

// 666 rows in 660 sections: the nine keys with "/" share three outer groups.
void TestMappingStorage::roundTrip()
{
    QFETCH(bool, session);
    QFETCH(bool, learned);
    const QString name = session ? sessionFile : QStringLiteral("mine.ztmap");
    // A group that belongs to no row is put in the file first, to show that saving merges into an
    // existing file rather than replacing it.
    if (!session)
        writeFile(name, "[Other]\nkeep=1\n");
    // Rows 0 and 665 are the two ends of the table, and the data values include both ends of their
    // range, -1 and 0x7F.
    if (learned) {
        learn(0, {0x90, 60, -1});
        learn(47, {0xB0, 7, 0x7F});
        learn(99, {0xB1, -1, -1});
        learn(108, {0xB0, 7, -1});
        learn(665, {0xC0, 3, 0});
    }
    // Taken from the window rather than from the literals above, so the rows left at their
    // defaults are compared as well.
    const QList<Values> expected = allValues();
    if (session)
        w->saveMappingToSession(-1);
    else
        saveFile(name);
    // Saving to the session asks nothing; saving to a file shows the file dialog and no warning.
    QCOMPARE(watcher->count(), session ? 0 : 1);

    const QByteArray ini = readFile(name);
    const int others = session ? 2 : 1;   // Global Settings and Last_Version, or Other
    // 666 keys less the nine with "/" leave 657 sections, and the three shared outer groups make
    // 660. The session then has 662 sections and the file 661.
    QCOMPARE(sectionCount(ini), 660 + others);
    // QSettings takes the part of a key before its first "/" as the section, writes later slashes
    // as backslashes and spaces as %20. A key with "/" in its name therefore ends up as an inner
    // group on the left of the "=".
    QVERIFY(ini.contains("[Enable%20Note%20On]\n"));
    QVERIFY(ini.contains("Off%20-%20Port%204\\Channel="));
    if (session)
        QCOMPARE(sessionValue("Last_Version/Version").toInt(), softwareVersion);
    else
        QVERIFY(ini.contains("[Other]\nkeep=1\n"));

    // A new window holds nothing of the old one's memory, so what is compared has been through the
    // disk. The session is read at start-up, while a file has to be loaded.
    newWindow();
    if (!session)
        loadFile(name);
    QCOMPARE(allValues(), expected);
    if (learned) {
        QCOMPARE(w->mappingSpins[99][1]->value(), -1);
        QCOMPARE(w->mappingLabels[47]->styleSheet(),
                 QStringLiteral("QLabel {color:#FE0;background-color:transparent;}"));
    }
}

// A file that holds one row's group, written by hand or elsewhere; the
// other rows keep what they held.
void TestMappingStorage::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("row");
    QTest::addColumn<Values>("expected");

    // Marks the cases in which the row must stay as it was. The data function runs while there is
    // no window, so it cannot ask whether a row is a value row; the test adjusts Data2 for that.
    const Values kept{0xA1, 0x11, 0x22};
    QTest::newRow("lower-case group") << QByteArray("[start%20zt4q]\nChannel=144\nData1=60\nData2=5\n")
                                      << 0 << Values{144, 60, 5};
    QTest::newRow("nested lower-case groups")
        << QByteArray("[enable%20note%20on]\noff%20-%20port%203\\Channel=176\n"
                      "off%20-%20port%203\\Data1=7\noff%20-%20port%203\\Data2=9\n")
        << 72 << Values{176, 7, 9};
    // With two spellings of a group in one file the exact one wins. This case and the next swap
    // their order, so a rule of first or last wins would fail one of them.
    QTest::newRow("both spellings, exact one last")
        << QByteArray("[start%20zt4q]\nChannel=1\n[Start%20ZT4Q]\nChannel=2\n") << 0
        << Values{2, 0, 0};
    QTest::newRow("both spellings, exact one first")
        << QByteArray("[Start%20ZT4Q]\nChannel=2\n[START%20ZT4Q]\nChannel=1\n") << 0
        << Values{2, 0, 0};
    QTest::newRow("nested, both spellings")
        << QByteArray("[Toggle%20Note%20On]\nOff%20-%20Port%201\\Channel=3\n"
                      "off%20-%20port%201\\Channel=4\n")
        << 49 << Values{3, 0, 0};
    // A number out of range is clamped to the nearest end, here 300 to 255, and the row's other
    // values are taken as they are.
    QTest::newRow("Channel 300") << QByteArray("[Pause%20ZT4Q]\nChannel=300\nData1=5\nData2=6\n")
                                 << 1 << Values{255, 5, 6};
    // Values are judged one by one: text becomes 0, while the valid Data1 beside it is kept.
    QTest::newRow("text") << QByteArray("[Pause%20ZT4Q]\nChannel=abc\nData1=5\nData2=x7\n") << 1
                          << Values{0, 5, 0};
    QTest::newRow("Data2 5 on a value row")
        << QByteArray("[Learn%20One]\nChannel=176\nData1=1\nData2=5\n") << 8
        << Values{176, 1, -1};
    // The lower ends differ: -7 becomes 0 for Channel but -1 for Data1 and Data2, where -1 is
    // itself a valid value.
    QTest::newRow("-7") << QByteArray("[Pause%20ZT4Q]\nChannel=-7\nData1=-7\nData2=-7\n") << 1
                        << Values{0, -1, -1};
    QTest::newRow("@Variant of an int")
        << QByteArray("[Pause%20ZT4Q]\nChannel=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x90)\n") << 1
        << Values{144, 0, 0};
    // The bytes come from QSettings itself, so the case holds the encoding that the Qt in use
    // really writes.
    QTest::newRow("@Variant of a date") << written(QDate(2024, 1, 1)) << 1 << Values{0, 0, 0};
    QTest::newRow("@Variant of a short") << written(QVariant::fromValue<short>(5)) << 1
                                         << Values{0, 0, 0};
    QTest::newRow("@ByteArray") << written(QByteArray("12")) << 1 << Values{0, 0, 0};
    QTest::newRow("@Rect") << written(QRect(1, 2, 3, 4)) << 1 << Values{0, 0, 0};
    // QSettings reads an unquoted comma as a list of strings, so the value is not the single
    // number 1.
    QTest::newRow("unquoted comma") << QByteArray("[Pause%20ZT4Q]\nChannel=1,2\n") << 1
                                    << Values{0, 0, 0};
    // A fraction is not rounded or cut to 12; it counts as no number and gives 0.
    QTest::newRow("12.5") << QByteArray("[Pause%20ZT4Q]\nChannel=12.5\n") << 1 << Values{0, 0, 0};
    // Too large for an int (at most 2147483647), so it gives 0, unlike 300, which is a valid int
    // and is clamped to 255.
    QTest::newRow("beyond int") << QByteArray("[Pause%20ZT4Q]\nChannel=99999999999\n") << 1
                                << Values{0, 0, 0};
    // A 64-bit integer is accepted when its value fits, although the short above is not.
    QTest::newRow("long long") << written(QVariant::fromValue<qlonglong>(144)) << 1
                               << Values{144, 0, 0};
    // A row whose group is present is taken whole: the missing Channel and Data2 become 0 instead
    // of keeping what was learned.
    QTest::newRow("missing keys") << QByteArray("[Pause%20ZT4Q]\nData1=5\n") << 1
                                  << Values{0, 5, 0};
    QTest::newRow("unknown group") << QByteArray("[Pause]\nChannel=5\n[Nonsense]\nData1=3\n")
                                   << 1 << kept;
    QTest::newRow("key outside a group") << QByteArray("Channel=5\n") << 1 << kept;
    // An inner group names a row only beneath its outer group. Alone at the top level it matches
    // none, so row 47 stays unchanged.
    QTest::newRow("inner group at top level")
        << QByteArray("[Off%20-%20Port%201]\nChannel=5\n") << 47 << kept;
}

void TestMappingStorage::hostileFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, row);
    // Both rows are given values other than the defaults, so that a row kept and a row reset can
    // be told apart. Row 665 is in none of the files and stands for the other rows.
    const Values kept{0xA1, 0x11, w->mappingValueRows[row] ? -1 : 0x22};
    learn(row, kept);
    learn(665, {0xC5, 5, 5});
    writeFile("hostile.ztmap", content);
    loadFile("hostile.ztmap");
    // Only the file dialog: odd values in a readable file are corrected without a warning.
    QCOMPARE(watcher->count(), 1);
    QFETCH(Values, expected);
    // On a value row the marker's 0x22 is replaced by the -1 that was really learned there.
    if (expected == Values{0xA1, 0x11, 0x22})
        expected = kept;
    QCOMPARE(values(row), expected);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(w->mappingSpins[row][c]->value(), expected[c]);
    QCOMPARE(values(665), Values({0xC5, 5, 5}));
}

void TestMappingStorage::unreadableFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // Both groups are valid, so a reader that stopped at the damage would have changed row 0 to
    // 144, which the comparison of all rows would show.
    const QByteArray good("[Start%20ZT4Q]\nChannel=144\n[Pause%20ZT4Q]\nChannel=145\n");
    QByteArray utf16("\xff\xfe", 2);
    // After the little-endian mark each ASCII character is its own byte followed by a zero byte.
    for (char ch : good)
        utf16.append(ch).append('\0');
    QTest::newRow("UTF-16") << utf16;
    QByteArray nul = good;
    // The length is given because the literal starts with a zero byte; taken as a C string it
    // would be empty and nothing would be inserted.
    nul.insert(nul.indexOf("Channel=145"), QByteArray("\0\n", 2));
    QTest::newRow("NUL byte") << nul;
    QTest::newRow("line without =") << QByteArray(good).insert(good.indexOf("[Pause"), "junk\n");
}

// Nothing is taken from a file that is not readable as INI, not even the
// groups before the damage; also when it is loaded a second time.
void TestMappingStorage::unreadableFile()
{
    QFETCH(QByteArray, content);
    learn(1, {0xA1, 1, 1});
    const QList<Values> before = allValues();
    writeFile("damaged.ztmap", content);
    // QSettings can keep a parsed file in memory for the process, so a second read of the same
    // path need not take the same way as the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        watcher->clear();
        loadFile("damaged.ztmap");
        // The file dialog and then the warning, which is why the warning is the last one seen.
        QCOMPARE(watcher->count(), 2);
        QCOMPARE(watcher->last().title, QStringLiteral("Warning"));
        QCOMPARE(watcher->last().text,
                 QStringLiteral("Cannot read the mapping file\n")
                     + QDir::current().absoluteFilePath("damaged.ztmap")
                     + QStringLiteral("\n\nWarning code: 602"));
        QCOMPARE(allValues(), before);
    }
    // A file that does not exist is reported as unreadable too, not as an empty mapping.
    StoredMapping stored;
    QVERIFY(!readMappingRows(QStringLiteral("absent.ztmap"), &stored));
}

// At start-up the rows that could be read are taken, with a line in the log
// and the one warning about the session.
void TestMappingStorage::damagedSession()
{
    // The old window goes before the file is replaced, so it cannot write over the damaged
    // session.
    w.reset();
    writeFile(sessionFile, "[Last_Version]\nVersion=354\n[Start%20ZT4Q]\nChannel=144\njunk\n");
    watcher->clear();
    newWindow();
    QCOMPARE(values(0), Values({144, 0, 0}));
    // Counted by the ending of the text, so other dialogs shown at start-up do not disturb the
    // result.
    int warnings = 0;
    for (const ModalWatcher::Seen &seen : watcher->seen())
        warnings += seen.text.endsWith(QLatin1String("Warning code: 603"));
    QCOMPARE(warnings, 1);
    QVERIFY(readFile(logFileName()).contains("Unreadable session file kept as: "));
}

// A path under a regular file cannot be written, even by root.
void TestMappingStorage::unwritableFile()
{
    writeFile("plain", "not a folder");
    learn(0, {0x90, 1, 2});
    const QList<Values> before = allValues();
    const QString name = QDir::current().absoluteFilePath("plain/out.ztmap");
    watcher->answerFile(name);
    w->saveMappingFile();
    // The file dialog, then the warning about the write.
    QCOMPARE(watcher->count(), 2);
    QCOMPARE(watcher->last().text, QStringLiteral("Cannot write the mapping file\n") + name
                                       + QStringLiteral("\n\nWarning code: 601"));
    QCOMPARE(readFile("plain"), QByteArray("not a folder"));
    QCOMPARE(allValues(), before);
}

// Writes the files refuse leave them as they were, and leave nothing that
// a later write or read of the same file would take: a mapping file, and
// the session when the window closes.
void TestMappingStorage::refusedWrites()
{
    learn(0, {0x90, 1, 2});
    saveFile("kept.ztmap");
    // The digests fix the state on disk. At this point the mapping file holds row 0 as 0x90, 1, 2,
    // while the session still has it unassigned, since learning alone does not write the session.
    const QByteArray mappingDigest = sha256Of("kept.ztmap");
    const QByteArray sessionDigest = sha256Of(sessionFile);
    // The values differ from those saved, so a write that got through would change the digest.
    learn(0, {0x91, 3, 4});
    const QList<Values> learned = allValues();
    {
        // Both files stay unwritable until the end of this block, which therefore has to contain
        // the save and the close but not the later writes.
        const UnwritableFile mappingGuard("kept.ztmap");
        const UnwritableFile sessionGuard(sessionFile);
        if (!mappingGuard.holds() || !sessionGuard.holds())
            QSKIP("no way to make a file unwritable here");
        watcher->clear();
        saveFile("kept.ztmap");
        QCOMPARE(watcher->count(), 2);
        QVERIFY(watcher->last().text.startsWith("Cannot write the mapping file\n"));
        QVERIFY(watcher->last().text.endsWith("Warning code: 601"));
        QCOMPARE(sha256Of("kept.ztmap"), mappingDigest);
        QCOMPARE(allValues(), learned);
        // The log may already hold lines from earlier, so only what the close adds is counted.
        const qsizetype logBefore = readFile(logFileName()).size();
        w->close();
        QCOMPARE(sha256Of(sessionFile), sessionDigest);
        // The mapping goes in the close's one write of the session.
        const QByteArray log = readFile(logFileName()).mid(logBefore);
        QCOMPARE(log.count("Session file not written: .ztsession"), 1);
    }
    // The next window reads the session as it is on disk.
    newWindow();
    // 0x91 here would mean that values from a refused write had stayed in memory and were read
    // back as if they were on disk.
    QCOMPARE(values(0), Values({0, 0, 0}));
    loadFile("kept.ztmap");
    // The first save, not the refused second one with 0x91.
    QCOMPARE(values(0), Values({0x90, 1, 2}));
    // With the files writable again, this close must store both the row loaded from the file and
    // the row learned after it.
    learn(1, {0x92, 5, 6});
    w->close();
    QCOMPARE(sessionValue("Start ZT4Q/Channel").toInt(), 0x90);
    QCOMPARE(sessionValue("Pause ZT4Q/Channel").toInt(), 0x92);
}

// Beyond the size bound of user files a mapping file is not read at all.
void TestMappingStorage::oversizedFile()
{
    QByteArray text = "[Start%20ZT4Q]\nChannel=144\n[Filler]\nv=";
    // The filler value alone is as long as the bound, so the text before it puts the file over.
    // The valid group comes first: a reader that cut the file at the bound would still have taken
    // it, and row 0 would hold 144.
    text += QByteArray(PresetFile::sizeBound, 'x') + '\n';
    writeFile("big.ztmap", text);
    loadFile("big.ztmap");
    QCOMPARE(watcher->count(), 2);
    QVERIFY(watcher->last().text.endsWith("Warning code: 602"));
    QCOMPARE(values(0), Values({0, 0, 0}));
}

void TestMappingStorage::fileDialogs()
{
    const QString folder = QDir::currentPath();
    // The folder is listed before and after, to show that a cancelled dialog creates no file.
    const QStringList before = QDir().entryList(QDir::Files);
    watcher->answerReject();
    w->saveMappingFile();
    watcher->answerReject();
    w->loadMappingFile();
    QCOMPARE(watcher->count(), 2);
    const QList<ModalWatcher::Seen> seen = watcher->seen();
    QCOMPARE(seen[0].className, QStringLiteral("QFileDialog"));
    QCOMPARE(seen[0].title, QStringLiteral("Enter mapping file name .ztmap"));
    QCOMPARE(seen[1].title, QStringLiteral("Load mapping file .ztmap"));
    for (const ModalWatcher::Seen &s : seen) {
        QCOMPARE(s.nameFilters, QStringList({"*.ztmap"}));
        QCOMPARE(s.directory, folder);
    }
    QCOMPARE(QDir().entryList(QDir::Files), before);
}

void TestMappingStorage::savedNameSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no suffix") << "live" << "live.ztmap";
    QTest::newRow(".ztmap") << "live.ztmap" << "live.ztmap";
    QTest::newRow("another suffix") << "live.map" << "live.map";
    // The dot belongs to the folder's name. A search for a dot in the whole path would take this
    // as a name with a suffix and add nothing.
    QTest::newRow("a dot in the folder only") << "sets.v2/live" << "sets.v2/live.ztmap";
}

// A name typed without a suffix is saved with ".ztmap", so that the load
// dialog's filter lists the file; any other name is saved as typed.
void TestMappingStorage::savedNameSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QVERIFY(QDir().mkpath(QStringLiteral("sets.v2")));
    // The cases share names, "live.ztmap" among them. A file left by the case before would satisfy
    // the check for existence below even if nothing had been saved.
    QFile::remove(typed);
    QFile::remove(saved);
    learn(0, {0x90, 60, -1});
    saveFile(typed);
    QCOMPARE(watcher->count(), 1);
    QVERIFY(QFileInfo::exists(saved));
    // For "live" no file may appear under the bare name; for "live.map" the typed and the saved
    // name are the same, so it must exist.
    QCOMPARE(QFileInfo::exists(typed), typed == saved);
    const QFileInfo info(saved);
    // Applies the load dialog's filter to the folder: "live.ztmap" is listed, "live.map" is not.
    QCOMPARE(info.dir().entryList({QStringLiteral("*.ztmap")}, QDir::Files).contains(info.fileName()),
             saved.endsWith(QLatin1String(".ztmap")));

    newWindow();
    loadFile(saved);
    QCOMPARE(values(0), Values({0x90, 60, -1}));
}

// The suffix is added before the dialog's own check for an existing file:
// typing "live" asks before "live.ztmap" is replaced, and No keeps it.
void TestMappingStorage::suffixedNameAskedBeforeReplacing()
{
    const QByteArray before("[Other]\nkeep=1\n");
    writeFile("live.ztmap", before);
    learn(0, {0x90, 60, -1});
    const QString typed = QDir::current().absoluteFilePath("live");
    QString question;
    // Runs while the file dialog is open. Its accept() opens the question in a nested event loop
    // and returns only when that is answered, so the timer has to be started first.
    watcher->answerWith([&](QWidget *modal) {
        // The watcher does not poll while this runs: the question that the
        // dialog's own accept asks is answered from here.
        QTimer::singleShot(50, modal, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            }
        });
        qobject_cast<QFileDialog *>(modal)->selectFile(typed);
        // QFileDialog declares accept() protected, so it is called through the base class, where
        // it is public. Being virtual, it still runs the file dialog's own check for an existing
        // file.
        static_cast<QDialog *>(modal)->accept();
        // After No the dialog is still open.
        QVERIFY(modal->isVisible());
        // The dialog must be closed here, or saveMappingFile() would not return.
        static_cast<QDialog *>(modal)->reject();
    });
    w->saveMappingFile();
    QCOMPARE(watcher->count(), 1);
    // The question names the file with its suffix, which shows that the suffix was there before
    // the check was made.
    QVERIFY2(question.startsWith(QLatin1String("live.ztmap ")), qPrintable(question));
    QCOMPARE(readFile("live.ztmap"), before);
    QVERIFY(!QFileInfo::exists(typed));
}

// A value set in a box and not confirmed reaches the match values only
// through the refresh that follows every load, also a cancelled one.
void TestMappingStorage::cancelledLoadUpdatesRows()
{
    w->mappingSpins[5][0]->setValue(0x99);
    QCOMPARE(values(5), Values({0, 0, 0}));
    watcher->answerReject();
    w->loadMappingFile();
    QCOMPARE(values(5), Values({0x99, 0, 0}));
    QCOMPARE(w->mappingLabels[5]->styleSheet(),
             QStringLiteral("QLabel {color:#FE0;background-color:transparent;}"));
}

void TestMappingStorage::defaultMapping_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Ok") << true;
    QTest::newRow("Escape") << false;
}

void TestMappingStorage::defaultMapping()
{
    QFETCH(bool, ok);
    learn(0, {0x90, 60, -1});
    learn(108, {0xB0, 7, -1});
    const QList<Values> learned = allValues();
    if (ok)
        watcher->answer(QMessageBox::Ok);
    else
        watcher->answerWith([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
    w->restoreDefaultMapping();
    QCOMPARE(watcher->count(), 1);
    const ModalWatcher::Seen box = watcher->last();
    QCOMPARE(box.title, QStringLiteral("Restore Default Mapping"));
    QCOMPARE(box.text, QStringLiteral("Are you sure you want to clear all and restore Default mapping?"));
    QCOMPARE(box.icon, QMessageBox::Information);
    // Declining leaves all rows as learned, so the checks for the defaults below do not apply.
    if (!ok) {
        QCOMPARE(allValues(), learned);
        return;
    }
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        // The defaults depend on the kind of row: 0, 0, -1 on a value row and 0, 0, 0 on the
        // others.
        QCOMPARE(values(r), Values({0, 0, w->mappingValueRows[r] ? -1 : 0}));
        QCOMPARE(w->mappingLabels[r]->styleSheet(),
                 QStringLiteral("QLabel {color:#EEE;background-color:transparent;}"));
    }
}

void TestMappingStorage::menuAndButtons_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("title");
    QTest::newRow("save button") << "saveMappingPushButton" << "Enter mapping file name .ztmap";
    QTest::newRow("save action") << "actionSave_mapping" << "Enter mapping file name .ztmap";
    QTest::newRow("load button") << "loadMappingPushButton" << "Load mapping file .ztmap";
    QTest::newRow("load action") << "actionLoad_mapping" << "Load mapping file .ztmap";
    QTest::newRow("default button") << "defaultMappingPushButton" << "Restore Default Mapping";
    QTest::newRow("default action") << "actionRestore_default_mapping" << "Restore Default Mapping";
}

void TestMappingStorage::menuAndButtons()
{
    QFETCH(QString, trigger);
    // Whichever dialog opens is dismissed, so nothing is saved, loaded or reset; its title tells
    // which of the three operations was reached.
    watcher->answerReject();
    // The lookup goes by type as well as by name, so an action's name finds no button and falls
    // through to the action.
    if (auto *button = w->findChild<QPushButton *>(trigger))
        button->click();
    else
        w->findChild<QAction *>(trigger)->trigger();
    QCOMPARE(watcher->count(), 1);
    QTEST(watcher->last().title, "title");
}

void TestMappingStorage::defaultsReachSessionAtClose()
{
    learn(0, {0x90, 60, -1});
    // Puts 0x90 on disk first, so that the 0 found after the close must have been written by the
    // close.
    w->saveMappingToSession(-1);
    QCOMPARE(sessionValue("Start ZT4Q/Channel").toInt(), 0x90);
    watcher->answer(QMessageBox::Ok);
    w->restoreDefaultMapping();
    w->close();
    QCOMPARE(sessionValue("Start ZT4Q/Channel").toInt(), 0);
    // One key of each kind: a value row's Data2 is stored as -1, and a row whose name contains "/"
    // is stored under its nested group with 0.
    QCOMPARE(sessionValue("Learn One/Data2").toInt(), -1);
    QCOMPARE(sessionValue("Enable Note On/Off - Port 1/Data2").toInt(), 0);
}

QTEST_MAIN(TestMappingStorage)
#include "tst_mappingstorage.moc"
