#pragma once
// The puzzle's black squares as a picture ('#' black, '.' white), written
// out independently of the program's tables so that tests can derive the
// cell numbering, the words and the moves from it and compare.

#include <array>
#include <string_view>
#include <vector>

#include "puzzle/grid.h"

namespace tavik::testing {

inline constexpr std::array<std::string_view, 13> grid_pattern{
    "##....#....##",  // 1
    "#.....#.....#",  // 2
    "......#......",  // 3
    "...#.....#...",  // 4
    "...###.###...",  // 5
    "....#...#....",  // 6
    "###.......###",  // 7
    "....#...#....",  // 8
    "...###.###...",  // 9
    "...#.....#...",  // 10
    "......#......",  // 11
    "#.....#.....#",  // 12
    "##....#....##",  // 13
};

// Row and column 1..13; anything outside the grid counts as black.
constexpr bool is_white(int row, int column) {
    return row >= 1 && row <= 13 && column >= 1 && column <= 13 &&
           grid_pattern[size_t(row - 1)][size_t(column - 1)] == '.';
}

// The white squares numbered in reading order from 1: a square's cell, 0
// for a black one, and a cell's square.
inline int pattern_cell(int row, int column) {
    if (!is_white(row, column)) return 0;
    int cell = 0;
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 13; ++c)
            if (is_white(r, c)) {
                ++cell;
                if (r == row && c == column) return cell;
            }
    return 0;
}
inline puzzle::Square pattern_square(int cell) {
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 13; ++c)
            if (pattern_cell(r, c) == cell && cell != 0) return {int8_t(r), int8_t(c)};
    return {};
}

// A word of the grid: its clue number, its first square and its cells.
struct PatternWord {
    int number;
    std::vector<int> cells;
    int row = 0, column = 0;
};

// The numbering as a solver does it: in reading order, a white square gets
// the next number when it starts a word of two or more squares either way.
struct PatternNumbering {
    std::vector<int> numbered_cells{0};  // clue number -> cell; element 0 unused
    std::vector<PatternWord> across, down;

    PatternNumbering() {
        int number = 0;
        for (int r = 1; r <= 13; ++r) {
            for (int c = 1; c <= 13; ++c) {
                if (!is_white(r, c)) continue;
                const bool starts_across = !is_white(r, c - 1) && is_white(r, c + 1);
                const bool starts_down = !is_white(r - 1, c) && is_white(r + 1, c);
                if (!starts_across && !starts_down) continue;
                numbered_cells.push_back(pattern_cell(r, c));
                ++number;
                if (starts_across) {
                    PatternWord w{number, {}, r, c};
                    for (int k = c; is_white(r, k); ++k) w.cells.push_back(pattern_cell(r, k));
                    across.push_back(w);
                }
                if (starts_down) {
                    PatternWord w{number, {}, r, c};
                    for (int k = r; is_white(k, c); ++k) w.cells.push_back(pattern_cell(k, c));
                    down.push_back(w);
                }
            }
        }
    }
};

inline std::vector<int> pattern_numbered_cells() {
    return PatternNumbering().numbered_cells;
}

// The board's lines as the built-in layout has them: column c's left line
// at 11 + 24 (c - 1), row r's top line at 15 + 24 (r - 1), in the board
// viewport's logical units.
constexpr int column_left(int column) {
    return 11 + 24 * (column - 1);
}
constexpr int row_top(int row) {
    return 15 + 24 * (row - 1);
}

}  // namespace tavik::testing
