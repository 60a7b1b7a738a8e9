#ifndef SIMBOOTLOADER_H
#define SIMBOOTLOADER_H

#include "sim/simfault.h"
#include "sim/simmessage.h"
#include "update/legacynibbletable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QQueue>

#include <optional>

// The page transfer of the unit's firmware updater, as far as the tool can
// see it. Where the tool's side leaves the unit open, it behaves so:
// - Data messages (0xB0, d1, d2) fill a page buffer: ".ztf" bytes as two
//   nibbles (each 0..15), legacy bytes through the legacy nibble table it was
//   given (without one, every code but 0 is a damaged byte) with a 2-bit
//   counter in d2 that starts at 0 with every attempt. The first data message
//   after a page end starts a new attempt.
// - The page end (0xB1, 127 - j, j) must agree and name the next page, or the
//   last committed one (sent again).
// - The check (0xB2, 0, 127), and for the legacy bootloader also
//   (0xB2, 8, 0), commits a complete page and confirms it with (0xC6, 0, 0),
//   or drops a damaged one and reports (0xB6, 0, n): n = 1 a page not of 2048
//   bytes, 2 no agreeing page end for the expected page, 3 a damaged data
//   byte. A check without new data answers for the page as it stands. The
//   current bootloader ignores (0xB2, 8, 0).
// - The end of transfer (0xC7, 102, 0) gets (0xC7, 0, 0) once pages 0 to
//   n - 1 are committed (n >= 1), else (0xC7, 1, 0).
class SimBootloader
{
public:
    static constexpr int pageSize = 2048;
    enum Damage : quint8 { wrongLength = 1, noPageEnd = 2, damagedByte = 3 };

    // A new session of the updater: nothing received, nothing committed; the
    // legacy table stays.
    void reset();
    void setLegacyCoding(bool legacy) { legacy_ = legacy; }
    bool legacyCoding() const { return legacy_; }
    void setLegacyNibbleTable(const std::optional<LegacyNibbleTable> &table) { table_ = table; }

    // Faults of one page check (page, then 0 for the page's first check, 1 for
    // the next ...) or one end of transfer (0 the first): silence and delay
    // (the page is still judged), an error report ((0xB6, 1, 2) "not ready,
    // check again" keeps the buffer; others drop the page), a corrupted byte
    // (the page is dropped as damaged).
    void scriptCheckFault(int page, int check, const SimFault &fault);
    void scriptEndFault(int end, const SimFault &fault);

    // One message of the transfer; queued faults serve the requests that
    // have no fault of their own.
    QList<SimMessage> receive(quint8 status, quint8 data1, quint8 data2, int answerDelayMs,
                              QQueue<SimFault> &queuedFaults);

    QList<QByteArray> committedPages() const { return committed_; }
    // The committed pages in order, as the unit would write them.
    QByteArray image() const;
    int acknowledgedEnds() const { return acknowledgedEnds_; }

private:
    void data(quint8 data1, quint8 data2);
    void pageEnd(quint8 data1, quint8 data2);
    QList<SimMessage> check(int answerDelayMs, QQueue<SimFault> &queuedFaults);
    QList<SimMessage> endOfTransfer(int answerDelayMs, QQueue<SimFault> &queuedFaults);
    int decodeNibble(int code) const;
    // Judges the buffer: 0 committed, else the damage.
    int judge();

    bool legacy_ = false;
    std::optional<LegacyNibbleTable> table_;
    QByteArray buffer_;
    bool collecting_ = false;
    bool damaged_ = false;
    int counter_ = 0;
    int endedPage_ = -1; // the page of the last agreeing page end, -1 none
    QList<QByteArray> committed_;
    QHash<int, int> checksOfPage_;
    int ends_ = 0;
    int acknowledgedEnds_ = 0;
    QHash<QPair<int, int>, SimFault> checkFaults_;
    QHash<int, SimFault> endFaults_;
};

#endif // SIMBOOTLOADER_H
