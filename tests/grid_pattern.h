#pragma once
// The puzzle's black squares as a picture ('#' black, '.' white), written
// out independently of the program's tables so that tests can derive the
// cell numbering, the words and the moves from it and compare.

#include <array>
#include <string_view>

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

}  // namespace tavik::testing
