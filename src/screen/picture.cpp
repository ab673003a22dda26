#include "screen/picture.h"

#include "screen/font.h"

namespace tavik {

void render_text_screen(const Screen& screen, std::vector<uint8_t>& out) {
    out.assign(size_t(text_screen_width) * text_screen_height, 0);
    for (int row = 1; row <= text_rows; ++row) {
        for (int column = 1; column <= text_columns; ++column) {
            const TextCell& cell = screen.text_cell(row, column);
            const uint8_t fg = cell.attribute & 0x0F;
            const uint8_t bg = (cell.attribute >> 4) & 0x07;
            const auto& glyph = cp437_font[cell.character];
            for (int r = 0; r < 16; ++r) {
                uint8_t* line =
                    &out[size_t(16 * (row - 1) + r) * text_screen_width + size_t(8 * (column - 1))];
                for (int c = 0; c < 8; ++c) line[c] = (glyph[size_t(r)] & (0x80 >> c)) ? fg : bg;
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
