#include "puzzle/navigation.h"

#include "game/game.h"
#include "puzzle/grid.h"

namespace tavik {

namespace {

// The successor of `cell`, or cell 1 when the cell is not on the board (only
// a damaged save file can bring one): the arrow keys then lead the cursor
// back onto the grid instead of leaving it stranded.
int16_t successor(const puzzle::Successors& table, int16_t cell) {
    int16_t next = 1;
    puzzle::successor_of(table, cell, next);
    return next;
}

}  // namespace

// The key loop has already called erase_cursor before each move.
void Game::move_up() {
    const int16_t next = successor(puzzle::up_successors, current_cell);
    current_cell = next;
    place_cursor();
    draw_cursor();
}

void Game::move_down() {
    const int16_t next = successor(puzzle::down_successors, current_cell);
    current_cell = next;
    place_cursor();
    draw_cursor();
}

void Game::move_left() {
    const int16_t next = successor(puzzle::left_successors, current_cell);
    current_cell = next;
    place_cursor();
    draw_cursor();
}

void Game::move_right() {
    const int16_t next = successor(puzzle::right_successors, current_cell);
    current_cell = next;
    place_cursor();
    draw_cursor();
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
