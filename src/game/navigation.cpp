#include "puzzle/navigation.h"

#include "game/game.h"
#include "puzzle/grid.h"

namespace tavik {

namespace {

// One arrow key: the successor of the current cell becomes the current cell,
// the cursor is placed there and drawn. A cell not on the board (only a
// damaged save file can bring one) has no successor; the move then leads the
// cursor back to cell 1 instead of leaving it stranded.
void arrow_move(Game& game, const puzzle::Successors& table) {
    int16_t next = 1;
    puzzle::successor_of(table, game.current_cell, next);
    game.current_cell = next;
    game.place_cursor();
    game.draw_cursor();
}

}  // namespace

// The key loop has already called erase_cursor before each move.
void Game::move_up() {
    arrow_move(*this, puzzle::up_successors);
}

void Game::move_down() {
    arrow_move(*this, puzzle::down_successors);
}

void Game::move_left() {
    arrow_move(*this, puzzle::left_successors);
}

void Game::move_right() {
    arrow_move(*this, puzzle::right_successors);
}

// Does not draw the cursor; callers that want it visible call draw_cursor.
// For a cell outside 1..125 the lookups write nothing, so the anchor and the
// clue indexes keep their previous values.
void Game::place_cursor() {
    puzzle::row_lookup(current_cell, cursor_y);
    puzzle::column_lookup(current_cell, cursor_x);
    if (follow_clues > 0) {
        across_index_of();
        down_index_of();
        update_clue_panels();
    }
}

}  // namespace tavik
