/*
 * Checks the conversions between the values shown to the user and the bytes sent for them, in both
 * directions. Fixed tables pin the exact bytes, and round trips show that decoding gives back the
 * value encoded. No state is shared between the cases.
 */
#include "editors/encodings.h"

#include <QTest>

class TestEncodings : public QObject
{
    Q_OBJECT
private slots:
    void timesOnTheirCurves_data();
    void timesOnTheirCurves();
    void threshold();
    void angles_data();
    void angles();
    void everyTenthDecodesToItself();
};

void TestEncodings::timesOnTheirCurves_data()
{
    QTest::addColumn<bool>("maximum");
    QTest::addColumn<QList<int>>("sent");
    QTest::newRow("minimum interaction time 1..15")
        << false << QList<int>{0, 1, 2, 4, 6, 8, 10, 13, 15, 18, 20, 23, 26, 29, 32};
    QTest::newRow("maximum interaction duration 1..25")
        << true << QList<int>{0,  1,  2,  4,  6,  8,  10, 12, 15, 17, 20, 23, 25,
                              28, 31, 34, 37, 40, 44, 47, 50, 53, 57, 60, 64};
}

void TestEncodings::timesOnTheirCurves()
{
    QFETCH(bool, maximum);
    QFETCH(QList<int>, sent);
    // Shown values start at 1, so v = 1 is checked against sent[0]; the length of the list sets
    // the last value tried.
    for (int v = 1; v <= sent.size(); ++v) {
        const int raw = maximum ? speedSelectivitySent(v) : detectionSpeedSent(v);
        QCOMPARE(raw, sent[v - 1]);
        QCOMPARE(maximum ? speedSelectivityShown(raw) : detectionSpeedShown(raw), v);
    }
}

void TestEncodings::threshold()
{
    const ThresholdBytes bytes = thresholdBytes(3000);
    // 23 * 128 + 56 = 3000.
    QCOMPARE(bytes.low, 56);
    QCOMPARE(bytes.high, 23);
    QCOMPARE(thresholdValue(56, 23), 3000);
    QCOMPARE(thresholdValue(thresholdBytes(5).low, thresholdBytes(5).high), 5);
}

void TestEncodings::angles_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // A pair stands for low + 128 * (high - 63) tenths: 64 - 8064 = -8000 here, and 64 + 7936 =
    // 8000 in the next row.
    QTest::newRow("-800.0") << -800.0 << 64 << 0;
    QTest::newRow("800.0") << 800.0 << 64 << 125;
    // Low is never negative, so high drops by one: 127 - 128 = -1 tenth.
    QTest::newRow("-0.1 lies in the block below zero") << -0.1 << 127 << 62;
    QTest::newRow("0.0") << 0.0 << 0 << 63;
}

void TestEncodings::angles()
{
    QFETCH(double, degrees);
    QFETCH(int, low);
    QFETCH(int, high);
    const AngleTenths bytes = angleTenths(degrees);
    QCOMPARE(bytes.low, low);
    QCOMPARE(bytes.high, high);
    QCOMPARE(angleValue(low, high), degrees);
}

void TestEncodings::everyTenthDecodesToItself()
{
    for (int tenths = -8000; tenths <= 8000; ++tenths) {
        // The value a spin box with one decimal holds for this tenth.
        const double degrees = tenths / 10.0;
        const AngleTenths bytes = angleTenths(degrees);
        // A MIDI data byte has seven bits, hence 0 to 127.
        QVERIFY2(bytes.low >= 0 && bytes.low <= 127 && bytes.high >= 0 && bytes.high <= 127,
                 qPrintable(QString::number(degrees)));
        // qFuzzyCompare's tolerance is relative and shrinks to nothing at zero, so both sides are
        // shifted by 1.
        QVERIFY2(qFuzzyCompare(1.0 + angleValue(bytes.low, bytes.high), 1.0 + degrees),
                 qPrintable(QString::number(degrees)));
    }
}

QTEST_APPLESS_MAIN(TestEncodings)
#include "tst_encodings.moc"
