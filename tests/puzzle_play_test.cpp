// Playing a puzzle file's own features: given squares, its play state,
// rebus squares, a locked solution, its own numbers, and its own save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/sha256.h"
#include "harness.h"
#include "play_helpers.h"
#include "puzzle_fixtures.h"
#include "screen_reading.h"

namespace tavik::testing {
namespace {

std::string file_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Text row `row` of a shot, read in yellow from column 47.
std::string text_of_row(const std::vector<uint8_t>& shot, int row) {
    return read_text([&](int x, int y) { return shot[size_t(y * 640 + x)]; }, row, 47, 30, 14);
}

// The board's grid area of a shot (left of the side panel, above the clue panels).
std::vector<uint8_t> board_pixels(const std::vector<uint8_t>& shot) {
    std::vector<uint8_t> area;
    for (int y = 59; y < 350; ++y)
        for (int x = 0; x < 345; ++x) area.push_back(shot[size_t(y * 640 + x)]);
    return area;
}

TEST(PuzzlePlay, AGivenSquareIsFilledAtTheStartAndNeverTypedOver) {
    ScopedTempDir dir;
    puzzle::Puzzle p = sized_puzzle(5, 5);
    p.squares[0].given = true;  // square (1, 1), cell 1
    const std::string answer = p.squares[0].answer;
    GameHarness h{p};
    const char other = answer[0] == 'A' ? 'B' : 'A';
    h.keys("x <shot:start> " + std::string(1, other) + " <Space> <shot:after>");
    h.run();
    EXPECT_EQ(h.game.board().entry(1), answer);
    EXPECT_EQ(board_pixels(h.shots.at("start")), board_pixels(h.shots.at("after")));
}

TEST(PuzzlePlay, TheFilesPlayStateIsWherePlayStartsWithoutASave) {
    ScopedTempDir dir;
    puzzle::Puzzle p = sized_puzzle(5, 5);
    p.squares[1].state = 'Q';
    {
        GameHarness fresh{p};
        fresh.keys("x <Esc> y");  // no prompt: the state is no save
        EXPECT_EQ(fresh.run(), GameHarness::Ended::program);
        EXPECT_EQ(fresh.game.board().entry(2), "Q");
    }
    // Now a save of it exists: it wins over the file's state.
    GameHarness again{p};
    again.keys("x r <Esc> n");
    EXPECT_EQ(again.run(), GameHarness::Ended::program);
    EXPECT_EQ(again.game.board().entry(2), "");
}

TEST(PuzzlePlay, EachPuzzleHasItsOwnSaveInTheSameForm) {
    ScopedTempDir dir;
    const puzzle::Puzzle first = sized_puzzle(5, 5);
    puzzle::Puzzle second = sized_puzzle(5, 5);
    second.title = "Another puzzle";
    const std::string first_save = puzzle::save_name(first);
    ASSERT_NE(first_save, puzzle::save_name(second));
    {
        GameHarness h{first};
        // A letter in cell 2, the cursor left on cell 2.
        h.keys("x " + click_on(h.game, 2) + " K <Esc> y");
        EXPECT_EQ(h.run(), GameHarness::Ended::program);
        const std::string line(size_t(h.game.cells.count), char(0xFF));
        std::string expected = line;
        expected[1] = 'K';
        // The two lines of the built-in puzzle's form, then whose save it is
        // and what solver keys keep (nothing yet).
        EXPECT_EQ(file_bytes(first_save), expected + "\r\n 2 \r\n" + "tavik save 2\r\npuzzle " +
                                              sha256_hex(puzzle::identity(first)) +
                                              "\r\ndirection across\r\nclock 0\r\npencil\r\n"
                                              "wrong\r\nrevealed\r\nend\r\n");
    }
    EXPECT_FALSE(std::filesystem::exists("tavik9.sav"));
    // Neither another puzzle nor the built-in one sees it: no prompt.
    for (const puzzle::Puzzle* other :
         {static_cast<const puzzle::Puzzle*>(&second), &puzzle::builtin_puzzle()}) {
        GameHarness h{*other};
        h.keys("x <shot:play>");
        h.run();
        for (int cell = 1; cell <= h.game.cells.count; ++cell)
            EXPECT_EQ(h.game.board().entry(cell), "") << cell;
        EXPECT_EQ(h.game.current_cell(), 1);
    }
    // The puzzle itself asks to continue and comes back as it was left.
    GameHarness h{first};
    h.keys("x c <shot:play>");
    h.run();
    EXPECT_EQ(h.game.board().entry(2), "K");
    EXPECT_EQ(h.game.current_cell(), 2);
}

TEST(PuzzlePlay, ARebusSquareTakesItsFirstLetter) {
    ScopedTempDir dir;
    puzzle::Puzzle p = sized_puzzle(5, 5);
    p.squares[0].answer = "HEART";
    GameHarness h{p};
    h.keys("x" + type_solution(h.game) + " <Esc> n");
    h.run();
    EXPECT_EQ(h.game.board().entry(1), "H");
    EXPECT_EQ(h.platform.statuses, std::vector<std::string>{"Solved"});
}

TEST(PuzzlePlay, TheSolutionIsShownOnTheBoardAndTheBoardComesBack) {
    ScopedTempDir dir;
    puzzle::Puzzle p = sized_puzzle(5, 5);
    p.squares[0].answer = "HEART";
    p.squares[1].given = true;
    p.squares[2].circled = true;
    GameHarness h{p};
    h.keys("x " + click_on(h.game, 4) + " Q " + click_on(h.game, 3) + " <shot:typed> \\ " +
           "<shot:solution> a <shot:back>");
    h.run();
    const auto& solution = h.shots.at("solution");
    const auto at = [&](int x, int y) { return solution[size_t(y * 640 + x)]; };
    EXPECT_EQ(read_text(at, 9, 47, 30, 15), "   Row 1, column 1: HEART     ");
    // Every white square holds a red letter, the typed one no longer shows.
    int red = 0, ink = 0;
    for (int y = 59; y < 350; ++y) {
        for (int x = 0; x < 330; ++x) {
            red += at(x, y) == 4;
            ink += at(x, y) == 1;
        }
    }
    EXPECT_GT(red, 20 * h.game.cells.count);
    EXPECT_EQ(ink, 0);
    // A key puts the board back as it was, cursor and all.
    EXPECT_EQ(board_pixels(h.shots.at("back")), board_pixels(h.shots.at("typed")));
}

// The locked file's checksum of its solution: the letters read down the
// columns, blocks left out, each folded in after a right rotation.
uint16_t locked_checksum(const puzzle::Puzzle& p) {
    unsigned sum = 0;
    for (int c = 1; c <= p.width; ++c) {
        for (int r = 1; r <= p.height; ++r) {
            if (p.at(r, c).block) continue;
            sum = ((sum >> 1) | ((sum & 1) << 15)) & 0xFFFF;
            sum = (sum + unsigned(uint8_t(p.at(r, c).answer[0]))) & 0xFFFF;
        }
    }
    return uint16_t(sum);
}

TEST(PuzzlePlay, ALockedPuzzleIsSolvedByItsChecksumAndItsSolutionStaysHidden) {
    ScopedTempDir dir;
    const puzzle::Puzzle open = sized_puzzle(5, 5);
    puzzle::Puzzle locked = open;
    locked.scrambled = true;
    locked.solution_checksum = locked_checksum(open);
    for (puzzle::GridSquare& square : locked.squares) square.answer.clear();
    for (const int wrong : {0, 7}) {
        SCOPED_TRACE("wrong cell " + std::to_string(wrong));
        GameHarness typist{open};  // for the clicks and letters only
        GameHarness h{locked};
        h.keys("x" + type_solution(typist.game, wrong) + " <shot:typed> \\ <shot:solution> a" +
               " <shot:back> <Esc> n");
        h.run();
        EXPECT_EQ(h.platform.statuses,
                  wrong == 0 ? std::vector<std::string>{"Solved"} : std::vector<std::string>{});
        EXPECT_NE(text_of_row(h.shots.at("solution"), 9).find("This puzzle is locked"),
                  std::string::npos);
        // The board itself is left as it was.
        EXPECT_EQ(board_pixels(h.shots.at("typed")), board_pixels(h.shots.at("solution")));
    }
}

TEST(PuzzlePlay, TheFilesOwnNumbersAreShown) {
    puzzle::Puzzle p = sized_puzzle(5, 5);
    ASSERT_FALSE(p.across.empty());
    p.across[0].number = 42;  // square (1, 1) numbered 42 by the file
    for (puzzle::Entry& e : p.down)
        if (e.row == p.across[0].row && e.column == p.across[0].column) e.number = 42;
    GameHarness h{p};
    EXPECT_EQ(h.game.geometry.labels[1].number, 42);
    EXPECT_EQ(h.game.cells.across[h.game.cells.across_of[1]].number, 42);
}

}  // namespace
}  // namespace tavik::testing
