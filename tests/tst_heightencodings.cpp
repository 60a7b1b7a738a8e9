/*
 * Checks the pure conversions between the values the editors show and the bytes sent for them, in
 * both directions. A firmware version picks one of two smoothing scales, a curve or a line; the
 * tests for each scale then name it directly, so the choice and the arithmetic are checked apart.
 * Amplitude has one scale for all versions.
 */
#include "editors/heightencodings.h"

#include <QTest>

class TestHeightEncodings : public QObject
{
    Q_OBJECT
private slots:
    void scaleOfFirmware_data();
    void scaleOfFirmware();
    void smoothingOnTheCurve();
    void curveEnds();
    void smoothingOnTheLine_data();
    void smoothingOnTheLine();
    void amplitude();
};

// The rows pin both sides of the switch: 8.02 still gives the line, 8.03 the curve. Version 0.0,
// before a unit is read, falls to the line.
void TestHeightEncodings::scaleOfFirmware_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("curve");
    QTest::newRow("no unit read yet") << 0 << 0 << false;
    QTest::newRow("7.50") << 7 << 50 << false;
    QTest::newRow("8.02") << 8 << 2 << false;
    QTest::newRow("8.03") << 8 << 3 << true;
    QTest::newRow("9.00") << 9 << 0 << true;
}

void TestHeightEncodings::scaleOfFirmware()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, curve);
    QCOMPARE(smoothingScale(major, minor) == SmoothingScale::Curve, curve);
}

void TestHeightEncodings::smoothingOnTheCurve()
{
    // Entry v - 1 is the byte for value v. The bytes fall strictly, so each decodes to one value
    // only.
    const QList<int> sent{120, 117, 113, 109, 105, 101, 97, 94, 90, 86, 83, 79, 76, 72,
                          69,  65,  62,  58,  55,  52,  49, 45, 42, 39, 36, 33, 30, 28,
                          25,  22,  19,  17,  14,  12,  10, 8,  6,  4,  2,  1};
    for (int v = 1; v <= 40; ++v) {
        const int raw = smoothingSent(v, SmoothingScale::Curve);
        QCOMPARE(raw, sent[v - 1]);
        QCOMPARE(smoothingShown(raw, SmoothingScale::Curve), v);
    }
}

// Bytes beyond the curve's ends decode outside 1..40; the slider clamps them.
void TestHeightEncodings::curveEnds()
{
    QCOMPARE(smoothingShown(0, SmoothingScale::Curve), 41);
    QCOMPARE(smoothingShown(127, SmoothingScale::Curve), 0);
}

void TestHeightEncodings::smoothingOnTheLine_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sent");
    QTest::newRow("0") << 0 << 17;
    QTest::newRow("4") << 4 << 13;
    QTest::newRow("15") << 15 << 2;
    QTest::newRow("17") << 17 << 0;
}

void TestHeightEncodings::smoothingOnTheLine()
{
    QFETCH(int, value);
    QFETCH(int, sent);
    // Value and byte add up to 17, as in 4 and 13.
    QCOMPARE(smoothingSent(value, SmoothingScale::Linear), sent);
    QCOMPARE(smoothingShown(sent, SmoothingScale::Linear), value);
    // A widened range does not wrap past 0 into bytes above 127.
    QCOMPARE(smoothingSent(value + 23, SmoothingScale::Linear), 0);
}

void TestHeightEncodings::amplitude()
{
    // The byte is 40 - v, so the largest amplitude sends 0.
    QCOMPARE(amplitudeSent(1), 39);
    QCOMPARE(amplitudeSent(40), 0);
    for (int v = 1; v <= 40; ++v)
        QCOMPARE(amplitudeShown(amplitudeSent(v)), v);
}

QTEST_APPLESS_MAIN(TestHeightEncodings)
#include "tst_heightencodings.moc"
