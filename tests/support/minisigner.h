#pragma once

#include <QByteArray>
#include <QString>

// A minisign key pair made for a test, and signatures in minisign's format:
// the file's BLAKE2b-512 signed with Ed25519 ("ED"), or the file itself
// ("Ed", the older unhashed form), with a global signature over the file
// signature and the trusted comment.
class MiniSigner
{
public:
    MiniSigner();

    // The base64 line of the public key file ("RW...").
    QByteArray publicKeyLine() const;

    // The .minisig file for data under the trusted comment minisign writes
    // by default for a file of that name.
    QByteArray sign(const QByteArray &data, const QString &fileName) const;
    QByteArray signWithComment(const QByteArray &data, const QByteArray &trustedComment,
                               bool hashed = true) const;

    static QByteArray defaultComment(const QString &fileName);

private:
    QByteArray keyId;       // 8 bytes
    QByteArray publicKey;   // 32 bytes
    QByteArray secretKey;   // 64 bytes
};
