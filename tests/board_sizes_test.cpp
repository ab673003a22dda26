// Every size a puzzle may have, played whole: the solved notice when every
// square holds its answer and not with one letter wrong, and the board's
// shots checked against the grid; and every size swept for legibility,
// every square typed and circled. The checks find the grid in the picture
// from the puzzle's size alone (its lines are the rows and columns of the
// board that are black from the frame's one side to the other), not from
// the code that drew it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "pixels.h"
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

// The frame is the first black on the board left of the side panel; its
// top and left edges, followed from that corner, give its size.
FoundGrid find_grid(const std::vector<uint8_t>& shot) {
    const auto at = [&](int x, int y) { return shot[size_t(y * width + x)]; };
    FoundGrid grid;
    for (int y = 59; y < 480 && grid.right == 0; ++y) {
        for (int x = 0; x < 352; ++x) {
            if (at(x, y) != black) continue;
            grid.left = grid.right = x, grid.top = grid.bottom = y;
            while (grid.right + 1 < 352 && at(grid.right + 1, y) == black) ++grid.right;
            while (grid.bottom + 1 < 480 && at(x, grid.bottom + 1) == black) ++grid.bottom;
            break;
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
    // No letter pixel outside a square; nothing but grey around the frame,
    // in the room the grid has: left of the caption and above the clue
    // panels, or where it reaches over them, up to the side panel or down
    // to the screen's foot.
    const int right = grid.right >= 325 ? 352 : 325, bottom = grid.bottom >= 350 ? 480 : 350;
    for (int y = 60; y < bottom; ++y) {
        for (int x = 0; x < right; ++x) {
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

// ---- every size legible ------------------------------------------------------

constexpr int circle = 8;

// Every square of the sized puzzle circled, so that each number shares its
// square with a circle and a letter.
puzzle::Puzzle circled_puzzle(Size size) {
    puzzle::Puzzle p = sized_puzzle(size.columns, size.rows);
    for (puzzle::GridSquare& square : p.squares) square.circled = !square.block;
    return p;
}

// A click on every square in reading order and a letter typed there, the
// alphabet in turn, so that every letter stands in squares of every size.
std::string type_alphabet(const Game& game) {
    std::string script;
    for (int cell = 1; cell <= game.cells.count; ++cell)
        script += ' ' + click_on(game, cell) + ' ' + char('A' + (cell - 1) % 26);
    return script;
}

// What one square's inside shows, in pixels of the screen.
using Pixels = std::vector<std::pair<int, int>>;
struct SquareInk {
    Pixels number, circle, letter;
    Ink letter_box;
};

SquareInk ink_in(const std::vector<uint8_t>& shot, std::pair<int, int> across,
                 std::pair<int, int> down) {
    SquareInk found;
    for (int y = down.first; y <= down.second; ++y) {
        for (int x = across.first; x <= across.second; ++x) {
            const int colour = shot[size_t(y * width + x)];
            if (colour == black) found.number.push_back({x, y});
            if (colour == circle) found.circle.push_back({x, y});
            if (colour == ink) found.letter.push_back({x, y}), found.letter_box.add(x, y);
        }
    }
    return found;
}

// Whether a pixel of `pixels` lies next to `at`, a corner's touch included.
bool next_to(std::pair<int, int> at, const Pixels& pixels) {
    for (const auto& other : pixels)
        if (std::abs(at.first - other.first) <= 1 && std::abs(at.second - other.second) <= 1)
            return true;
    return false;
}

// Each case in a fresh directory, which no save of another reaches.
class LegibleBoards : public ::testing::TestWithParam<Size> {
    ScopedTempDir dir_;
};

// In every square: the number clear of the lines (the first column's frame
// among them) and of the letter's and the circle's ink, not even touching
// at a corner; the letter in the middle across, within a pixel; the circle
// as it was drawn, once the cursor has been and gone.
TEST_P(LegibleBoards, NumbersTouchNothingAndLettersStandInTheMiddle) {
    const puzzle::Puzzle p = circled_puzzle(GetParam());
    GameHarness h{p};
    h.keys("x <shot:start>" + type_alphabet(h.game) + " <shot:typed> <Esc> n");
    ASSERT_EQ(h.run(), GameHarness::Ended::program);
    const std::vector<uint8_t>& start = h.shots.at("start");
    const std::vector<uint8_t>& typed = h.shots.at("typed");
    const FoundGrid grid = find_grid(typed);
    ASSERT_EQ(int(grid.columns.size()), p.width) << "grid lines across";
    ASSERT_EQ(int(grid.rows.size()), p.height) << "grid lines down";
    const std::vector<bool> has_number = numbered(p);
    int cell = 0;
    for (int r = 1; r <= p.height; ++r) {
        for (int c = 1; c <= p.width; ++c) {
            if (p.at(r, c).block) continue;
            ++cell;
            SCOPED_TRACE("square " + std::to_string(r) + "," + std::to_string(c));
            const auto across = grid.columns[size_t(c - 1)], down = grid.rows[size_t(r - 1)];
            const SquareInk seen = ink_in(typed, across, down);
            EXPECT_EQ(seen.number.empty(), !has_number[size_t((r - 1) * p.width + c - 1)])
                << "a number where a word begins";
            int on_line = 0, by_letter = 0, by_circle = 0;
            for (const auto& pixel : seen.number) {
                on_line += pixel.first == across.first || pixel.first == across.second ||
                           pixel.second == down.first || pixel.second == down.second;
                by_letter += next_to(pixel, seen.letter);
                by_circle += next_to(pixel, seen.circle);
            }
            EXPECT_EQ(on_line, 0) << "number pixels against a line";
            EXPECT_EQ(by_letter, 0) << "number pixels touching the letter";
            EXPECT_EQ(by_circle, 0) << "number pixels touching the circle";
            ASSERT_GT(seen.letter_box.count, 0) << "a letter in every square";
            const int off =
                (seen.letter_box.x1 + seen.letter_box.x2) - (across.first + across.second);
            EXPECT_LE(std::abs(off), 2) << "the letter " << (off < 0 ? "left" : "right")
                                        << " of the middle by " << std::abs(off) / 2.0;
            EXPECT_FALSE(seen.circle.empty()) << "a circle in every square";
            // The cursor stood on the first square at the start and on the
            // last one at the end; every other square it has left.
            if (cell != 1 && cell != h.game.cells.count) {
                EXPECT_EQ(seen.circle, ink_in(start, across, down).circle) << "the circle changed";
            }
        }
    }
}

// Every square size from 3 x 3 to 25 x 25, and the published rectangles.
std::vector<Size> swept_sizes() {
    std::vector<Size> sizes;
    for (int n = 3; n <= 25; ++n) sizes.push_back({n, n});
    for (const Size size :
         {Size{19, 21}, Size{21, 19}, Size{25, 15}, Size{15, 25}, Size{3, 25}, Size{25, 3}})
        sizes.push_back(size);
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(Swept, LegibleBoards, ::testing::ValuesIn(swept_sizes()),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.columns) + "x" +
                                    std::to_string(size.param.rows);
                         });

}  // namespace
}  // namespace tavik::testing
