#pragma once

// What the tests of the user's files need beside the files: a guard that
// makes a file unwritable, and a file's digest for "left unchanged".

#include <QByteArray>
#include <QString>

// The SHA-256 of the file's bytes, in hex; empty when it cannot be read.
QByteArray sha256Of(const QString &name);

// Makes a file that reads as it is unwritable while the guard lives (a
// folder: no entry can be made, removed or renamed in it), also
// for root, whom the mode does not stop: then the file is made immutable
// (which also forbids replacing it by a rename). holds() tells whether it
// worked here (a file system without the attribute, no capability).
class UnwritableFile
{
public:
    explicit UnwritableFile(const QString &name);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;

    bool holds() const;

private:
    bool setImmutable(bool on);

    QString name;
    bool immutable = false;
};
