#pragma once
// The board's view: the grid drawn from the board model (board/board.h),
// square by square, through the puzzle's layout. It draws what the model
// holds and never changes the model; the game tells it what an edit changed.

#include <array>
#include <cstdint>
#include <string>

#include "board/board.h"
#include "game/board_geometry.h"
#include "game/layouts.h"
#include "input/keyboard.h"
#include "screen/screen.h"

namespace tavik {

class BoardView {
  public:
    // Draws `board` on `screen` as `layout` lays it out; all three must
    // outlive the view.
    BoardView(Screen& screen, const board::Board& board, const BoardLayout& layout);

    // The frame, the grid lines, the black squares and the circles, in the
    // board viewport and window that stay in force from here on.
    void draw_board();
    void draw_circles();
    // Every clue number, and one square's again (after a fill painted over it).
    void draw_clue_labels();
    void redraw_cell_label(int square);
    // The circle of a circled square, drawn again after a clear.
    void redraw_circle(int square);
    // The letter glyphs, "R" made of "P" and its leg.
    void build_glyphs();

    // The cursor's anchor moved to a square's; nothing is drawn.
    void place_cursor(int square);
    void draw_cursor();
    void erase_cursor();

    // Where a square's letter is drawn from: the glyph start point, and how
    // far right of it an entry's glyph begins (where the letters are
    // centred, each on its own ink).
    Point glyph_start(int square) const;
    int letter_shift(int square, const std::string& entry) const;
    // A square's inside back to the board's grey, its circle and number
    // drawn again; the cursor is left to the caller.
    void empty_square(int square);
    // The same, and the cursor drawn again where the square is its own.
    void clear_square(int square, int cursor_square);
    // Draws `glyph_letter` in `letter_colour` from the current point, which
    // the caller has put on the glyph start point, moved `shift` pixels to
    // the right first. Only "A".."Z" have glyphs: anything else draws nothing.
    void draw_letter(int shift = 0);
    // Plots a square's glyph start point and draws `entry` there: in the
    // given letters' ink on a square the puzzle gives, else in the letters'.
    void draw_entry(int square, const std::string& entry);
    // The same in a colour of the caller's (the solution, in red).
    void draw_entry_in(int square, const std::string& entry, int colour);

    // The square under a screen pixel in play, 0 for none.
    int16_t square_under(Click at) const;

    // The drawing state the macros read: the cursor's anchor, the letter
    // colour and letter the next draw_letter takes, and the glyphs.
    int16_t cursor_x = 0;
    int16_t cursor_y = 0;
    int16_t letter_colour = 0;
    std::string glyph_letter;
    std::array<std::string, 27> glyphs;  // "A" = 1; element 0 unused

  private:
    bool circled(int square) const;

    Screen& screen_;
    const board::Board& board_;
    const BoardLayout& layout_;
    const BoardGeometry& geometry_;
    int cursor_square_ = 0;  // the square whose anchor the cursor has
};

}  // namespace tavik
