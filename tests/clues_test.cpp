// Numbering, words and the two clue panels. The built-in puzzle's cell table
// is checked against a numbering derived here from the picture of the black
// squares; the panels are read back off the screen glyph by glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid_pattern.h"
#include "harness.h"
#include "puzzle/builtin.h"
#include "puzzle/cells.h"
#include "puzzle/content.h"
#include "puzzle_fixtures.h"
#include "screen_reading.h"

namespace tavik {
namespace {

using testing::is_white;

using DerivedWord = testing::PatternWord;
using DerivedNumbering = testing::PatternNumbering;

void expect_words(const std::vector<DerivedWord>& derived,
                  const std::vector<puzzle::PlayWord>& words,
                  const std::vector<int16_t>& index_by_cell,
                  const std::array<std::string_view, 29>& clues, const char* direction) {
    ASSERT_EQ(derived.size(), 29u) << direction;
    ASSERT_EQ(words.size(), 30u) << direction;
    std::vector<int> expected_index(126, 0);
    for (size_t i = 0; i < derived.size(); ++i) {
        const puzzle::PlayWord& word = words[i + 1];
        EXPECT_EQ(word.number, derived[i].number) << direction << " " << i + 1;
        EXPECT_EQ(word.clue, clues[i]) << direction << " " << i + 1;
        ASSERT_EQ(word.cells.size(), derived[i].cells.size()) << direction << " " << i + 1;
        for (size_t k = 0; k < word.cells.size(); ++k) {
            EXPECT_EQ(word.cells[k], derived[i].cells[k]) << direction << " " << i + 1;
            expected_index[size_t(derived[i].cells[k])] = int(i + 1);
        }
    }
    for (size_t cell = 1; cell <= 125; ++cell)
        EXPECT_EQ(index_by_cell[cell], expected_index[cell]) << direction << " " << cell;
}

TEST(Numbering, TheBuiltInCellsMatchTheNumberingDerivedFromTheBlackSquares) {
    const DerivedNumbering derived;
    const puzzle::CellTable table = puzzle::make_cell_table(puzzle::builtin_puzzle());
    ASSERT_EQ(derived.numbered_cells.size(), 51u);
    std::vector<int> labelled(126, 0);
    for (int number = 1; number <= 50; ++number)
        labelled[size_t(derived.numbered_cells[size_t(number)])] = number;
    for (size_t cell = 1; cell <= 125; ++cell) EXPECT_EQ(table.label[cell], labelled[cell]) << cell;
    expect_words(derived.across, table.across, table.across_of, puzzle::across_clue_texts,
                 "across");
    expect_words(derived.down, table.down_words, table.down_of, puzzle::down_clue_texts, "down");
    // The cells without a word in one direction.
    for (size_t cell = 1; cell <= 125; ++cell) {
        EXPECT_EQ(table.across_of[cell] == 0, cell == 45 || cell == 81) << cell;
        EXPECT_EQ(table.down_of[cell] == 0, cell == 61 || cell == 65) << cell;
    }
}

class CluePanels : public ::testing::Test {
  protected:
    CluePanels() {
        game.fill_clues();
        game.follow_clues = 1;
    }

    // Puts the cursor's data on `cell` the way the key loop does.
    void place(int cell) {
        game.take(board::Edit::cursor_to(cell, board::Direction::across));
        game.place_cursor();
    }
    // Number field (columns 4..5) and text field (columns 8..39) of a clue line.
    std::string shown(int row, int colour) const {
        return testing::read_text(h.screen, row, 4, 2, colour) + "|" +
               testing::read_text(h.screen, row, 8, 32, colour);
    }
    static std::string line(int number, const std::string& text) {
        std::string field = number < 10 ? ' ' + std::to_string(number) : std::to_string(number);
        return field + "|" + text + std::string(32 - text.size(), ' ');
    }
    static std::string blank() { return "  |" + std::string(32, ' '); }

    testing::GameHarness h;
    Game& game = h.game;
};

TEST_F(CluePanels, FillCluesCopiesThePuzzleTextsFromIndexOne) {
    for (size_t i = 0; i < 29; ++i) {
        EXPECT_EQ(game.across_clues[i + 1], puzzle::across_clue_texts[i]) << i + 1;
        EXPECT_EQ(game.down_clues[i + 1], puzzle::down_clue_texts[i]) << i + 1;
    }
    EXPECT_EQ(game.across_clues[0], "");
    EXPECT_EQ(game.down_clues[0], "");
}

TEST_F(CluePanels, EachCellShowsItsCluesAndBlanksTheDirectionItLacks) {
    // Texts of distinct lengths, so that each shorter clue must wipe a longer one.
    for (int i = 1; i <= 29; ++i) {
        game.across_clues[size_t(i)] = 'A' + std::string(size_t(i), '.');
        game.down_clues[size_t(i)] = 'D' + std::string(size_t(i), '-');
    }
    struct Case {
        int cell;
        int across_index, across_number;  // 0: the panel stays blank
        int down_index, down_number;
    };
    const Case cases[] = {
        {122, 29, 50, 26, 40},  // 50 fills both number columns
        {45, 0, 0, 13, 17},     // column 7 of row 5: no across word
        {61, 15, 26, 0, 0},     // column 5 of row 7: no down word
        {11, 3, 9, 2, 2},       // single digits carry a leading space
        {1, 1, 1, 1, 1},       {125, 29, 50, 21, 32}, {81, 0, 0, 13, 17}, {65, 15, 26, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        place(c.cell);
        EXPECT_EQ(game.across_index, c.across_index);
        EXPECT_EQ(game.down_index, c.down_index);
        EXPECT_EQ(shown(24, 14),
                  c.across_index ? line(c.across_number, game.across_clues[size_t(c.across_index)])
                                 : blank());
        EXPECT_EQ(shown(28, 15), c.down_index
                                     ? line(c.down_number, game.down_clues[size_t(c.down_index)])
                                     : blank());
    }
}

TEST_F(CluePanels, ANumberIsKeptButNotShownWhileTheCellHasNoClue) {
    place(44);
    EXPECT_EQ(game.across_number, 19);
    place(45);
    EXPECT_EQ(game.across_index, 0);
    EXPECT_EQ(game.across_number, 19);  // across_number_of wrote nothing for index 0
    EXPECT_EQ(shown(24, 14), blank());
    place(46);
    EXPECT_EQ(game.across_number, 20);
}

TEST_F(CluePanels, AcrossSevenPrintsWithItsQuotes) {
    // The puzzle's longest clue, with a quoted three-letter word.
    const std::string& clue = game.across_clues[7];
    EXPECT_EQ(std::count(clue.begin(), clue.end(), '"'), 2) << clue;
    EXPECT_EQ(clue.size(), 29u);
    place(31);
    EXPECT_EQ(game.across_index, 7);
    EXPECT_EQ(shown(24, 14), line(15, clue));
}

TEST_F(CluePanels, LookupsOffTheirTablesWriteNothing) {
    game.across_index = 7;
    game.down_index = 9;
    game.across_number = 11;
    game.down_number = 12;
    // Only a board without a white square has its cursor on no cell.
    const puzzle::Puzzle blocks = testing::puzzle_of_rows({"###", "###", "###"});
    testing::GameHarness none{blocks};
    none.game.across_index = 7;
    none.game.down_index = 9;
    none.game.across_index_of();
    none.game.down_index_of();
    EXPECT_EQ(none.game.across_index, 7);
    EXPECT_EQ(none.game.down_index, 9);
    for (int bad : {0, 30, -1}) {
        game.across_index = int16_t(bad);
        game.down_index = int16_t(bad);
        game.across_number_of();
        game.down_number_of();
        EXPECT_EQ(game.across_number, 11) << bad;
        EXPECT_EQ(game.down_number, 12) << bad;
    }
    // An index beyond the table (no lookup makes one) shows a blank panel.
    game.across_index = 30;
    game.show_across_clue();
    EXPECT_EQ(shown(24, 14), blank());
}

}  // namespace
}  // namespace tavik
