#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Checks a downloaded file against a detached signature in minisign's
// format: an Ed25519 signature of the file's BLAKE2b-512 digest, and a
// second one over that signature and the trusted comment, which must name
// the file. Only the keys given to the constructor are trusted.
class SignatureVerifier
{
public:
    enum Result {
        Verified,
        NoKey,              // no key to check against
        NoSignature,
        InvalidSignature,   // malformed, unhashed, or not made for these bytes
        UnknownKey,
        OtherFile,          // a valid signature of another file's name
    };

    // A signature file is refused beyond this size.
    static constexpr int maxSignatureSize = 8192;

    // Incremental BLAKE2b-512 of a file's bytes, as minisign signs them.
    class Digest
    {
    public:
        Digest();
        void addData(const QByteArray &data);
        QByteArray result();

    private:
        alignas(64) unsigned char state[384];
    };

    // Each key is the base64 line of a minisign public key file ("RW...");
    // malformed keys are left out.
    explicit SignatureVerifier(const QList<QByteArray> &publicKeys = {});
    // The keys this program was built with.
    static SignatureVerifier builtIn();

    bool hasKeys() const { return !keys.isEmpty(); }
    // digest: the BLAKE2b-512 of the file; signature: the .minisig file;
    // fileName: the name the file was requested under.
    Result verify(const QByteArray &digest, const QByteArray &signature,
                  const QString &fileName) const;

    // Decoded public key: key id (8 bytes) and Ed25519 key (32 bytes), or
    // empty when the line is not a minisign public key.
    static QByteArray decodePublicKey(const QByteArray &line);

private:
    QList<QByteArray> keys;   // key id followed by the key
};
