#include "game/board_layout.h"
#include "game/game.h"
#include "puzzle/glyphs.h"

namespace tavik {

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
    for (int row = 1; row <= 13; ++row) {
        const puzzle::LabelLine& line = puzzle::label_lines[size_t(row)];
        // In the foreground colour 7 on the grey cell: invisible, but it makes
        // the start point the pen's position for the macro.
        screen.plot(Point::at(line.x, line.y));
        const std::string label_line = puzzle::compose_label_line(line);
        screen.run_macro(label_line);
    }
}

}  // namespace tavik
