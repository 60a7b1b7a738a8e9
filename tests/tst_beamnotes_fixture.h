#pragma once

// The beam notes of the port pages as the tests see them: the marks on a
// port's keyboard, and the window read from a unit with every keyboard
// showing the unit's default notes.

#include "tests/tst_readout_fixture.h"

#include "editors/keyboard.h"
#include "editors/keyboardkey.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace notes {

using readout::Bench;
using readout::Message;
using Profile = QMap<int, int>;
// Marked note -> its beam label, "(1)" for the lowest beam that plays it.
using Marks = QMap<int, QString>;

inline QString suffix(int port)
{
    return port == 0 ? QString() : QStringLiteral("_%1").arg(port + 1);
}

// Every keyboard from note 48 on: the unit's default notes (48 + 12p + beam)
// are on the keys.
inline QVariantMap session()
{
    QVariantMap values = fixture::returningUser();
    values.insert(QStringLiteral("Global Settings/StartKey_2"), 48);
    values.insert(QStringLiteral("Global Settings/StartKey_3"), 48);
    return values;
}

inline std::unique_ptr<Bench> connectedBench(const Profile &unit = {})
{
    return readout::connectedBench(unit, session());
}

using readout::child;

inline QWidget *keyboardPage(MainWindow *w, int port)
{
    QGridLayout *const layouts[3] = {w->ui->keyboardLayout, w->ui->keyboardLayout_2,
                                     w->ui->keyboardLayout_3};
    return layouts[port]->parentWidget();
}

// The keys of the port's page once the keys of earlier builds are gone. A
// build adds them to the page in note order and then raises the black keys:
// the white keys come first, then the black ones, each in note order.
inline QList<KeyboardKey *> liveKeys(MainWindow *w, int port)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return keyboardPage(w, port)->findChildren<KeyboardKey *>(Qt::FindDirectChildrenOnly);
}

inline bool blackNote(int note)
{
    const int n = note % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

// The marks of the port's keyboard. When a C key does not carry its
// octave's text, the keys are not where this expects them: the mark
// "misplaced" shows up at note -1.
inline Marks marks(MainWindow *w, int port)
{
    QComboBox *const firstKey = w->findChild<QComboBox *>("startKeyComboBox" + suffix(port));
    const QList<KeyboardKey *> keys = liveKeys(w, port);
    QList<int> whites, blacks;
    for (int note = firstKey->currentIndex(); note < 128 && whites.size() + blacks.size() < keys.size();
         ++note)
        (blackNote(note) ? blacks : whites) << note;
    const QList<int> notesOfKeys = whites + blacks;
    Marks found;
    for (int k = 0; k < keys.size(); ++k) {
        const int note = notesOfKeys.value(k, -1);
        if (note % 12 == 0 && keys[k]->text() != QStringLiteral("C%1").arg(note / 12 - 1))
            found.insert(-1, QStringLiteral("misplaced"));
        const QList<QLabel *> labels = keys[k]->findChildren<QLabel *>();
        if (!labels.isEmpty())
            found.insert(note, labels.first()->text());
    }
    return found;
}

// Marks of consecutive beams 1, 2, ... playing these notes.
inline Marks beamMarks(const QList<int> &beamNotes)
{
    Marks expected;
    for (int i = int(beamNotes.size()) - 1; i >= 0; --i)
        expected.insert(beamNotes[i], QStringLiteral("(%1)").arg(i + 1));
    return expected;
}

// The unit's notes of beams 0..15 of a port.
inline QList<int> unitNotes(const Bench &b, int port)
{
    QList<int> found;
    for (int i = 0; i < 16; ++i)
        found << b.unit->unit.parameter(128 + 16 * port + i);
    return found;
}

inline QList<int> comboNotes(const Bench &b, int port)
{
    QList<int> found;
    for (int i = 0; i < 16; ++i)
        found << b.window->noteCombos[port][i]->currentIndex();
    return found;
}

// No message to the unit carries a data byte of 0x80 or more.
inline bool dataBytesValid(const QList<FakeMidiPlatform::Sent> &sent)
{
    return std::all_of(sent.cbegin(), sent.cend(), [](const FakeMidiPlatform::Sent &s) {
        return s.data1() < 0x80 && s.data2() < 0x80 && (s.message >> 24) == 0;
    });
}

// Message codes of the boxes shown, in order.
inline QList<int> shownCodes(const ModalWatcher &watcher)
{
    QList<int> codes;
    for (const auto &seen : watcher.seen())
        codes << seen.text.section(QStringLiteral(": "), -1).toInt();
    return codes;
}

} // namespace notes
