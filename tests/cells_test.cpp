// The cell table worked out from a puzzle: the rules on small hand-made
// grids (the built-in puzzle's is checked against its picture in
// grid_test.cpp, navigation_test.cpp and clues_test.cpp).
#include "puzzle/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle_fixtures.h"

namespace tavik::puzzle {
namespace {

// A puzzle from rows of '#' (block) and letters, with no entries.
Puzzle grid_of(const std::vector<std::string>& rows) {
    return testing::puzzle_of_rows(rows);
}

TEST(PuzzleCells, WordsSuccessorsAndNumbersOfASmallGrid) {
    // 1 2 #      a 3 x 4 rectangle: numbering by the standard rule, a lone
    // 3 . 4      square (row 3, column 3) in no across word, successors that
    // # 5 .      wrap and skip blocks.
    // 6 . #
    const Puzzle puzzle = grid_of({"AB#", "CDE", "#FG", "HI#"});
    const CellTable t = make_cell_table(puzzle);
    ASSERT_EQ(t.count, 9);
    EXPECT_EQ(t.cell_at(2, 3), 5);
    EXPECT_EQ(t.cell_at(1, 3), 0);
    EXPECT_EQ(t.cell_at(0, 1), 0);  // off the grid
    EXPECT_EQ(t.right[2], 1);       // row 1 wraps over the block
    EXPECT_EQ(t.left[3], 5);
    EXPECT_EQ(t.down[1], 3);  // column 1: cells 1 and 3, then a block, then 8
    EXPECT_EQ(t.down[3], 8);
    EXPECT_EQ(t.up[1], 8);
    EXPECT_EQ(t.down[5], 7);  // column 3 skips row 1's block and wraps at row 3
    EXPECT_EQ(t.down[7], 5);
    const std::vector<int> labels{0, 1, 2, 3, 0, 4, 5, 0, 6, 0};
    EXPECT_EQ(t.label, labels);
    ASSERT_EQ(t.across.size(), 5u);  // 1, 3, 5, 6 across
    EXPECT_EQ(t.across[2].number, 3);
    EXPECT_EQ(t.across[2].cells, (std::vector<int16_t>{3, 4, 5}));
    ASSERT_EQ(t.down_words.size(), 4u);  // 1, 2 and 4 down
    EXPECT_EQ(t.down_words[2].number, 2);
    EXPECT_EQ(t.down_words[2].cells, (std::vector<int16_t>{2, 4, 6, 9}));
    EXPECT_EQ(t.down_words[3].number, 4);
    EXPECT_EQ(t.down_words[3].cells, (std::vector<int16_t>{5, 7}));
    EXPECT_EQ(t.across_of[5], 2);
    EXPECT_EQ(t.down_of[3], 1);
    EXPECT_EQ(t.down_of[8], 0);  // row 4, column 1: alone in its column
}

TEST(PuzzleCells, TheFileNumbersAndCluesAreTakenWhereGiven) {
    Puzzle puzzle = grid_of({"ABC", "D#E", "FGH"});
    // Odd numbering: the file's own numbers, matched by first square, and
    // the words ordered by them.
    puzzle.across = {{7, 1, 1, 3, "top"}, {2, 3, 1, 3, "bottom"}};
    puzzle.down = {{7, 1, 1, 3, "left"}, {5, 1, 3, 3, "right"}};
    const CellTable t = make_cell_table(puzzle);
    ASSERT_EQ(t.across.size(), 3u);
    EXPECT_EQ(t.across[1].number, 2);
    EXPECT_EQ(t.across[1].clue, "bottom");
    EXPECT_EQ(t.across[2].number, 7);
    EXPECT_EQ(t.across[2].clue, "top");
    EXPECT_EQ(t.down_words[1].number, 5);
    EXPECT_EQ(t.down_words[1].clue, "right");
    EXPECT_EQ(t.label[1], 7);
    EXPECT_EQ(t.label[3], 5);
    EXPECT_EQ(t.label[6], 2);
    EXPECT_EQ(t.across_of[6], 1);
}

}  // namespace
}  // namespace tavik::puzzle
