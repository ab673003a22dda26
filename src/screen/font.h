#pragma once
// The 8 x 16 glyphs of code page 437: 16 rows per character, the leftmost
// pixel in the most significant bit. Generated at build time.
#include <array>
#include <cstdint>
namespace tavik {
extern const std::array<std::array<uint8_t, 16>, 256> cp437_font;
}
