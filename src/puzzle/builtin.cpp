#include "puzzle/builtin.h"

#include "puzzle/content.h"

namespace tavik::puzzle {

namespace {

// The grid from its solution, numbered by the standard rule, and the clue
// texts given to its words in the order of their numbers.
Puzzle make_builtin() {
    Puzzle puzzle;
    puzzle.width = int(solution_grid[0].size());
    puzzle.height = int(solution_grid.size());
    puzzle.builtin = true;
    puzzle.title = "The VOXTARILE Crossword Puzzle";
    for (const std::string_view row : solution_grid) {
        for (const char square : row) {
            GridSquare grid_square;
            grid_square.block = square == '#';
            if (!grid_square.block) grid_square.answer = std::string(1, square);
            puzzle.squares.push_back(grid_square);
        }
    }
    number_grid(puzzle);
    for (size_t i = 0; i < puzzle.across.size() && i < across_clue_texts.size(); ++i)
        puzzle.across[i].clue = std::string(across_clue_texts[i]);
    for (size_t i = 0; i < puzzle.down.size() && i < down_clue_texts.size(); ++i)
        puzzle.down[i].clue = std::string(down_clue_texts[i]);
    return puzzle;
}

}  // namespace

const Puzzle& builtin_puzzle() {
    static const Puzzle puzzle = make_builtin();
    return puzzle;
}

}  // namespace tavik::puzzle
