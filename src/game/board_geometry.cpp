#include "game/board_geometry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "game/glyphs.h"

namespace tavik {

namespace {

// A room the grid may take, in pixels of the board viewport: `width`
// columns from `x`, `height` rows from `y`, the frame included.
struct Room {
    int x, width, y, height;
};
// Level with the side panel, left of the caption, above the clue panels:
// the built-in grid's room. Then the same with the caption's columns, with
// the clue panels' rows, and with both: the whole column left of the side
// panel.
constexpr Room beside_both{11, 314, 13, 276};
constexpr Room over_caption{4, 345, 13, 276};
constexpr Room over_clue_panels{11, 314, 3, 415};
constexpr Room whole_column{4, 345, 3, 415};

// What the squares hold: letters at 4k quarters (0: the small letters),
// digit glyphs at 4m quarters (0: the small digits); `fits` is false where
// the widest number is wider than its squares allow.
struct Glyphs {
    int k = 0, m = 0;
    bool fits = false;
};

int letter_rows(int k) {
    return k == 0 ? 7 : 12 * k + 1;
}
// The widest letter.
int letter_columns(int k) {
    return k == 0 ? 5 : 9 * k + 1;
}
int digit_rows(int m) {
    return m == 0 ? 5 : 6 * m + 1;
}
int number_columns(int number, int m) {
    return m == 0 ? small_number_width(number) : number_glyphs_width(number, m);
}
// The clue numbers a grid shows, for the widest of them at a digit size
// (not always the largest: "111" is narrower than "99").
struct Numbers {
    std::vector<int> shown;
    int widest(int m) const {
        int widest = 0;
        for (const int n : shown) widest = std::max(widest, number_columns(n, m));
        return widest;
    }
};

// The fewest rows inside the lines that hold the number a row clear of the
// top line, a row between it and the letter, the letter, and an underline
// one row high.
int least_rows(const Glyphs& g) {
    return 1 + digit_rows(g.m) + 1 + letter_rows(g.k) + 1;
}

// The largest letters (at most `most`) and then digits that `columns` x
// `rows` pixels inside the lines hold, the number and letter each a pixel
// clear of the lines; the digit glyphs only where the underline keeps its
// two rows.
Glyphs glyphs_for(int columns, int rows, const Numbers& numbers, int most) {
    for (int k = most; k >= 0; --k) {
        if (columns < letter_columns(k) + 2) continue;
        for (int m = k >= 2 ? k / 2 : k; m >= 0; --m) {
            const Glyphs g{k, m, true};
            const int want = least_rows(g) + (m > 0 ? 1 : 0);
            if (rows >= want && columns >= numbers.widest(m) + 2) return g;
        }
    }
    return {};
}

struct Fit {
    Room room;
    int pitch_x = 0, pitch_y = 0;  // pixels from one line to the next
    Glyphs glyphs;
};

// The squares as large as `room` allows and as square as the glyphs let
// them be: taller or wider only where that gives the glyphs their room.
Fit fit_in(const Room& room, int columns, int rows, const Numbers& numbers) {
    Fit fit;
    fit.room = room;
    const int most_x = (room.width - 3) / columns, most_y = (room.height - 3) / rows;
    const int square = std::min(most_x, most_y);
    // Letters grow a step for every 19 pixels of the squares.
    const int most_k = std::max(1, square / 19);
    fit.glyphs = glyphs_for(most_x - 1, most_y - 1, numbers, most_k);
    if (!fit.glyphs.fits) {
        // A number wider than its squares: the glyphs as for a one-digit one.
        fit.glyphs = glyphs_for(most_x - 1, most_y - 1, Numbers{{9}}, most_k);
        fit.glyphs.fits = false;
    }
    const Glyphs& g = fit.glyphs;
    const int want_x = std::max(letter_columns(g.k), numbers.widest(g.m)) + 3;
    const int want_y = least_rows(g) + 2;  // the underline's second row
    fit.pitch_x = std::max(square, std::min(most_x, want_x));
    fit.pitch_y = std::max(square, std::min(most_y, want_y));
    return fit;
}

// The largest logical y on a pixel row of the board viewport: the next one
// lies on the next row, where the frame's second line goes.
int last_logical_y(int pixel) {
    return board_logical_y(pixel + 1) - 1;
}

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
    const int columns = cells.width, rows = cells.height;
    g.columns = columns;
    g.rows = rows;
    Numbers numbers;
    for (int cell = 1; cell <= cells.count; ++cell)
        if (cells.label[size_t(cell)] != 0) numbers.shown.push_back(cells.label[size_t(cell)]);

    // The grid keeps the built-in grid's room where its squares take the
    // vector letters there; else it takes the room that gives it the
    // largest glyphs, then the largest squares, giving up as little as it
    // can for them.
    const auto better = [](const Fit& a, const Fit& b) {
        const auto rank = [](const Fit& f) {
            return std::tuple(f.glyphs.fits, f.glyphs.k, std::min(f.pitch_x, f.pitch_y));
        };
        return rank(a) > rank(b);
    };
    Fit fit = fit_in(beside_both, columns, rows, numbers);
    if (!fit.glyphs.fits || fit.glyphs.k == 0) {
        for (const Room& room : {over_caption, over_clue_panels, whole_column}) {
            const Fit other = fit_in(room, columns, rows, numbers);
            if (better(other, fit)) fit = other;
        }
    }
    g.caption = fit.room.x == beside_both.x;
    g.clue_panels = fit.room.y == beside_both.y;
    const Glyphs glyphs = fit.glyphs;
    const int px = fit.pitch_x, py = fit.pitch_y;
    g.cell = px;

    // The frame's outer line, then its inner one (the grid's first line),
    // then a line every pitch: every square has the same inside.
    const int x0 = fit.room.x + (fit.room.width - (columns * px + 3)) / 2;
    const int y0 = fit.room.y + (fit.room.height - (rows * py + 3)) / 2;
    g.line_x.push_back(x0);
    for (int k = 1; k <= columns; ++k) g.line_x.push_back(x0 + 1 + k * px);
    g.line_y.push_back(last_logical_y(y0));
    for (int k = 1; k <= rows; ++k) g.line_y.push_back(last_logical_y(y0 + 1 + k * py));
    const int inside_x = px - 1, inside_y = py - 1;

    g.small_letters = glyphs.k == 0;
    g.letter_scale = 4 * glyphs.k;
    g.small_digits = glyphs.m == 0;
    g.digit_scale = 4 * glyphs.m;
    g.centred_letters = true;

    // Down a square: the number a row clear of the top line, the letter a
    // row clear of the number and in the middle where it can be, the
    // underline under it; rows to spare give the underline its second row,
    // then a row between it and the letter, then a row clear of the line.
    const int number_rows = digit_rows(glyphs.m), glyph_rows = letter_rows(glyphs.k);
    const int extra = inside_y - least_rows(glyphs);
    g.underline_rows = extra >= 1 ? 2 : 1;
    const int gap = extra >= 2 ? 1 : 0, clear = extra >= 3 ? 1 : 0;
    const int lowest_top = inside_y - 1 - clear - g.underline_rows - gap - (glyph_rows - 1);
    const int top = std::min(std::max((inside_y - glyph_rows) / 2, number_rows + 2), lowest_top);
    g.anchor_y.assign(size_t(rows) + 1, 0);
    g.glyph_y.assign(size_t(rows) + 1, 0);
    std::vector<int> first_row(size_t(rows) + 1, 0);
    for (int r = 1; r <= rows; ++r) {
        first_row[size_t(r)] = y0 + 2 + (r - 1) * py;
        const int foot = first_row[size_t(r)] + top + glyph_rows - 1;
        g.glyph_y[size_t(r)] = int16_t(board_logical_y(foot));
        g.anchor_y[size_t(r)] = int16_t(board_logical_y(foot + 1 + gap));
    }

    // Across a square: the letter centred on its own ink, moved there from
    // the glyph start point in the middle of its foot's row (a pixel no line,
    // number or circle takes), the underline a pixel beyond the widest
    // letter on either side.
    const int half = glyphs.k == 0 ? 2 : 5 * glyphs.k;
    g.underline = std::min(2 * half + 2, inside_x - 1);
    g.letter_middle.assign(size_t(columns) + 1, 0);
    g.anchor_x.assign(size_t(columns) + 1, 0);
    g.glyph_x.assign(size_t(columns) + 1, 0);
    for (int c = 1; c <= columns; ++c) {
        const int first = g.inside_left(c) + 1, last = g.inside_right(c) - 1;
        const int middle = first + last;
        g.letter_middle[size_t(c)] = middle;
        g.glyph_x[size_t(c)] = int16_t(middle / 2);
        g.anchor_x[size_t(c)] =
            int16_t(std::clamp((middle - 2 * half) / 2 - 1, first, last - g.underline));
    }

    // Numbers in the top-left corner, a pixel clear of both lines.
    g.labels.assign(size_t(cells.count) + 1, {});
    for (int cell = 1; cell <= cells.count; ++cell) {
        const int number = cells.label[size_t(cell)];
        if (number == 0) continue;
        const puzzle::Square square = cells.squares[size_t(cell)];
        g.labels[size_t(cell)] = {number, g.inside_left(square.column) + 2,
                                  board_logical_y(first_row[size_t(square.row)] + number_rows),
                                  number_columns(number, glyphs.m), number_rows};
    }
    return g;
}

}  // namespace tavik
