#include "game/board_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "puzzle/glyphs.h"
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

constexpr std::array<std::string_view, 10> small_digits{
    "u4r2d4l2br4",           // 0
    "br1u4bd4br3",           // 1
    "bu4r2d2l2d2r2br2",      // 2
    "r2u4l2bd2nr2bd2br4",    // 3
    "bu4d2r2nu2d2br2",       // 4
    "r2u2l2u2r2bd4br2",      // 5
    "bu4nr2d4r2u2l2bd2br4",  // 6
    "bu4r2d4br2",            // 7
    "u4r2d4l2bu2nr2bd2br4",  // 8
    "r2u4l2d2r2bd2br2",      // 9
};

}  // namespace

int board_pixel_y(int y) {
    return int(std::nearbyint(double(y) * 420.0 / 479.0));
}

int board_logical_y(int pixel) {
    int y = int(std::floor(double(pixel) * 479.0 / 420.0)) - 2;
    while (board_pixel_y(y) < pixel) ++y;
    return y;
}

std::string small_number_glyphs(int number) {
    if (number < 0) return "";
    std::string macro;
    for (const char d : std::to_string(number)) macro += small_digits[size_t(d - '0')];
    return macro;
}

BoardGeometry builtin_geometry(const puzzle::CellTable& cells) {
    BoardGeometry g;
    g.builtin = true;
    g.columns = g.rows = puzzle::grid_size;
    g.cell = 24;
    for (int k = 0; k <= puzzle::grid_size; ++k) {
        g.line_x.push_back(puzzle::grid_line_x(k));
        g.line_y.push_back(puzzle::grid_line_y(k));
    }
    g.anchor_x.push_back(0);
    g.anchor_y.push_back(0);
    for (int k = 1; k <= puzzle::grid_size; ++k) {
        g.anchor_x.push_back(int16_t(puzzle::anchor_x(k)));
        g.anchor_y.push_back(int16_t(puzzle::anchor_y(k)));
    }
    g.glyph_x = g.anchor_x;
    g.glyph_y = g.anchor_y;
    for (int k = 1; k <= puzzle::grid_size; ++k) {
        g.glyph_x[size_t(k)] = int16_t(g.glyph_x[size_t(k)] + 1);
        g.glyph_y[size_t(k)] = int16_t(g.glyph_y[size_t(k)] - 2);
    }
    g.labels.assign(size_t(cells.count) + 1, {});
    for (int cell = 1; cell <= cells.count; ++cell) {
        puzzle::CellLabel label;
        if (puzzle::cell_label(cell, label))
            g.labels[size_t(cell)] = {label.number, label.x, label.y};
    }
    return g;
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
    const bool low = lowest < low_cell;

    // The underline two pixel rows high, one row above the bottom line in a
    // cell of the built-in's height, on it in a low one; the letter stands
    // two rows above it (one in a low cell).
    const auto underline_row = [&](int r) { return row_span[size_t(r)].last - (low ? 1 : 2); };
    const auto base_row = [&](int r) { return underline_row(r) - (low ? 1 : 2); };
    int scale = std::max(2, 4 * s / 24);
    for (int r = 1; r <= cells.height; ++r)
        scale = std::min(scale, (base_row(r) - row_span[size_t(r)].first) / 3);
    scale = std::max(scale, 2);
    g.letter_scale = scale;
    g.underline = 12 * scale / 4;
    // A letter's strokes lie within 11 units right of its glyph start point.
    const int letter_width = 11 * scale / 4;

    g.anchor_x.assign(size_t(cells.width) + 1, 0);
    g.glyph_x.assign(size_t(cells.width) + 1, 0);
    for (int c = 1; c <= cells.width; ++c) {
        const int x = column_span[size_t(c)].last - letter_width - (low ? 0 : 1);
        g.glyph_x[size_t(c)] = int16_t(x);
        g.anchor_x[size_t(c)] = int16_t(x - 1);
    }
    g.anchor_y.assign(size_t(cells.height) + 1, 0);
    g.glyph_y.assign(size_t(cells.height) + 1, 0);
    for (int r = 1; r <= cells.height; ++r) {
        g.anchor_y[size_t(r)] = int16_t(board_logical_y(underline_row(r)));
        g.glyph_y[size_t(r)] = int16_t(board_logical_y(base_row(r)));
    }

    // Numbers in the top-left corner: the digit glyphs (at twice their size
    // in cells twice the built-in's), the small digits in low cells.
    g.small_digits = low;
    g.digit_scale = low ? 0 : 4 * std::max(1, s / 48);
    const int digit_height = low ? 4 : 6 * g.digit_scale / 4;
    g.labels.assign(size_t(cells.count) + 1, {});
    for (int cell = 1; cell <= cells.count; ++cell) {
        const int number = cells.label[size_t(cell)];
        if (number == 0) continue;
        const puzzle::Square square = cells.squares[size_t(cell)];
        const Span across = column_span[size_t(square.column)];
        const Span down = row_span[size_t(square.row)];
        const int margin = (across.last - across.first + 1) >= 13 ? 1 : 0;
        g.labels[size_t(cell)] = {number, across.first + margin,
                                  board_logical_y(down.first + (low ? 0 : 1) + digit_height)};
    }
    return g;
}

}  // namespace tavik
