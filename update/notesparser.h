#pragma once

#include <QByteArray>
#include <QString>

// What the web copy of the version notes says about the newest releases.
struct VersionNotes {
    enum Status {
        NoSeparator,   // not the notes file (or nothing was received)
        Unparsable,    // the newest software entry cannot be read
        Parsed,
    };
    Status status = NoSeparator;
    // Newest firmware as major * 100 + minor, -1 when the notes name none.
    int firmwareVersion = -1;
    // The newest software version as written, and as major * 100 + minor;
    // 0 when the text is not a version number.
    QString versionText;
    int version = 0;
    // The notes of the newest software entry.
    QString notes;
};

// Reads the notes file byte by byte (Latin-1). Pure: no log, no network.
VersionNotes parseVersionNotes(const QByteArray &bytes);
