// The vector font and the clue-number labels. Glyphs are run on a blank
// screen and measured; the labels are drawn on a grey board and each one is
// found by its pixels inside the cell that the numbering gives it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/builtin_board.h"
#include "game/glyphs.h"
#include "grid_pattern.h"
#include "harness.h"
#include "pixels.h"

namespace tavik {
namespace {

using testing::board_y;
using testing::Ink;
using testing::ink_of;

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
    h.game.view.build_glyphs();
    EXPECT_EQ(h.game.view.glyphs[18], h.game.view.glyphs[16] + "f6");
    EXPECT_EQ(h.game.view.glyphs[0], "");
    for (int i = 1; i <= 26; ++i) {
        if (i != 18) {
            EXPECT_EQ(h.game.view.glyphs[size_t(i)], letter_glyph_texts[size_t(i)]);
        }
        // Every letter starts with a blind move right and stays in the cap box.
        EXPECT_EQ(h.game.view.glyphs[size_t(i)].substr(0, 2), "br") << i;
        const Drawn d = draw_alone(h.game.view.glyphs[size_t(i)]);
        SCOPED_TRACE(std::string(1, char('A' + i - 1)));
        EXPECT_GT(d.ink.count, 0);
        EXPECT_GE(d.ink.x1, 200);
        EXPECT_LE(d.ink.x2, 211);
        EXPECT_GE(d.ink.y1, 188);
        EXPECT_LE(d.ink.y2, 200);
    }
}

TEST(Glyphs, DigitsAreSixTallAndAdvanceToTheNextCharacter) {
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        const Drawn d = draw_alone(digit_glyphs[size_t(digit)]);
        EXPECT_GE(d.ink.x1, 200);
        EXPECT_LE(d.ink.x2, 204);
        EXPECT_EQ(d.ink.y1, 194);
        EXPECT_EQ(d.ink.y2, 200);  // drawn upward from the pen's row
        const int advance = digit == 1 ? 4 : digit == 4 ? 6 : 5;
        EXPECT_EQ(d.pen_x, 200 + advance);
        EXPECT_EQ(digit_advances[size_t(digit)], advance);
        EXPECT_EQ(d.pen_y, 200);
        // A digit never runs into the next one.
        EXPECT_LT(d.ink.x2, d.pen_x);
    }
}

TEST(Labels, RowTwoComposesItsNumbersAndMoves) {
    const auto& d = digit_glyphs;
    EXPECT_EQ(compose_label_line(label_lines[2]),
              "c0" + std::string(d[9]) + "br138" + std::string(d[1]) + std::string(d[0]) + "br87" +
                  std::string(d[1]) + std::string(d[1]));
    EXPECT_EQ(compose_label_line(label_lines[7]), "c0" + std::string(d[2]) + std::string(d[6]));
}

TEST(Labels, EachRowListsTheNumbersOfItsCellsLeftToRightAtTheirColumns) {
    const std::vector<int> numbered = testing::pattern_numbered_cells();
    int labels = 0;
    for (int row = 1; row <= 13; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const LabelLine& line = label_lines[size_t(row)];
        std::vector<std::pair<int, int>> expected;  // (number, column)
        for (int number = 1; number <= 50; ++number) {
            const puzzle::Square s = testing::pattern_square(numbered[size_t(number)]);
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

TEST(Labels, ExactlyTheNumberedCellsHaveALabel) {
    const std::vector<int> numbered = testing::pattern_numbered_cells();
    for (int cell = 1; cell <= 125; ++cell) {
        int number = 0;
        for (int n = 1; n <= 50; ++n)
            if (numbered[size_t(n)] == cell) number = n;
        CellLabel label;
        EXPECT_EQ(label_at(testing::pattern_square(cell), label), number != 0) << cell;
        if (number != 0) {
            EXPECT_EQ(label.number, number) << cell;
        }
    }
    // A square off the grid's rows has none.
    CellLabel label;
    EXPECT_FALSE(label_at({0, 3}, label));
    EXPECT_FALSE(label_at({14, 3}, label));
}

class BoardLabels : public ::testing::Test {
  protected:
    BoardLabels() {
        Screen& screen = h.screen;
        screen.set_mode(Mode::graphics);
        screen.run_macro("s8");  // the header's enlarged logo; the board viewport resets it
        screen.set_viewport(0, 59, 639, 479, 7);
        screen.set_window(0, 0, 639, 479);
        h.game.view.draw_clue_labels();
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
                if (y > board_y(testing::row_top(r)) && y < board_y(testing::row_top(r + 1)))
                    row = r;
            // A label that starts right on its cell's left line (46) draws its
            // first stroke over that line; no ink reaches any other line.
            for (int c = 1; c <= 13; ++c)
                if (x >= testing::column_left(c) && x < testing::column_left(c + 1)) column = c;
            ASSERT_TRUE(row && column)
                << "ink off the squares or on a grid line at " << x << "," << y;
            by_square[{row, column}].insert({x, y});
        }
    }
    EXPECT_EQ(by_square.size(), 50u);
    const std::vector<int> numbered = testing::pattern_numbered_cells();

    for (int number = 1; number <= 50; ++number) {
        const puzzle::Square s = testing::pattern_square(numbered[size_t(number)]);
        SCOPED_TRACE("label " + std::to_string(number));
        const auto found = by_square.find({s.row, s.column});
        ASSERT_NE(found, by_square.end());
        Ink box;
        for (auto [x, y] : found->second) box.add(x, y);
        const int left = testing::column_left(s.column);
        EXPECT_GE(box.x1, left);
        EXPECT_LE(box.x1, left + 3);
        const int top = s.row == 1 ? 16 : testing::row_top(s.row);  // the inner frame for row 1
        EXPECT_EQ(box.y2, board_y(top + (s.row <= 8 ? 9 : 10)));

        // The pixels are those of the number's digits, drawn on their own.
        std::string digits;
        for (char d : std::to_string(number)) digits += digit_glyphs[size_t(d - '0')];
        ErrorTrap errors;
        Screen alone{errors};
        alone.plot(Point::at(100, 100), 0);
        alone.run_macro("c1" + digits);
        std::set<std::pair<int, int>> expected, actual;
        const Ink a = ink_of(alone, 1);
        for (int y = a.y1; y <= a.y2; ++y)
            for (int x = a.x1; x <= a.x2; ++x)
                if (alone.pixel(x, y) == 1) expected.insert({x - a.x1, y - a.y2});
        for (auto [x, y] : found->second) actual.insert({x - box.x1, y - box.y2});
        EXPECT_EQ(actual, expected);
    }
}

}  // namespace
}  // namespace tavik
