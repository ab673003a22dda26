// Cell editing: the underline cursor under the current cell, and the letter
// in it. The letter store `letters` is the board's only record of what the
// user typed; the screen is drawn from it only when a saved board comes back.
#include <string>

#include "game/board_layout.h"
#include "game/game.h"
#include "puzzle/grid.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace layout;

// The underline: two lines one unit apart, each starting from a plot in the
// background colour, which only sets the current point the line runs from
// (it lands on a pixel the line covers).
void draw_underline(Screen& screen, int x, int y, int colour) {
    screen.plot(Point::at(x, y), board_colour);
    screen.draw_line(std::nullopt, Point::at(x + 12, y), colour);
    screen.plot(Point::at(x, y + 1), board_colour);
    screen.draw_line(std::nullopt, Point::at(x + 12, y + 1), colour);
}

}  // namespace

void Game::draw_cursor() {
    draw_underline(screen, cursor_x, cursor_y, cursor_colour);
}

void Game::erase_cursor() {
    draw_underline(screen, cursor_x, cursor_y, board_colour);
}

// The fill runs up to the black grid lines, painting over the letter's
// strokes; the cell's clue number is black too and bounds it, but where a
// letter's stroke lay on the number the fill took those pixels as well, so
// the number is drawn again.
void Game::clear_cell() {
    screen.plot(Point::at(cursor_x + 1, cursor_y - 2), board_colour);
    screen.paint(Point::relative(0, 0), board_colour, grid_colour);
    redraw_cell_label();
    draw_cursor();
}

// Draws `glyph_letter` from the current point, which the caller has put on
// the glyph start point. The colour comes from `letter_colour` when the macro
// runs. Only "A".."Z" have glyphs: anything else a damaged save file brought
// into the store draws nothing.
void Game::draw_letter() {
    if (glyph_letter.empty()) return;
    const int index = text::code_of(glyph_letter) - 64;
    if (index < 1 || index > 26) return;
    screen.run_macro("c=" + screen.reference_to(letter_colour) + glyphs[size_t(index)]);
}

void Game::type_letter(const std::string& typed) {
    // The store is indexed by cell 1..125; anything else belongs to no cell.
    if (!puzzle::is_cell(current_cell)) return;
    std::string& cell = letters[size_t(current_cell)];
    if (!cell.empty()) clear_cell();
    cell = typed;
    draw_cell_letter(typed);
}

void Game::draw_cell_letter(const std::string& letter) {
    screen.plot(Point::at(cursor_x + 1, cursor_y - 2), board_colour);
    letter_colour = letter_ink;
    glyph_letter = letter;
    draw_letter();  // from the glyph start point just plotted
}

void Game::erase_letter() {
    clear_cell();
    if (puzzle::is_cell(current_cell)) letters[size_t(current_cell)].clear();
}

}  // namespace tavik
