// The solved notice: told to the platform when every square holds its
// answer and when that stops, and shown on the closing screen's bottom row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "play_helpers.h"
#include "puzzle/builtin.h"

namespace tavik::testing {
namespace {

// The closing screen's row 25 as text.
std::string bottom_row(const GameHarness& h) {
    std::string row;
    const std::vector<TextCell>& cells = h.text_shots.at("final");
    for (int column = 1; column <= 80; ++column)
        row += char(cells[size_t(24 * 80 + column - 1)].character);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

TEST(SolvedNotice, TheBuiltinPuzzleTypedWholeIsSolved) {
    ScopedTempDir dir;
    GameHarness h;
    h.keys('x' + type_solution(h.game) + " <Esc> n");
    EXPECT_EQ(h.run(), GameHarness::Ended::program);
    EXPECT_EQ(h.platform.statuses, std::vector<std::string>{"Solved"});
    EXPECT_EQ(bottom_row(h), "Solved");
}

TEST(SolvedNotice, OneWrongLetterLeavesItOutAndMendingItBringsItIn) {
    ScopedTempDir dir;
    GameHarness h;
    // Cell 125 wrong: nothing said; then right, then erased again.
    h.keys('x' + type_solution(h.game, 125) + " <shot:wrong> " + click_on(h.game, 125) +
           " M <shot:mended> <Space> <Esc> n");
    EXPECT_EQ(h.run(), GameHarness::Ended::program);
    EXPECT_EQ(h.platform.statuses, (std::vector<std::string>{"Solved", ""}));
    EXPECT_EQ(h.platform.status, "");
    EXPECT_EQ(bottom_row(h), "");
}

TEST(SolvedNotice, ARestoredSolvedBoardIsSolvedAtOnce) {
    ScopedTempDir dir;
    {
        GameHarness first;
        first.keys('x' + type_solution(first.game) + " <Esc> y");
        first.run();
    }
    GameHarness again;
    again.keys("x c <Esc> n");
    EXPECT_EQ(again.run(), GameHarness::Ended::program);
    EXPECT_EQ(again.platform.statuses, std::vector<std::string>{"Solved"});
}

}  // namespace
}  // namespace tavik::testing
