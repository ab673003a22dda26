// The program's artwork on a blank screen: the logo letters at every scale
// they are drawn at (header and title screen), the side caption, and the
// texts and tables of the side panels.
#include "game/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "grid_pattern.h"
#include "pixels.h"
#include "puzzle/content.h"
#include "screen/screen.h"

namespace tavik::testing {
namespace {

// The areas of the regions without colour `colour` inside the ink's
// bounding box that do not reach its edge: the holes of a filled letter.
std::vector<int> holes(const Screen& screen, const Ink& ink, int colour) {
    const int w = ink.x2 - ink.x1 + 3, h = ink.y2 - ink.y1 + 3;  // one pixel of margin
    std::vector<int> region(size_t(w * h), -1);
    auto open = [&](int x, int y) {
        const int sx = ink.x1 - 1 + x, sy = ink.y1 - 1 + y;
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 || screen.pixel(sx, sy) != colour;
    };
    std::vector<int> areas;
    int outside = -1;
    for (int start = 0; start < w * h; ++start) {
        if (region[size_t(start)] >= 0 || !open(start % w, start / w)) continue;
        const int id = int(areas.size());
        int area = 0;
        std::vector<int> stack{start};
        region[size_t(start)] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++area;
            const int x = at % w, y = at / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (auto [nx, ny] : next) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int n = ny * w + nx;
                if (region[size_t(n)] < 0 && open(nx, ny)) {
                    region[size_t(n)] = id;
                    stack.push_back(n);
                }
            }
        }
        if (start == 0) outside = id;
        areas.push_back(area);
    }
    if (outside >= 0) areas.erase(areas.begin() + outside);
    return areas;
}

// One letter where the game draws it: start point (physical), scale, and
// the columns it must stay within so as not to touch its neighbours.
struct Placement {
    const char* where;
    int letter;  // 0..4: T A V I K
    int scale;
    int x, y;
    int left, right;  // allowed ink columns, edges included
    int top;          // the highest row the ink may reach
};

// Header: T at logical (20,460), the others at y 360 and x 80, 128, 176, 212
// through the header window (y x 55 / 479, halves to even): rows 53 and 41;
// the bar starts at row 44 and ends at x 248. Title: viewport origin (30,40),
// T at (40,200), the others at y 152 and x 170, 254, 338, 404; the viewport
// ends at x 622.
const Placement placements[] = {
    {"header", 0, 8, 20, 53, 0, 79, 0},       {"header", 1, 6, 80, 41, 80, 127, 0},
    {"header", 2, 6, 128, 41, 128, 175, 0},   {"header", 3, 6, 176, 41, 176, 211, 0},
    {"header", 4, 6, 212, 41, 212, 248, 0},   {"title", 0, 20, 70, 240, 30, 199, 40},
    {"title", 1, 12, 200, 192, 200, 283, 40}, {"title", 2, 12, 284, 192, 284, 367, 40},
    {"title", 3, 12, 368, 192, 368, 433, 40}, {"title", 4, 12, 434, 192, 434, 622, 40},
};

TEST(LogoLetters, FillStaysInsideEachOutlineAtEveryScaleTheyAreDrawnAt) {
    const char* names = "TAVIK";
    for (const Placement& p : placements) {
        SCOPED_TRACE(std::string(p.where) + " letter " + names[p.letter]);
        ErrorTrap errors;
        errors.install();
        Screen screen{errors};
        screen.set_mode(Mode::graphics);
        // The T's start point is plotted in the foreground colour (yellow in
        // the header) and must end up under the letter; the other start
        // points are plotted in the background's colour.
        screen.plot(Point::at(p.x, p.y), p.letter == 0 ? 14 : 0);
        screen.run_macro('s' + std::to_string(p.scale));
        draw_logo_letter(screen, logo_letters[size_t(p.letter)]);
        EXPECT_EQ(errors.last_error(), 0.0f);

        const Ink ink = ink_of(screen, 4);
        ASSERT_GT(ink.count, 0);
        // A leaking fill would reach the screen's edge or the next letter.
        EXPECT_GE(ink.x1, p.left);
        EXPECT_LE(ink.x2, p.right);
        EXPECT_GE(ink.y1, p.top);
        EXPECT_EQ(ink.y2, p.y) << "the letter stands on its start row";
        const int height = ink.y2 - ink.y1;
        // The T is 24 units tall, the others 24 to 26.
        const int high = p.letter == 0 ? 24 : 26;
        EXPECT_GE(height, 24 * p.scale / 4);
        EXPECT_LE(height, high * p.scale / 4);
        if (p.letter == 0) {
            EXPECT_EQ(screen.pixel(p.x, p.y), 4) << "the T's start point stays visible";
        }

        // Filled solid, but for the counter of the A.
        const std::vector<int> inside = holes(screen, ink, 4);
        if (p.letter == 1) {
            ASSERT_EQ(inside.size(), 1u) << "the A's counter";
            EXPECT_GE(inside[0], p.scale * p.scale) << "the counter is a real opening";
        } else {
            EXPECT_TRUE(inside.empty()) << inside.size() << " unfilled regions";
        }
        EXPECT_EQ(ink_of(screen, 14).count, 0) << "nothing but the letter's red shows";
    }
}

TEST(LogoLetters, OnlyTheFirstTextSetsTheColourAndTheLastFills) {
    for (const LogoLetter& letter : logo_letters) {
        ASSERT_GE(letter.count, 1u);
        ASSERT_LE(letter.count, letter.texts.size());
        EXPECT_EQ(letter.texts[0].substr(0, 2), "c4");
        for (size_t i = 1; i < letter.count; ++i) {
            EXPECT_EQ(letter.texts[i].find_first_of("cC"), std::string_view::npos);
        }
        const std::string_view last = letter.texts[letter.count - 1];
        EXPECT_TRUE(last.ends_with("p4,4")) << last;
        for (size_t i = 0; i + 1 < letter.count; ++i) {
            EXPECT_EQ(letter.texts[i].find_first_of("pP"), std::string_view::npos)
                << "a fill before the inner outline would flood the counter";
        }
    }
}

TEST(SideCaption, RunsDownwardBesideTheGridWithTheMarkFirst) {
    ErrorTrap errors;
    errors.install();
    Screen screen{errors};
    screen.set_mode(Mode::graphics);
    screen.set_viewport(0, 0, 639, 479, 7);
    // (326, 68) on the board is pixel (326, 59 + 68 x 420 / 479) = (326, 119).
    screen.plot(Point::at(326, 119), 7);
    screen.run_macro("ta-90" + std::string(side_caption) + "ta0");
    EXPECT_EQ(errors.last_error(), 0.0f);

    const Ink ink = ink_of(screen, 4);
    EXPECT_EQ(ink.y1, 119);
    EXPECT_EQ(ink.y2 - ink.y1, side_caption_length);
    EXPECT_EQ(side_caption_length, 175);
    // Between the grid's frame (x 324) and the advert frame (x 352); the
    // characters' feet on the start column, their tops to the right.
    EXPECT_EQ(ink.x1, 326);
    EXPECT_LE(ink.x2, 351);
    EXPECT_LT(ink.count, 2000) << "a dot's fill leaked into the background";

    // The mark is 14 units high and 18 long, the characters 8 high: what
    // reaches further right than 8 units is the mark, and it comes first.
    int mark_bottom = 0, text_rows = 0;
    for (int y = 0; y < screen_height; ++y) {
        bool text = false;
        for (int x = 0; x < screen_width; ++x) {
            if (screen.pixel(x, y) != 4) continue;
            if (x > 326 + 8) mark_bottom = std::max(mark_bottom, y);
            if (y > 119 + 18) {
                text = true;
                EXPECT_LE(x, 326 + 8) << "character taller than 8 units at row " << y;
            }
        }
        text_rows += text;
    }
    EXPECT_LE(mark_bottom, 119 + 18);
    EXPECT_GT(text_rows, 100);
    EXPECT_TRUE(std::string_view(side_caption)
                    .starts_with("c4 br3 r12e3u8h3l12g3d8f3 bu1r12e2u8h2l12g2d8f2"
                                 "bu2br4 r4e2u1g2l4h1u5e1r4f1d1r1u1h2l4g2d5f2 bd3br16"));

    // The angle is back at 0: "r2" moves right again.
    const int x = screen.state().px, y = screen.state().py;
    screen.run_macro("br2");
    EXPECT_EQ(screen.state().px, x + 2);
    EXPECT_EQ(screen.state().py, y);
}

TEST(SidePanelTexts, AdvertLinesIssueLabelAndDate) {
    for (std::string_view line : advert_lines) EXPECT_EQ(line.size(), 26u) << line;
    // The contact lines are centred: the left margin is the smaller half.
    for (int k : {10, 11}) {
        const std::string_view line = advert_lines[size_t(k - 1)];
        const size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
        ASSERT_NE(first, std::string_view::npos) << k;
        const size_t left = first, right = 25 - last;
        EXPECT_EQ(left, (left + right) / 2) << line;
    }
    const std::string_view mail = advert_lines[10];
    const std::string address(mail.substr(mail.find_first_not_of(' ')));
    const std::string trimmed = address.substr(0, address.find(' '));
    EXPECT_NE(trimmed.find('@'), std::string::npos);
    EXPECT_TRUE(trimmed.ends_with("@example.com") || trimmed.ends_with("@example.org") ||
                trimmed.ends_with("@example.net") || trimmed.ends_with(".example.com") ||
                trimmed.ends_with(".example.org") || trimmed.ends_with(".example.net"))
        << trimmed;
    EXPECT_EQ(advert_lines[0], std::string(26, ' '));

    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    EXPECT_TRUE(std::any_of(std::begin(months), std::end(months), [](const char* m) {
        return issue_date.starts_with(m);
    })) << issue_date;
}

TEST(SolutionRows, LettersAndBlocksOfTheSolvedGrid) {
    const char block = char(219);
    const std::array<std::string, 13>& rows = solution_rows();
    EXPECT_EQ(rows[0], " \xDB\xDB\xDB S O O T \xDB C U R B \xDB\xDB\xDB ");
    for (int r = 1; r <= 13; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const std::string& row = rows[size_t(r - 1)];
        const std::string_view solved = puzzle::solution_grid[size_t(r - 1)];
        ASSERT_EQ(row.size(), 27u);
        ASSERT_EQ(solved.size(), 13u);
        EXPECT_EQ(row.front(), ' ');
        EXPECT_EQ(row.back(), ' ');
        for (int k = 1; k <= 13; ++k) {
            const char shown = row[size_t(2 * k - 1)];
            if (is_white(r, k)) {
                EXPECT_EQ(shown, solved[size_t(k - 1)]) << k;
                EXPECT_TRUE(shown >= 'A' && shown <= 'Z') << k;
            } else {
                EXPECT_EQ(shown, block) << k;
            }
        }
        for (int k = 1; k <= 12; ++k) {
            const bool joint = (r == 1 || r == 13) && (k == 1 || k == 12);
            EXPECT_EQ(row[size_t(2 * k)], joint ? block : ' ') << "after column " << k;
        }
    }
}

}  // namespace
}  // namespace tavik::testing
