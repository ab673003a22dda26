// The fixed parts of the board screen around the grid, drawn once after the
// title screen: the header with the logo and the title lines, the caption
// beside the grid, the help panel and the frames of the two clue panels.
#include <string>
#include <string_view>

#include "game/art.h"
#include "game/board_layout.h"
#include "game/game.h"
#include "screen/text.h"

namespace tavik {

namespace {

using namespace layout;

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
    const std::array<std::string, 2> lines = layout->header_lines();
    screen.locate(2, 45);
    screen.print_text(lines[0]);
    screen.locate(3, 45);
    screen.print_text(lines[1]);
    screen.set_colour(0);
}

// A grid that takes the caption's room has none.
void Game::draw_side_caption() {
    if (!geometry.caption) return;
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
    if (!geometry.clue_panels) return;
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
