#pragma once
// One layout per kind of board: the built-in puzzle's fixed 13 x 13 board
// and the board a puzzle file's grid of any size gets. A layout says where
// the grid lies and how its clue numbers are drawn, what the header's title
// lines say, what the side panel holds and how the solution is shown. The
// game chooses one when it starts (layout_for) and never asks which it has.

#include <array>
#include <memory>
#include <string>

#include "game/board_geometry.h"
#include "puzzle/cells.h"
#include "puzzle/puzzle.h"
#include "screen/screen.h"

namespace tavik {

class Game;

class BoardLayout {
  public:
    virtual ~BoardLayout() = default;

    // Where the grid's lines, anchors, glyph points and numbers lie, and
    // the scale its letters and numbers are drawn at.
    const BoardGeometry& geometry() const { return geometry_; }

    // The header's two title lines, 35 characters of code page 437 each.
    virtual std::array<std::string, 2> header_lines() const = 0;

    // Every clue number on the board, and one square's again exactly as it
    // was first drawn. The board viewport and window are in force.
    virtual void draw_clue_labels(Screen& screen) const = 0;
    virtual void redraw_cell_label(Screen& screen, int square) const = 0;

    // What the side panel shows inside its frame, the frame's green fill
    // done; the foreground is left yellow.
    virtual void fill_side_panel(Game& game) const = 0;
    // The solution shown, on the side panel the game has made green again,
    // and taken away once a key was pressed (the game waits between the two,
    // and then draws the side panel again).
    virtual void draw_solution(Game& game) const = 0;
    virtual void hide_solution(Game& game) const = 0;
    // Whether the side panel holds what the puzzle says about itself until
    // play begins, and the current clues from then on.
    virtual bool notes_until_play() const = 0;

  protected:
    explicit BoardLayout(BoardGeometry geometry) : geometry_(std::move(geometry)) {}

  private:
    const BoardGeometry geometry_;
};

// The layout of `puzzle`, whose squares `cells` are; both must outlive it.
std::unique_ptr<BoardLayout> layout_for(const puzzle::Puzzle& puzzle,
                                        const puzzle::CellTable& cells);
// The two kinds, as layout_for chooses between them.
std::unique_ptr<BoardLayout> builtin_layout(const puzzle::CellTable& cells);
std::unique_ptr<BoardLayout> file_layout(const puzzle::Puzzle& puzzle,
                                         const puzzle::CellTable& cells);

}  // namespace tavik
