// The grid and its cell table, checked against the picture of the black
// squares: reading-order numbering, the row and column tables, the anchors
// and the two lookups.
#include "puzzle/grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "grid_pattern.h"

namespace tavik::puzzle {
namespace {

using testing::is_white;

TEST(Grid, BlackSquaresAndCellIndexesFollowThePictureInReadingOrder) {
    std::vector<Square> black;
    int cell = 0;
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            if (!is_white(r, c)) {
                black.push_back({int8_t(r), int8_t(c)});
                EXPECT_EQ(cell_at[r][c], 0) << r << "," << c;
                // The pattern is unchanged by a half-turn.
                EXPECT_FALSE(is_white(14 - r, 14 - c)) << r << "," << c;
                continue;
            }
            ++cell;
            ASSERT_LE(cell, cell_count);
            EXPECT_EQ(cell_at[r][c], cell) << r << "," << c;
            EXPECT_EQ(cell_squares[cell], (Square{int8_t(r), int8_t(c)})) << cell;
        }
    }
    EXPECT_EQ(cell, cell_count);
    ASSERT_EQ(black.size(), black_squares.size());
    for (size_t i = 0; i < black.size(); ++i) EXPECT_EQ(black_squares[i], black[i]) << i;
    // Neither end of the numbering is in a corner: the corners are black.
    EXPECT_EQ(cell_squares[1], (Square{1, 3}));
    EXPECT_EQ(cell_squares[125], (Square{13, 11}));
}

TEST(Grid, RowAndColumnTablesListTheWhiteSquares) {
    for (int r = 1; r <= 13; ++r) {
        std::vector<int> whites;
        for (int c = 1; c <= 13; ++c)
            if (is_white(r, c)) whites.push_back(c);
        const RowEntry& row = rows[r];
        ASSERT_EQ(row.count, int(whites.size())) << "row " << r;
        EXPECT_EQ(row.first_cell, cell_at[r][whites.front()]) << "row " << r;
        EXPECT_EQ(row.last_cell, row.first_cell + row.count - 1) << "row " << r;
        for (int k = 0; k < row.count; ++k) EXPECT_EQ(row.white_columns[k], whites[k]) << r;
        EXPECT_EQ(row.cursor_y, anchor_y(r));
    }
    for (int c = 1; c <= 13; ++c) {
        std::vector<int> cells;
        for (int r = 1; r <= 13; ++r)
            if (is_white(r, c)) cells.push_back(cell_at[r][c]);
        const ColumnEntry& column = columns[c];
        ASSERT_EQ(column.count, int(cells.size())) << "column " << c;
        for (int k = 0; k < column.count; ++k) EXPECT_EQ(column.cells[k], cells[k]) << c;
        EXPECT_EQ(column.cursor_x, 21 + 24 * (c - 1));
    }
}

TEST(Grid, AnchorsSitTenRightAndTwentyOrTwentyOneBelowTheLines) {
    const int expected_y[14] = {0, 35, 59, 83, 107, 131, 155, 179, 204, 228, 252, 276, 300, 324};
    for (int r = 1; r <= 13; ++r) {
        EXPECT_EQ(rows[r].cursor_y, expected_y[r]) << r;
        EXPECT_EQ(rows[r].cursor_y - row_top(r), r <= 7 ? 20 : 21) << r;
        if (r > 1) {
            EXPECT_EQ(rows[r].cursor_y - rows[r - 1].cursor_y, r == 8 ? 25 : 24) << r;
        }
    }
    for (int c = 1; c <= 13; ++c) EXPECT_EQ(columns[c].cursor_x - column_left(c), 10) << c;
    EXPECT_EQ(grid_line_x(0), 11);
    EXPECT_EQ(grid_line_y(13), 327);  // the last horizontal line is the inner frame's bottom
    // A fill point lies inside its square, clear of the doubled frame.
    for (const Square& s : black_squares) {
        EXPECT_GT(fill_point_x(s.column), column_left(s.column) + 1);
        EXPECT_LT(fill_point_x(s.column), column_left(s.column + 1));
        EXPECT_GT(fill_point_y(s.row), row_top(s.row) + 1);
        EXPECT_LT(fill_point_y(s.row), row_top(s.row + 1));
    }
}

TEST(Grid, LookupsGiveEachCellItsAnchorAndWriteNothingOffTheTable) {
    for (int cell = 1; cell <= cell_count; ++cell) {
        int16_t x = -1, y = -1;
        EXPECT_TRUE(row_lookup(cell, y));
        EXPECT_TRUE(column_lookup(cell, x));
        EXPECT_EQ(x, 21 + 24 * (cell_squares[cell].column - 1)) << cell;
        EXPECT_EQ(y, rows[cell_squares[cell].row].cursor_y) << cell;
    }
    int16_t x = 0, y = 0;
    row_lookup(1, y);
    column_lookup(1, x);
    EXPECT_EQ(x, 69);
    EXPECT_EQ(y, 35);
    for (int bad : {0, 126, -1, -32768, 32767}) {
        int16_t bx = 1234, by = 4321;
        EXPECT_FALSE(row_lookup(bad, by)) << bad;
        EXPECT_FALSE(column_lookup(bad, bx)) << bad;
        EXPECT_EQ(bx, 1234);
        EXPECT_EQ(by, 4321);
    }
}

}  // namespace
}  // namespace tavik::puzzle
