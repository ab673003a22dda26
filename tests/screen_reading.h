#pragma once
// Reading text back off the graphics screen: a text cell shows character c
// in colour k when its 8 x 16 pixels are the code page 437 glyph of c in k
// on colour 0.

#include <cstdint>
#include <string>

#include "screen/font.h"
#include "screen/screen.h"

namespace tavik::testing {

// Whether text cell (row, column) of the 80 x 30 grid shows `code` in `colour`.
template <typename PixelAt>
bool cell_shows(PixelAt pixel_at, int row, int column, int code, int colour) {
    const auto& glyph = cp437_font[size_t(code)];
    for (int dy = 0; dy < 16; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            const bool ink = (glyph[size_t(dy)] >> (7 - dx)) & 1;
            const int x = 8 * (column - 1) + dx, y = 16 * (row - 1) + dy;
            if (pixel_at(x, y) != (ink ? colour : 0)) return false;
        }
    }
    return true;
}

// The characters shown in `colour` from (row, column) on, `count` cells; a
// cell that shows no character in that colour reads as '\x01' (never printed).
// Blank cells read as spaces whatever the colour.
template <typename PixelAt>
std::string read_text(PixelAt pixel_at, int row, int column, int count, int colour) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        char found = '\x01';
        for (int code = 32; code < 256 + 32; ++code) {
            const int c = code % 256;  // printable codes first, so a blank reads as a space
            if (cell_shows(pixel_at, row, column + i, c, colour)) {
                found = char(c);
                break;
            }
        }
        out += found;
    }
    return out;
}

inline std::string read_text(const Screen& screen, int row, int column, int count, int colour) {
    return read_text([&](int x, int y) { return screen.pixel(x, y); }, row, column, count, colour);
}

}  // namespace tavik::testing
