#pragma once
// The screen as a picture of palette indices, and the 16 colours those
// indices stand for: what every backend and the PNG writer show.

#include <array>
#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace tavik {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The standard VGA palette, indexed by colour number.
inline constexpr std::array<Rgb, 16> vga_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

inline constexpr int text_screen_width = text_columns * 8;  // 640
inline constexpr int text_screen_height = text_rows * 16;   // 400

// Palette indices row by row, `width` to a row.
struct IndexedPicture {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// The 80 x 25 text screen as 640 x 400 colour indices, row by row: each cell's
// glyph in its foreground, the rest in its background (shown modulo 8).
void render_text_screen(const Screen& screen, std::vector<uint8_t>& out);

// The screen as it is shown: the 640 x 480 framebuffer in graphics mode, the
// rendered text screen (640 x 400, kept in `scratch`) in text mode.
IndexedPicture picture_of(const Screen& screen, std::vector<uint8_t>& scratch);

}  // namespace tavik
