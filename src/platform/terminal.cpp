#include "platform/terminal.h"

#include "screen/cp437.h"
#include "screen/screen.h"

namespace tavik {

namespace {

// ANSI numbers its eight colours red-green-blue, the palette blue-green-red.
constexpr int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool blank(const TextCell& cell) {
    return (cell.character == ' ' || cell.character == 0) && ((cell.attribute >> 4) & 7) == 0;
}

}  // namespace

std::string ansi_text_screen(const Screen& screen) {
    int last_row = 0;
    for (int row = 1; row <= text_rows; ++row)
        for (int column = 1; column <= text_columns; ++column)
            if (!blank(screen.text_cell(row, column))) last_row = row;

    std::string out;
    for (int row = 1; row <= last_row; ++row) {
        int shown = -1;
        for (int column = 1; column <= text_columns; ++column) {
            const TextCell& cell = screen.text_cell(row, column);
            const int fg = cell.attribute & 0x0F;
            const int bg = (cell.attribute >> 4) & 0x07;
            if (((bg << 4) | fg) != shown) {
                shown = (bg << 4) | fg;
                const int fg_code = (fg < 8 ? 30 : 90) + ansi_colour[fg & 7];
                out += "\x1b[" + std::to_string(fg_code) + ";" +
                       std::to_string(40 + ansi_colour[bg]) + "m";
            }
            append_utf8(out, cp437_to_unicode(cell.character));
        }
        out += "\x1b[0m\n";
    }
    return out;
}

}  // namespace tavik
