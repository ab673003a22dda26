// Every size a puzzle may have, played whole: the solved notice when every
// square holds its answer and not with one letter wrong, and the board's
// shots checked against the grid. The checks find the grid in the picture
// from the puzzle's size alone (its lines are the rows and columns of the
// board that are black from the frame's one side to the other), not from
// the code that drew it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "play_helpers.h"
#include "puzzle/builtin.h"
#include "puzzle_fixtures.h"

namespace tavik::testing {
namespace {

constexpr int width = 640;
constexpr int black = 0, grey = 7, ink = 1;

struct Size {
    int columns, rows;
};

// The board's picture as the grid it shows: the pixel spans strictly
// between consecutive grid lines, and the frame's outer edges.
struct FoundGrid {
    std::vector<std::pair<int, int>> columns, rows;  // inside spans, first..last
    int left = 0, right = 0, top = 0, bottom = 0;    // the frame's outer pixels
};

// Runs of indexes for which `line(i)` holds, as [first, last] pairs.
template <typename Line>
std::vector<std::pair<int, int>> runs(int from, int to, Line line) {
    std::vector<std::pair<int, int>> found;
    for (int i = from; i <= to; ++i) {
        if (!line(i)) continue;
        if (!found.empty() && found.back().second == i - 1)
            found.back().second = i;
        else
            found.push_back({i, i});
    }
    return found;
}

FoundGrid find_grid(const std::vector<uint8_t>& shot) {
    const auto at = [&](int x, int y) { return shot[size_t(y * width + x)]; };
    FoundGrid grid;
    // The frame: the black pixels of the board left of the side caption.
    grid.left = width, grid.top = 480;
    for (int y = 60; y < 350; ++y) {
        for (int x = 0; x < 325; ++x) {
            if (at(x, y) != black) continue;
            grid.left = std::min(grid.left, x), grid.right = std::max(grid.right, x);
            grid.top = std::min(grid.top, y), grid.bottom = std::max(grid.bottom, y);
        }
    }
    const auto lines_x = runs(grid.left, grid.right, [&](int x) {
        for (int y = grid.top + 1; y < grid.bottom; ++y)
            if (at(x, y) != black) return false;
        return true;
    });
    const auto lines_y = runs(grid.top, grid.bottom, [&](int y) {
        for (int x = grid.left + 1; x < grid.right; ++x)
            if (at(x, y) != black) return false;
        return true;
    });
    for (size_t k = 1; k < lines_x.size(); ++k)
        grid.columns.push_back({lines_x[k - 1].second + 1, lines_x[k].first - 1});
    for (size_t k = 1; k < lines_y.size(); ++k)
        grid.rows.push_back({lines_y[k - 1].second + 1, lines_y[k].first - 1});
    return grid;
}

// The squares that carry a number: every word's first square.
std::vector<bool> numbered(const puzzle::Puzzle& p) {
    std::vector<bool> has(p.squares.size(), false);
    for (const auto* entries : {&p.across, &p.down})
        for (const puzzle::Entry& e : *entries)
            has[size_t((e.row - 1) * p.width + e.column - 1)] = true;
    return has;
}

// The whole check of one shot with every square typed.
void check_board(const std::vector<uint8_t>& shot, const puzzle::Puzzle& p) {
    const auto at = [&](int x, int y) { return shot[size_t(y * width + x)]; };
    const FoundGrid grid = find_grid(shot);
    ASSERT_EQ(int(grid.columns.size()), p.width) << "grid lines across";
    ASSERT_EQ(int(grid.rows.size()), p.height) << "grid lines down";
    const std::vector<bool> has_number = numbered(p);
    std::vector<bool> inside(shot.size(), false);
    for (int r = 1; r <= p.height; ++r) {
        for (int c = 1; c <= p.width; ++c) {
            SCOPED_TRACE("square " + std::to_string(r) + "," + std::to_string(c));
            const auto [x0, x1] = grid.columns[size_t(c - 1)];
            const auto [y0, y1] = grid.rows[size_t(r - 1)];
            int colour_count[16] = {};
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    ++colour_count[at(x, y)];
                    inside[size_t(y * width + x)] = true;
                }
            }
            const int area = (x1 - x0 + 1) * (y1 - y0 + 1);
            const bool block = p.at(r, c).block;
            if (block) {
                EXPECT_EQ(colour_count[black], area) << "a block is black throughout";
                continue;
            }
            EXPECT_GT(colour_count[grey], area / 2) << "a square is grey";
            EXPECT_GT(colour_count[ink], 0) << "its letter lies inside it";
            EXPECT_EQ(colour_count[black] > 0, bool(has_number[size_t((r - 1) * p.width + c - 1)]))
                << "a number where a word begins, and only there";
        }
    }
    // No letter pixel outside a square; nothing but grey around the frame.
    for (int y = 60; y < 350; ++y) {
        for (int x = 0; x < 325; ++x) {
            if (at(x, y) == ink) {
                EXPECT_TRUE(inside[size_t(y * width + x)]) << x << "," << y;
            }
            const bool outside = x < grid.left || x > grid.right || y < grid.top || y > grid.bottom;
            if (outside) {
                EXPECT_EQ(at(x, y), grey) << x << "," << y;
            }
        }
    }
}

class BoardSizes : public ::testing::TestWithParam<Size> {};

puzzle::Puzzle puzzle_of(Size size) {
    return size.columns == 0 ? puzzle::builtin_puzzle() : sized_puzzle(size.columns, size.rows);
}

TEST_P(BoardSizes, TheWholeSolutionIsSolvedAndTheBoardMatchesTheGrid) {
    ScopedTempDir dir;
    const puzzle::Puzzle p = puzzle_of(GetParam());
    GameHarness h{p};
    h.keys("x" + type_solution(h.game) + " <shot:typed> <Esc> n");
    ASSERT_EQ(h.run(), GameHarness::Ended::program);
    EXPECT_EQ(h.platform.statuses, std::vector<std::string>{"Solved"});
    check_board(h.shots.at("typed"), p);
}

TEST_P(BoardSizes, OneWrongLetterIsNotSolved) {
    ScopedTempDir dir;
    const puzzle::Puzzle p = puzzle_of(GetParam());
    GameHarness h{p};
    h.keys("x" + type_solution(h.game, h.game.cells.count / 2) + " <Esc> n");
    ASSERT_EQ(h.run(), GameHarness::Ended::program);
    EXPECT_TRUE(h.platform.statuses.empty());
}

// {0, 0} is the built-in puzzle.
INSTANTIATE_TEST_SUITE_P(Sizes, BoardSizes,
                         ::testing::Values(Size{0, 0}, Size{3, 3}, Size{5, 5}, Size{13, 13},
                                           Size{15, 15}, Size{21, 21}, Size{15, 10}, Size{7, 21},
                                           Size{25, 25}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             return size.param.columns == 0
                                        ? std::string("builtin")
                                        : std::to_string(size.param.columns) + "x" +
                                              std::to_string(size.param.rows);
                         });

}  // namespace
}  // namespace tavik::testing
