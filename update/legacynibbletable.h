#pragma once

#include <array>
#include <cstdint>

// The legacy bootloader's substitution of the nibbles 1 to 15: nibble n is
// sent as entry n - 1 (only its low 8 bits), nibble 0 always as 0. The
// values are the maker's; the build takes them from ZT4Q_LEGACY_NIBBLE_TABLE
// (checked at configure time: 15 different codes of 1 to 79, so that every
// nibble is told from the others and from 0, and a code plus 16 times the
// 2-bit counter stays a 7-bit data byte).
using LegacyNibbleTable = std::array<std::uint32_t, 15>;
