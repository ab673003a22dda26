#include <string>

#include "game/board_layout.h"
#include "game/game.h"
#include "puzzle/glyphs.h"

namespace tavik {

// A clue number of any puzzle but the built-in one, from the pen: black, at
// the board's digit scale, which it leaves unscaled again for the macros
// after it.
std::string Game::label_macro(int number) const {
    if (board.small_digits) return "c0s4" + small_number_glyphs(number);
    return "c0s" + std::to_string(board.digit_scale) + puzzle::number_glyphs(number) + "s4";
}

void Game::build_glyphs() {
    for (int i = 1; i <= 26; ++i) {
        if (i == puzzle::r_glyph) {
            // "R" is "P" with a leg; glyph 16 is already in place.
            glyphs[size_t(i)] = glyphs[puzzle::p_glyph] + std::string(puzzle::r_leg);
        } else {
            glyphs[size_t(i)] = std::string(puzzle::letter_glyph_texts[size_t(i)]);
        }
    }
}

// Runs with the board viewport and window in force; setting that viewport
// reset the macro scale, so the digits come out at their own size even
// though the header was drawn enlarged just before.
void Game::draw_clue_labels() {
    screen.set_colour(layout::board_colour);
    if (!board.builtin) {
        for (int cell = 1; cell <= cells.count; ++cell) {
            const BoardGeometry::Label& label = board.labels[size_t(cell)];
            if (label.number == 0) continue;
            screen.plot(Point::at(label.x, label.y));
            screen.run_macro(label_macro(label.number));
        }
        return;
    }
    for (int row = 1; row <= 13; ++row) {
        const puzzle::LabelLine& line = puzzle::label_lines[size_t(row)];
        // In the foreground colour 7 on the grey cell: invisible, but it makes
        // the start point the pen's position for the macro.
        screen.plot(Point::at(line.x, line.y));
        const std::string label_line = puzzle::compose_label_line(line);
        screen.run_macro(label_line);
    }
}

// The current cell's clue number, if it has one, drawn again exactly as
// draw_clue_labels drew it: the same digits from the same pixel. A cell is
// cleared by a fill that paints over its letter, and a G's left stroke lies
// on a pixel or two of the number in some cells, so clearing would leave the
// number broken. The board viewport and window are in force.
void Game::redraw_cell_label() {
    if (!board.builtin) {
        if (!cells.is_cell(current_cell)) return;
        const BoardGeometry::Label& label = board.labels[size_t(current_cell)];
        if (label.number == 0) return;
        screen.plot(Point::at(label.x, label.y), layout::board_colour);
        screen.run_macro(label_macro(label.number));
        return;
    }
    puzzle::CellLabel label;
    if (!puzzle::cell_label(current_cell, label)) return;
    // The pen gets to the label's first pixel blind, from the cell's right
    // end on the label's row, a pixel that only ever shows the background
    // (x is one pixel per unit, so the move is exact).
    const int from_x = cursor_x + 12;
    screen.plot(Point::at(from_x, label.y), layout::board_colour);
    screen.run_macro("c0bl" + std::to_string(from_x - label.x) +
                     puzzle::number_glyphs(label.number));
}

}  // namespace tavik
