// Signatures of downloads in minisign's format: made with a key of the test,
// and one file signed with the minisign program itself.
#include "tests/support/minisigner.h"
#include "update/signatureverifier.h"

#include <QtTest>

// Feeds the verifier a digest of the data, a signature text and the expected file name, and checks
// which result comes back. The table in verify_data starts from one good signature and damages one
// aspect of it per row; verify then runs once for each row with the key that verify_data left in
// keyLine. A separate test uses fixture files, so that the verifier is not only measured against
// the test's own signer.
Q_DECLARE_METATYPE(SignatureVerifier::Result)

namespace {
const QString fileName = QStringLiteral("FWZT_V805.ztf");
const QByteArray content = QByteArray("firmware pages\x00\xff\x80 and the rest", 33);

QByteArray digestOf(const QByteArray &data)
{
    SignatureVerifier::Digest digest;
    // In two pieces, as a download arrives.
    digest.addData(data.left(5));
    digest.addData(data.mid(5));
    return digest.result();
}

// Splits at line feeds and joins again, so a final line break survives as an empty last element.
// Lines count from 0: untrusted comment, signature, trusted comment, signature over the trusted
// comment. The line must exist, as the index is not checked.
QByteArray replaceLine(const QByteArray &signature, int line, const QByteArray &text)
{
    QList<QByteArray> lines = signature.split('\n');
    lines[line] = text;
    return lines.join('\n');
}

QByteArray readFixture(const QString &name)
{
    // The macro has to expand to a string literal, since it is joined to the "/" at compile time.
    // A file that can't be opened reads as empty, which the caller must check.
    QFile file(QStringLiteral(ZT4Q_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSignatureVerifier : public QObject
{
    Q_OBJECT

private slots:
    void verify_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<bool>("keyBuiltIn");
        QTest::addColumn<SignatureVerifier::Result>("result");

        const MiniSigner signer;
        const MiniSigner foreign;
        const QByteArray good = signer.sign(content, fileName);
        QByteArray flipped = content;
        // Index 14 is the zero byte just after the 14 characters of "firmware pages"; the XOR
        // turns 0x00 into 0x01.
        flipped[14] = char(flipped[14] ^ 0x01);
        const QByteArray comment = MiniSigner::defaultComment(fileName);
        QByteArray crlf = good;
        crlf.replace("\n", "\r\n");

        QTest::newRow("good") << content << good << true << SignatureVerifier::Verified;
        QTest::newRow("good, CR LF lines") << content << crlf << true
                                           << SignatureVerifier::Verified;
        QTest::newRow("good, no final line break")
            << content << good.chopped(1) << true << SignatureVerifier::Verified;
        QTest::newRow("a byte flipped") << flipped << good << true
                                        << SignatureVerifier::InvalidSignature;
        QTest::newRow("foreign key") << content << foreign.sign(content, fileName) << true
                                     << SignatureVerifier::UnknownKey;
        QTest::newRow("no signature") << content << QByteArray() << true
                                      << SignatureVerifier::NoSignature;
        QTest::newRow("another name's signature")
            << content << signer.sign(content, QStringLiteral("FWZT_V804.ztf")) << true
            << SignatureVerifier::OtherFile;
        // The signed name begins with the wanted one, so a comparison by prefix would wrongly
        // accept it.
        QTest::newRow("a longer name")
            << content << signer.sign(content, fileName + QStringLiteral(".old")) << true
            << SignatureVerifier::OtherFile;
        QTest::newRow("trusted comment altered")
            << content
            << replaceLine(good, 2,
                           "trusted comment: timestamp:1797400001\tfile:" + fileName.toUtf8()
                               + "\thashed")
            << true << SignatureVerifier::InvalidSignature;
        // Here the content matches its signature and the comment names the right file; only the
        // signature over the trusted comment, made for other.ztf, gives the change away.
        QTest::newRow("trusted comment renamed to the file")
            << content
            << replaceLine(signer.sign(content, QStringLiteral("other.ztf")), 2,
                           "trusted comment: " + comment)
            << true << SignatureVerifier::InvalidSignature;
        // The older kind of signature covers the file itself, while verify is given only a digest.
        QTest::newRow("unhashed Ed signature")
            << content << signer.signWithComment(content, comment, false) << true
            << SignatureVerifier::InvalidSignature;
        QTest::newRow("not base64") << content << replaceLine(good, 1, "RUQ*notbase64*") << true
                                    << SignatureVerifier::InvalidSignature;
        QTest::newRow("no untrusted comment line")
            << content << replaceLine(good, 0, "comment: x") << true
            << SignatureVerifier::InvalidSignature;
        QTest::newRow("five lines") << content << good + "extra\n" << true
                                    << SignatureVerifier::InvalidSignature;
        // The untrusted comment is not covered by a signature, so its length alone must cause the
        // refusal. The x's already fill the limit before the other text is added.
        QTest::newRow("larger than 8 KiB")
            << content
            << replaceLine(good, 0,
                           "untrusted comment: "
                               + QByteArray(SignatureVerifier::maxSignatureSize, 'x'))
            << true << SignatureVerifier::InvalidSignature;
        QTest::newRow("no key built in") << content << good << false << SignatureVerifier::NoKey;

        // The signer ends with this function, so its public key is kept for the rows.
        keyLine = signer.publicKeyLine();
    }
    void verify()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, signature);
        QFETCH(bool, keyBuiltIn);
        // An unreadable key ahead of the real one must not keep the real one from being used.
        const SignatureVerifier verifier(keyBuiltIn ? QList<QByteArray>{"RWnotakey", keyLine}
                                                    : QList<QByteArray>{});
        QCOMPARE(verifier.hasKeys(), keyBuiltIn);
        QTEST(verifier.verify(digestOf(data), signature, fileName), "result");
    }

    // A file signed by the minisign program with its default trusted comment.
    void minisignFixture()
    {
        const QByteArray data = readFixture(QStringLiteral("signed-sample.txt"));
        const QByteArray signature = readFixture(QStringLiteral("signed-sample.txt.minisig"));
        // The key is on the second line, after a comment. With value(1), a missing file gives an
        // empty key instead of an index out of range, and the size check below fails.
        const QByteArray publicKey =
            readFixture(QStringLiteral("signed-sample.pub")).split('\n').value(1);
        QVERIFY(!data.isEmpty() && !signature.isEmpty());
        // 8 bytes of key id and 32 of Ed25519 key, without the 2 bytes naming the algorithm.
        QCOMPARE(SignatureVerifier::decodePublicKey(publicKey).size(), 40);

        const SignatureVerifier verifier({publicKey});
        const QString name = QStringLiteral("signed-sample.txt");
        QCOMPARE(verifier.verify(digestOf(data), signature, name), SignatureVerifier::Verified);
        QByteArray changed = data;
        // Needs data that isn't empty, as checked above, and whose first byte isn't already 'a'.
        changed[0] = 'a';
        QCOMPARE(verifier.verify(digestOf(changed), signature, name),
                 SignatureVerifier::InvalidSignature);
    }

private:
    // Set by verify_data, which runs before its rows.
    QByteArray keyLine;
};

QTEST_GUILESS_MAIN(TestSignatureVerifier)
#include "tst_signatureverifier.moc"
