#pragma once
// A glyph row of the 8 x 16 font as eight pixels at once: each of the 256
// bit patterns a row can have as a 64-bit word of 0xFF (ink) and 0 (paper)
// bytes, the leftmost pixel first in memory, so that a row is drawn with a
// mask and a store instead of eight tests.

#include <array>
#include <bit>
#include <cstdint>

namespace tavik {

inline constexpr std::array<uint64_t, 256> glyph_row_masks = [] {
    std::array<uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits) {
        uint64_t m = 0;
        for (int c = 0; c < 8; ++c) {
            if (!(bits & (0x80 >> c))) continue;
            const int byte = std::endian::native == std::endian::little ? c : 7 - c;
            m |= uint64_t{0xFF} << (8 * byte);
        }
        masks[size_t(bits)] = m;
    }
    return masks;
}();

// A colour index in each of the eight bytes.
constexpr uint64_t in_every_byte(uint8_t colour) {
    return colour * uint64_t{0x0101010101010101u};
}

}  // namespace tavik
