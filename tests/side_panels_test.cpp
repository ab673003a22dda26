// The panel right of the grid: the advert panel after start, the solution
// table shown on "\" or "/", its colours, and the board as it was once the
// table is closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/art.h"
#include "grid_pattern.h"
#include "harness.h"
#include "pixels.h"
#include "puzzle/content.h"
#include "screen/font.h"
#include "screen/text.h"
#include "screen_reading.h"

namespace tavik::testing {
namespace {

using Pixels = std::vector<uint8_t>;

struct Shots {
    ScopedTempDir dir;
    GameHarness h;
    explicit Shots(std::string_view script) {
        h.keys(script);
        h.run();
    }
    const Pixels& operator[](const std::string& name) const { return h.shots.at(name); }
};

TEST(AdvertPanel, FrameGreenDottedFieldYellowTextAndThePoint) {
    Shots shots("x <shot:board>");
    const auto s = reader(shots["board"]);
    const int top = board_y(15), bottom = board_y(328);
    for (int y = top; y <= bottom; ++y) {
        for (int x = 352; x <= 630; ++x) {
            const bool outer = x == 352 || x == 630 || y == top || y == bottom;
            const bool inner = (x == 353 || x == 629 || y == board_y(16) || y == board_y(327)) &&
                               x >= 353 && x <= 629 && y >= board_y(16) && y <= board_y(327);
            // The dotted field: text rows 6..21 (y 80..335), columns 46..77 (x 360..623).
            const bool field = y >= 80 && y <= 335 && x >= 360 && x <= 623;
            if (outer || inner) {
                ASSERT_EQ(s(x, y), 4) << x << "," << y;
            } else if (!field) {
                ASSERT_EQ(s(x, y), 2) << x << "," << y;
            }
        }
        for (int x = 631; x < screen_width; ++x) ASSERT_EQ(s(x, y), 7) << x << "," << y;
    }
    for (int row = 6; row <= 21; ++row) {
        for (int column = 46; column <= 77; ++column) {
            const bool box = row >= 7 && row <= 20 && column >= 49 && column <= 74;
            if (!box) {
                EXPECT_TRUE(cell_shows(s, row, column, 178, 2)) << row << "," << column;
            }
        }
    }
    for (int k = 1; k <= 13; ++k) {
        EXPECT_EQ(read_text(s, 6 + k, 49, 26, 14), advert_lines[size_t(k - 1)]) << k;
    }
    EXPECT_EQ(read_text(s, 20, 49, 26, 14), std::string(26, ' '));
    EXPECT_EQ(read_text(s, 9, 49, 26, 14), "   MARKETING EXECUTIVES   ");
    EXPECT_EQ(s(500, board_y(10)), 14) << "the yellow point above the frame";
}

// Whether text cell (row, column) shows `code` in `colour`: every pixel of
// the glyph in that colour and no other pixel in it. The red table lines and
// the edges of the grey groups may run through the blank rows of a cell.
template <typename PixelAt>
bool letter_shows(PixelAt s, int row, int column, int code, int colour) {
    for (int dy = 0; dy < 16; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            const bool ink = (cp437_font[size_t(code)][size_t(dy)] >> (7 - dx)) & 1;
            if ((s(8 * (column - 1) + dx, 16 * (row - 1) + dy) == colour) != ink) return false;
        }
    }
    return true;
}

TEST(SolutionPanel, EveryBlackSquareIsGreyAndEveryLetterShows) {
    Shots shots("x \\ <shot:table> x");
    const auto s = reader(shots["table"]);
    int black_squares = 0;
    for (int r = 1; r <= 13; ++r) {
        const std::string_view solved = puzzle::solution_grid[size_t(r - 1)];
        for (int k = 1; k <= 13; ++k) {
            SCOPED_TRACE("square " + std::to_string(r) + "," + std::to_string(k));
            // Solution row r is printed at text row r + 5 from column 52;
            // its character 2k stands in column 51 + 2k.
            const int row = r + 5, column = 51 + 2 * k;
            int grey = 0, white = 0;
            for (int dy = 0; dy < 16; ++dy) {
                for (int dx = 0; dx < 8; ++dx) {
                    const int p = s(8 * (column - 1) + dx, 16 * (row - 1) + dy);
                    grey += p == 7;
                    white += p == 15;
                }
            }
            if (is_white(r, k)) {
                // (The solution rows' own test insists on a letter in every white square.)
                const char solved_letter = solved.size() == 13 ? solved[size_t(k - 1)] : ' ';
                const int letter =
                    solved_letter >= 'A' && solved_letter <= 'Z' ? solved_letter : ' ';
                EXPECT_TRUE(letter_shows(s, row, column, letter, 15)) << "the letter is covered";
            } else {
                ++black_squares;
                EXPECT_EQ(white, 0) << "the block character still shows";
                EXPECT_GE(grey, 8 * 15) << "not covered by a grey group";
            }
        }
    }
    EXPECT_EQ(black_squares, 44);
    EXPECT_EQ(read_text(s, 20, 56, 19, 4), " Press Any Key.... ");
    // The red top edge, three lines thick, from x 410 to 621.
    for (int x = 411; x <= 620; ++x)
        for (int y : {board_y(21), board_y(22), board_y(23)})
            ASSERT_EQ(s(x, y), 4) << x << "," << y;
}

TEST(SolutionPanel, RedGridLinesRunBetweenTheTablesColumnsAndRows) {
    Shots shots("x \\ <shot:table> x");
    const auto s = reader(shots["table"]);
    // Inside the doubled frame only the grid lines are red or grey from end
    // to end: every table column and row holds letters on black.
    const int x1 = 412, x2 = 619, y1 = board_y(24), y2 = board_y(260);
    auto red_or_grey = [&](int x, int y) { return s(x, y) == 4 || s(x, y) == 7; };
    std::vector<int> columns, rows;
    for (int x = x1; x <= x2; ++x) {
        bool all = true;
        for (int y = y1; y <= y2 && all; ++y) all = red_or_grey(x, y);
        if (all) columns.push_back(x);
    }
    for (int y = y1; y <= y2; ++y) {
        bool all = true;
        for (int x = x1; x <= x2 && all; ++x) all = red_or_grey(x, y);
        if (all) rows.push_back(y);
    }
    // Vertical lines 3 pixels into the blank separators (text columns 54, 56,
    // ..., 76); horizontal ones on the last pixel row of text rows 6..17.
    std::vector<int> expected_columns, expected_rows;
    for (int column = 54; column <= 76; column += 2)
        expected_columns.push_back(8 * (column - 1) + 3);
    for (int y : {41, 59, 78, 96, 114, 132, 150, 169, 187, 205, 224, 242})
        expected_rows.push_back(board_y(y));
    EXPECT_EQ(columns, expected_columns);
    EXPECT_EQ(rows, expected_rows);
    for (size_t i = 0; i < expected_rows.size(); ++i)
        EXPECT_EQ(expected_rows[i], 16 * int(i + 6) - 1) << "text row " << i + 6;
}

TEST(SolutionPanel, WhiteAfterACursorPlacementYellowWhenShownAgain) {
    Shots shots(
        "x \\ <shot:first> x \\ <shot:second> x <Right> \\ <shot:moved> x / <shot:again> x");
    auto count = [](const Pixels& p, int colour) {
        int n = 0;
        for (int y = 16 * 5; y < 16 * 18; ++y)     // text rows 6..18
            for (int x = 8 * 51; x < 8 * 78; ++x)  // columns 52..78
                n += p[size_t(y) * screen_width + size_t(x)] == colour;
        return n;
    };
    EXPECT_GT(count(shots["first"], 15), 100);
    EXPECT_EQ(count(shots["first"], 14), 0);
    EXPECT_EQ(count(shots["second"], 15), 0);
    EXPECT_EQ(count(shots["second"], 14), count(shots["first"], 15));
    EXPECT_EQ(count(shots["moved"], 15), count(shots["first"], 15));
    EXPECT_EQ(count(shots["again"], 14), count(shots["first"], 15)) << "\"/\" shows the same table";

    // Apart from the colour of the rows, the second showing is the first.
    Pixels recoloured = shots["second"];
    for (int y = 16 * 5; y < 16 * 18; ++y)
        for (int x = 8 * 51; x < 8 * 78; ++x) {
            uint8_t& p = recoloured[size_t(y) * screen_width + size_t(x)];
            if (p == 14) p = 15;
        }
    EXPECT_EQ(differing(recoloured, shots["first"]), 0);
}

TEST(SolutionPanel, ClosingLeavesTheBoardAsItWasAndTheKeyDoesNothingElse) {
    // A letter on the board and the cursor moved, so that more than the
    // empty start is at stake; the closing keys are a letter and an arrow.
    Shots shots("x q <Right> <shot:before> \\ <shot:table> k <shot:after> / <Up> <shot:again>");
    EXPECT_NE(differing(shots["before"], shots["table"]), 0);
    EXPECT_EQ(differing(shots["before"], shots["after"]), 0);
    EXPECT_EQ(differing(shots["before"], shots["again"]), 0);
    const Game& game = shots.h.game;
    EXPECT_EQ(game.current_cell(), 2);
    EXPECT_EQ(game.board().entry(1), "Q");
    EXPECT_EQ(game.board().entry(2), "");
}

}  // namespace
}  // namespace tavik::testing
