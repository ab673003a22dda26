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
    "u4bd4br2",              // 1, one column wide
    "bu4r2d2l2d2r2br2",      // 2
    "r2u4l2bd2nr2bd2br4",    // 3
    "bu4d2r2nu2d2br2",       // 4
    "r2u2l2u2r2bd4br2",      // 5
    "bu4nr2d4r2u2l2bd2br4",  // 6
    "bu4r2d4br2",            // 7
    "u4r2d4l2bu2nr2bd2br4",  // 8
    "r2u4l2d2r2bd2br2",      // 9
};

// Each draws its rows from the top, a run of pixels at a time.
// clang-format off
constexpr std::array<std::string_view, 27> small_letters{
    "",
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r4bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0",  // A
    "bu6r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r3",  // B
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0bd1r0bd1r0bd1r0br4r0bd1bl3r2",  // C
    "bu6r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r3",  // D
    "bu6r4bd1bl4r0bd1r0bd1r3bd1bl3r0bd1r0bd1r4",  // E
    "bu6r4bd1bl4r0bd1r0bd1r3bd1bl3r0bd1r0bd1r0",  // F
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0bd1r0br2r2bd1bl4r0br4r0bd1bl4r0br4r0bd1bl3r2",  // G
    "bu6r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r4bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0",  // H
    "bu6br1r2bd1bl1r0bd1r0bd1r0bd1r0bd1r0bd1bl1r2",  // I
    "bu6br2r2bd1bl1r0bd1r0bd1r0bd1r0bd1bl3r0br3r0bd1bl2r1",  // J
    "bu6r0br4r0bd1bl4r0br3r0bd1bl3r0br2r0bd1bl2r1bd1bl1r0br2r0bd1bl2r0br3r0bd1bl3r0br4r0",  // K
    "bu6r0bd1r0bd1r0bd1r0bd1r0bd1r0bd1r4",  // L
    "bu6r0br4r0bd1bl4r1br2r1bd1bl4r0br2r0br2r0bd1bl4r0br2r0br2r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0",  // M
    "bu6r0br4r0bd1bl4r1br3r0bd1bl4r0br2r0br2r0bd1bl4r0br3r1bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0",  // N
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl3r2",  // O
    "bu6r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r3bd1bl3r0bd1r0bd1r0",  // P
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br2r0br2r0bd1bl4r0br3r0bd1bl2r1br2r0",  // Q
    "bu6r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r3bd1bl3r0br2r0bd1bl2r0br3r0bd1bl3r0br4r0",  // R
    "bu6br1r3bd1bl4r0bd1r0bd1br1r2bd1br1r0bd1r0bd1bl4r3",  // S
    "bu6r4bd1bl2r0bd1r0bd1r0bd1r0bd1r0bd1r0",  // T
    "bu6r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl3r2",  // U
    "bu6r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl3r0br2r0bd1bl1r0",  // V
    "bu6r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br2r0br2r0bd1bl4r0br2r0br2r0bd1bl4r1br2r1bd1bl4r0br4r0",  // W
    "bu6r0br4r0bd1bl4r0br4r0bd1bl3r0br2r0bd1bl1r0bd1bl1r0br2r0bd1bl3r0br4r0bd1bl4r0br4r0",  // X
    "bu6r0br4r0bd1bl4r0br4r0bd1bl3r0br2r0bd1bl1r0bd1r0bd1r0bd1r0",  // Y
    "bu6r4bd1r0bd1bl1r0bd1bl1r0bd1bl1r0bd1bl1r0bd1r4",  // Z
};
// clang-format on

}  // namespace

std::string_view small_letter_glyph(int index) {
    return index >= 1 && index <= 26 ? small_letters[size_t(index)] : std::string_view();
}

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
