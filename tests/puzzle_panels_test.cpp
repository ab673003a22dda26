// What a puzzle file's panels say: its title and author in the header, its
// copyright and notes beside the grid before play, then the whole text of
// both current clues, wrapped at spaces, however long, in code page 437.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "puzzle_fixtures.h"
#include "screen_reading.h"

namespace tavik::testing {
namespace {

// The side panel's lines in one colour, trimmed, the rows that show none left out.
std::vector<std::string> panel_lines(const std::vector<uint8_t>& shot, int colour) {
    const auto at = [&](int x, int y) { return shot[size_t(y * 640 + x)]; };
    std::vector<std::string> lines;
    for (int row = 6; row <= 21; ++row) {
        std::string line = read_text(at, row, 47, 30, colour);
        if (line.find('\x01') != std::string::npos) continue;  // not this colour
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines, size_t from = 0) {
    std::string text;
    for (size_t i = from; i < lines.size(); ++i) text += (text.empty() ? "" : " ") + lines[i];
    return text;
}

TEST(PuzzlePanels, TheFileSaysWhatItIsThenShowsWholeCluesWrapped) {
    ScopedTempDir dir;
    puzzle::Puzzle p = sized_puzzle(5, 5);
    p.title =
        "Caf\xC3\xA9 \xE2\x80\x9C"
        "crossword\xE2\x80\x9D";
    p.author = "Zo\xC3\xA9 Example";
    p.notes = "Read me first: this note runs on well past one line of the panel.";
    // A clue longer than any line, and one with a word longer than a line
    // (the grid has a block under square (1, 1), so 1 is across only).
    const std::string long_clue =
        "A clue that goes on and on, with many words, far longer than the clue panel "
        "under the grid can hold, so that only the side panel shows it whole";
    p.across[0].clue = long_clue;
    p.down[0].clue = "Supercalifragilisticexpialidociously long word";
    GameHarness h{p};
    // Square (1, 2): in 1 Across and in the first down word.
    ASSERT_EQ(p.down[0].row, 1);
    ASSERT_EQ(p.down[0].column, 2);
    h.keys("x <shot:before> <Right> <shot:playing>");
    h.run();

    const auto& before = h.shots.at("before");
    const auto at = [&](int x, int y) { return before[size_t(y * 640 + x)]; };
    EXPECT_EQ(read_text(at, 2, 45, 35, 2), "         Caf\x82 \"crossword\"          ");
    EXPECT_EQ(read_text(at, 3, 45, 35, 2), "            Zo\x82 Example            ");
    EXPECT_EQ(panel_lines(before, 14), std::vector<std::string>{"Caf\x82 \"crossword\""});
    EXPECT_EQ(joined(panel_lines(before, 15)), "by Zo\x82 Example " + p.notes);

    const std::vector<std::string> across = panel_lines(h.shots.at("playing"), 14);
    ASSERT_FALSE(across.empty());
    EXPECT_EQ(across[0], "1 Across");
    EXPECT_GT(across.size(), 5u);  // 143 characters in lines of 30 at most
    EXPECT_EQ(joined(across, 1), long_clue);
    for (const std::string& line : across) EXPECT_LE(line.size(), 30u) << line;
    const std::vector<std::string> down = panel_lines(h.shots.at("playing"), 15);
    ASSERT_EQ(down.size(), 3u);
    EXPECT_EQ(down[0], std::to_string(p.down[0].number) + " Down");
    EXPECT_EQ(down[1], "Supercalifragilisticexpialidoc");  // broken where the line ends
    EXPECT_EQ(down[2], "iously long word");
}

// The header's lines shortened at a space with "..." where the line cannot
// hold them, and the side panel's "by" left out where the author already
// begins with it.
TEST(PuzzlePanels, LongHeaderLinesEndInAnEllipsisAndByIsNotDoubled) {
    struct Case {
        std::string title, author;
        std::string header_title, header_author, panel_author;
    };
    const std::vector<Case> cases = {
        {"The Sunday Puzzle for the Twelfth of May 2019 TAKE ON ME", "By Jo Setter",
         "   The Sunday Puzzle for the...    ", "           By Jo Setter            ",
         "By Jo Setter"},
        {"Short", "by jo setter and friends", "               Short               ",
         "     by jo setter and friends      ", "by jo setter and friends"},
        {"Short", "Bya Khan", "               Short               ",
         "             Bya Khan              ", "by Bya Khan"},
        {"Short", "Ann-Example-Setter-Of-Many-Puzzles-Here", "               Short               ",
         "Ann-Example-Setter-Of-Many-Puzzl...", "by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " / " + c.author);
        ScopedTempDir dir;
        puzzle::Puzzle p = sized_puzzle(5, 5);
        p.title = c.title;
        p.author = c.author;
        GameHarness h{p};
        h.keys("x <shot:before>");
        h.run();
        const auto& before = h.shots.at("before");
        const auto at = [&](int x, int y) { return before[size_t(y * 640 + x)]; };
        EXPECT_EQ(read_text(at, 2, 45, 35, 2), c.header_title);
        EXPECT_EQ(read_text(at, 3, 45, 35, 2), c.header_author);
        const std::vector<std::string> white = panel_lines(before, 15);
        ASSERT_FALSE(white.empty());
        EXPECT_EQ(white[0], c.panel_author);
    }
}

}  // namespace
}  // namespace tavik::testing
