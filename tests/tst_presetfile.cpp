// Reading and writing a user's INI file through a private copy: a refused
// write leaves no trace in the file nor in the process, the size bound, a
// file that changed since it was read, and the parse shared by readers.

#include "presets/presetfile.h"
#include "tests/support/filechecks.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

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
    return file.save();
}
} // namespace

class TestPresetFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(fileName); }
    void cleanupTestCase() { QFile::remove(fileName); }

    void refusedWriteLeavesNoTrace();
    void sameSizeChangesAreSeen();
    void sizeBound_data();
    void sizeBound();
    void changedSinceRead();
    void noChangeWritesNothing();
    void readersShareOneParse();
};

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
        QVERIFY(!file.save());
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
    QVERIFY(!file.save());
    QCOMPARE(bytes(), other);
}

void TestPresetFile::noChangeWritesNothing()
{
    QVERIFY(PresetFile(fileName).save());
    QVERIFY(!QFile::exists(fileName));
    writeBytes("[A]\nk=1\n");
    const QDateTime modified = QFileInfo(fileName).lastModified();
    PresetFile file(fileName);
    file.settings().setValue("A/k", "1");
    QVERIFY(file.save());
    QCOMPARE(QFileInfo(fileName).lastModified(), modified);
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

QTEST_MAIN(TestPresetFile)
#include "tst_presetfile.moc"
