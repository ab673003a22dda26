// The board screen as it stands after start: the header, the framed grid
// with its black squares, the caption beside it, the help panel and the
// frames of the clue panels. Positions are logical coordinates mapped
// through the two windows: header y x 55 / 479, board 59 + y x 420 / 479,
// both rounded halves to even.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/art.h"
#include "grid_pattern.h"
#include "harness.h"
#include "pixels.h"
#include "screen/text.h"
#include "screen_reading.h"

namespace tavik::testing {
namespace {

struct Shot {
    std::vector<uint8_t> pixels;
    int operator()(int x, int y) const { return pixels[size_t(y) * screen_width + size_t(x)]; }
    // For the text readers, which take their pixel source by value.
    auto reader() const {
        return [this](int x, int y) { return (*this)(x, y); };
    }
};

// The board after start, with no save file: the cursor on cell 1.
class BoardScreen : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ScopedTempDir dir;
        GameHarness h;
        h.keys("x <shot:board>");
        h.run();
        board = new Shot{h.shots.at("board")};
    }
    static void TearDownTestSuite() {
        delete board;
        board = nullptr;
    }
    static Shot* board;
};
Shot* BoardScreen::board = nullptr;

TEST_F(BoardScreen, HeaderIsWhiteButForLogoBarAndGreenTitleLinesAndTheGapIsBlack) {
    const Shot& s = *board;
    const int bar_top = header_y(380), bar_bottom = header_y(472);
    ASSERT_EQ(bar_top, 44);
    ASSERT_EQ(bar_bottom, 54);
    int red = 0;
    for (int y = 0; y <= 55; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const bool title_cells = y >= 16 && y < 48 && x >= 8 * 44 && x < 8 * 79;
            if (title_cells) continue;  // read back as text below
            const bool in_bar = x >= 80 && x <= 248 && y >= bar_top && y <= bar_bottom;
            if (in_bar) {
                ASSERT_EQ(s(x, y), 1) << x << "," << y;
            } else if (s(x, y) == 4) {
                // The logo: left of the bar's end, down to the first letter's start row.
                EXPECT_LE(x, 248) << y;
                EXPECT_LE(y, header_y(460)) << x;
                ++red;
            } else {
                ASSERT_EQ(s(x, y), 15) << x << "," << y;
            }
        }
    }
    EXPECT_GT(red, 2000) << "five filled letters";
    EXPECT_EQ(read_text(s.reader(), 2, 45, 35, 2), "  The  VOXTARILE Crossword Puzzle  ");
    EXPECT_EQ(read_text(s.reader(), 3, 45, 35, 2),
              "    " + std::string(issue_label) + "    " + std::string(issue_date) + "    ");
    for (int y = 56; y <= 58; ++y)
        for (int x = 0; x < screen_width; ++x) ASSERT_EQ(s(x, y), 0) << x << "," << y;
}

// The inside of square (row, column), between its lines: the frame is two
// pixels thick (11 and 12, 323 and 324; rows of logical 15 and 16, 327 and
// 328), the grid lines lie every 24 units from x 35 and y 39.
struct Box {
    int x1, y1, x2, y2;
};
Box interior(int row, int column) {
    const int left = column == 1 ? 12 : 11 + 24 * (column - 1);
    const int right = column == 13 ? 323 : 11 + 24 * column;
    const int top = row == 1 ? board_y(16) : board_y(15 + 24 * (row - 1));
    const int bottom = row == 13 ? board_y(327) : board_y(15 + 24 * row);
    return {left + 1, top + 1, right - 1, bottom - 1};
}

TEST_F(BoardScreen, BlackSquaresAreFilledAndWhiteSquaresUntouched) {
    const Shot& s = *board;
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            SCOPED_TRACE("square " + std::to_string(r) + "," + std::to_string(c));
            const Box b = interior(r, c);
            ASSERT_LT(b.x1, b.x2);
            ASSERT_LT(b.y1, b.y2);
            for (int y = b.y1; y <= b.y2; ++y) {
                for (int x = b.x1; x <= b.x2; ++x) {
                    if (!is_white(r, c)) {
                        ASSERT_EQ(s(x, y), 0) << x << "," << y;
                        continue;
                    }
                    // Clue numbers (black) stand top left, the cursor (red)
                    // low in cell 1; the lower right part is plain grey.
                    ASSERT_TRUE(s(x, y) == 7 || s(x, y) == 0 || s(x, y) == 4) << x << "," << y;
                    if (x >= b.x1 + 12 && y >= b.y1 + 11 && s(x, y) != 4) {
                        ASSERT_EQ(s(x, y), 7) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(BoardScreen, FrameAndGridLinesAndTheSharedBottomLine) {
    const Shot& s = *board;
    const int top = board_y(15), bottom = board_y(328);
    ASSERT_EQ(top, 72);
    ASSERT_EQ(bottom, 347);
    for (int x = 11; x <= 324; ++x) {
        for (int y : {top, board_y(16), board_y(327), bottom})
            ASSERT_EQ(s(x, y), 0) << x << "," << y;
        for (int k = 1; k <= 12; ++k) ASSERT_EQ(s(x, board_y(15 + 24 * k)), 0) << x << "," << k;
    }
    for (int y = top; y <= bottom; ++y) {
        for (int x : {11, 12, 323, 324}) ASSERT_EQ(s(x, y), 0) << x << "," << y;
        for (int k = 1; k <= 12; ++k) ASSERT_EQ(s(11 + 24 * k, y), 0) << k << "," << y;
    }
    // The line at 327 is the frame's inner edge: the pixel row above it and
    // the column left of the inner right edge stay grey in white squares.
    ASSERT_EQ(board_y(15 + 24 * 13), board_y(327));
    for (int x = interior(13, 3).x1; x <= interior(13, 3).x2; ++x)
        EXPECT_EQ(s(x, board_y(327) - 1), 7) << x;
    for (int y = interior(3, 13).y1 + 11; y <= interior(3, 13).y2; ++y)
        EXPECT_EQ(s(322, y), 7) << y;
    // Outside the frame the board is grey.
    for (int y = 59; y < top; ++y)
        for (int x = 0; x <= 340; ++x) ASSERT_EQ(s(x, y), 7) << x << "," << y;
}

TEST_F(BoardScreen, CaptionStandsBetweenGridAndPanelReadingDownward) {
    const Shot& s = *board;
    int first = screen_height, last = -1, mark_last = -1, text_first = screen_height;
    for (int y = 59; y < screen_height; ++y) {
        for (int x = 325; x <= 351; ++x) {
            if (s(x, y) != 4) continue;
            first = std::min(first, y), last = std::max(last, y);
            // Only the mark (14 units) reaches beyond the characters' 8 units.
            if (x > 326 + 8) mark_last = std::max(mark_last, y);
            if (x <= 326 + 8 && y > board_y(68) + 18) text_first = std::min(text_first, y);
        }
    }
    EXPECT_EQ(first, board_y(68));
    EXPECT_EQ(last, board_y(68) + 175);
    EXPECT_LT(mark_last, text_first) << "the mark comes first, at the top";
    EXPECT_GT(last - text_first, 100);
}

TEST_F(BoardScreen, HelpPanelAndClueFramesWithRow26LeftGrey) {
    const Shot& s = *board;
    // Each help row: the text, and which characters are yellow (y) rather than grey.
    struct Row {
        int row;
        std::string text, yellow;
    };
    const std::string arrows = {char(27), char(24), char(25), char(26)};
    const Row help[] = {
        {23, " Use ArrowKeys " + arrows + " To Move Cursor ",
         std::string(15, ' ') + "yyyy" + std::string(16, ' ')},
        {24, "   Type/Over-type Any Character    ", ""},
        {25, std::string(35, ' '), ""},
        {26, "    Spacebar To Erase Character    ", "    yyyyyyyy"},
        {27, "      \\ or / To See Solution       ", "      y    y"},
        {28, std::string(35, ' '), ""},
        {29, "             Esc To Quit           ", "             yyy"},
    };
    for (const Row& r : help) {
        for (int i = 0; i < 35; ++i) {
            const bool yellow = size_t(i) < r.yellow.size() && r.yellow[size_t(i)] == 'y';
            EXPECT_TRUE(
                cell_shows(s.reader(), r.row, 45 + i, uint8_t(r.text[size_t(i)]), yellow ? 14 : 7))
                << "row " << r.row << " column " << 45 + i;
        }
    }

    using text::chr;
    using text::repeat;
    auto top = [](std::string_view caption, int before, int after) {
        return ' ' + chr(201) + repeat(2, 205) + chr(203) + repeat(before, 205) + chr(181) +
               std::string(caption) + chr(198) + repeat(after, 205) + chr(187) + " ";
    };
    const std::string bottom =
        ' ' + chr(200) + repeat(2, 205) + chr(202) + repeat(33, 205) + chr(188) + " ";
    EXPECT_EQ(read_text(s.reader(), 23, 2, 40, 2), top("Across", 8, 17));
    EXPECT_EQ(read_text(s.reader(), 25, 2, 40, 2), bottom);
    EXPECT_EQ(read_text(s.reader(), 27, 2, 40, 2), top("Down", 9, 18));
    EXPECT_EQ(read_text(s.reader(), 29, 2, 40, 2), bottom);
    for (int row : {24, 28}) {
        EXPECT_EQ(read_text(s.reader(), row, 2, 2, 2), ' ' + chr(186));
        EXPECT_EQ(read_text(s.reader(), row, 6, 1, 2), chr(186));
        EXPECT_EQ(read_text(s.reader(), row, 40, 2, 2), chr(186) + " ");
    }

    // Row 26 (pixels 400..415) at columns 2..41 (x 8..327) is not printed.
    for (int y = 400; y <= 415; ++y)
        for (int x = 8; x <= 327; ++x) ASSERT_EQ(s(x, y), 7) << x << "," << y;
}

}  // namespace
}  // namespace tavik::testing
