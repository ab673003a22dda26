// The fixed parts of the board screen, drawn once after the title screen:
// the header with the logo and the title lines, the framed grid with its
// black squares, the caption beside it, the help panel and the frames of
// the two clue panels.
#include <string>
#include <string_view>

#include "game/art.h"
#include "game/game.h"
#include "puzzle/grid.h"
#include "screen/text.h"

namespace tavik {

namespace {

constexpr std::string_view title_line = "  The  VOXTARILE Crossword Puzzle  ";
static_assert(title_line.size() == 35);

}  // namespace

void Game::draw_header() {
    screen.set_viewport(0, 0, 639, 55, 15);
    screen.set_window(0, 0, 639, 479);
    // The first letter's start point, in whatever foreground is in force
    // (14 from the flow); its macro sets its own colour.
    screen.plot(Point::at(20, 460));
    screen.run_macro("s8");
    draw_logo_letter(screen, logo_letters[0]);
    // The scale carries over to the four smaller letters.
    screen.run_macro("s6");
    constexpr int start_x[] = {80, 128, 176, 212};
    for (int i = 0; i < 4; ++i) {
        screen.plot(Point::at(start_x[i], 360), 15);
        draw_logo_letter(screen, logo_letters[size_t(i + 1)]);
    }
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
    screen.set_viewport(0, 59, 639, 479, 7);
    screen.set_window(0, 0, 639, 479);
    // The frame, doubled inwards; each box starts at the point just plotted
    // in the foreground colour (0, left by draw_header).
    screen.plot(Point::at(11, 15));
    screen.draw_line(std::nullopt, Point::at(324, 328), 0, LineKind::box);
    screen.plot(Point::at(12, 16));
    screen.draw_line(std::nullopt, Point::at(323, 327), 0, LineKind::box);
    // Grid lines in the foreground colour; the last horizontal one lies on
    // the frame's inner bottom edge, the last vertical one would lie on its
    // inner right edge and is not drawn.
    for (int x = 35; x <= 299; x += 24) {
        screen.plot(Point::at(x, 16));
        screen.draw_line(std::nullopt, Point::at(x, 327));
    }
    for (int y = 39; y <= 327; y += 24) {
        screen.plot(Point::at(12, y));
        screen.draw_line(std::nullopt, Point::at(323, y));
    }
    // Each black square is flooded from just inside its top-left corner;
    // the grid lines around it are the border.
    for (const puzzle::Square& square : puzzle::black_squares) {
        screen.paint(
            Point::at(puzzle::fill_point_x(square.column), puzzle::fill_point_y(square.row)), 0, 0);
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

    // The clue panel frames, 40 characters from column 2; row 26 between
    // them is left as it is.
    screen.set_colour(2);
    auto frame = [&](int row, std::string line) {
        screen.locate(row, 2);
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
    frame(23, top(8, "Across", 17));
    frame(24, middle);
    frame(25, bottom);
    frame(27, top(9, "Down", 18));
    frame(28, middle);
    frame(29, bottom);
}

}  // namespace tavik
