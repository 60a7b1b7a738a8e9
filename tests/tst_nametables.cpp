// The fixed display texts of MIDI numbers.
#include "app/nametables.h"

#include <QTranslator>
#include <QtTest>

class TestNameTables : public QObject
{
    Q_OBJECT
private slots:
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
        QCOMPARE(bare, 39);
    }

    void variableSources()
    {
        const QStringList expected{"Var - Keyboard", "Var - Combos", "Var - Position",
                                   "Var - Height",   "Var - Width",  "Var - Glide"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(variableSourceNames[i], expected[i]);
    }
};

QTEST_GUILESS_MAIN(TestNameTables)
#include "tst_nametables.moc"
