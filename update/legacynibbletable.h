#pragma once

#include <array>
#include <cstdint>

// The legacy bootloader's substitution of the nibbles 1 to 15: nibble n is
// sent as entry n - 1 (only its low 8 bits), nibble 0 always as 0. The
// simulated unit decodes with this same table.
// PLACEHOLDER: the maker supplies the real values; until then this is the
// identity, so flashing a legacy bootloader is unverified against a real one.
inline constexpr std::array<std::uint32_t, 15> legacyNibbleTable = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
