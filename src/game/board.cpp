// The fixed parts of the board screen, drawn once after the title screen:
// the header with the logo and the title lines, the framed grid with its
// black squares, the caption beside it, the help panel and the frames of
// the two clue panels.
#include <string>
#include <string_view>

#include "game/art.h"
#include "game/board_layout.h"
#include "game/game.h"
#include "puzzle/grid.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace layout;

constexpr std::string_view title_line = "  The  VOXTARILE Crossword Puzzle  ";
static_assert(title_line.size() == 35);

// The logo in the header: the first letter larger and lower than the other
// four, which stand on the blue bar.
constexpr LogoPlacement header_logo{20, 460, 8, {80, 128, 176, 212}, 360, 6, 15};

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
    screen.locate(2, 45);
    screen.print_text(title_line);
    screen.locate(3, 45);
    screen.print_text("    " + std::string(issue_label) + "    " + std::string(issue_date) +
                      "    ");
    screen.set_colour(0);
}

void Game::draw_board() {
    using puzzle::grid_line_x;
    using puzzle::grid_line_y;
    using puzzle::grid_size;
    const int left = grid_line_x(0), top = grid_line_y(0);
    const int right = grid_line_x(grid_size), bottom = grid_line_y(grid_size);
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
    for (int k = 1; k < grid_size; ++k) {
        screen.plot(Point::at(grid_line_x(k), top + 1));
        screen.draw_line(std::nullopt, Point::at(grid_line_x(k), bottom));
    }
    for (int k = 1; k <= grid_size; ++k) {
        screen.plot(Point::at(left + 1, grid_line_y(k)));
        screen.draw_line(std::nullopt, Point::at(right, grid_line_y(k)));
    }
    // Each black square is flooded from just inside its top-left corner;
    // the grid lines around it are the border.
    for (const puzzle::Square& square : puzzle::black_squares) {
        screen.paint(
            Point::at(puzzle::fill_point_x(square.column), puzzle::fill_point_y(square.row)),
            grid_colour, grid_colour);
    }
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
    auto top = [&](int before, std::string_view caption, int after) {
        return space + chr(201) + repeat(2, 205) + chr(203) + repeat(before, 205) + chr(181) +
               std::string(caption) + chr(198) + repeat(after, 205) + chr(187) + space;
    };
    const std::string middle = space + bar + repeat(2, ' ') + bar + repeat(33, ' ') + bar + space;
    const std::string bottom =
        space + chr(200) + repeat(2, 205) + chr(202) + repeat(33, 205) + chr(188) + space;
    frame(across_clue_row - 1, top(8, "Across", 17));
    frame(across_clue_row, middle);
    frame(across_clue_row + 1, bottom);
    frame(down_clue_row - 1, top(9, "Down", 18));
    frame(down_clue_row, middle);
    frame(down_clue_row + 1, bottom);
}

}  // namespace tavik
