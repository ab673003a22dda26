#pragma once
// The board as a model: what every square holds and how it is marked, each
// player's cursor and the way it faces, and whether the board is solved. It
// knows no pixels and no keys: it changes only by edits (board/edit.h), each
// addressed by square, and a view draws it.

#include <string>
#include <vector>

#include "board/edit.h"
#include "puzzle/cells.h"
#include "puzzle/puzzle.h"

namespace tavik::board {

struct Square {
    // "" for an empty square; one character, or several in a rebus square.
    // A save file may bring any byte here; it is kept as it came.
    std::string entry;
    bool pencil = false;
    Mark mark = Mark::none;
    // Filled in by the puzzle itself: it holds its letter from the start and
    // no edit sets or erases it.
    bool given = false;
    bool operator==(const Square&) const = default;
};

struct Cursor {
    int square = 1;
    Direction direction = Direction::across;
    bool operator==(const Cursor&) const = default;
};

class Board {
  public:
    // A board of `puzzle`, which must outlive it: every square empty but
    // those the puzzle gives, every cursor on square 1 facing across.
    explicit Board(const puzzle::Puzzle& puzzle);

    const puzzle::Puzzle& puzzle() const { return puzzle_; }
    // The white squares in reading order, their words and neighbours.
    const puzzle::CellTable& cells() const { return cells_; }
    bool is_square(int square) const { return cells_.is_cell(square); }

    // A white square; `square` must be one.
    const Square& square(int square) const { return squares_[size_t(square)]; }
    // What a square holds; "" for one not on the board.
    const std::string& entry(int square) const;
    bool given(int square) const { return is_square(square) && squares_[size_t(square)].given; }
    // Every square's entry, from index 1 (element 0 unused), as a save keeps them.
    std::vector<std::string> entries() const;

    // Player 0's cursor unless another is named; a player who never moved
    // one has it on square 1, facing across.
    Cursor cursor(int player = 0) const;
    // Whether every square holds its answer (a rebus square: the whole
    // answer or its first letter); for a locked puzzle, whether the entries
    // match the file's checksum of its solution. A board with no white
    // square is never solved.
    bool solved() const { return solved_; }

    // Why `edit` cannot come onto this board, in one line; "" when it can.
    // Everything that comes from elsewhere (another player, a journal) is
    // checked so: a square on the board and not given, a player in range,
    // an entry of at most max_entry characters the puzzle's answers use
    // (the letters always; digits and symbols where an answer has them).
    std::string check(const Edit& edit) const;

    // What an edit did: whether it was applied, and the square and cursor
    // it changed as they were before, for the view to draw the change.
    struct Outcome {
        bool applied = false;
        Square before;
        Cursor cursor_before;
    };
    // Applies an edit. It is refused (and changes nothing) when it names a
    // square not on the board, a given square to set or erase, or a player
    // out of range; its entry is not looked at, so that a save's bytes come
    // back as they were. Setting a square takes away a wrong mark; a
    // revealed square stays marked.
    Outcome apply(const Edit& edit);

  private:
    bool board_solved() const;

    const puzzle::Puzzle& puzzle_;
    const puzzle::CellTable cells_;
    std::vector<Square> squares_;  // by square, element 0 unused
    std::vector<Cursor> cursors_;  // by player
    bool solved_ = false;
};

}  // namespace tavik::board
