// Reading and writing a user's INI file through a private copy: a refused
// write leaves no trace in the file nor in the process, the size bound, a
// file that changed since it was read, the parse shared by readers, what a
// damaged file still gives, and where the private copies live.

#include "presets/presetfile.h"
#include "tests/support/filechecks.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {
const QString fileName = QStringLiteral("user.ini");

void writeBytes(const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray bytes()
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value as a settings object of this process on the file itself reads it.
QVariant valueOnTheFile(const QString &key)
{
    const QSettings settings(fileName, QSettings::IniFormat);
    return settings.value(key);
}

bool write(const QString &key, const QVariant &value)
{
    PresetFile file(fileName);
    file.settings().setValue(key, value);
    return file.save() == PresetFile::Saved;
}

const QString copiesFolder = QStringLiteral(".zt4qcopies");
const QString outsideFolder = QStringLiteral("outside");

QStringList runFolders()
{
    return QDir(copiesFolder).entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoSymLinks);
}
} // namespace

class TestPresetFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QFile::remove(fileName); }
    void cleanupTestCase() { QFile::remove(fileName); }

    void refusedWriteLeavesNoTrace();
    void sameSizeChangesAreSeen();
    void sizeBound_data();
    void sizeBound();
    void changedSinceRead();
    void noChangeWritesNothing();
    void writtenFileReadsBack_data();
    void writtenFileReadsBack();
    void readersShareOneParse();
    void salvagedDamage_data();
    void salvagedDamage();
    void salvagedLines_data();
    void salvagedLines();
    void acceptedLinesAreNoDamage_data();
    void acceptedLinesAreNoDamage();
    void noPrivateCopy();
    void copiesOfEndedRunsRemoved();

private:
    std::unique_ptr<QLockFile> living;
};

// Before the first copy of this run: the folders of a run that was killed
// while it held copies, and of one that is still running.
void TestPresetFile::initTestCase()
{
    QVERIFY(QDir().mkpath(copiesFolder + QStringLiteral("/run-ended/copy-1")));
    writeBytes("");
    QVERIFY(QFile::copy(fileName, copiesFolder + QStringLiteral("/run-ended/copy-1/copy.ini")));
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(ended.waitForStarted());
    {
        // The lock a run of the tool holds, written as that process's.
        QFile lock(copiesFolder + QStringLiteral("/run-ended/run.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(ended.processId()) + "\nsleep\n"
                   + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    ended.kill();
    QVERIFY(ended.waitForFinished());
    // A link named like a run's folder, to a folder outside with a stale lock.
    QDir(outsideFolder).removeRecursively();
    QFile::remove(copiesFolder + QStringLiteral("/run-link"));
    QVERIFY(QDir().mkpath(outsideFolder));
    writeBytes("[A]\nk=1\n");
    QVERIFY(QFile::copy(fileName, outsideFolder + QStringLiteral("/kept.ini")));
    QVERIFY(QFile::copy(copiesFolder + QStringLiteral("/run-ended/run.lock"),
                        outsideFolder + QStringLiteral("/run.lock")));
    QVERIFY(QFile::link(QDir(outsideFolder).absolutePath(),
                        copiesFolder + QStringLiteral("/run-link")));
    QVERIFY(QDir().mkpath(copiesFolder + QStringLiteral("/run-living")));
    living = std::make_unique<QLockFile>(copiesFolder + QStringLiteral("/run-living/run.lock"));
    QVERIFY(living->tryLock(0));
}

// The settings class would keep the refused change and write it with the
// next write of the file that succeeds.
void TestPresetFile::refusedWriteLeavesNoTrace()
{
    writeBytes("[A]\nk=1\n");
    QCOMPARE(valueOnTheFile("A/k"), QVariant("1"));
    const QByteArray digest = sha256Of(fileName);
    {
        const UnwritableFile guard(fileName);
        if (!guard.holds())
            QSKIP("no way to make a file unwritable here");
        QVERIFY(!write("A/k", 2));
        QCOMPARE(PresetFile::writeFailureText(fileName, PresetFile::WriteFailed),
                 QStringLiteral("Cannot write user.ini\nThe change is not saved."));
        QCOMPARE(sha256Of(fileName), digest);
        QCOMPARE(valueOnTheFile("A/k"), QVariant("1"));
        QCOMPARE(PresetFile(fileName).value("A/k"), QVariant("1"));
    }
    QVERIFY(write("B/j", 3));
    QCOMPARE(bytes(), QByteArray("[A]\nk=1\n\n[B]\nj=3\n"));
    QCOMPARE(valueOnTheFile("B/j"), QVariant("3"));
    QVERIFY(!QFile::exists(fileName + ".lock"));
}

// Objects of the settings class on the file itself tell a change by its
// size and its modification time: each write is seen at once.
void TestPresetFile::sameSizeChangesAreSeen()
{
    writeBytes("[A]\nk=00\n");
    for (int n = 10; n < 40; ++n) {
        QCOMPARE(valueOnTheFile("A/k").toString().size(), 2);
        QVERIFY(write("A/k", QString::number(n)));
        QCOMPARE(valueOnTheFile("A/k"), QVariant(QString::number(n)));
    }
}

void TestPresetFile::sizeBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QSettings::Status>("status");
    QTest::newRow("at the bound") << PresetFile::sizeBound << QSettings::NoError;
    QTest::newRow("one byte more") << PresetFile::sizeBound + 1 << QSettings::FormatError;
}

// A file beyond the bound is not parsed: none of its groups is seen, and
// nothing is written.
void TestPresetFile::sizeBound()
{
    QFETCH(qint64, size);
    QByteArray text = "[A]\nk=1\n[B]\nv=";
    text += QByteArray(size - text.size() - 1, 'x') + '\n';
    writeBytes(text);
    const QByteArray digest = sha256Of(fileName);
    PresetFile file(fileName);
    QTEST(file.status(), "status");
    QCOMPARE(file.hasGroup("a"), file.status() == QSettings::NoError);
    if (file.status() != QSettings::NoError) {
        QCOMPARE(file.save(), PresetFile::WriteFailed);
        QCOMPARE(sha256Of(fileName), digest);
    }
}

// Another writer's change since the file was read is not lost.
void TestPresetFile::changedSinceRead()
{
    writeBytes("[A]\nk=1\n");
    PresetFile file(fileName);
    file.settings().setValue("A/k", 2);
    QSettings(fileName, QSettings::IniFormat).setValue("B/j", 3);
    const QByteArray other = bytes();
    QCOMPARE(file.save(), PresetFile::ChangedMeanwhile);
    QCOMPARE(bytes(), other);
    QCOMPARE(PresetFile::writeFailureText(fileName, PresetFile::ChangedMeanwhile),
             QStringLiteral("user.ini was changed by another program; the change is not saved. "
                            "Try again."));
}

void TestPresetFile::noChangeWritesNothing()
{
    QCOMPARE(PresetFile(fileName).save(), PresetFile::Saved);
    QVERIFY(!QFile::exists(fileName));
    writeBytes("[A]\nk=1\n");
    const QDateTime modified = QFileInfo(fileName).lastModified();
    PresetFile file(fileName);
    file.settings().setValue("A/k", "1");
    QCOMPARE(file.save(), PresetFile::Saved);
    QCOMPARE(QFileInfo(fileName).lastModified(), modified);
}

void TestPresetFile::writtenFileReadsBack_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("a key ending in an escaped blank") << QByteArray("[A]\nk=1\nx\\ =2\n");
    QTest::newRow("no key in a section named with a backslash")
        << QByteArray("[A]\nk=1\n[a\\b]\n=2\n");
}

// The settings class reads keys that it writes back in a form it cannot
// read; a save never writes a file that reads as damaged.
void TestPresetFile::writtenFileReadsBack()
{
    QFETCH(QByteArray, content);
    writeBytes(content);
    PresetFile file(fileName);
    QCOMPARE(file.status(), QSettings::NoError);
    file.settings().setValue("A/k", "3");
    QCOMPARE(file.save(), PresetFile::Saved);
    const PresetFile written(fileName);
    QCOMPARE(written.status(), QSettings::NoError);
    QCOMPARE(written.value("A/k"), QVariant("3"));
}

// Readers get one parse per change of the bytes, whoever changes them.
void TestPresetFile::readersShareOneParse()
{
    writeBytes("[CONFIG_1]\nNameConfig=one\n");
    const auto first = PresetFile::read(fileName);
    QCOMPARE(PresetFile::read(fileName), first);
    QVERIFY(first->hasGroup("config_1"));
    QCOMPARE(first->spelling("config_1"), QStringLiteral("CONFIG_1"));
    QCOMPARE(first->keys("CONFIG_1"), (QVariantMap{{"NameConfig", "one"}}));

    QVERIFY(write("CONFIG_2/NameConfig", "two"));
    const auto second = PresetFile::read(fileName);
    QVERIFY(second != first);
    QVERIFY(second->hasGroup("CONFIG_2"));
    // The first readers keep what they read.
    QVERIFY(!first->hasGroup("CONFIG_2"));

    writeBytes("[CONFIG_3]\nNameConfig=three\n");
    QVERIFY(PresetFile::read(fileName)->hasGroup("CONFIG_3"));
}

void TestPresetFile::salvagedDamage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("firstLost");
    const QByteArray good("[A]\nk=1\n[B]\nj=2\n");
    QByteArray utf16("\xfe\xff", 2);
    for (char ch : good)
        utf16.append('\0').append(ch);
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf") + good << 0 << 0;
    QTest::newRow("UTF-16, big-endian") << utf16 << 0 << 0;
    QTest::newRow("line without =") << QByteArray(good).insert(4, "junk\n") << 1 << 2;
    QTest::newRow("NUL byte") << QByteArray(good).append(QByteArray("x=\0\n", 4)) << 1 << 5;
    QTest::newRow("unclosed section") << QByteArray(good).insert(8, "[C\nm=3\n") << 1 << 3;
}

// Refused, a damaged file gives nothing; salvaged, it gives every line that
// parses, and a save writes it afresh.
void TestPresetFile::salvagedDamage()
{
    QFETCH(QByteArray, content);
    writeBytes(content);
    const PresetFile refused(fileName);
    QCOMPARE(refused.status(), QSettings::FormatError);
    QVERIFY(!refused.hasGroup("A"));

    PresetFile salvaged(fileName, PresetFile::Salvage);
    QCOMPARE(salvaged.status(), QSettings::FormatError);
    QTEST(salvaged.damagedLineCount(), "lost");
    QTEST(salvaged.firstDamagedLine(), "firstLost");
    QCOMPARE(salvaged.value("A/k"), QVariant("1"));
    QCOMPARE(salvaged.value("B/j"), QVariant("2"));
    QCOMPARE(salvaged.save(), PresetFile::Saved);
    const PresetFile written(fileName);
    QCOMPARE(written.status(), QSettings::NoError);
    QCOMPARE(written.value("B/j"), QVariant("2"));
}

void TestPresetFile::salvagedLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("firstLost");
    QTest::addColumn<QStringList>("keys");
    const QStringList both{"A/k=1", "B/j=2"};
    QTest::newRow("unclosed section in the middle")
        << QByteArray("[A]\nk=1\n[Start%20ZT4Q\nk=9\nm=3\n\n[B]\nj=2\n") << 1 << 3
        << QStringList{"A/k=1", "B/j=2", "Start ZT4Q/k=9", "Start ZT4Q/m=3"};
    QTest::newRow("unclosed section first")
        << QByteArray("[C  \nk=9\n[A]\nk=1\n[B]\nj=2\n") << 1 << 1
        << QStringList{"A/k=1", "B/j=2", "C/k=9"};
    QTest::newRow("unclosed section last")
        << QByteArray("[A]\nk=1\n[B]\nj=2\n[D\nj=9\n") << 1 << 5
        << QStringList{"A/k=1", "B/j=2", "D/j=9"};
    QTest::newRow("section cut by a comment")
        << QByteArray("[A]\nk=1\n[C;x]\nm=3\n[B]\nj=2\n") << 1 << 3
        << QStringList{"A/k=1", "B/j=2", "C/m=3"};
    QTest::newRow("a bracket alone") << QByteArray("[A]\nk=1\n[\nk=9\n[B]\nj=2\n") << 2 << 3
                                     << both;
    QTest::newRow("a bracket before a comment")
        << QByteArray("[A]\nk=1\n[ ;x]\nk=9\n[B]\nj=2\n") << 2 << 3 << both;
    QTest::newRow("a line starting with #")
        << QByteArray("[A]\nk=1\n#note\n[B]\nj=2\n") << 1 << 3 << both;
    QTest::newRow("a line ended by a carriage return")
        << QByteArray("[A]\nk=1\rnote\n[B]\nj=2\n") << 1 << 2 << both;
    QTest::newRow("= only in quotes")
        << QByteArray("[A]\nk=1\n\"a=b\"\n[B]\nj=2\n") << 1 << 3 << both;
    QTest::newRow("bytes not UTF-8")
        << QByteArray("[A]\nk=1\nm=\xe9t\xe9\n[B]\nj=2\n") << 1 << 3 << both;
}

// What the settings class accepts is no damage (a ";" comment, a line that
// goes on after a backslash, a "#" line with "="). A section name without its
// closing bracket still names its section, which keeps its keys; a section
// line that names nothing takes its keys along, so that none of them lands in
// another section.
void TestPresetFile::salvagedLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, keys);
    writeBytes(content);
    PresetFile salvaged(fileName, PresetFile::Salvage);
    QCOMPARE(salvaged.status(), QSettings::FormatError);
    QTEST(salvaged.damagedLineCount(), "lost");
    QTEST(salvaged.firstDamagedLine(), "firstLost");
    QStringList found;
    for (const QString &key : salvaged.settings().allKeys())
        found << key + QLatin1Char('=') + salvaged.value(key).toString();
    QCOMPARE(found, keys);
}

void TestPresetFile::acceptedLinesAreNoDamage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("comment") << QByteArray("[A]\n;note\n  ; note = x\nk=1\n");
    QTest::newRow("comment after a value") << QByteArray("[A]\nk=1 ; note\n[B] ; note\nj=2\n");
    QTest::newRow("# line with =") << QByteArray("[A]\n# a = b\nk=1\n");
    QTest::newRow("value going on") << QByteArray("[A]\nk=1\\\n2\n");
    QTest::newRow("key going on") << QByteArray("[A]\nlong\\\nkey=1\n");
    QTest::newRow("; in quotes") << QByteArray("[A]\nk=\"a;b\"\n");
    QTest::newRow("quotes over lines") << QByteArray("[A]\nk=\"a\nb\"\n[B]\nj=2\n");
}

void TestPresetFile::acceptedLinesAreNoDamage()
{
    QFETCH(QByteArray, content);
    writeBytes(content);
    QCOMPARE(QSettings(fileName, QSettings::IniFormat).status(), QSettings::NoError);
    const PresetFile file(fileName, PresetFile::Salvage);
    QCOMPARE(file.status(), QSettings::NoError);
}

// A copy that cannot be made leaves the file readable as it is, and every
// save fails with the file unchanged.
void TestPresetFile::noPrivateCopy()
{
    writeBytes("[A]\nk=1\n");
    const QByteArray digest = sha256Of(fileName);
    PresetFile(fileName).value("A/k");
    QCOMPARE(runFolders().size(), 2);
    QString ours;
    for (const QString &folder : runFolders()) {
        if (folder != QLatin1String("run-living"))
            ours = copiesFolder + QLatin1Char('/') + folder;
    }
    const UnwritableFile guard(ours);
    if (!guard.holds())
        QSKIP("no way to make a folder unwritable here");
    PresetFile file(fileName);
    QVERIFY(!file.hasPrivateCopy());
    QCOMPARE(file.status(), QSettings::NoError);
    QVERIFY(file.hasGroup("a"));
    QCOMPARE(file.value("A/k"), QVariant("1"));
    file.settings().setValue("A/k", 2);
    QCOMPARE(file.value("A/k"), QVariant(2));
    QCOMPARE(file.save(), PresetFile::WriteFailed);
    QCOMPARE(sha256Of(fileName), digest);
    QCOMPARE(valueOnTheFile("A/k"), QVariant("1"));
}

// The copies live in the program folder, one folder per run; the first copy
// of a run removes what an ended run left, and the folder of a running one
// stays. Nothing goes to the temporary folder.
void TestPresetFile::copiesOfEndedRunsRemoved()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    writeBytes("[A]\nk=1\n");
    QVERIFY(write("A/k", 2));
    qunsetenv("TMPDIR");
    QVERIFY(QDir(temp.path()).isEmpty());
    const QStringList runs = runFolders();
    QVERIFY(!runs.contains("run-ended"));
    QVERIFY(runs.contains("run-living"));
    QCOMPARE(runs.size(), 2);
    QVERIFY(QFileInfo::exists(outsideFolder + QStringLiteral("/kept.ini")));
    QVERIFY(QFileInfo::exists(outsideFolder + QStringLiteral("/run.lock")));
}

QTEST_MAIN(TestPresetFile)
#include "tst_presetfile.moc"
