/*
 * Plays the receiving end of a firmware page transfer. receive() sorts the messages: data fills a
 * buffer, a page end names the page the buffer belongs to, and a check judges the buffer and
 * commits or drops it. Only a check and the end of transfer produce answers, and scripted or
 * queued faults can alter these.
 */
#include "sim/simbootloader.h"

namespace {
// A fault scripted for this very request wins and leaves the queue untouched, so the queued one
// waits for a later request.
std::optional<SimFault> takeFault(std::optional<SimFault> own, QQueue<SimFault> &queued)
{
    if (own)
        return own;
    if (!queued.isEmpty())
        return queued.dequeue();
    return std::nullopt;
}

template <typename Key>
std::optional<SimFault> takeKeyed(QHash<Key, SimFault> &faults, const Key &key)
{
    const auto it = faults.find(key);
    if (it == faults.end())
        return std::nullopt;
    const SimFault fault = *it;
    // Erasing makes a scripted fault strike once. It was copied first because the iterator is
    // invalid afterwards.
    faults.erase(it);
    return fault;
}
} // namespace

void SimBootloader::reset()
{
    // The assignment below clears every member, the coding choice and the scripted faults
    // included, so those have to be set again after a reset.
    const std::optional<LegacyNibbleTable> table = table_;
    *this = SimBootloader();
    table_ = table;
}

void SimBootloader::scriptCheckFault(int page, int check, const SimFault &fault)
{
    checkFaults_.insert({page, check}, fault);
}

void SimBootloader::scriptEndFault(int end, const SimFault &fault)
{
    endFaults_.insert(end, fault);
}

QByteArray SimBootloader::image() const
{
    QByteArray all;
    for (const QByteArray &page : committed_)
        all += page;
    return all;
}

QList<SimMessage> SimBootloader::receive(quint8 status, quint8 data1, quint8 data2,
                                         int answerDelayMs, QQueue<SimFault> &queuedFaults)
{
    switch (status) {
    case 0xB0:
        data(data1, data2);
        break;
    case 0xB1:
        pageEnd(data1, data2);
        break;
    case 0xB2:
        if ((data1 == 0 && data2 == 127) || (legacy_ && data1 == 8 && data2 == 0))
            return check(answerDelayMs, queuedFaults);
        break;
    case 0xC7:
        if (data1 == 102)
            return endOfTransfer(answerDelayMs, queuedFaults);
        break;
    default:
        break;
    }
    return {};
}

int SimBootloader::decodeNibble(int code) const
{
    if (!legacy_)
        return code <= 15 ? code : -1;
    if (code == 0)
        return 0;
    if (!table_)
        return -1;
    // Entry n - 1 holds the code of nibble n, so a match at index 4 decodes to 5. Nibble 0 has no
    // entry, as its code is 0.
    for (int n = 1; n <= int(table_->size()); ++n) {
        if (int((*table_)[n - 1] & 0xFF) == code)
            return n;
    }
    return -1;
}

void SimBootloader::data(quint8 data1, quint8 data2)
{
    if (!collecting_) {
        buffer_.clear();
        damaged_ = false;
        counter_ = 0;
        collecting_ = true;
    }
    int low = data2;
    if (legacy_) {
        // The counter adds 0, 16, 32 or 48 in turn. In the third message it is 2, so a data2 of
        // 0x25 gives the code 0x05.
        low = (data2 - 16 * counter_) & 0xFF;
        counter_ = (counter_ + 1) & 3;
    }
    const int high = decodeNibble(data1);
    low = decodeNibble(low);
    if (high < 0 || low < 0)
        damaged_ = true;
    // An undecodable nibble still adds its byte, since damaged_ already condemns the page.
    buffer_.append(char((high & 0x0F) << 4 | (low & 0x0F)));
}

void SimBootloader::pageEnd(quint8 data1, quint8 data2)
{
    collecting_ = false;
    const int page = data2;
    const int next = int(committed_.size());
    const bool expected = page == next || page == next - 1;
    // With three pages committed, (124, 3) ends the next page and (125, 2) repeats the last one.
    // Any other pair leaves no page to judge.
    endedPage_ = (data1 + data2 == 127 && expected) ? page : -1;
}

// The buffer is emptied whatever the verdict, so a second check without new data takes the branch
// for a page end alone.
int SimBootloader::judge()
{
    const int page = endedPage_;
    const bool fresh = !buffer_.isEmpty();
    const QByteArray received = buffer_;
    buffer_.clear();
    collecting_ = false;
    if (page < 0)
        return noPageEnd;
    if (!fresh) // the page end alone, repeated: the page as it stands
        return page < committed_.size() ? 0 : wrongLength;
    if (damaged_)
        return damagedByte;
    if (received.size() != pageSize)
        return wrongLength;
    // pageEnd() admits only the next page or the last one, so the index is in range and no gap can
    // arise.
    if (page < committed_.size())
        committed_[page] = received;
    else
        committed_.append(received);
    return 0;
}

QList<SimMessage> SimBootloader::check(int answerDelayMs, QQueue<SimFault> &queuedFaults)
{
    // Without an agreeing page end, the check counts towards the page expected next. The second
    // check of page 4 looks up the fault {4, 1}.
    const int page = endedPage_ >= 0 ? endedPage_ : int(committed_.size());
    const int number = checksOfPage_[page]++;
    const std::optional<SimFault> fault =
        takeFault(takeKeyed(checkFaults_, QPair<int, int>(page, number)), queuedFaults);
    if (fault && fault->kind() == SimFault::Kind::ErrorReport) {
        const SimMessage report = fault->apply({0xB6, 0, 0, answerDelayMs}).first();
        if (!(report.data1 == 1 && report.data2 == 2)) { // not "not ready": the page is lost
            buffer_.clear();
            collecting_ = false;
        }
        return {report};
    }
    if (fault && fault->kind() == SimFault::Kind::CorruptedByte)
        damaged_ = true;
    // Judging comes before the fault is applied, so a page whose confirmation is lost or late is
    // committed all the same.
    const int damage = judge();
    const SimMessage answer = damage == 0 ? SimMessage{0xC6, 0, 0, answerDelayMs}
                                          : SimMessage{0xB6, 0, quint8(damage), answerDelayMs};
    return fault ? fault->apply(answer) : QList<SimMessage>{answer};
}

QList<SimMessage> SimBootloader::endOfTransfer(int answerDelayMs, QQueue<SimFault> &queuedFaults)
{
    const std::optional<SimFault> fault = takeFault(takeKeyed(endFaults_, ends_++), queuedFaults);
    // Pages are committed in order, so a single one proves an unbroken run from page 0.
    const bool complete = !committed_.isEmpty();
    const SimMessage answer{0xC7, quint8(complete ? 0 : 1), 0, answerDelayMs};
    // A lost or late acknowledge still ends the transfer in the unit.
    const bool ended = complete
        && (!fault || fault->kind() == SimFault::Kind::Silence
            || fault->kind() == SimFault::Kind::Delay);
    if (ended)
        ++acknowledgedEnds_;
    return fault ? fault->apply(answer) : QList<SimMessage>{answer};
}
