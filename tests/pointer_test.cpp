// A click on a white cell during play moves the cursor there exactly as the
// arrow keys would; every other click, and every click at another moment,
// does nothing at all.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <queue>
#include <string>

#include "grid_pattern.h"
#include "harness.h"
#include "pixels.h"
#include "puzzle/builtin.h"
#include "puzzle/cells.h"

namespace tavik::testing {
namespace {

// The grid as the board draws it, in logical units: the frame's inner edge
// (12,16)-(323,327) and a line every 24 units from x 35 and y 39. On screen
// x is as it is and y goes through the board's window.
int line_x(int k) {  // k = 0..13, 0 and 13 the frame's inner edges
    return k == 0 ? 12 : 11 + 24 * k;
}
int line_y(int k) {
    return board_y(k == 0 ? 16 : 15 + 24 * k);
}

std::string click(int x, int y) {
    return "<click:" + std::to_string(x) + "," + std::to_string(y) + ">";
}

// The shortest way of arrow keys from cell 1 to `target`, found through the
// successors of the built-in puzzle's cells.
std::string arrows_to(int target) {
    static const puzzle::CellTable t = puzzle::make_cell_table(puzzle::builtin_puzzle());
    const std::array<std::pair<const std::vector<int16_t>*, const char*>, 4> moves = {{
        {&t.up, "<Up>"},
        {&t.down, "<Down>"},
        {&t.left, "<Left>"},
        {&t.right, "<Right>"},
    }};
    std::map<int, std::string> way{{1, ""}};
    std::queue<int> next;
    next.push(1);
    while (!next.empty() && !way.count(target)) {
        const int cell = next.front();
        next.pop();
        for (const auto& [table, token] : moves) {
            const int to = (*table)[size_t(cell)];
            if (!way.count(to)) {
                way[to] = way[cell] + " " + token;
                next.push(to);
            }
        }
    }
    return way.at(target);
}

struct Played {
    ScopedTempDir dir;
    GameHarness h;
    explicit Played(const std::string& script) {
        h.keys(script);
        h.run();
    }
};

TEST(Pointer, AClickOnACellGivesTheScreenTheArrowKeysGive) {
    struct Case {
        const char* what;
        int row, column;
        int x, y;  // the click: a pixel inside the cell's white square
    };
    // Pixels a few inside each edge of a cell, in the white squares nearest
    // the grid's corners, and on either side of a grid line.
    const auto inside = [](int row, int column, int dx, int dy) {
        const int left = line_x(column - 1), right = line_x(column);
        const int top = line_y(row - 1), bottom = line_y(row);
        return std::pair{dx >= 0 ? left + dx : right + dx, dy >= 0 ? top + dy : bottom + dy};
    };
    std::vector<Case> cases;
    const auto add = [&](const char* what, int row, int column, int dx, int dy) {
        const auto [x, y] = inside(row, column, dx, dy);
        cases.push_back({what, row, column, x, y});
    };
    // The white squares that touch the frame nearest its corners.
    add("left edge, upper end", 3, 1, 1, 1);
    add("right edge, upper end", 3, 13, -1, 1);
    add("left edge, lower end", 11, 1, 1, -1);
    add("right edge, lower end", 11, 13, -1, -1);
    add("top edge, left end (cell 1 itself)", 1, 3, 1, 1);
    add("top edge, right end", 1, 11, -1, 1);
    add("bottom edge, left end", 13, 3, 2, -1);
    add("bottom edge, right end", 13, 11, -2, -1);
    add("left of the line between columns 3 and 4", 3, 3, -1, 8);
    add("right of the same line", 3, 4, 1, 8);
    add("above the line between rows 6 and 7", 6, 7, 10, -1);
    add("below the same line", 7, 7, 10, 1);
    add("a few pixels inside the left edge", 10, 5, 3, 9);
    add("a few pixels inside the right edge", 10, 5, -3, 9);
    add("a few pixels inside the top edge", 4, 11, 12, 3);
    add("a few pixels inside the bottom edge", 4, 11, 12, -3);
    for (const Case& c : cases) {
        ASSERT_TRUE(is_white(c.row, c.column)) << c.what;
        const int cell = pattern_cell(c.row, c.column);
        Played clicked("x " + click(c.x, c.y) + " <shot:s>");
        Played arrowed('x' + arrows_to(cell) + " <shot:s>");
        EXPECT_EQ(clicked.h.game.current_cell(), cell) << c.what;
        EXPECT_EQ(differing(clicked.h.shots.at("s"), arrowed.h.shots.at("s")), 0) << c.what;
    }

    // Next to a black square: the white neighbours of the first black square
    // with one on either side in its row.
    bool found = false;
    for (int r = 1; r <= 13 && !found; ++r) {
        for (int col = 2; col <= 12 && !found; ++col) {
            if (is_white(r, col)) continue;
            const int left = pattern_cell(r, col - 1);
            const int right = pattern_cell(r, col + 1);
            if (left == 0 || right == 0) continue;
            found = true;
            for (const auto& [cell, column, dx] :
                 {std::tuple{left, col - 1, -1}, {right, col + 1, 1}}) {
                const auto [x, y] = inside(r, column, dx, 5);
                Played clicked("x " + click(x, y) + " <shot:s>");
                Played arrowed('x' + arrows_to(cell) + " <shot:s>");
                EXPECT_EQ(clicked.h.game.current_cell(), cell);
                EXPECT_EQ(differing(clicked.h.shots.at("s"), arrowed.h.shots.at("s")), 0)
                    << "beside the black square in row " << r << ", column " << col;
            }
        }
    }
    EXPECT_TRUE(found);
}

TEST(Pointer, ClicksOffTheWhiteSquaresDrawNothing) {
    // A black square's middle, every kind of line, and places off the grid.
    ASSERT_FALSE(is_white(5, 5));
    const int black_x = (line_x(4) + line_x(5)) / 2;
    const int black_y = (line_y(4) + line_y(5)) / 2;
    const std::pair<int, int> points[] = {
        {black_x, black_y},
        {line_x(4), line_y(6) + 5},  // a vertical grid line
        {line_x(4) + 5, line_y(6)},  // a horizontal one
        {line_x(4), line_y(6)},      // where they cross
        {line_x(0), line_y(0) + 5},  // the frame's inner edge
        {11, line_y(0) + 5},         // the outer frame
        {line_x(13), line_y(12) + 5},
        {line_x(3) + 5, line_y(13)},
        {5, 5},      // the header
        {500, 300},  // the side panel
        {200, 440},  // the clue panels
        {639, 479},
    };
    Played before("x <shot:s>");
    for (const auto& [x, y] : points) {
        Played clicked("x " + click(x, y) + " <shot:s>");
        EXPECT_EQ(clicked.h.game.current_cell(), 1) << x << "," << y;
        EXPECT_EQ(clicked.h.shot_generations.at("s"), before.h.shot_generations.at("s"))
            << "drew something for a click at " << x << "," << y;
    }
}

TEST(Pointer, AClickAtAnyOtherMomentIsPassedOver) {
    // A cell well away from cell 1, which the click would otherwise reach.
    const std::string away = click(line_x(6) + 10, line_y(8) + 10);
    struct Case {
        const char* what;
        std::string with, without;  // the same keys with the click and without
    } const cases[] = {
        {"on the title screen", away + " x <shot:s>", "x <shot:s>"},
        {"under the solution panel", "x \\ " + away + " <shot:s> q <shot:t>",
         "x \\ <shot:s> q <shot:t>"},
        {"at the save prompt", "x <Esc> " + away + " <shot:s> n", "x <Esc> <shot:s> n"},
        {"at the continue-or-renew prompt", "x " + away + " <shot:s> c <shot:t>",
         "x <shot:s> c <shot:t>"},
    };
    for (const Case& c : cases) {
        ScopedTempDir dir;
        std::map<std::string, std::vector<uint8_t>> shots[2];
        int16_t cells[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            // The continue-or-renew prompt needs a board saved before.
            if (std::string(c.what).find("continue") != std::string::npos) {
                GameHarness saver;
                saver.keys("x a <Esc> y");
                saver.run();
            }
            GameHarness h;
            h.keys(i == 0 ? c.with : c.without);
            h.run();
            shots[i] = h.shots;
            cells[i] = h.game.current_cell();
        }
        EXPECT_EQ(cells[0], cells[1]) << c.what;
        for (const auto& [name, pixels] : shots[1]) {
            ASSERT_TRUE(shots[0].count(name)) << c.what << ": " << name;
            EXPECT_EQ(differing(shots[0].at(name), pixels), 0) << c.what << ": " << name;
        }
    }
}

}  // namespace
}  // namespace tavik::testing
