#include <vector>

#include "game/game.h"

namespace tavik {

namespace {

// One arrow key: the cursor goes to the successor of the current cell,
// keeping its direction; the edit erases the cursor where it stood and draws
// it there.
void arrow_move(Game& game, const std::vector<int16_t>& table) {
    const board::Cursor cursor = game.board().cursor();
    const int next = game.cells.is_cell(cursor.square) ? table[size_t(cursor.square)] : 1;
    game.apply(board::Edit::cursor_to(next, cursor.direction));
}

}  // namespace

void Game::move_up() {
    arrow_move(*this, cells.up);
}

void Game::move_down() {
    arrow_move(*this, cells.down);
}

void Game::move_left() {
    arrow_move(*this, cells.left);
}

void Game::move_right() {
    arrow_move(*this, cells.right);
}

// The same edit as an arrow key's, straight to the cell: a click on a grid
// line, a black square or beside the grid does nothing.
void Game::click_cell(Click at) {
    const int16_t cell = view.square_under(at);
    if (cell == 0) return;
    apply(board::Edit::cursor_to(cell, board_.cursor().direction));
}

// For a cell that is not on the board the lookups write nothing, so the
// anchor and the clue indexes keep their previous values.
void Game::place_cursor() {
    view.place_cursor(current_cell());
    if (follow_clues > 0) {
        across_index_of();
        down_index_of();
        update_clue_panels();
    }
}

}  // namespace tavik
