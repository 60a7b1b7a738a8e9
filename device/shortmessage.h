#pragma once

#include <cstddef>
#include <cstdint>

// MIDI short messages as the platform layer carries them: a status byte and
// the data bytes it calls for, each below 0x80. System-exclusive data (0xF0
// to 0xF7) is no short message. Header only, so that the simulated unit's
// host sends by the same rule.

// Number of bytes of the message that begins with this status: 3, 2 or 1;
// 0 for a byte that begins no short message (a data byte, 0xF0, 0xF7).
constexpr std::size_t shortMessageLength(std::uint8_t status)
{
    if (status < 0x80 || status == 0xF0 || status == 0xF7)
        return 0;
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2 : 3;   // program change, channel pressure
    if (status == 0xF1 || status == 0xF3)
        return 2;
    if (status == 0xF2)
        return 3;
    return 1;   // tune request, real-time and the undefined system statuses
}

constexpr std::uint8_t shortMessageByte(std::uint32_t word, std::size_t pos)
{
    return std::uint8_t(word >> (8 * pos));
}

// True when the packed word (status | data1 << 8 | data2 << 16) holds a
// status and the data bytes its length calls for; bytes beyond that length
// are not part of the message and not looked at.
constexpr bool isShortMessage(std::uint32_t word)
{
    const std::size_t length = shortMessageLength(shortMessageByte(word, 0));
    if (length == 0)
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        if (shortMessageByte(word, i) >= 0x80)
            return false;
    }
    return true;
}

// True when the bytes are exactly one short message: a status, then as many
// data bytes as it calls for and no more. *word gets the message packed,
// with 0 in the bytes it does not use. An event of the system's MIDI input
// that fails this (a lone status, a message cut short, running status,
// stray data bytes, several messages in one event) is no message for us.
constexpr bool packShortMessage(const unsigned char *bytes, std::size_t size,
                                std::uint32_t *word)
{
    if (size == 0 || size != shortMessageLength(bytes[0]))
        return false;
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < size; ++i)
        packed |= std::uint32_t(bytes[i]) << (8 * i);
    if (!isShortMessage(packed))
        return false;
    *word = packed;
    return true;
}
