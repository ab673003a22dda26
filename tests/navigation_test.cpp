// The arrow keys' successors, as the built-in puzzle's cell table has them,
// checked against moves walked here over the picture of the black squares,
// and the moves and place_cursor on a game.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "grid_pattern.h"
#include "harness.h"
#include "puzzle/builtin.h"
#include "puzzle/cells.h"
#include "screen_reading.h"

namespace tavik {
namespace {

using testing::is_white;

// From (r, c), step (dr, dc) with wrap-around inside the grid until a white square.
int walk(int r, int c, int dr, int dc) {
    int cell_of[14][14] = {};
    int n = 0;
    for (int i = 1; i <= 13; ++i)
        for (int j = 1; j <= 13; ++j)
            if (is_white(i, j)) cell_of[i][j] = ++n;
    do {
        r = (r - 1 + dr + 13) % 13 + 1;
        c = (c - 1 + dc + 13) % 13 + 1;
    } while (!is_white(r, c));
    return cell_of[r][c];
}

TEST(Successors, AllFourTablesMatchAWalkOverTheGrid) {
    const puzzle::CellTable t = puzzle::make_cell_table(puzzle::builtin_puzzle());
    struct Direction {
        const std::vector<int16_t>& table;
        int dr, dc;
        const char* name;
    };
    const Direction directions[] = {{t.right, 0, 1, "right"},
                                    {t.left, 0, -1, "left"},
                                    {t.down, 1, 0, "down"},
                                    {t.up, -1, 0, "up"}};
    int checked = 0;
    for (const Direction& d : directions) {
        int cell = 0;
        for (int r = 1; r <= 13; ++r) {
            for (int c = 1; c <= 13; ++c) {
                if (!is_white(r, c)) continue;
                ++cell;
                EXPECT_EQ(d.table[size_t(cell)], walk(r, c, d.dr, d.dc))
                    << d.name << " from " << cell;
                EXPECT_NE(d.table[size_t(cell)], cell) << d.name;  // no move stays put
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 500);
    for (size_t cell = 1; cell <= 125; ++cell) {
        EXPECT_EQ(t.left[size_t(t.right[cell])], int(cell));
        EXPECT_EQ(t.up[size_t(t.down[cell])], int(cell));
    }
}

class Moves : public ::testing::Test {
  protected:
    Moves() {
        game.fill_clues();
        game.follow_clues = 1;
        go_to(1);
    }
    void go_to(int cell) {
        game.take(board::Edit::cursor_to(cell, board::Direction::across));
        game.place_cursor();
    }
    void press(char direction) {
        switch (direction) {
            case 'R':
                game.move_right();
                break;
            case 'L':
                game.move_left();
                break;
            case 'D':
                game.move_down();
                break;
            case 'U':
                game.move_up();
                break;
        }
    }

    testing::GameHarness h;
    Game& game = h.game;
};

TEST_F(Moves, WrapAroundsAndSkippedBlackSquares) {
    struct Case {
        int from;
        char direction;
        int to;
    };
    const Case cases[] = {
        {8, 'R', 1},   {1, 'L', 8},   {125, 'R', 118}, {44, 'R', 45},  {45, 'R', 46},
        {46, 'L', 45}, {90, 'D', 36}, {36, 'U', 90},   {22, 'D', 52},  {52, 'U', 22},
        {119, 'D', 2}, {2, 'U', 119}, {18, 'R', 9},    {107, 'R', 96}, {96, 'L', 107},
    };
    for (const Case& c : cases) {
        go_to(c.from);
        press(c.direction);
        EXPECT_EQ(game.current_cell(), c.to) << c.from << " " << c.direction;
        // The anchor of the cell's square: 10 units right of its column's
        // left line, 20 below its row's top line (21 from row 8).
        const puzzle::Square s = testing::pattern_square(c.to);
        EXPECT_EQ(game.view.cursor_x, testing::column_left(s.column) + 10);
        EXPECT_EQ(game.view.cursor_y, testing::row_top(s.row) + (s.row <= 7 ? 20 : 21));
    }
}

TEST_F(Moves, SevenPressesGoRoundRowSevenAndColumnSeven) {
    for (auto [start, direction] : {std::pair{60, 'R'}, {60, 'L'}, {36, 'D'}, {36, 'U'}}) {
        go_to(start);
        std::set<int> visited;
        for (int i = 0; i < 7; ++i) {
            press(direction);
            visited.insert(game.current_cell());
        }
        EXPECT_EQ(game.current_cell(), start) << direction;
        EXPECT_EQ(visited.size(), 7u) << direction;
    }
}

TEST_F(Moves, AMoveShowsTheNewCellsAcrossClueNumber) {
    go_to(44);
    EXPECT_EQ(testing::read_text(h.screen, 24, 4, 2, 14), "19");
    press('R');
    EXPECT_EQ(game.current_cell(), 45);
    EXPECT_EQ(testing::read_text(h.screen, 24, 4, 2, 14), "  ");
    EXPECT_EQ(testing::read_text(h.screen, 28, 4, 2, 15), "17");
    press('R');
    EXPECT_EQ(game.current_cell(), 46);
    EXPECT_EQ(testing::read_text(h.screen, 24, 4, 2, 14), "20");
}

TEST_F(Moves, AMoveRedrawsTheCursorAndLeavesTheLettersAlone) {
    game.take(board::Edit::set(1, "Q"));
    go_to(1);
    press('R');
    EXPECT_EQ(game.current_cell(), 2);
    // The underline is under cell 2 and gone from cell 1 (no window: anchors are pixels).
    EXPECT_EQ(h.screen.pixel(93 + 6, 35), 4);
    EXPECT_NE(h.screen.pixel(69 + 6, 35), 4);
    for (int cell = 1; cell <= 125; ++cell)
        EXPECT_EQ(game.board().entry(cell), cell == 1 ? "Q" : "");
}

TEST_F(Moves, PlacingWithoutFollowingLeavesTheCluesAlone) {
    go_to(11);
    game.follow_clues = 0;
    go_to(61);
    EXPECT_EQ(game.view.cursor_x, 117);
    EXPECT_EQ(game.view.cursor_y, 179);
    EXPECT_EQ(game.across_index, 3);
    EXPECT_EQ(game.down_index, 2);
    EXPECT_EQ(testing::read_text(h.screen, 28, 4, 2, 15), " 2");
}

TEST_F(Moves, ACellOffTheBoardIsRefusedAndNothingMoves) {
    go_to(61);
    for (int bad : {0, 126, -1, 32767}) {
        EXPECT_FALSE(game.apply(board::Edit::cursor_to(bad, board::Direction::across))) << bad;
        game.place_cursor();
        EXPECT_EQ(game.current_cell(), 61) << bad;
        EXPECT_EQ(game.view.cursor_x, 117) << bad;
        EXPECT_EQ(game.view.cursor_y, 179) << bad;
        EXPECT_EQ(game.across_index, 15) << bad;
        EXPECT_EQ(game.down_index, 0) << bad;
    }
}

}  // namespace
}  // namespace tavik
