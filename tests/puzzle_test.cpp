// The puzzle type's own operations: numbering any grid, the identity that
// names a puzzle's save, and the JSON description.
#include "puzzle/puzzle.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "grid_pattern.h"
#include "puzzle/builtin.h"
#include "puzzle/content.h"
#include "puzzle_fixtures.h"

namespace tavik::puzzle {
namespace {

using nlohmann::json;

// A puzzle from its solution rows, numbered.
Puzzle from_rows(const std::vector<std::string>& rows) {
    Puzzle puzzle = testing::puzzle_of_rows(rows);
    number_grid(puzzle);
    return puzzle;
}

std::vector<std::vector<int>> words(const std::vector<Entry>& entries) {
    std::vector<std::vector<int>> out;
    for (const Entry& e : entries) out.push_back({e.number, e.row, e.column, e.length});
    return out;
}

// The standard rule walked over the picture of the black squares
// (grid_pattern.h) gives the numbers, squares and lengths of the words.
TEST(NumberGrid, TheBuiltInGridIsNumberedByTheStandardRule) {
    const testing::PatternNumbering derived;
    std::vector<std::vector<int>> across, down;
    for (const testing::PatternWord& w : derived.across)
        across.push_back({w.number, w.row, w.column, int(w.cells.size())});
    for (const testing::PatternWord& w : derived.down)
        down.push_back({w.number, w.row, w.column, int(w.cells.size())});
    std::vector<std::string> rows(solution_grid.begin(), solution_grid.end());
    const Puzzle puzzle = from_rows(rows);
    EXPECT_EQ(words(puzzle.across), across);
    EXPECT_EQ(words(puzzle.down), down);
    for (const Entry& e : puzzle.across) EXPECT_EQ(e.clue, "");
    // The built-in puzzle is numbered so, its clues given in that order.
    const Puzzle& builtin = builtin_puzzle();
    EXPECT_EQ(words(builtin.across), across);
    EXPECT_EQ(words(builtin.down), down);
    ASSERT_EQ(builtin.across.size(), across_clue_texts.size());
    ASSERT_EQ(builtin.down.size(), down_clue_texts.size());
    for (size_t i = 0; i < builtin.across.size(); ++i)
        EXPECT_EQ(builtin.across[i].clue, across_clue_texts[i]) << i;
    for (size_t i = 0; i < builtin.down.size(); ++i)
        EXPECT_EQ(builtin.down[i].clue, down_clue_texts[i]) << i;
}

TEST(NumberGrid, SmallGridsAndRectangles) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<std::vector<int>> across, down;  // number, row, column, length
    };
    const Case cases[] = {
        // Every square white: the top row and the left column carry the numbers.
        {{"ABC", "DEF", "GHI"},
         {{1, 1, 1, 3}, {4, 2, 1, 3}, {5, 3, 1, 3}},
         {{1, 1, 1, 3}, {2, 1, 2, 3}, {3, 1, 3, 3}}},
        // A single white square between blocks is in no word; a lone white
        // square's neighbours still make words of two.
        {{"A#B", "CDE", "F#G"}, {{3, 2, 1, 3}}, {{1, 1, 1, 3}, {2, 1, 3, 3}}},
        // A rectangle, wider than high, with a block in the middle: the
        // squares above and below it begin nothing and get no number.
        {{"ABCDE", "FG#HI", "JKLMN"},
         {{1, 1, 1, 5}, {5, 2, 1, 2}, {6, 2, 4, 2}, {7, 3, 1, 5}},
         {{1, 1, 1, 3}, {2, 1, 2, 3}, {3, 1, 4, 3}, {4, 1, 5, 3}}},
        // Taller than wide: a word that begins mid-column.
        {{"AB", "#C", "DE", "FG"},
         {{1, 1, 1, 2}, {3, 3, 1, 2}, {4, 4, 1, 2}},
         {{2, 1, 2, 4}, {3, 3, 1, 2}}},
    };
    for (const Case& c : cases) {
        const Puzzle puzzle = from_rows(c.rows);
        EXPECT_EQ(words(puzzle.across), c.across) << c.rows[0];
        EXPECT_EQ(words(puzzle.down), c.down) << c.rows[0];
    }
}

TEST(NumberGrid, TheFilesOwnNumbersWinAndTheListsStaySortedByThem) {
    Puzzle puzzle = from_rows({"ABC", "DEF", "GHI"});
    // Numbers that run backwards through the grid, and one square unlabelled.
    for (GridSquare& s : puzzle.squares) s.label = 0;
    puzzle.squares[0].label = 9;  // 1 across, 1 down
    puzzle.squares[1].label = 7;  // 2 down
    puzzle.squares[3].label = 5;  // 4 across
    puzzle.squares[6].label = 2;  // 5 across
    number_grid(puzzle);
    EXPECT_EQ(words(puzzle.across),
              (std::vector<std::vector<int>>{{2, 3, 1, 3}, {5, 2, 1, 3}, {9, 1, 1, 3}}));
    EXPECT_EQ(words(puzzle.down),
              (std::vector<std::vector<int>>{{3, 1, 3, 3}, {7, 1, 2, 3}, {9, 1, 1, 3}}));
    // Numbering again replaces the lists rather than adding to them.
    number_grid(puzzle);
    EXPECT_EQ(puzzle.across.size(), 3u);
}

TEST(SaveName, TheBuiltInPuzzleKeepsItsFileAndOthersAreNamedByTheirIdentity) {
    Puzzle puzzle = from_rows({"CAT", "A#A", "TAB"});
    puzzle.title = "Pets";
    puzzle.across[0].clue = "Purring pet";
    const std::string name = save_name(puzzle);
    ASSERT_EQ(name.size(), std::string("tavik-12345678.sav").size());
    EXPECT_EQ(name.substr(0, 6), "tavik-");
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 6), 14u) << name;
    EXPECT_EQ(name.substr(14), ".sav");

    Puzzle builtin = puzzle;
    builtin.builtin = true;
    EXPECT_EQ(save_name(builtin), "tavik9.sav");

    // Not part of the identity: answers (a locked file and its unlocked
    // twin share a save), circles, authors, white space around words.
    Puzzle same = puzzle;
    same.squares[0].answer = "X";
    same.scrambled = true;
    same.squares[2].circled = true;
    same.author = "A. Setter";
    same.notes = "Notes";
    same.title = "  Pets\n";
    same.across[0].clue = "Purring \t pet ";
    EXPECT_EQ(save_name(same), name);

    // Part of it: title, every clue, the numbers, the grid's shape.
    std::vector<Puzzle> others(5, puzzle);
    others[0].title = "Pet";
    others[1].down[1].clue = "x";
    others[2].across[1].number = 6;
    others[3].squares[4].block = false;
    number_grid(others[3]);
    others[4] = from_rows({"CATS", "A##A", "TABS"});
    others[4].title = "Pets";
    others[4].across[0].clue = "Purring pet";
    for (size_t i = 0; i < others.size(); ++i) EXPECT_NE(save_name(others[i]), name) << i;
}

TEST(Identity, IsTheDocumentedText) {
    Puzzle puzzle = from_rows({"AB#", "CDE", "#FG"});
    puzzle.title = " A\ttitle ";
    puzzle.across[0].clue = "One\r\nacross";
    EXPECT_EQ(identity(puzzle),
              "tavik puzzle 1\n3 3\n..#\n...\n#..\ntitle\tA title\n"
              "A 1 1 1 2\tOne across\nA 3 2 1 3\t\nA 5 3 2 2\t\n"
              "D 1 1 1 2\t\nD 2 1 2 3\t\nD 4 2 3 2\t\n");
}

TEST(DescribeJson, HoldsTheWholePuzzle) {
    Puzzle puzzle = from_rows({"ABC#", "DEFG", "#HIJ"});
    puzzle.squares[1].answer = "BEE";  // a rebus square shows its first letter
    puzzle.squares[5].circled = true;
    puzzle.squares[11].circled = true;
    puzzle.title = "Quotes \"and\" \\ slashes";
    puzzle.author = "Zoë Setter";
    puzzle.copyright = "\u00a9 2026 Example";
    puzzle.notes = "Line one\nline\ttwo \x01";
    puzzle.across[0].clue = "First <clue>";
    const json d = json::parse(describe_json(puzzle));
    EXPECT_EQ(describe_json(puzzle).find('\n'), std::string::npos);
    const json expected = {
        {"width", 4},
        {"height", 3},
        {"grid", {"...#", "....", "#..."}},
        {"numbers", {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {2, 1, 4}, {2, 4, 5}, {3, 2, 6}}},
        {"across",
         {{{"number", 1}, {"row", 1}, {"column", 1}, {"length", 3}, {"clue", "First <clue>"}},
          {{"number", 4}, {"row", 2}, {"column", 1}, {"length", 4}, {"clue", ""}},
          {{"number", 6}, {"row", 3}, {"column", 2}, {"length", 3}, {"clue", ""}}}},
        {"down",
         {{{"number", 1}, {"row", 1}, {"column", 1}, {"length", 2}, {"clue", ""}},
          {{"number", 2}, {"row", 1}, {"column", 2}, {"length", 3}, {"clue", ""}},
          {{"number", 3}, {"row", 1}, {"column", 3}, {"length", 3}, {"clue", ""}},
          {{"number", 5}, {"row", 2}, {"column", 4}, {"length", 2}, {"clue", ""}}}},
        {"solution", {"ABC#", "DEFG", "#HIJ"}},
        {"circled", {{2, 2}, {3, 4}}},
        {"title", "Quotes \"and\" \\ slashes"},
        {"author", "Zoë Setter"},
        {"copyright", "\u00a9 2026 Example"},
        {"notes", "Line one\nline\ttwo \x01"},
        {"save", save_name(puzzle)},
    };
    EXPECT_EQ(d, expected) << d.dump();
    // The keys stand in the documented order.
    const std::string text = describe_json(puzzle);
    size_t last = 0;
    for (const char* key : {"\"width\"", "\"height\"", "\"grid\"", "\"numbers\"", "\"across\"",
                            "\"down\"", "\"solution\"", "\"circled\"", "\"title\"", "\"author\"",
                            "\"copyright\"", "\"notes\"", "\"save\""}) {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }

    puzzle.scrambled = true;
    EXPECT_TRUE(json::parse(describe_json(puzzle))["solution"].is_null());
}

}  // namespace
}  // namespace tavik::puzzle
