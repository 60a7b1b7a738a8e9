// The reading of the web version notes: separators, the newest software
// entry, its notes and the firmware tag.
#include "update/notesparser.h"

#include <QtTest>

// Lets a Status be kept in a QVariant, which the test table needs for its status column.
Q_DECLARE_METATYPE(VersionNotes::Status)

namespace {
const QByteArray sep(43, '=');
} // namespace

// Each row gives raw bytes and the fields parseVersionNotes() must return for them. A firmware of
// -1 means that no tag was read. Versions are whole hundredths, so 3.54 is 354, and 0 stands for
// text that gives no valid version.
class TestNotesParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<VersionNotes::Status>("status");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<QString>("versionText");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("notes");
        const auto parsed = VersionNotes::Parsed;
        const auto unparsable = VersionNotes::Unparsable;
        const auto none = VersionNotes::NoSeparator;

        QTest::newRow("nothing received") << QByteArray() << none << -1 << "" << 0 << "";
        QTest::newRow("up to date")
            << sep + "\nV3.54 (2026)\nFixes\n" + sep << parsed << -1 << "3.54" << 354 << "Fixes\n";
        QTest::newRow("older") << sep + "\nV3.53 x\nold\n" + sep << parsed << -1 << "3.53" << 353
                               << "old\n";
        QTest::newRow("newer, two lines of notes")
            << sep + "\r\nV3.55 (12/2026)\r\nFirst line\r\nSecond line\r\n" + sep + "\nV3.54 \n"
                   + sep
            << parsed << -1 << "3.55" << 355 << "First line\r\nSecond line\r\n";
        QTest::newRow("notes end at the first =")
            << sep + "\nV3.55 \nx = y\n" + sep << parsed << -1 << "3.55" << 355 << "x ";
        QTest::newRow("no blank before the second separator")
            << sep + "\nV3.55\nnotes\n" + sep << unparsable << -1 << "" << 0 << "";
        QTest::newRow("no second separator")
            << sep + "\nV3.55 \nnotes\n" << unparsable << -1 << "" << 0 << "";
        // The version text runs to the first blank, here the one after "new", so it is "3.55\nnew"
        // and gives 0. The rest of that line is dropped, as "(2026)" is in the "up to date" row,
        // which leaves no notes.
        QTest::newRow("version runs into the notes")
            << sep + "\nV3.55\nnew features here\n" + sep << parsed << -1 << "3.55\nnew" << 0
            << "";
        QTest::newRow("separator of 50")
            << QByteArray(50, '=') + "\nV3.55 \nnotes\n" + sep << unparsable << -1 << "" << 0
            << "";
        // An entry's version is a decimal number, so 8.3 is 830. The firmware tag further down
        // reads 8.3 as two parts, 8 * 100 + 3 = 803.
        QTest::newRow("8.3") << sep + "\nV8.3 \nn\n" + sep << parsed << -1 << "8.3" << 830 << "n\n";
        QTest::newRow("1e30") << sep + "\nV1e30 \nn\n" + sep << parsed << -1 << "1e30" << 0
                              << "n\n";
        QTest::newRow("3.555") << sep + "\nV3.555 \nn\n" + sep << parsed << -1 << "3.555" << 0
                               << "n\n";
        // Single precision stores 3.55 as about 3.54999995. Cutting its hundredfold to a whole
        // number could give 354, so the value must be rounded.
        QTest::newRow("3.55 read in single precision")
            << sep + "\nV3.55 \n" + sep << parsed << -1 << "3.55" << 355 << "";
        QTest::newRow("bytes above 0x7F are Latin-1")
            << sep + "\nV3.55 \nCaf\xe9 \xff\xa0\n" + sep << parsed << -1 << "3.55" << 355
            << QStringLiteral("Caf\u00e9 \u00ff\u00a0\n");

        // The firmware tag.
        QTest::newRow("tag without separator")
            << QByteArray("< FIRMWARE V8.03 >\n") << none << -1 << "" << 0 << "";
        QTest::newRow("tag 8.3, entry unparsable")
            << sep + "\n< FIRMWARE V8.3 >\n" << unparsable << 803 << "" << 0 << "";
        QTest::newRow("tag 8.05 after the entry")
            << sep + "\nV3.54 \nn\n" + sep + "\n< FIRMWARE V8.05 >\n< FIRMWARE V9.01 >"
            << parsed << 805 << "3.54" << 354 << "n\n";
        QTest::newRow("tag without dot at the end") << sep + "\n< FIRMWARE V8" << unparsable
                                                    << 800 << "" << 0 << "";
        QTest::newRow("tag without dot, more text")
            << sep + "\n< FIRMWARE V8 and more" << unparsable << 0 << "" << 0 << "";
        QTest::newRow("tag parts not decimal")
            << sep + "\n< FIRMWARE V+8.x3 >" << unparsable << 0 << "" << 0 << "";
        // A part above 127 counts as 0 while the other part stays: 8 * 100 + 0 = 800.
        QTest::newRow("tag part above 127")
            << sep + "\n< FIRMWARE V8.200 >" << unparsable << 800 << "" << 0 << "";
        // "< FIRMWARE V" is 12 characters long, so a failed search, -1, plus 12 would point at
        // offset 11, where 8.05 stands here. The row expects -1 instead.
        QTest::newRow("no tag, a version at offset 11")
            << QByteArray("Release    8.05 \n") + sep + "\nV3.54 \nn\n" + sep << parsed << -1
            << "3.54" << 354 << "n\n";
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        const VersionNotes notes = parseVersionNotes(bytes);
        QTEST(notes.status, "status");
        QTEST(notes.firmwareVersion, "firmware");
        // For the other statuses the row's version and notes are not compared. The firmware is,
        // because the tag is read even when the entry cannot be parsed.
        if (notes.status == VersionNotes::Parsed) {
            QTEST(notes.versionText, "versionText");
            QTEST(notes.version, "version");
            QTEST(notes.notes, "notes");
        }
    }
};

QTEST_GUILESS_MAIN(TestNotesParser)
#include "tst_notesparser.moc"
