// The vector font and the clue-number labels. Glyphs are run on a blank
// screen and measured; the labels are drawn on a grey board and each one is
// found by its pixels inside the cell that the numbering gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "puzzle/clues.h"
#include "puzzle/glyphs.h"
#include "puzzle/grid.h"

namespace tavik {
namespace {

struct Ink {
    int count = 0;
    int xmin = 9999, xmax = -9999, ymin = 9999, ymax = -9999;
};

Ink ink_of(const Screen& screen, int colour) {
    Ink ink;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (screen.pixel(x, y) != colour) continue;
            ++ink.count;
            ink.xmin = std::min(ink.xmin, x);
            ink.xmax = std::max(ink.xmax, x);
            ink.ymin = std::min(ink.ymin, y);
            ink.ymax = std::max(ink.ymax, y);
        }
    }
    return ink;
}

// Runs `macro` in colour 1 from (200, 200) on a black screen.
struct Drawn {
    Ink ink;
    int pen_x, pen_y;
};
Drawn draw_alone(std::string_view macro) {
    ErrorTrap errors;
    Screen screen{errors};
    screen.set_mode(Mode::graphics);
    screen.plot(Point::at(200, 200), 0);
    screen.run_macro("c1" + std::string(macro));
    return {ink_of(screen, 1), screen.state().px, screen.state().py};
}

TEST(Glyphs, BuildGlyphsFillsAllLettersAndFormsRFromP) {
    testing::GameHarness h;
    h.game.build_glyphs();
    EXPECT_EQ(h.game.glyphs[18], h.game.glyphs[16] + "f6");
    EXPECT_EQ(h.game.glyphs[0], "");
    for (int i = 1; i <= 26; ++i) {
        if (i != 18) {
            EXPECT_EQ(h.game.glyphs[size_t(i)], puzzle::letter_glyph_texts[size_t(i)]);
        }
        // Every letter starts with a blind move right and stays in the cap box.
        EXPECT_EQ(h.game.glyphs[size_t(i)].substr(0, 2), "br") << i;
        const Drawn d = draw_alone(h.game.glyphs[size_t(i)]);
        SCOPED_TRACE(std::string(1, char('A' + i - 1)));
        EXPECT_GT(d.ink.count, 0);
        EXPECT_GE(d.ink.xmin, 200);
        EXPECT_LE(d.ink.xmax, 211);
        EXPECT_GE(d.ink.ymin, 188);
        EXPECT_LE(d.ink.ymax, 200);
    }
}

TEST(Glyphs, DigitsAreSixTallAndAdvanceToTheNextCharacter) {
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        const Drawn d = draw_alone(puzzle::digit_glyphs[size_t(digit)]);
        EXPECT_GE(d.ink.xmin, 200);
        EXPECT_LE(d.ink.xmax, 204);
        EXPECT_EQ(d.ink.ymin, 194);
        EXPECT_EQ(d.ink.ymax, 200);  // drawn upward from the pen's row
        const int advance = digit == 1 ? 4 : digit == 4 ? 6 : 5;
        EXPECT_EQ(d.pen_x, 200 + advance);
        EXPECT_EQ(d.pen_y, 200);
        // A digit never runs into the next one.
        EXPECT_LT(d.ink.xmax, d.pen_x);
    }
}

TEST(Labels, RowTwoComposesItsNumbersAndMoves) {
    const auto& d = puzzle::digit_glyphs;
    EXPECT_EQ(puzzle::compose_label_line(puzzle::label_lines[2]),
              "c0" + std::string(d[9]) + "br138" + std::string(d[1]) + std::string(d[0]) + "br87" +
                  std::string(d[1]) + std::string(d[1]));
    EXPECT_EQ(puzzle::compose_label_line(puzzle::label_lines[7]),
              "c0" + std::string(d[2]) + std::string(d[6]));
}

TEST(Labels, EachRowListsTheNumbersOfItsCellsLeftToRightAtTheirColumns) {
    int labels = 0;
    for (int row = 1; row <= 13; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const puzzle::LabelLine& line = puzzle::label_lines[size_t(row)];
        std::vector<std::pair<int, int>> expected;  // (number, column)
        for (int number = 1; number <= 50; ++number) {
            const puzzle::Square s = puzzle::cell_squares[puzzle::numbered_cells[number]];
            if (s.row == row) expected.push_back({number, s.column});
        }
        std::vector<std::pair<int, int>> listed;
        for (int i = 0; i < line.count; ++i)
            listed.push_back({line.numbers[size_t(i)], line.columns[size_t(i)]});
        EXPECT_EQ(listed, expected);
        labels += line.count;
    }
    EXPECT_EQ(labels, 50);
}

// The board's pixel row of a logical y.
int board_row(int y) {
    return 59 + int(std::nearbyint(y * 420.0 / 479.0));
}

class BoardLabels : public ::testing::Test {
  protected:
    BoardLabels() {
        Screen& screen = h.screen;
        screen.set_mode(Mode::graphics);
        screen.run_macro("s8");  // the header's enlarged logo; the board viewport resets it
        screen.set_viewport(0, 59, 639, 479, 7);
        screen.set_window(0, 0, 639, 479);
        h.game.draw_clue_labels();
    }
    testing::GameHarness h;
};

TEST_F(BoardLabels, FiftyLabelsEachJustInsideTheTopLeftOfItsCell) {
    EXPECT_EQ(h.screen.state().foreground, 7);
    // Label pixels (colour 0; nothing else is black on this board) by square.
    std::map<std::pair<int, int>, std::set<std::pair<int, int>>> by_square;
    for (int y = 59; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const int colour = h.screen.pixel(x, y);
            if (colour == 7) continue;
            ASSERT_EQ(colour, 0) << x << "," << y;
            int row = 0, column = 0;
            for (int r = 1; r <= 13; ++r)
                if (y > board_row(puzzle::row_top(r)) && y < board_row(puzzle::row_top(r + 1)))
                    row = r;
            // A label that starts right on its cell's left line (46) draws its
            // first stroke over that line; no ink reaches any other line.
            for (int c = 1; c <= 13; ++c)
                if (x >= puzzle::column_left(c) && x < puzzle::column_left(c + 1)) column = c;
            ASSERT_TRUE(row && column)
                << "ink off the squares or on a grid line at " << x << "," << y;
            by_square[{row, column}].insert({x, y});
        }
    }
    EXPECT_EQ(by_square.size(), 50u);

    for (int number = 1; number <= 50; ++number) {
        const puzzle::Square s = puzzle::cell_squares[puzzle::numbered_cells[number]];
        SCOPED_TRACE("label " + std::to_string(number));
        const auto found = by_square.find({s.row, s.column});
        ASSERT_NE(found, by_square.end());
        Ink box;
        for (auto [x, y] : found->second) {
            box.xmin = std::min(box.xmin, x);
            box.xmax = std::max(box.xmax, x);
            box.ymin = std::min(box.ymin, y);
            box.ymax = std::max(box.ymax, y);
        }
        const int left = puzzle::column_left(s.column);
        EXPECT_GE(box.xmin, left);
        EXPECT_LE(box.xmin, left + 3);
        const int top = s.row == 1 ? 16 : puzzle::row_top(s.row);  // the inner frame for row 1
        EXPECT_EQ(box.ymax, board_row(top + (s.row <= 8 ? 9 : 10)));

        // The pixels are those of the number's digits, drawn on their own.
        std::string digits;
        for (char d : std::to_string(number)) digits += puzzle::digit_glyphs[size_t(d - '0')];
        ErrorTrap errors;
        Screen alone{errors};
        alone.plot(Point::at(100, 100), 0);
        alone.run_macro("c1" + digits);
        std::set<std::pair<int, int>> expected, actual;
        const Ink a = ink_of(alone, 1);
        for (int y = a.ymin; y <= a.ymax; ++y)
            for (int x = a.xmin; x <= a.xmax; ++x)
                if (alone.pixel(x, y) == 1) expected.insert({x - a.xmin, y - a.ymax});
        for (auto [x, y] : found->second) actual.insert({x - box.xmin, y - box.ymax});
        EXPECT_EQ(actual, expected);
    }
}

}  // namespace
}  // namespace tavik
