#include "puzzle/builtin.h"

#include "puzzle/clues.h"
#include "puzzle/content.h"
#include "puzzle/grid.h"

namespace tavik::puzzle {

namespace {

Entry entry_of(const Word& word, std::string_view clue) {
    const Square first = cell_squares[size_t(word.cells[0])];
    return Entry{word.number, first.row, first.column, word.length, std::string(clue)};
}

Puzzle make_builtin() {
    Puzzle puzzle;
    puzzle.width = grid_size;
    puzzle.height = grid_size;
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
    for (int i = 1; i <= across_count; ++i)
        puzzle.across.push_back(
            entry_of(across_words[size_t(i)], across_clue_texts[size_t(i - 1)]));
    for (int i = 1; i <= down_count; ++i)
        puzzle.down.push_back(entry_of(down_words[size_t(i)], down_clue_texts[size_t(i - 1)]));
    return puzzle;
}

}  // namespace

const Puzzle& builtin_puzzle() {
    static const Puzzle puzzle = make_builtin();
    return puzzle;
}

}  // namespace tavik::puzzle
