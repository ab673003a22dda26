#pragma once
// What the game plays from a puzzle, by cell index: the white squares in
// reading order (1..count), the arrow keys' successors, the across and down
// words with their numbers and clues, and the clue number shown in each
// cell. The same rules make the built-in puzzle's fixed tables.

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/grid.h"
#include "puzzle/puzzle.h"

namespace tavik::puzzle {

struct PlayWord {
    int number = 0;
    std::string clue;
    std::vector<int16_t> cells;  // left to right or top to bottom
};

struct CellTable {
    int width = 0, height = 0;
    int count = 0;                // white squares
    std::vector<Square> squares;  // cell -> square; element 0 unused
    std::vector<int16_t> at;      // (row - 1) * width + column - 1 -> cell, 0 for a block
    // Successors of each cell (element 0 unused), wrapping within the row or
    // column and skipping blocks.
    std::vector<int16_t> right, left, down, up;
    // Clue index 1.. -> word, in ascending order of number; element 0 unused.
    std::vector<PlayWord> across, down_words;
    // Cell -> clue index, 0 where the cell belongs to no word that way.
    std::vector<int16_t> across_of, down_of;
    // Cell -> the clue number printed in it, 0 for none.
    std::vector<int> label;

    bool is_cell(int cell) const { return cell >= 1 && cell <= count; }
    int16_t cell_at(int row, int column) const {
        if (row < 1 || row > height || column < 1 || column > width) return 0;
        return at[size_t((row - 1) * width + column - 1)];
    }
};

// The puzzle's words are matched by their first square with its `across`
// and `down` entries, which give their numbers and clues; a word the lists
// lack is numbered by the standard rule (in reading order, a square gets the
// next number when it begins an across or a down word) and has no clue.
CellTable make_cell_table(const Puzzle& puzzle);

}  // namespace tavik::puzzle
