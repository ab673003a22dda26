#include <vector>

#include "game/game.h"

namespace tavik {

namespace {

// One arrow key: the successor of the current cell becomes the current cell,
// the cursor is placed there and drawn. A cell not on the board (only a
// damaged save file can bring one) has no successor; the move then leads the
// cursor back to cell 1 instead of leaving it stranded.
void arrow_move(Game& game, const std::vector<int16_t>& table) {
    int16_t next = 1;
    if (game.cells.is_cell(game.current_cell)) next = table[size_t(game.current_cell)];
    game.current_cell = next;
    game.place_cursor();
    game.draw_cursor();
}

}  // namespace

// The key loop has already called erase_cursor before each move.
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
    for (int k = 1; k <= board.columns; ++k)
        if (at.x > pixel_x(board.inside_left(k)) && at.x < pixel_x(board.inside_right(k)))
            column = k;
    for (int k = 1; k <= board.rows; ++k)
        if (at.y > pixel_y(board.inside_top(k)) && at.y < pixel_y(board.inside_bottom(k))) row = k;
    if (column == 0 || row == 0) return 0;
    return cells.cell_at(row, column);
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
// For a cell that is not on the board the lookups write nothing, so the anchor and the
// clue indexes keep their previous values.
void Game::place_cursor() {
    if (cells.is_cell(current_cell)) {
        const puzzle::Square square = cells.squares[size_t(current_cell)];
        cursor_y = board.anchor_y[size_t(square.row)];
        cursor_x = board.anchor_x[size_t(square.column)];
    }
    if (follow_clues > 0) {
        across_index_of();
        down_index_of();
        update_clue_panels();
    }
}

}  // namespace tavik
