// The fixed parts of the board screen, drawn once after the title screen:
// the header with the logo and the title lines, the framed grid with its
// black squares, the caption beside it, the help panel and the frames of
// the two clue panels.
#include <algorithm>
#include <string>
#include <string_view>

#include "game/art.h"
#include "game/board_layout.h"
#include "game/game.h"
#include "screen/cp437.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace layout;

constexpr std::string_view title_line = "  The  VOXTARILE Crossword Puzzle  ";
static_assert(title_line.size() == 35);

// The logo in the header: the first letter larger and lower than the other
// four, which stand on the blue bar.
constexpr LogoPlacement header_logo{20, 460, 8, {80, 128, 176, 212}, 360, 6, 15};

// `text` in the middle of `width` columns, cut to them.
std::string centred(const std::string& text, size_t width) {
    if (text.size() >= width) return text.substr(0, width);
    const size_t before = (width - text.size()) / 2;
    return std::string(before, ' ') + text + std::string(width - text.size() - before, ' ');
}

}  // namespace

void Game::draw_header() {
    screen.set_viewport(0, 0, 639, 55, 15);
    screen.set_window(0, 0, 639, 479);
    // The first letter's start point takes whatever foreground is in force
    // (14 from the flow); the letters' macros set their own colour.
    draw_logo(screen, header_logo);
    // The blue bar under letters 2 to 5.
    screen.draw_line(Point::at(80, 380), Point::at(248, 472), 1, LineKind::box);
    screen.paint(Point::at(98, 400), 1, 1);

    screen.set_window();
    screen.draw_line(Point::at(0, 55), Point::at(120, 55), 15);
    screen.set_colour(2);
    if (puzzle.builtin) {
        screen.locate(2, 45);
        screen.print_text(title_line);
        screen.locate(3, 45);
        screen.print_text("    " + std::string(issue_label) + "    " + std::string(issue_date) +
                          "    ");
    } else {
        // The puzzle's title and author in the same two lines, each centred.
        screen.locate(2, 45);
        screen.print_text(centred(utf8_to_cp437(puzzle.title), title_line.size()));
        screen.locate(3, 45);
        screen.print_text(centred(utf8_to_cp437(puzzle.author), title_line.size()));
    }
    screen.set_colour(0);
}

void Game::draw_board() {
    const int left = board.left(), top = board.top();
    const int right = board.right(), bottom = board.bottom();
    screen.set_viewport(0, 59, 639, 479, board_colour);
    screen.set_window(0, 0, 639, 479);
    // The frame, two lines thick: the outer box reaches one unit beyond the
    // last grid lines, the inner one lies one unit inside the first ones.
    // Each box starts at the point just plotted in the foreground colour
    // (0, left by draw_header).
    screen.plot(Point::at(left, top));
    screen.draw_line(std::nullopt, Point::at(right + 1, bottom + 1), grid_colour, LineKind::box);
    screen.plot(Point::at(left + 1, top + 1));
    screen.draw_line(std::nullopt, Point::at(right, bottom), grid_colour, LineKind::box);
    // The inner grid lines from frame to frame, in the foreground colour;
    // the last horizontal one lies on the inner frame's bottom edge, the last
    // vertical one would lie on its right edge and is not drawn.
    for (int k = 1; k < board.columns; ++k) {
        screen.plot(Point::at(board.line_x[size_t(k)], top + 1));
        screen.draw_line(std::nullopt, Point::at(board.line_x[size_t(k)], bottom));
    }
    for (int k = 1; k <= board.rows; ++k) {
        screen.plot(Point::at(left + 1, board.line_y[size_t(k)]));
        screen.draw_line(std::nullopt, Point::at(right, board.line_y[size_t(k)]));
    }
    // Each black square is flooded from just inside its top-left corner,
    // row by row; the grid lines around it are the border.
    for (int row = 1; row <= board.rows; ++row) {
        for (int column = 1; column <= board.columns; ++column) {
            if (!puzzle.at(row, column).block) continue;
            screen.paint(Point::at(board.fill_x(column), board.fill_y(row)), grid_colour,
                         grid_colour);
        }
    }
    if (!puzzle.builtin) draw_circles();
}

namespace {

constexpr int circle_colour = 8;

// An octagon as round as the cell's inside allows, a pixel clear of its lines.
void draw_circle(Screen& screen, const BoardGeometry& board, puzzle::Square square) {
    const int left = board.inside_left(square.column) + 1;
    const int right = board.inside_right(square.column) - 1;
    const int top = board_pixel_y(board.inside_top(square.row)) + 1;
    const int bottom = board_pixel_y(board.inside_bottom(square.row)) - 1;
    const int size = std::min(right - left, bottom - top);
    if (size < 4) return;
    const int slant = size * 29 / 100, side = size - 2 * slant;
    const int x = left + (right - left - size) / 2 + slant;
    const int y = top + (bottom - top - size) / 2;
    const std::string a = std::to_string(side), d = std::to_string(slant);
    screen.plot(Point::at(x, board_logical_y(y)), board_colour);
    screen.run_macro('c' + std::to_string(circle_colour) + "s4r" + a + "f" + d + "d" + a + "g" + d +
                     "l" + a + "h" + d + "u" + a + "e" + d);
}

}  // namespace

void Game::draw_circles() {
    for (int cell = 1; cell <= cells.count; ++cell) {
        const puzzle::Square square = cells.squares[size_t(cell)];
        if (puzzle.at(square.row, square.column).circled) draw_circle(screen, board, square);
    }
}

void Game::redraw_circle() {
    if (!cells.is_cell(current_cell)) return;
    const puzzle::Square square = cells.squares[size_t(current_cell)];
    if (puzzle.at(square.row, square.column).circled) draw_circle(screen, board, square);
}

void Game::draw_side_caption() {
    // The start point on the grey background; the caption sets its own colour.
    screen.plot(Point::at(326, 68), 7);
    screen.run_macro("ta-90" + std::string(side_caption) + "ta0");
}

void Game::draw_help_panel() {
    using text::chr;
    using text::repeat;
    auto at = [&](int row, std::string_view line) {
        screen.locate(row, 45);
        screen.print_text(line);
    };
    screen.set_colour(7);
    at(23, " Use ArrowKeys ");
    screen.set_colour(14);
    for (int arrow : {27, 24, 25, 26}) screen.print_text(chr(arrow));
    screen.set_colour(7);
    screen.print_text(" To Move Cursor ");
    at(24, "   Type/Over-type Any Character    ");
    at(25, repeat(35, ' '));
    at(26, "    ");
    screen.set_colour(14);
    screen.print_text("Spacebar");
    screen.set_colour(7);
    screen.print_text(" To Erase Character    ");
    at(27, "      ");
    screen.set_colour(14);
    screen.print_text("\\");
    screen.set_colour(7);
    screen.print_text(" or ");
    screen.set_colour(14);
    screen.print_text("/");
    screen.set_colour(7);
    screen.print_text(" To See Solution       ");
    at(28, repeat(35, ' '));
    at(29, repeat(13, ' '));
    screen.set_colour(14);
    screen.print_text("Esc");
    screen.set_colour(7);
    screen.print_text(" To Quit           ");

    // The clue panel frames, 40 characters each around the clue lines; the
    // row between the two panels is left as it is.
    screen.set_colour(2);
    auto frame = [&](int row, std::string line) {
        screen.locate(row, clue_frame_column);
        screen.print_text(line);
    };
    const std::string bar = chr(186), space = " ";
    // The number's box is two places wide, three for numbers beyond 99.
    const int places = number_places(), wider = places - 2;
    auto top = [&](int before, std::string_view caption, int after) {
        return space + chr(201) + repeat(places, 205) + chr(203) + repeat(before - wider, 205) +
               chr(181) + std::string(caption) + chr(198) + repeat(after, 205) + chr(187) + space;
    };
    const std::string middle =
        space + bar + repeat(places, ' ') + bar + repeat(33 - wider, ' ') + bar + space;
    const std::string bottom = space + chr(200) + repeat(places, 205) + chr(202) +
                               repeat(33 - wider, 205) + chr(188) + space;
    frame(across_clue_row - 1, top(8, "Across", 17));
    frame(across_clue_row, middle);
    frame(across_clue_row + 1, bottom);
    frame(down_clue_row - 1, top(9, "Down", 18));
    frame(down_clue_row, middle);
    frame(down_clue_row + 1, bottom);
}

}  // namespace tavik
