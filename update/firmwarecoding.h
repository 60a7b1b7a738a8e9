#pragma once

#include "update/legacynibbletable.h"

#include <QByteArray>

#include <cstdio>
#include <optional>

// The firmware file (P pages of 2048 bytes, then P as one byte) and the
// coding of its bytes into page data messages: pure functions, no I/O
// beyond reading the open file.
namespace firmware {

constexpr int pageSize = 2048;
// The reader holds at most this many bytes: 48 pages and the count byte.
constexpr int maxFileBytes = 100000;

// Result codes of a refused file; N - 1 (positive) when the length is not
// whole pages plus the count byte.
enum Refusal : int {
    emptyFile = -1,
    wrongPageCount = -2,
    noPages = -3,
    fileTooLong = -4,
};

// Reads the whole file into *bytes: 0, or fileTooLong (and *bytes empty)
// when it holds more than maxFileBytes.
int readFile(FILE *file, QByteArray *bytes);
// 0 for a file of one or more whole pages and a matching count byte, else
// the refusal's result code.
int checkLayout(const QByteArray &bytes);
int pageCount(const QByteArray &bytes);

// Data bytes of the page data message (0xB0, data1, data2) for one byte.
struct DataBytes {
    int data1;
    int data2;
};
DataBytes ztfCoding(unsigned char byte);
// counter: the 2-bit count of the data message within its attempt.
DataBytes zt4qCoding(unsigned char byte, int counter);

} // namespace firmware

// The legacy nibble table in use: the one the build was given, none when it
// was given none; a legacy bootloader is refused without it.
const std::optional<LegacyNibbleTable> &legacyNibbleTable();
// Puts another table in use (the tests give their own); none takes it away.
void installLegacyNibbleTable(const std::optional<LegacyNibbleTable> &table);

// The legacy nibble substitution: entry n - 1 of the table in use for n = 1
// to 15, 0 for any other n and when there is no table.
int nibbleCode(unsigned n);
