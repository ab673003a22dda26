#include "game/board_geometry.h"

#include <algorithm>
#include <cmath>

#include "puzzle/grid.h"

namespace tavik {

namespace {

// The room the built-in grid has between its first and last lines, the
// same both ways in logical units, and where that room begins.
constexpr int room = 24 * puzzle::grid_size;
constexpr int room_x = 11, room_y = 15;

// Cells lower than this (in pixels inside the lines) get the small digits
// and the lower underline.
constexpr int low_cell = 16;

}  // namespace

int board_pixel_y(int y) {
    return int(std::nearbyint(double(y) * 420.0 / 479.0));
}

int board_logical_y(int pixel) {
    int y = int(std::floor(double(pixel) * 479.0 / 420.0)) - 2;
    while (board_pixel_y(y) < pixel) ++y;
    return y;
}

BoardGeometry geometry_for(const puzzle::CellTable& cells) {
    BoardGeometry g;
    g.columns = cells.width;
    g.rows = cells.height;
    const int s = std::min(room / cells.width, room / cells.height);
    g.cell = s;
    const int x0 = room_x + (room - s * cells.width) / 2;
    const int y0 = room_y + (room - s * cells.height) / 2;
    for (int k = 0; k <= cells.width; ++k) g.line_x.push_back(x0 + s * k);
    for (int k = 0; k <= cells.height; ++k) g.line_y.push_back(y0 + s * k);

    // Each row's pixels strictly between its lines: t..b.
    struct Span {
        int first, last;
    };
    std::vector<Span> row_span(size_t(cells.height) + 1), column_span(size_t(cells.width) + 1);
    int lowest = 1 << 20;
    for (int r = 1; r <= cells.height; ++r) {
        row_span[size_t(r)] = {board_pixel_y(g.inside_top(r)) + 1,
                               board_pixel_y(g.inside_bottom(r)) - 1};
        lowest = std::min(lowest, row_span[size_t(r)].last - row_span[size_t(r)].first + 1);
    }
    for (int c = 1; c <= cells.width; ++c)
        column_span[size_t(c)] = {g.inside_left(c) + 1, g.inside_right(c) - 1};
    int narrowest = 1 << 20;
    for (int c = 1; c <= cells.width; ++c)
        narrowest =
            std::min(narrowest, column_span[size_t(c)].last - column_span[size_t(c)].first + 1);
    // The glyphs need 16 rows inside the lines at their own size; a cell
    // lower or narrower than that takes the small letters.
    const bool low = lowest < low_cell || narrowest < low_cell - 1;
    const bool roomy = lowest >= low_cell + 1;

    // The underline two pixel rows high, one row above the bottom line where
    // there is room, on it otherwise; a glyph stands two rows above it, a
    // small letter one.
    const auto underline_row = [&](int r) { return row_span[size_t(r)].last - (roomy ? 2 : 1); };
    const auto base_row = [&](int r) { return underline_row(r) - (low ? 1 : 2); };
    int letter_width = 0;
    if (low) {
        g.small_letters = true;
        g.letter_scale = 0;
        letter_width = 4;
    } else {
        // Larger cells scale the glyphs with them, as far as every row allows.
        int scale = std::max(4, 4 * s / 24);
        for (int r = 1; r <= cells.height; ++r)
            scale = std::min(scale, (base_row(r) - row_span[size_t(r)].first) / 3);
        g.letter_scale = std::max(scale, 4);
        // A glyph's strokes lie within 11 units right of its start point.
        letter_width = 11 * g.letter_scale / 4;
    }

    // The letter to the right: one pixel clear of the right line in cells
    // of the built-in's width and more, against it in narrower ones.
    const int clear = s >= 24 ? 1 : 0;
    // The underline runs from one pixel left of the letter to its right end.
    g.underline = letter_width + 1;
    g.anchor_x.assign(size_t(cells.width) + 1, 0);
    g.glyph_x.assign(size_t(cells.width) + 1, 0);
    for (int c = 1; c <= cells.width; ++c) {
        const int x = column_span[size_t(c)].last - letter_width - clear;
        g.glyph_x[size_t(c)] = int16_t(x);
        g.anchor_x[size_t(c)] = int16_t(x - 1);
    }
    g.anchor_y.assign(size_t(cells.height) + 1, 0);
    g.glyph_y.assign(size_t(cells.height) + 1, 0);
    for (int r = 1; r <= cells.height; ++r) {
        g.anchor_y[size_t(r)] = int16_t(board_logical_y(underline_row(r)));
        g.glyph_y[size_t(r)] = int16_t(board_logical_y(base_row(r)));
    }

    // Numbers in the top-left corner: the digit glyphs where the cells are
    // as large as the built-in's (at twice their size in cells twice as
    // large), the small digits in smaller ones.
    g.small_digits = s < 24;
    g.digit_scale = g.small_digits ? 0 : 4 * std::max(1, s / 48);
    const int digit_height = g.small_digits ? 4 : 6 * g.digit_scale / 4;
    const bool low_digits = g.small_digits && low;
    g.labels.assign(size_t(cells.count) + 1, {});
    for (int cell = 1; cell <= cells.count; ++cell) {
        const int number = cells.label[size_t(cell)];
        if (number == 0) continue;
        const puzzle::Square square = cells.squares[size_t(cell)];
        const Span across = column_span[size_t(square.column)];
        const Span down = row_span[size_t(square.row)];
        // A pixel clear of the left line where the cell has room for it.
        const int margin = (across.last - across.first + 1) >= 13 && number < 100 ? 1 : 0;
        g.labels[size_t(cell)] = {
            number, across.first + margin,
            board_logical_y(down.first + (low_digits ? 0 : 1) + digit_height)};
    }
    return g;
}

}  // namespace tavik
