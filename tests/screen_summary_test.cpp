// What the game tells the platform about the screen in front of the player:
// which screen it is (so what it takes) and, in play, the current cell with
// its letter and both clues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace tavik::testing {
namespace {

using Kind = ScreenSummary::Kind;

std::vector<Kind> kinds(const std::vector<ScreenSummary>& summaries) {
    std::vector<Kind> out;
    for (const ScreenSummary& s : summaries)
        if (out.empty() || out.back() != s.kind) out.push_back(s.kind);
    return out;
}

TEST(ScreenSummary, EachScreenIsSaidAsItComesUp) {
    struct Case {
        const char* keys;
        bool saved_before;
        std::vector<Kind> screens;
    };
    const Case cases[] = {
        {"x <Right> a \\ <Up> <Esc> y",
         false,
         {Kind::title, Kind::play, Kind::solution, Kind::play, Kind::save_prompt, Kind::closing}},
        {"<Esc>", false, {Kind::title, Kind::closing}},
        {"x c <Esc> n",
         true,
         {Kind::title, Kind::continue_prompt, Kind::play, Kind::save_prompt, Kind::closing}},
    };
    for (const Case& c : cases) {
        ScopedTempDir dir;
        if (c.saved_before) {
            GameHarness first;
            first.keys("x q <Esc> y");
            ASSERT_EQ(first.run(), GameHarness::Ended::program);
        }
        GameHarness h;
        h.keys(c.keys);
        ASSERT_EQ(h.run(), GameHarness::Ended::program) << c.keys;
        EXPECT_EQ(kinds(h.platform.summaries), c.screens) << c.keys;
    }
}

TEST(ScreenSummary, PlayNamesTheCellItsLetterAndBothCluesAfterEveryMove) {
    ScopedTempDir dir;
    GameHarness h;
    h.keys("x <Right> q <Down> <Left> w <Space>");
    h.run();
    std::vector<ScreenSummary> play;
    for (const ScreenSummary& s : h.platform.summaries)
        if (s.kind == Kind::play) play.push_back(s);
    ASSERT_EQ(play.size(), 7u);
    // Cell 1 lies in row 1, column 3; typing keeps the cursor where it is,
    // and Space empties the cell again.
    const struct {
        int row, column;
        const char* letter;
        int across, down;
    } expected[] = {
        {1, 3, "", 1, 1}, {1, 4, "", 1, 2},  {1, 4, "Q", 1, 2}, {2, 4, "", 9, 2},
        {2, 3, "", 9, 1}, {2, 3, "W", 9, 1}, {2, 3, "", 9, 1},
    };
    for (size_t i = 0; i < play.size(); ++i) {
        EXPECT_EQ(play[i].row, expected[i].row) << i;
        EXPECT_EQ(play[i].column, expected[i].column) << i;
        EXPECT_EQ(play[i].letter, expected[i].letter) << i;
        EXPECT_EQ(play[i].across_number, expected[i].across) << i;
        EXPECT_EQ(play[i].down_number, expected[i].down) << i;
    }
    EXPECT_EQ(play[0].across, "Smut");
    EXPECT_EQ(play[0].down, "Evening social");
    EXPECT_NE(play[3].across, play[0].across);
    // The prompts and the other screens carry their words, play none.
    for (const ScreenSummary& s : h.platform.summaries)
        EXPECT_EQ(s.text.empty(), s.kind == Kind::play);
}

}  // namespace
}  // namespace tavik::testing
