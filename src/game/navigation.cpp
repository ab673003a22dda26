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

int16_t Game::cell_under(Click at) const {
    // Each line is mapped to its pixel as the board drew it, through the
    // board viewport's window in force during play.
    const auto pixel_x = [&](int x) {
        int px = 0, py = 0;
        screen.pixel_of(Point::at(x, 0), px, py);
        return px;
    };
    const auto pixel_y = [&](int y) {
        int px = 0, py = 0;
        screen.pixel_of(Point::at(0, y), px, py);
        return py;
    };
    int column = 0, row = 0;
    for (int k = 1; k <= puzzle::grid_size; ++k) {
        if (at.x > pixel_x(puzzle::inside_left(k)) && at.x < pixel_x(puzzle::inside_right(k)))
            column = k;
        if (at.y > pixel_y(puzzle::inside_top(k)) && at.y < pixel_y(puzzle::inside_bottom(k)))
            row = k;
    }
    if (column == 0 || row == 0) return 0;
    return puzzle::cell_at[size_t(row)][size_t(column)];
}

// The same steps in the same order as an arrow key's move, straight to the
// cell: a click on a grid line, a black square or beside the grid does nothing.
void Game::click_cell(Click at) {
    const int16_t cell = cell_under(at);
    if (cell == 0) return;
    erase_cursor();
    current_cell = cell;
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
