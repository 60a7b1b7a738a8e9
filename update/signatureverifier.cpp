/*
 * Decides whether a file is accepted, from its digest, its signature file and a list of public
 * keys. The caller feeds the file's bytes piece by piece to a Digest, takes the result and hands
 * it to verify(), so the whole file need not be in memory. verify() checks the form of the
 * signature, finds the key by its id, checks both Ed25519 signatures, and only then reads the file
 * name in the comment. Keys enter through decodePublicKey(), so verify() can rely on their length.
 */
#include "update/signatureverifier.h"

#include <sodium.h>

#include <cstring>

namespace {
constexpr int keyIdSize = 8;
const QByteArray hashedAlgorithm = QByteArrayLiteral("ED");
const QByteArray keyAlgorithm = QByteArrayLiteral("Ed");
const QByteArray untrustedPrefix = QByteArrayLiteral("untrusted comment: ");
const QByteArray trustedPrefix = QByteArrayLiteral("trusted comment: ");

bool decodeBase64(const QByteArray &text, int size, QByteArray *out)
{
    // Strict decoding: a stray character or a wrong length fails, and out then keeps its old
    // value.
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return false;
    *out = decoded.decoded;
    return true;
}

// The four lines of a signature file, each without its line break.
bool splitLines(const QByteArray &file, QList<QByteArray> *lines)
{
    if (file.size() > SignatureVerifier::maxSignatureSize)
        return false;
    QList<QByteArray> parts = file.split('\n');
    // A line break after the fourth line yields a fifth, empty part, which is dropped; any other
    // count than four is then refused.
    if (parts.size() == 5 && parts.last().isEmpty())
        parts.removeLast();
    if (parts.size() != 4)
        return false;
    for (QByteArray &line : parts) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    *lines = parts;
    return true;
}

bool verifyEd25519(const QByteArray &signature, const QByteArray &message,
                   const QByteArray &key)
{
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(message.constData()),
               quint64(message.size()),
               reinterpret_cast<const unsigned char *>(key.constData()))
           == 0;
}
} // namespace

SignatureVerifier::Digest::Digest()
{
    static_assert(sizeof(state) >= sizeof(crypto_generichash_state));
    // Picks the fastest implementation; hashing works without it as well.
    if (sodium_init() < 0)
        qWarning("libsodium cannot start");
    crypto_generichash_init(reinterpret_cast<crypto_generichash_state *>(state), nullptr, 0,
                            crypto_generichash_BYTES_MAX);
}

void SignatureVerifier::Digest::addData(const QByteArray &data)
{
    crypto_generichash_update(reinterpret_cast<crypto_generichash_state *>(state),
                              reinterpret_cast<const unsigned char *>(data.constData()),
                              quint64(data.size()));
}

// Finalizing closes the state: no data can be added afterwards, so another file needs a new
// Digest.
QByteArray SignatureVerifier::Digest::result()
{
    QByteArray out(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash_final(reinterpret_cast<crypto_generichash_state *>(state),
                             reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()));
    return out;
}

SignatureVerifier::SignatureVerifier(const QList<QByteArray> &publicKeys)
{
    for (const QByteArray &line : publicKeys) {
        const QByteArray key = decodePublicKey(line);
        if (!key.isEmpty())
            keys << key;
    }
}

SignatureVerifier SignatureVerifier::builtIn()
{
    // ZT4Q_UPDATE_PUBLIC_KEYS: the build's keys, separated by ','; checked
    // when the build is configured.
    const QByteArray list = QByteArrayLiteral(ZT4Q_UPDATE_PUBLIC_KEYS);
    QList<QByteArray> lines;
    for (const QByteArray &line : list.split(',')) {
        if (!line.isEmpty())
            lines << line;
    }
    return SignatureVerifier(lines);
}

QByteArray SignatureVerifier::decodePublicKey(const QByteArray &line)
{
    QByteArray key;
    if (!decodeBase64(line.trimmed(), 2 + keyIdSize + crypto_sign_PUBLICKEYBYTES, &key)
        || !key.startsWith(keyAlgorithm))
        return {};
    // Drops the two algorithm letters: of the 2 + 8 + 32 = 42 decoded bytes, 40 remain, with the
    // id first.
    return key.mid(2);
}

SignatureVerifier::Result SignatureVerifier::verify(const QByteArray &digest,
                                                    const QByteArray &signature,
                                                    const QString &fileName) const
{
    if (keys.isEmpty())
        return NoKey;
    if (signature.isEmpty())
        return NoSignature;
    if (sodium_init() < 0)
        return InvalidSignature;

    QList<QByteArray> lines;
    QByteArray fileSignature, globalSignature;
    // Only "ED" signatures pass: they are made over the digest, while an "Ed" one covers the
    // file's own bytes, which are not at hand here. The startsWith() tests on the lines can index
    // 0 to 3 because splitLines() has succeeded first.
    if (!splitLines(signature, &lines) || !lines[0].startsWith(untrustedPrefix)
        || !decodeBase64(lines[1], 2 + keyIdSize + crypto_sign_BYTES, &fileSignature)
        || !lines[2].startsWith(trustedPrefix)
        || !decodeBase64(lines[3], crypto_sign_BYTES, &globalSignature)
        || !fileSignature.startsWith(hashedAlgorithm)
        || digest.size() != crypto_generichash_BYTES_MAX)
        return InvalidSignature;

    const QByteArray keyId = fileSignature.mid(2, keyIdSize);
    const QByteArray signatureBytes = fileSignature.mid(2 + keyIdSize);
    // Not trimmed: the second signature covers exactly these bytes, so one dropped space would
    // make it fail.
    const QByteArray comment = lines[2].mid(trustedPrefix.size());
    QByteArray publicKey;
    // The id only selects a key and proves nothing by itself; among equal ids the last key in the
    // list is used.
    for (const QByteArray &key : keys) {
        if (key.left(keyIdSize) == keyId)
            publicKey = key.mid(keyIdSize);
    }
    if (publicKey.isEmpty())
        return UnknownKey;
    // The second signature covers the 64 bytes of the first followed by the comment, so a comment
    // taken from another signature file fails.
    if (!verifyEd25519(signatureBytes, digest, publicKey)
        || !verifyEd25519(globalSignature, signatureBytes + comment, publicKey))
        return InvalidSignature;
    // Read only now that the comment is proven. A whole tab-separated field must match: for
    // "a.exe", "file:a.exe" passes and "file:a.exe.old" does not.
    const QByteArray fileField = QByteArrayLiteral("file:") + fileName.toUtf8();
    if (!comment.split('\t').contains(fileField))
        return OtherFile;
    return Verified;
}
