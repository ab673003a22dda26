// The panel to the right of the grid: the advert panel it normally shows,
// and the solution table shown in its place until a key is pressed.
#include <string_view>

#include "game/art.h"
#include "game/board_layout.h"
#include "game/game.h"
#include "screen/text.h"

namespace tavik {

using namespace layout;

void Game::draw_advert_panel() {
    screen.draw_line(Point::at(352, 15), Point::at(630, 328), panel_line_colour, LineKind::box);
    screen.draw_line(Point::at(353, 16), Point::at(629, 327), panel_line_colour, LineKind::box);
    // Whatever the frame held before turns green; only red pixels stop the fill.
    screen.paint(advert_seed, panel_colour, panel_line_colour);
    screen.set_colour(panel_colour);
    for (int row = 6; row <= 21; ++row) {
        screen.locate(row, 46);
        screen.print_text(text::repeat(32, 178));
    }
    screen.set_colour(14);
    for (int k = 1; k <= 13; ++k) {
        screen.locate(6 + k, 49);
        screen.print_text(advert_lines[size_t(k - 1)]);
    }
    screen.locate(20, 49);
    screen.print_text(advert_lines[0]);
    // One point in the foreground colour (yellow by now), above the frame.
    screen.plot(Point::at(500, 10));
}

void Game::show_solution() {
    screen.paint(panel_seed, panel_colour, panel_line_colour);
    // No colour of its own: the rows come out in the foreground in force,
    // white after the clue panels printed last, yellow after this panel.
    for (int r = 1; r <= 13; ++r) {
        screen.locate(r + 5, 52);
        screen.print_text(solution_rows()[size_t(r - 1)], true);
    }

    // The red grid over the table.
    screen.draw_line(Point::at(410, 22), Point::at(621, 262), panel_line_colour, LineKind::box);
    screen.draw_line(Point::at(411, 23), Point::at(620, 261), panel_line_colour, LineKind::box);
    screen.draw_line(Point::at(410, 21), Point::at(621, 21), panel_line_colour);
    for (int x = 427; x <= 603; x += 16) {
        screen.draw_line(Point::at(x, 23), Point::at(x, 261), panel_line_colour);
    }
    for (int y : {41, 59, 78, 96, 114, 132, 150, 169, 187, 205, 224, 242}) {
        screen.draw_line(Point::at(411, y), Point::at(620, y), panel_line_colour);
    }

    // The grey black-square groups: an outline flooded from inside, or a box.
    struct Group {
        int x1, y1;
        std::string_view macro;  // "" for a filled box to (x2, y2)
        int x2 = 0, y2 = 0;
    };
    static constexpr Group groups[] = {
        {412, 24, "ta0c7 r31 d15 l16 d15 l15 u30 bf4 p7,7"},
        {508, 24, "", 523, 76},
        {619, 24, "c7 l31 d15 r16 d15 r15 u30 bg4 p7,7"},
        {460, 77, "c7 d31 r17 d16 r15 u16 r15 u16 l31 u15 l15 bf4 p7,7"},
        {570, 77, "c7 d31 l16 d16 l13 u16 l17 u16 r32 u15 r14 bg4 p7,7"},
        {412, 133, "", 458, 149},
        {572, 133, "", 618, 149},
        {460, 170, "c7 d30 r15 u16 r31 u15 l16 u15 l14 d15 l16 bf4 p7,7"},
        {570, 170, "c7 d30 l15 u16 l31 u15 r16 u15 r14 d15 r16 bg4 p7,7"},
        {412, 260, "c7 r31 u16 l16 u15 l15 d30 be4 p7,7"},
        {508, 206, "", 523, 260},
        {619, 260, "c7 l31 u16 r16 u15 r15 d30 bh4 p7,7"},
    };
    for (const Group& group : groups) {
        if (group.macro.empty()) {
            screen.draw_line(Point::at(group.x1, group.y1), Point::at(group.x2, group.y2),
                             board_colour, LineKind::filled_box);
        } else {
            // The macro starts at the plotted point and draws in pixel steps.
            screen.plot(Point::at(group.x1, group.y1), board_colour);
            screen.run_macro(group.macro);
        }
    }

    screen.locate(20, 56);
    screen.set_colour(4);
    screen.print_text(" Press Any Key.... ", true);
    wait_key();  // any key closes the panel; it is not looked at

    // Black out the table's columns, then flood everything connected to them
    // back to the board's grey; the grey around the panel stops the fill.
    for (int row = 20; row >= 6; --row) {
        screen.locate(row, 51);
        screen.print_text(text::repeat(29, ' '));
    }
    screen.paint(solution_clear_seed, board_colour, board_colour);
    draw_advert_panel();
    screen.set_colour(14);
}

}  // namespace tavik
