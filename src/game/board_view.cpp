#include "game/board_view.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/board_layout.h"
#include "game/glyphs.h"
#include "screen/text.h"

namespace tavik {

using namespace layout;

BoardView::BoardView(Screen& screen, const board::Board& board, const BoardLayout& layout)
    : screen_(screen), board_(board), layout_(layout), geometry_(layout.geometry()) {}

void BoardView::draw_board() {
    const BoardGeometry& g = geometry_;
    const int left = g.left(), top = g.top();
    const int right = g.right(), bottom = g.bottom();
    screen_.set_viewport(0, 59, 639, 479, board_colour);
    screen_.set_window(0, 0, 639, 479);
    // The frame, two lines thick: the outer box reaches one unit beyond the
    // last grid lines, the inner one lies one unit inside the first ones.
    // Each box starts at the point just plotted in the foreground colour
    // (0, left by draw_header).
    screen_.plot(Point::at(left, top));
    screen_.draw_line(std::nullopt, Point::at(right + 1, bottom + 1), grid_colour, LineKind::box);
    screen_.plot(Point::at(left + 1, top + 1));
    screen_.draw_line(std::nullopt, Point::at(right, bottom), grid_colour, LineKind::box);
    // The inner grid lines from frame to frame, in the foreground colour;
    // the last horizontal one lies on the inner frame's bottom edge, the last
    // vertical one would lie on its right edge and is not drawn.
    for (int k = 1; k < g.columns; ++k) {
        screen_.plot(Point::at(g.line_x[size_t(k)], top + 1));
        screen_.draw_line(std::nullopt, Point::at(g.line_x[size_t(k)], bottom));
    }
    for (int k = 1; k <= g.rows; ++k) {
        screen_.plot(Point::at(left + 1, g.line_y[size_t(k)]));
        screen_.draw_line(std::nullopt, Point::at(right, g.line_y[size_t(k)]));
    }
    // Each black square is flooded from just inside its top-left corner,
    // row by row; the grid lines around it are the border.
    const puzzle::Puzzle& puzzle = board_.puzzle();
    for (int row = 1; row <= g.rows; ++row) {
        for (int column = 1; column <= g.columns; ++column) {
            if (!puzzle.at(row, column).block) continue;
            screen_.paint(Point::at(g.fill_x(column), g.fill_y(row)), grid_colour, grid_colour);
        }
    }
    draw_circles();
}

namespace {

constexpr int circle_colour = 8;

// An octagon as round as the cell's inside allows, on its pixels next to
// the lines: as wide and as high as the inside, so that in a square taller
// than wide it still passes outside the letter.
void draw_circle(Screen& screen, const BoardGeometry& board, puzzle::Square square) {
    const int left = board.inside_left(square.column) + 1;
    const int right = board.inside_right(square.column) - 1;
    const int top = board_pixel_y(board.inside_top(square.row)) + 1;
    const int bottom = board_pixel_y(board.inside_bottom(square.row)) - 1;
    const int width = right - left, height = bottom - top;
    if (std::min(width, height) < 4) return;
    const int slant = std::min(width, height) * 29 / 100;
    const std::string a = std::to_string(width - 2 * slant), b = std::to_string(height - 2 * slant);
    const std::string d = std::to_string(slant);
    screen.plot(Point::at(left + slant, board_logical_y(top)), board_colour);
    screen.run_macro('c' + std::to_string(circle_colour) + "s4r" + a + "f" + d + "d" + b + "g" + d +
                     "l" + a + "h" + d + "u" + b + "e" + d);
}

}  // namespace

void BoardView::draw_circles() {
    for (int square = 1; square <= board_.cells().count; ++square) redraw_circle(square);
}

void BoardView::redraw_circle(int square) {
    if (circled(square)) draw_circle(screen_, geometry_, board_.cells().squares[size_t(square)]);
}

bool BoardView::circled(int square) const {
    if (!board_.is_square(square)) return false;
    const puzzle::Square at = board_.cells().squares[size_t(square)];
    return board_.puzzle().at(at.row, at.column).circled;
}

void BoardView::build_glyphs() {
    for (int i = 1; i <= 26; ++i) {
        if (i == r_glyph) {
            // "R" is "P" with a leg; glyph 16 is already in place.
            glyphs[size_t(i)] = glyphs[p_glyph] + std::string(r_leg);
        } else {
            glyphs[size_t(i)] = std::string(letter_glyph_texts[size_t(i)]);
        }
    }
}

// Runs with the board viewport and window in force; setting that viewport
// reset the macro scale, so the digits come out at their own size even
// though the header was drawn enlarged just before.
void BoardView::draw_clue_labels() {
    screen_.set_colour(board_colour);
    layout_.draw_clue_labels(screen_);
}

// A square is cleared by a fill that paints over its letter, and a G's
// left stroke lies on a pixel or two of the number in some squares, so
// clearing would leave the number broken: it is drawn again, exactly as
// draw_clue_labels drew it.
void BoardView::redraw_cell_label(int square) {
    if (board_.is_square(square)) layout_.redraw_cell_label(screen_, square);
}

// Does not draw the cursor; callers that want it visible call draw_cursor.
// A square that is not on the board leaves the anchor where it was.
void BoardView::place_cursor(int square) {
    if (!board_.is_square(square)) return;
    const puzzle::Square at = board_.cells().squares[size_t(square)];
    cursor_y = geometry_.anchor_y[size_t(at.row)];
    cursor_x = geometry_.anchor_x[size_t(at.column)];
    cursor_square_ = square;
}

namespace {

// The underline: two lines on two pixel rows, the second on the next row
// whatever logical y that is, each starting from a plot in the background
// colour, which only sets the current point the line runs from (it lands on
// a pixel the line covers).
void draw_underline(Screen& screen, const BoardGeometry& board, int x, int y, int colour) {
    int second = y + 1;
    while (board_pixel_y(second) == board_pixel_y(y)) ++second;
    screen.plot(Point::at(x, y), board_colour);
    screen.draw_line(std::nullopt, Point::at(x + board.underline, y), colour);
    if (board.underline_rows < 2) return;
    screen.plot(Point::at(x, second), board_colour);
    screen.draw_line(std::nullopt, Point::at(x + board.underline, second), colour);
}

}  // namespace

void BoardView::draw_cursor() {
    draw_underline(screen_, geometry_, cursor_x, cursor_y, cursor_colour);
}

// Where the underline crosses a circle's bottom edge, erasing it takes that
// edge too: the circle is drawn again, and the number over it.
void BoardView::erase_cursor() {
    draw_underline(screen_, geometry_, cursor_x, cursor_y, board_colour);
    if (!circled(cursor_square_)) return;
    redraw_circle(cursor_square_);
    redraw_cell_label(cursor_square_);
}

Point BoardView::glyph_start(int square) const {
    if (!board_.is_square(square)) return Point::at(cursor_x + 1, cursor_y - 2);
    const puzzle::Square at = board_.cells().squares[size_t(square)];
    return Point::at(geometry_.glyph_x[size_t(at.column)], geometry_.glyph_y[size_t(at.row)]);
}

int BoardView::letter_shift(int square, const std::string& entry) const {
    const int index = entry.empty() ? 0 : text::code_of(entry) - 64;
    if (!geometry_.centred_letters || !board_.is_square(square) || index < 1 || index > 26)
        return 0;
    const puzzle::Square at = board_.cells().squares[size_t(square)];
    const int k = geometry_.small_letters ? 1 : geometry_.letter_scale / 4;
    const InkColumns ink =
        geometry_.small_letters ? small_letter_ink(index) : letter_ink_columns[size_t(index)];
    const int middle = geometry_.letter_middle[size_t(at.column)];
    return (middle - k * (ink.left + ink.right)) / 2 - geometry_.glyph_x[size_t(at.column)];
}

// The fill runs up to the black grid lines, painting over the letter's
// strokes; the square's clue number is black too and bounds it, but where a
// letter's stroke lay on the number the fill took those pixels as well, so
// the number is drawn again.
void BoardView::empty_square(int square) {
    screen_.plot(glyph_start(square), board_colour);
    screen_.paint(Point::relative(0, 0), board_colour, grid_colour);
    redraw_circle(square);
    redraw_cell_label(square);
}

void BoardView::clear_square(int square, int cursor_square) {
    empty_square(square);
    if (square == cursor_square) draw_cursor();
}

void BoardView::draw_letter(int shift) {
    if (glyph_letter.empty()) return;
    const int index = text::code_of(glyph_letter) - 64;
    if (index < 1 || index > 26) return;
    std::string colour = "c=" + screen_.reference_to(letter_colour);
    if (shift != 0) colour += (shift > 0 ? "s4br" : "s4bl") + std::to_string(std::abs(shift));
    if (geometry_.small_letters) {
        screen_.run_macro(colour + "s4" + std::string(small_letter_glyph(index)));
    } else if (geometry_.letter_scale == 0) {
        screen_.run_macro(colour + glyphs[size_t(index)]);
    } else {
        screen_.run_macro(colour + "s" + std::to_string(geometry_.letter_scale) +
                          glyphs[size_t(index)] + "s4");
    }
}

void BoardView::draw_entry(int square, const std::string& entry) {
    draw_entry_in(square, entry, board_.given(square) ? given_ink : letter_ink);
}

void BoardView::draw_entry_in(int square, const std::string& entry, int colour) {
    screen_.plot(glyph_start(square), board_colour);
    letter_colour = int16_t(colour);
    glyph_letter = entry;
    draw_letter(letter_shift(square, entry));  // from the glyph start point just plotted
}

int16_t BoardView::square_under(Click at) const {
    // Each line is mapped to its pixel as the board drew it, through the
    // board viewport's window in force during play.
    const auto pixel_x = [&](int x) {
        int px = 0, py = 0;
        screen_.pixel_of(Point::at(x, 0), px, py);
        return px;
    };
    const auto pixel_y = [&](int y) {
        int px = 0, py = 0;
        screen_.pixel_of(Point::at(0, y), px, py);
        return py;
    };
    const BoardGeometry& g = geometry_;
    int column = 0, row = 0;
    for (int k = 1; k <= g.columns; ++k)
        if (at.x > pixel_x(g.inside_left(k)) && at.x < pixel_x(g.inside_right(k))) column = k;
    for (int k = 1; k <= g.rows; ++k)
        if (at.y > pixel_y(g.inside_top(k)) && at.y < pixel_y(g.inside_bottom(k))) row = k;
    if (column == 0 || row == 0) return 0;
    return board_.cells().cell_at(row, column);
}

}  // namespace tavik
