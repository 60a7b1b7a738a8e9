/*
 * Checks a firmware file and turns its bytes into the data bytes of the messages that carry them.
 * The layout must be accepted before the pages are counted and coded. Each byte is split into two
 * nibbles, sent plainly or, for a legacy bootloader, through one table shared by the whole
 * program.
 */
#include "update/firmwarecoding.h"

namespace firmware {

int readFile(FILE *file, QByteArray *bytes)
{
    // One byte more than allowed tells a file that is too long.
    bytes->resize(maxFileBytes + 1);
    const size_t read = std::fread(bytes->data(), 1, size_t(bytes->size()), file);
    if (read > size_t(maxFileBytes)) {
        bytes->clear();
        return fileTooLong;
    }
    bytes->resize(int(read));
    return 0;
}

int checkLayout(const QByteArray &bytes)
{
    const int n = int(bytes.size());
    if (n == 0)
        return emptyFile;
    // 4097 bytes are 2 pages and must end in the byte 2; 4100 bytes return 4099.
    if ((n - 1) % pageSize != 0)
        return n - 1;
    const int pages = (n - 1) / pageSize;
    if ((unsigned char)bytes.back() != pages)
        return wrongPageCount;
    // Nothing to flash: the end of transfer alone would report success.
    if (pages == 0)
        return noPages;
    return 0;
}

int pageCount(const QByteArray &bytes)
{
    return (int(bytes.size()) - 1) / pageSize;
}

DataBytes ztfCoding(unsigned char byte)
{
    return {byte >> 4, byte & 0x0F};
}

DataBytes zt4qCoding(unsigned char byte, int counter)
{
    // At offset 7 the counter bits are 3, so a low nibble of 0 is sent as 48.
    return {nibbleCode(byte >> 4) & 0xFF, (16 * (counter & 3) + nibbleCode(byte & 0x0F)) & 0xFF};
}

} // namespace firmware

namespace {
std::optional<LegacyNibbleTable> &tableInUse()
{
#ifdef ZT4Q_LEGACY_NIBBLE_TABLE
    static std::optional<LegacyNibbleTable> table = LegacyNibbleTable{ZT4Q_LEGACY_NIBBLE_TABLE};
#else
    static std::optional<LegacyNibbleTable> table;
#endif
    return table;
}
} // namespace

const std::optional<LegacyNibbleTable> &legacyNibbleTable()
{
    return tableInUse();
}

void installLegacyNibbleTable(const std::optional<LegacyNibbleTable> &table)
{
    tableInUse() = table;
}

int nibbleCode(unsigned n)
{
    const std::optional<LegacyNibbleTable> &table = tableInUse();
    // Refusing 0 also keeps n - 1 from wrapping round.
    if (!table || n < 1 || n > table->size())
        return 0;
    return int((*table)[n - 1]);
}
