// Cell editing: the underline cursor under the current cell, and the letter
// in it. The letter store `letters` is the board's only record of what the
// user typed; the screen is drawn from it only when a saved board comes back.
#include <string>

#include "game/board_layout.h"
#include "game/game.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace layout;

// The underline: two lines one unit apart, each starting from a plot in the
// background colour, which only sets the current point the line runs from
// (it lands on a pixel the line covers).
// On the built-in board y + 1 is always the pixel row under y; elsewhere
// the second line is put on the next pixel row, whatever logical y that is.
void draw_underline(Screen& screen, const BoardGeometry& board, int x, int y, int colour) {
    int second = y + 1;
    if (!board.builtin)
        while (board_pixel_y(second) == board_pixel_y(y)) ++second;
    screen.plot(Point::at(x, y), board_colour);
    screen.draw_line(std::nullopt, Point::at(x + board.underline, y), colour);
    screen.plot(Point::at(x, second), board_colour);
    screen.draw_line(std::nullopt, Point::at(x + board.underline, second), colour);
}

}  // namespace

void Game::draw_cursor() {
    draw_underline(screen, board, cursor_x, cursor_y, cursor_colour);
}

void Game::erase_cursor() {
    draw_underline(screen, board, cursor_x, cursor_y, board_colour);
}

Point Game::glyph_start() const {
    if (board.builtin || !cells.is_cell(current_cell)) return Point::at(cursor_x + 1, cursor_y - 2);
    const puzzle::Square square = cells.squares[size_t(current_cell)];
    return Point::at(board.glyph_x[size_t(square.column)], board.glyph_y[size_t(square.row)]);
}

// The fill runs up to the black grid lines, painting over the letter's
// strokes; the cell's clue number is black too and bounds it, but where a
// letter's stroke lay on the number the fill took those pixels as well, so
// the number is drawn again.
void Game::empty_cell() {
    screen.plot(glyph_start(), board_colour);
    screen.paint(Point::relative(0, 0), board_colour, grid_colour);
    redraw_circle();
    redraw_cell_label();
}

void Game::clear_cell() {
    empty_cell();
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
    if (board.small_letters) {
        screen.run_macro("c=" + screen.reference_to(letter_colour) + "s4" +
                         std::string(small_letter_glyph(index)));
    } else if (board.letter_scale == 0) {
        screen.run_macro("c=" + screen.reference_to(letter_colour) + glyphs[size_t(index)]);
    } else {
        screen.run_macro("c=" + screen.reference_to(letter_colour) + "s" +
                         std::to_string(board.letter_scale) + glyphs[size_t(index)] + "s4");
    }
}

bool Game::is_given(int cell) const {
    if (!cells.is_cell(cell)) return false;
    const puzzle::Square square = cells.squares[size_t(cell)];
    return puzzle.at(square.row, square.column).given;
}

void Game::type_letter(const std::string& typed) {
    // The store is indexed by cell; anything else belongs to no cell. A
    // square the puzzle gives keeps its letter.
    if (!cells.is_cell(current_cell) || is_given(current_cell)) return;
    std::string& cell = letters[size_t(current_cell)];
    if (!cell.empty()) clear_cell();
    cell = typed;
    draw_cell_letter(typed);
    note_progress();
}

void Game::draw_cell_letter(const std::string& letter) {
    screen.plot(glyph_start(), board_colour);
    letter_colour = is_given(current_cell) ? given_ink : letter_ink;
    glyph_letter = letter;
    draw_letter();  // from the glyph start point just plotted
}

void Game::erase_letter() {
    if (is_given(current_cell)) return;
    clear_cell();
    if (cells.is_cell(current_cell)) letters[size_t(current_cell)].clear();
    note_progress();
}

}  // namespace tavik
