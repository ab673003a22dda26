#pragma once
// Turning the screen into pictures: the 16-colour palette, the text screen
// rendered as pixels, and PNG files of either mode.

#include <array>
#include <cstdint>
#include <string>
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

// The 80 x 25 text screen as 640 x 400 colour indices, row by row: each cell's
// glyph in its foreground, the rest in its background (shown modulo 8).
void render_text_screen(const Screen& screen, std::vector<uint8_t>& out);

// Writes the screen as an 8-bit indexed PNG with the 16-entry palette:
// 640 x 480 in graphics mode, the rendered text screen (640 x 400) in text
// mode. Returns false, leaving no file behind, when it cannot be written.
bool write_png(const Screen& screen, const std::string& path);

}  // namespace tavik
