#include "screen/picture.h"

#include <cstring>

#include "screen/font.h"
#include "screen/glyph_rows.h"

namespace tavik {

void render_text_screen(const Screen& screen, std::vector<uint8_t>& out) {
    out.resize(size_t(text_screen_width) * text_screen_height);
    for (int row = 1; row <= text_rows; ++row) {
        for (int column = 1; column <= text_columns; ++column) {
            const TextCell& cell = screen.text_cell(row, column);
            const uint64_t fg = in_every_byte(cell.attribute & 0x0F);
            const uint64_t bg = in_every_byte((cell.attribute >> 4) & 0x07);
            const auto& glyph = cp437_font[cell.character];
            uint8_t* line =
                &out[size_t(16 * (row - 1)) * text_screen_width + size_t(8 * (column - 1))];
            for (size_t r = 0; r < 16; ++r, line += text_screen_width) {
                const uint64_t ink = glyph_row_masks[glyph[r]];
                const uint64_t pixels = (ink & fg) | (~ink & bg);
                std::memcpy(line, &pixels, 8);
            }
        }
    }
}

IndexedPicture picture_of(const Screen& screen, std::vector<uint8_t>& scratch) {
    if (screen.state().mode == Mode::text) {
        render_text_screen(screen, scratch);
        return {scratch.data(), text_screen_width, text_screen_height};
    }
    return {screen.pixels().data(), screen_width, screen_height};
}

}  // namespace tavik
