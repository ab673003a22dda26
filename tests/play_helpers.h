#pragma once
// Replay scripts that play a whole puzzle: a click on each white square in
// reading order and its answer's first letter typed there.
#include <string>

#include "game/game.h"
#include "platform/frame.h"

namespace tavik::testing {

// The screen pixel in the middle of a cell's inside, through the board's
// lines (the board viewport starts at pixel row 59).
inline std::string click_on(const Game& game, int cell) {
    const puzzle::Square square = game.cells.squares[size_t(cell)];
    const int x =
        (game.geometry.inside_left(square.column) + game.geometry.inside_right(square.column)) / 2;
    const int y = 59 + (board_pixel_y(game.geometry.inside_top(square.row)) +
                        board_pixel_y(game.geometry.inside_bottom(square.row))) /
                           2;
    return "<click:" + std::to_string(x) + "," + std::to_string(y) + ">";
}

// Types every answer; the cell `wrong` (0 for none) gets the next letter
// of the alphabet instead.
inline std::string type_solution(const Game& game, int wrong = 0) {
    std::string script;
    for (int cell = 1; cell <= game.cells.count; ++cell) {
        const puzzle::Square square = game.cells.squares[size_t(cell)];
        char letter = game.puzzle.at(square.row, square.column).answer[0];
        if (cell == wrong) letter = letter == 'Z' ? 'A' : char(letter + 1);
        script += ' ' + click_on(game, cell) + ' ' + letter;
    }
    return script;
}

}  // namespace tavik::testing
