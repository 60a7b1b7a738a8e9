// The fixed display texts of MIDI numbers.
#include "app/nametables.h"

#include <QTranslator>
#include <QtTest>

// Covers two sets of names: arrays such as noteNames, whose texts stay English, and functions such
// as noteName(), which translate on each call. The English expectations of both are the two lists
// at the end of the class.
class TestNameTables : public QObject
{
    Q_OBJECT
private slots:
    // The octave is note / 12 - 1 and the pitch class note % 12. For 127 that is 10 - 1 = 9 and 7,
    // hence "G 9"; the pairs 11 and 12, 59 and 60 pin the octave change at C.
    void notes_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "C -1";
        QTest::newRow("1") << 1 << "C# -1";
        QTest::newRow("11") << 11 << "B -1";
        QTest::newRow("12") << 12 << "C 0";
        QTest::newRow("59") << 59 << "B 3";
        QTest::newRow("60") << 60 << "C 4";
        QTest::newRow("61") << 61 << "C# 4";
        QTest::newRow("127") << 127 << "G 9";
    }
    void notes()
    {
        QFETCH(int, note);
        QFETCH(QString, name);
        QCOMPARE(noteNames[note], name);
    }

    // A number without a name shows as the bare number. For 32 to 63 the text counts from the
    // start of that block, so 63 is LSB 31. Spelling and capitals are compared exactly.
    void controllers_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("bank") << 0 << "0 - Bank Select";
        QTest::newRow("lower-case c") << 2 << "2 - Breath control";
        QTest::newRow("bare 3") << 3 << "3";
        QTest::newRow("bare 9") << 9 << "9";
        QTest::newRow("lsb 0") << 32 << "32 - LSB 0";
        QTest::newRow("lsb 31") << 63 << "63 - LSB 31";
        QTest::newRow("damper") << 64 << "64 - Damper Pedal";
        QTest::newRow("bare 89") << 89 << "89";
        QTest::newRow("bare 119") << 119 << "119";
        QTest::newRow("omni on capitals") << 125 << "125 - Omni Mode ON";
        QTest::newRow("poly") << 127 << "127 - Poly Mode";
    }
    void controllers()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QCOMPARE(controllerNames[number], name);
    }

    // Goes over the whole table, where controllers() samples it: each entry is unique and begins
    // with its own index, so a text shifted by one place is caught.
    void controllerTableShape()
    {
        QSet<QString> seen;
        int bare = 0;
        for (int n = 0; n < 128; ++n) {
            const QString &entry = controllerNames[n];
            QVERIFY2(!seen.contains(entry), qPrintable(entry));
            seen.insert(entry);
            QCOMPARE(entry.section(QLatin1Char(' '), 0, 0), QString::number(n));
            if (entry == QString::number(n))
                ++bare;
        }
        // The count is fixed, so giving a bare number a name means changing it here too.
        QCOMPARE(bare, 39);
    }

    void variableSources()
    {
        // englishSources is indexed up to variableSourceCount, so a new source needs its entry in
        // that list as well.
        for (int i = 0; i < variableSourceCount; ++i)
            QCOMPARE(variableSourceNames[i], englishSources[i]);
    }

    // The shown names follow the translator installed when they are asked
    // for, while the tables keep the texts they got before main().
    void shownNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("pitchClasses");
        QTest::addColumn<QStringList>("sources");
        QTest::newRow("en") << "en" << englishPitchClasses << englishSources;
        QTest::newRow("fr") << "fr"
                            << QStringList{"Do", "Do#", "Ré", "Ré#", "Mi", "Fa", "Fa#", "Sol",
                                           "Sol#", "La", "La#", "Si"}
                            << QStringList{"Var - Clavier", "Var - Combos", "Var - Position",
                                           "Var - Hauteur", "Var - Largeur", "Var - Glide"};
    }
    void shownNames()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, pitchClasses);
        QFETCH(QStringList, sources);
        QTranslator translator;
        // The English row installs no translator and so checks the texts as they stand in the
        // source.
        if (language != QLatin1String("en")) {
            // The translation file is looked up beside the test program, so it has to be built and
            // placed there first.
            QVERIFY(translator.load(QCoreApplication::applicationDirPath()
                                    + QStringLiteral("/zt4qinterface_") + language));
            QCoreApplication::installTranslator(&translator);
        }
        for (int n = 0; n < 128; ++n) {
            // The same octave number in both languages: note 60 is "C 4", "Do 4".
            const QString octave = QString::number(n / 12 - 1);
            QCOMPARE(noteName(n), pitchClasses[n % 12] + QLatin1Char(' ') + octave);
            // The key name leaves out the space: note 61 is "Do# 4" from noteName() but "Do#4"
            // here.
            QCOMPARE(keyNoteName(n), pitchClasses[n % 12] + octave);
            QCOMPARE(noteNames[n], englishPitchClasses[n % 12] + QLatin1Char(' ') + octave);
        }
        for (int i = 0; i < variableSourceCount; ++i) {
            QCOMPARE(variableSourceName(i), sources[i]);
            QCOMPARE(variableSourceNames[i], englishSources[i]);
        }
        // Without this the French texts would reach later tests. If a comparison fails earlier,
        // the destructor of the local translator removes it instead.
        QCoreApplication::removeTranslator(&translator);
    }

    // Each French source name uses the word that the window's own French
    // texts use for the same thing.
    void frenchSourcesAgreeWithTheWindow_data()
    {
        // windowText is the English source text under which the window's translation is stored, so
        // it must match that text to the letter. The word is case-sensitive, hence both "Glide"
        // and "glide".
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("windowText");
        QTest::addColumn<QString>("word");
        const struct {
            const char *tag;
            int source;
            const char *name;
            const char *windowText;
            const char *word;
        } rows[] = {
            {"combos: the notes group", 1, "Var - Combos", "Notes parameters (Combo X)", "Combo"},
            {"position: the X group", 2, "Var - Position", "Position / Width / Glide X Settings",
             "Position"},
            {"height: its minimum", 3, "Var - Hauteur", "Min Height", "Hauteur"},
            {"height: a mapping row", 3, "Var - Hauteur", "Relative Height", "Hauteur"},
            {"width: the X group", 4, "Var - Largeur", "Position / Width / Glide X Settings",
             "Largeur"},
            {"glide: its minimum", 5, "Var - Glide", "Min Glide", "Glide"},
            {"glide: its inversion", 5, "Var - Glide", "Invert Glide", "glide"},
            {"glide: the X group", 5, "Var - Glide", "Position / Width / Glide X Settings",
             "Glide"},
            {"glide: a mapping row", 5, "Var - Glide", "Stab Glide", "glide"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.tag) << r.source << QString::fromUtf8(r.name) << r.windowText
                                 << QString::fromUtf8(r.word);
    }
    void frenchSourcesAgreeWithTheWindow()
    {
        QFETCH(int, source);
        QFETCH(QString, name);
        QFETCH(QString, windowText);
        QFETCH(QString, word);
        QTranslator translator;
        QVERIFY(translator.load(QCoreApplication::applicationDirPath()
                                + QStringLiteral("/zt4qinterface_fr")));
        QCoreApplication::installTranslator(&translator);
        const QString sourceName = variableSourceName(source);
        const QString shown = QCoreApplication::translate("MainWindow", qPrintable(windowText));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(sourceName, name);
        // translate() returns its input when it finds no entry, so an unchanged text reveals a key
        // that no longer exists in the window.
        QVERIFY2(shown != windowText, qPrintable(windowText));
        // The Unicode option makes accented letters count as parts of words; without it a word
        // would be split at an "é". Whole words are compared, so "Combos" would not pass for
        // "Combo".
        static const QRegularExpression betweenWords(
            QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
        QVERIFY2(shown.split(betweenWords).contains(word), qPrintable(shown));
    }

private:
    // Ordered by pitch class from C = 0, to be indexed with note % 12.
    const QStringList englishPitchClasses{"C",  "C#", "D",  "D#", "E",  "F",
                                          "F#", "G",  "G#", "A",  "A#", "B"};
    // The position is the source number used by variableSourceName(), so Combos is 1 and Glide is
    // 5.
    const QStringList englishSources{"Var - Keyboard", "Var - Combos", "Var - Position",
                                     "Var - Height",   "Var - Width",  "Var - Glide"};
};

QTEST_GUILESS_MAIN(TestNameTables)
#include "tst_nametables.moc"
