#pragma once

#include "presets/presetfile.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// The session file (".ztsession" in the program folder) and its one keeper:
// every read and write of it goes through here. It is read at the first use
// and again only when its bytes change; each change is written at once and
// whole, through a private copy (PresetFile).
//
// A damaged session (a line the settings class cannot parse, a byte-order
// mark, UTF-16, a NUL byte, bytes that are not UTF-8, beyond the size bound)
// keeps what still parses; its bytes are first kept beside it, under a name
// no earlier copy has (unless an earlier copy holds the same bytes), and the
// next write then writes the session afresh. When no copy can be kept, or
// the file cannot be read at all, the file stays as it is for the whole run:
// nothing is written to it.
class SessionFile {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    static SessionFile &instance();
    explicit SessionFile(const QString &fileName);
    ~SessionFile();
    SessionFile(const SessionFile &) = delete;
    SessionFile &operator=(const SessionFile &) = delete;

    // The group as the file spells it, found by the rule of GroupSpellings.
    bool hasGroup(const QString &group);
    QString spelling(const QString &group);
    // The key in `group` (empty: the top level).
    QVariant value(const QString &group, const QString &key,
                   const QVariant &defaultValue = QVariant());
    // Which failed writes the user is told of (warning 603).
    enum Telling {
        FirstFailure, // the first of failures in a row
        EveryFailure, // each, also of a file left as it is for the run
    };
    // Writes the key when its value differs from the stored one. True when
    // the file holds the value.
    bool setValue(const QString &group, const QString &key, const QVariant &value,
                  Telling telling = FirstFailure);
    // `read` gets the session for reading only.
    void read(const std::function<void(QSettings &)> &read);
    // `edit` changes the session, which is then written as one write. A write
    // that fails leaves nothing of the change behind. True when the file
    // holds the change. A change made inside another's `edit` joins it: it
    // is written with that change, which alone tells the result.
    bool change(const std::function<void(QSettings &)> &edit, Telling telling = FirstFailure);

    // What the last read of the file found that the user must be told
    // (warning 603), in the language of the texts now installed; empty when
    // nothing. Given once.
    QString takeWarning();
    // False when the file is left as it is for the run.
    bool mayWrite() const { return writable && !refused; }
    // Forgets what this run found (for a new run in the same process, as the
    // tests make): the file is read again at the next use, and an earlier
    // refusal no longer holds.
    void beginRun();

private:
    PresetFile &current(bool forWriting = false);
    void load();
    QString keepDamagedCopy(bool *copied) const;
    // Shows warning 603.
    void tell(const QString &text);

    // What a read found that the user must be told; the text is made when
    // it is shown, once the window's language is installed.
    struct Finding {
        bool unreadable = false;
        bool beyondSizeBound = false;
        int damagedLines = 0;
        int firstDamagedLine = 0;
        QString keptAs; // empty when no copy could be kept
    };

    QString name;
    std::unique_ptr<PresetFile> file;
    bool writable = false;
    // Set once the file could not be read, or was damaged and could not be
    // copied aside: it is then not written for the rest of the run, even once
    // it reads cleanly.
    bool refused = false;
    bool writeFailureShown = false;
    bool editing = false;
    std::optional<Finding> finding;
};
