#pragma once
// The fixed 13 x 13 grid: which squares are black, the cell index of every
// white square (reading order, 1..125), and where each square lies on the
// board in the logical coordinates of the board viewport.

#include <array>
#include <cstdint>

namespace tavik::puzzle {

inline constexpr int grid_size = 13;
inline constexpr int cell_count = 125;
inline constexpr int black_count = 44;

struct Square {
    int8_t row = 0;     // 1..13 from the top
    int8_t column = 0;  // 1..13 from the left
    bool operator==(const Square&) const = default;
};

// The 44 black squares, row by row, left to right within a row (the order
// in which the board fills them).
extern const std::array<Square, black_count> black_squares;

// Cell index -> square; element 0 is unused.
extern const std::array<Square, cell_count + 1> cell_squares;

// Square -> cell index, 0 for a black square; [row][column], row 0 and column 0 unused.
extern const std::array<std::array<int16_t, grid_size + 1>, grid_size + 1> cell_at;

struct RowEntry {
    int16_t first_cell = 0;
    int16_t last_cell = 0;
    int8_t count = 0;
    std::array<int8_t, 12> white_columns{};  // left to right, `count` of them
    int16_t cursor_y = 0;
};
// Indexed by row 1..13; element 0 is unused.
extern const std::array<RowEntry, grid_size + 1> rows;

struct ColumnEntry {
    int16_t cursor_x = 0;
    int8_t count = 0;
    std::array<int16_t, 12> cells{};  // top to bottom, `count` of them
};
// Indexed by column 1..13; element 0 is unused.
extern const std::array<ColumnEntry, grid_size + 1> columns;

constexpr bool is_cell(int cell) {
    return cell >= 1 && cell <= cell_count;
}

// Grid lines, k = 0..13. The frame is two lines thick: (11,15)-(324,328)
// and inside it (12,16)-(323,327), so line 13 is the inner frame's edge.
constexpr int grid_line_x(int k) {
    return 11 + 24 * k;
}
constexpr int grid_line_y(int k) {
    return 15 + 24 * k;
}
// Left and top grid lines of a column or row (1..13).
constexpr int column_left(int column) {
    return grid_line_x(column - 1);
}
constexpr int row_top(int row) {
    return grid_line_y(row - 1);
}
// The lines on either side of a column's or a row's squares: their white
// inside lies strictly between the two. Line 0 is the frame, whose inner
// edge lies one unit inside it; line 13 is that inner edge itself.
constexpr int inside_left(int column) {
    return column_left(column) + (column == 1 ? 1 : 0);
}
constexpr int inside_right(int column) {
    return grid_line_x(column);
}
constexpr int inside_top(int row) {
    return row_top(row) + (row == 1 ? 1 : 0);
}
constexpr int inside_bottom(int row) {
    return grid_line_y(row);
}
// The point just inside a black square's top-left corner that the board floods from.
constexpr int fill_point_x(int column) {
    return 14 + 24 * (column - 1);
}
constexpr int fill_point_y(int row) {
    return 18 + 24 * (row - 1);
}
// Cursor anchor: 10 units right of the column's left line; 20 units below
// the row's top line in rows 1..7 but 21 in rows 8..13.
constexpr int anchor_x(int column) {
    return 21 + 24 * (column - 1);
}
constexpr int anchor_y(int row) {
    return (row <= 7 ? 35 : 36) + 24 * (row - 1);
}

// Row lookup: cursor_y of the cell's row. Column lookup: cursor_x of its
// column. For a cell index outside 1..125 neither writes anything; the
// result says whether it wrote.
bool row_lookup(int cell, int16_t& cursor_y);
bool column_lookup(int cell, int16_t& cursor_x);

}  // namespace tavik::puzzle
