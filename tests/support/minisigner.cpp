/*
 * Signs test data in minisign's text format, with a key pair that each object makes for itself
 * through libsodium. A call to sign builds the default comment and passes it on to
 * signWithComment, which signs twice: first the data or its digest, then that signature joined
 * with the comment.
 */
#include "tests/support/minisigner.h"

#include <sodium.h>

namespace {
QByteArray ed25519(const QByteArray &message, const QByteArray &secretKey)
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()),
                         quint64(message.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

QByteArray blake2b512(const QByteArray &data)
{
    QByteArray digest(crypto_generichash_BYTES_MAX, '\0');
    // The null key of length 0 selects the unkeyed hash; the digest's size sets the output length,
    // 64 bytes.
    crypto_generichash(reinterpret_cast<unsigned char *>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char *>(data.constData()),
                       quint64(data.size()), nullptr, 0);
    return digest;
}
} // namespace

MiniSigner::MiniSigner()
    : keyId(8, '\0'), publicKey(crypto_sign_PUBLICKEYBYTES, '\0'),
      secretKey(crypto_sign_SECRETKEYBYTES, '\0')
{
    // A repeated call returns 1, so only a negative value is a failure and further signers in one
    // process work.
    if (sodium_init() < 0)
        qFatal("libsodium cannot start");
    randombytes_buf(keyId.data(), size_t(keyId.size()));
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                        reinterpret_cast<unsigned char *>(secretKey.data()));
}

QByteArray MiniSigner::publicKeyLine() const
{
    // 2 + 8 + 32 bytes make 42, hence 56 base64 characters without padding.
    return (QByteArrayLiteral("Ed") + keyId + publicKey).toBase64();
}

QByteArray MiniSigner::defaultComment(const QString &fileName)
{
    return QByteArrayLiteral("timestamp:1797400000\tfile:") + fileName.toUtf8()
           + QByteArrayLiteral("\thashed");
}

QByteArray MiniSigner::sign(const QByteArray &data, const QString &fileName) const
{
    return signWithComment(data, defaultComment(fileName));
}

QByteArray MiniSigner::signWithComment(const QByteArray &data, const QByteArray &trustedComment,
                                       bool hashed) const
{
    const QByteArray signature = ed25519(hashed ? blake2b512(data) : data, secretKey);
    // Covers the raw 64 signature bytes and the comment without its label; the tag and key id stay
    // outside it.
    const QByteArray global = ed25519(signature + trustedComment, secretKey);
    return QByteArrayLiteral("untrusted comment: signature from minisign secret key\n")
           + (QByteArray(hashed ? "ED" : "Ed") + keyId + signature).toBase64() + '\n'
           + QByteArrayLiteral("trusted comment: ") + trustedComment + '\n' + global.toBase64()
           + '\n';
}
