#pragma once
// Where a puzzle's grid lies on the board: its lines, the cursor anchors, the
// glyph start points and the clue numbers' start points, in the board
// viewport's logical coordinates, and the scale its letters and numbers are
// drawn at. The built-in puzzle keeps its own fixed layout; every other
// puzzle gets one worked out from its size (docs/puzzle-layout.md). The
// layouts (game/layouts.h) hold one each.

#include <cstdint>
#include <vector>

#include "puzzle/cells.h"

namespace tavik {

struct BoardGeometry {
    int columns = 0, rows = 0;
    int cell = 0;                     // logical units per square, both ways
    std::vector<int> line_x, line_y;  // grid lines 0..columns and 0..rows
    // Per column and per row (element 0 unused): the cursor anchor, and the
    // glyph start point of a cell's letter (where letters are centred, the
    // point the glyph's start is found from).
    std::vector<int16_t> anchor_x, anchor_y;
    std::vector<int16_t> glyph_x, glyph_y;
    // The underline from the anchor: `underline` units long, on two pixel
    // rows, or on one in squares too low for two.
    int underline = 12;
    int underline_rows = 2;
    // Macro scale of the letters, 0 for the glyphs as they are drawn; cells
    // too small for those take the small letters instead.
    int letter_scale = 0;
    bool small_letters = false;
    // Where each letter stands in its square: from the glyph start point as
    // it is (the built-in board), or centred on its own ink across the
    // column, whose middle (in pixels, doubled to keep halves) is
    // `letter_middle` (element 0 unused).
    bool centred_letters = false;
    std::vector<int> letter_middle;
    // The clue numbers: the glyphs at `digit_scale` (0 as drawn), or the
    // small digits for cells too low for those.
    int digit_scale = 0;
    bool small_digits = false;
    // Cell -> where its number's first digit begins (0 number: none), and
    // the pixels its ink covers from there: `width` columns to the right,
    // `height` rows up to the pen's row.
    struct Label {
        int number = 0;
        int x = 0, y = 0;
        int width = 0, height = 0;
    };
    std::vector<Label> labels;
    // Whether the caption and the clue panels lie beside the grid, or the
    // grid takes their room (the side panel showing the current clues).
    bool caption = true;
    bool clue_panels = true;

    // The frame's outer box runs from (line_x[0], line_y[0]) to one unit
    // beyond the last lines; the inner one lies one unit inside.
    int left() const { return line_x.front(); }
    int top() const { return line_y.front(); }
    int right() const { return line_x.back(); }
    int bottom() const { return line_y.back(); }
    // The lines on either side of a column's or a row's squares.
    int inside_left(int column) const { return line_x[size_t(column - 1)] + (column == 1 ? 1 : 0); }
    int inside_right(int column) const { return line_x[size_t(column)]; }
    int inside_top(int row) const { return line_y[size_t(row - 1)] + (row == 1 ? 1 : 0); }
    int inside_bottom(int row) const { return line_y[size_t(row)]; }
    // The point just inside a black square's top-left corner.
    int fill_x(int column) const { return line_x[size_t(column - 1)] + 3; }
    int fill_y(int row) const { return line_y[size_t(row - 1)] + 3; }
};

// The layout of a puzzle file's grid, from its size (the built-in board's
// is game/builtin_board.h's).
BoardGeometry geometry_for(const puzzle::CellTable& cells);

// The board viewport's pixel row (counted from its top) of a logical y, and
// the least logical y that lands on a pixel row.
int board_pixel_y(int y);
int board_logical_y(int pixel);

}  // namespace tavik
