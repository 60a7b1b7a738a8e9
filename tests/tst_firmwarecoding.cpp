// The firmware file's layout check and the byte codings of the page data
// messages, as pure functions.
#include "tests/support/testnibbletable.h"
#include "update/firmwarecoding.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>

namespace {
// n bytes of page content followed by the count byte.
QByteArray firmwareBytes(int contentBytes, int countByte)
{
    QByteArray bytes(contentBytes, '\x5A');
    bytes.append(char(countByte));
    return bytes;
}
} // namespace

class TestFirmwareCoding : public QObject
{
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("100 bytes: the bytes without the last") << QByteArray(100, 'x') << 99;
        QTest::newRow("2049 bytes ending in 2") << firmwareBytes(2048, 2) << -2;
        QTest::newRow("one page") << firmwareBytes(2048, 1) << 0;
        QTest::newRow("48 pages") << firmwareBytes(48 * 2048, 48) << 0;
        QTest::newRow("no page: the byte 0") << QByteArray(1, '\0') << -3;
        QTest::newRow("2048 bytes") << QByteArray(2048, '\1') << 2047;
    }
    void layout()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QCOMPARE(firmware::checkLayout(bytes), result);
    }

    // The file is read whole, and one of more than 100,000 bytes is refused
    // without reading past the reader's room.
    void readFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("48 pages") << 98305 << 0;
        QTest::newRow("100,000 bytes") << 100000 << 0;
        QTest::newRow("100,001 bytes") << 100001 << -4;
        QTest::newRow("49 pages") << 100353 << -4;
    }
    void readFile()
    {
        QFETCH(int, size);
        QFETCH(int, result);
        QTemporaryFile file;
        QVERIFY(file.open());
        QByteArray content(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            content[i] = char(i * 13);
        file.write(content);
        file.close();
        FILE *stream = std::fopen(QFile::encodeName(file.fileName()).constData(), "rb");
        QVERIFY(stream);
        QByteArray bytes("left over");
        QCOMPARE(firmware::readFile(stream, &bytes), result);
        std::fclose(stream);
        QCOMPARE(bytes, result == 0 ? content : QByteArray());
    }

    void ztfCoding_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("data1");
        QTest::addColumn<int>("data2");
        QTest::newRow("0xA7") << 0xA7 << 10 << 7;
        QTest::newRow("0x00") << 0x00 << 0 << 0;
        QTest::newRow("0xFF") << 0xFF << 15 << 15;
    }
    void ztfCoding()
    {
        QFETCH(int, byte);
        QFETCH(int, data1);
        QFETCH(int, data2);
        const firmware::DataBytes coded = firmware::ztfCoding(static_cast<unsigned char>(byte));
        QCOMPARE(coded.data1, data1);
        QCOMPARE(coded.data2, data2);
    }

    // The legacy coding through the table in use (the maker's values come
    // with the build; here the tests' own).
    void zt4qCoding()
    {
        installLegacyNibbleTable(testNibbleTable);
        QCOMPARE(nibbleCode(0), 0);
        QCOMPARE(nibbleCode(16), 0);
        QCOMPARE(nibbleCode(100), 0);
        for (unsigned n = 1; n <= 15; ++n)
            QCOMPARE(nibbleCode(n), int(testNibbleTable[n - 1]));
        for (int counter = 0; counter < 8; ++counter) {
            // A zero byte is 0 and 16 times the counter, which wraps after 3.
            const firmware::DataBytes zero = firmware::zt4qCoding(0x00, counter);
            QCOMPARE(zero.data1, 0);
            QCOMPARE(zero.data2, 16 * (counter % 4));
            const firmware::DataBytes coded = firmware::zt4qCoding(0x3C, counter);
            QCOMPARE(coded.data1, 0x4F);
            QCOMPARE(coded.data2, 16 * (counter % 4) + 0x38);
        }
        installLegacyNibbleTable(std::nullopt);
        QVERIFY(!legacyNibbleTable());
    }
};

QTEST_APPLESS_MAIN(TestFirmwareCoding)
#include "tst_firmwarecoding.moc"
