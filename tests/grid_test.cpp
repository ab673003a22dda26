// The built-in grid and its board, checked against the picture of the black
// squares: the cells in reading order, the grid lines, the anchors, the
// glyph points and the points the black squares are filled from.
#include <gtest/gtest.h>

#include <vector>

#include "game/builtin_board.h"
#include "grid_pattern.h"
#include "puzzle/builtin.h"
#include "puzzle/cells.h"

namespace tavik::puzzle {
namespace {

using testing::column_left;
using testing::is_white;
using testing::row_top;

TEST(Grid, BlackSquaresAndCellIndexesFollowThePictureInReadingOrder) {
    const Puzzle& puzzle = builtin_puzzle();
    const CellTable table = make_cell_table(puzzle);
    int cell = 0, black = 0;
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            if (!is_white(r, c)) {
                ++black;
                EXPECT_TRUE(puzzle.at(r, c).block) << r << "," << c;
                EXPECT_EQ(table.cell_at(r, c), 0) << r << "," << c;
                // The pattern is unchanged by a half-turn.
                EXPECT_FALSE(is_white(14 - r, 14 - c)) << r << "," << c;
                continue;
            }
            ++cell;
            ASSERT_LE(cell, cell_count);
            EXPECT_EQ(table.cell_at(r, c), cell) << r << "," << c;
            EXPECT_EQ(table.squares[size_t(cell)], (Square{int8_t(r), int8_t(c)})) << cell;
        }
    }
    EXPECT_EQ(cell, cell_count);
    EXPECT_EQ(table.count, cell_count);
    EXPECT_EQ(black, 44);
    // Neither end of the numbering is in a corner: the corners are black.
    EXPECT_EQ(table.squares[1], (Square{1, 3}));
    EXPECT_EQ(table.squares[125], (Square{13, 11}));
}

TEST(Grid, AnchorsSitTenRightAndTwentyOrTwentyOneBelowTheLines) {
    const BoardGeometry g = builtin_geometry();
    ASSERT_EQ(g.columns, 13);
    ASSERT_EQ(g.rows, 13);
    const int expected_y[14] = {0, 35, 59, 83, 107, 131, 155, 179, 204, 228, 252, 276, 300, 324};
    for (int r = 1; r <= 13; ++r) {
        EXPECT_EQ(g.line_y[size_t(r - 1)], row_top(r)) << r;
        EXPECT_EQ(g.anchor_y[size_t(r)], expected_y[r]) << r;
        EXPECT_EQ(g.anchor_y[size_t(r)] - row_top(r), r <= 7 ? 20 : 21) << r;
        // A letter stands two units above the underline.
        EXPECT_EQ(g.glyph_y[size_t(r)], expected_y[r] - 2) << r;
    }
    for (int c = 1; c <= 13; ++c) {
        EXPECT_EQ(g.line_x[size_t(c - 1)], column_left(c)) << c;
        EXPECT_EQ(g.anchor_x[size_t(c)], 21 + 24 * (c - 1)) << c;
        EXPECT_EQ(g.anchor_x[size_t(c)] - column_left(c), 10) << c;
        EXPECT_EQ(g.glyph_x[size_t(c)], g.anchor_x[size_t(c)] + 1) << c;
    }
    EXPECT_EQ(g.left(), 11);
    EXPECT_EQ(g.top(), 15);
    EXPECT_EQ(g.right(), 323);
    EXPECT_EQ(g.bottom(), 327);  // the last horizontal line is the inner frame's bottom
    // A fill point lies inside its square, clear of the doubled frame.
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            if (is_white(r, c)) continue;
            EXPECT_EQ(g.fill_x(c), 14 + 24 * (c - 1));
            EXPECT_EQ(g.fill_y(r), 18 + 24 * (r - 1));
            EXPECT_GT(g.fill_x(c), column_left(c) + 1);
            EXPECT_LT(g.fill_x(c), column_left(c + 1));
            EXPECT_GT(g.fill_y(r), row_top(r) + 1);
            EXPECT_LT(g.fill_y(r), row_top(r + 1));
        }
    }
}

}  // namespace
}  // namespace tavik::puzzle
