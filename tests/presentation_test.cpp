// What reaches the window: the screen's record of changed rectangles, the
// frame the picture fills, the sharp scaling into it, and what each present
// sends, seen through the headless backend presenting as the window does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "pixels.h"
#include "platform/frame.h"
#include "platform/presenter.h"
#include "screen/font.h"
#include "screen/picture.h"
#include "screen_reading.h"

namespace tavik::testing {
namespace {

bool covers(const std::vector<Rect>& rects, int x, int y) {
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

bool inside(const Rect& outer, const Rect& r) {
    return outer.contains(r);
}

Rect rect_of(PixelBox box) {
    return {box.x1, box.y1, box.x2 + 1, box.y2 + 1};
}

std::vector<Rect> rects_of(const ChangeRecord& record) {
    return {record.rects().begin(), record.rects().end()};
}

// --- the change record ---------------------------------------------------------

TEST(ChangeRecord, MergesWhatTouchesAndKeepsApartWhatDoesNot) {
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> held;
    };
    const Case cases[] = {
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 20, 12}}, {{0, 0, 20, 12}}},
        {"side by side", {{0, 0, 8, 16}, {8, 0, 16, 16}}, {{0, 0, 16, 16}}},
        {"corner to corner", {{0, 0, 4, 4}, {4, 4, 6, 6}}, {{0, 0, 6, 6}}},
        {"one pixel apart", {{0, 0, 8, 16}, {9, 0, 16, 16}}, {{0, 0, 8, 16}, {9, 0, 16, 16}}},
        {"inside", {{0, 0, 10, 10}, {2, 2, 3, 3}}, {{0, 0, 10, 10}}},
        {"empty", {{5, 5, 5, 9}}, {}},
        {"a bridge joins both", {{0, 0, 4, 4}, {10, 0, 14, 4}, {3, 1, 11, 2}}, {{0, 0, 14, 4}}},
    };
    for (const Case& c : cases) {
        ChangeRecord record;
        for (const Rect& r : c.added) record.add(r);
        EXPECT_EQ(rects_of(record), c.held) << c.what;
    }
}

TEST(ChangeRecord, BeyondItsCapacityEveryChangeStaysCovered) {
    ChangeRecord record;
    std::vector<Rect> added;
    for (int i = 0; i < 20; ++i) {
        added.push_back({40 * i, (i * 37) % 400, 40 * i + 3, (i * 37) % 400 + 5});
        record.add(added.back());
    }
    const std::vector<Rect> held = rects_of(record);
    EXPECT_LE(held.size(), ChangeRecord::capacity);
    for (const Rect& r : added)
        EXPECT_TRUE(std::any_of(held.begin(), held.end(), [&](const Rect& h) {
            return h.contains(r);
        })) << r.left;
}

// Every pixel any drawing operation changes lies in a rectangle the screen
// hands over next, in both modes; and writing what is already there marks
// nothing, so unchanged clue lines are not sent again.
TEST(ScreenChanges, CoverEveryChangedPixel) {
    ErrorTrap errors;
    errors.install();
    Screen screen{errors};
    std::mt19937 random(99);
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<uint8_t> before, text_before, text_after;
    for (int round = 0; round < 800; ++round) {
        if (round % 200 == 0) screen.set_mode(Mode::graphics);
        screen.take_changes();
        before.assign(screen.pixels().begin(), screen.pixels().end());
        switch (below(8)) {
            case 0:
                screen.plot(Point::at(below(700) - 30, below(540) - 30), below(16));
                break;
            case 1:
                screen.draw_line(Point::at(below(700) - 30, below(540) - 30),
                                 Point::at(below(700) - 30, below(540) - 30), below(16),
                                 LineKind(below(3)));
                break;
            case 2:
                screen.paint(Point::at(below(640), below(480)), below(16), below(16));
                break;
            case 3:
                screen.locate(1 + below(29), 1 + below(80));
                screen.set_colour(below(16));
                screen.print_text(std::string(size_t(below(12)), char('A' + below(3))));
                break;
            case 4: {
                const int x = below(600), y = below(440);
                screen.set_viewport(x, y, x + 1 + below(39), y + 1 + below(39), below(16));
                break;
            }
            case 5:
                screen.set_viewport();
                break;
            case 6:
                screen.plot(Point::at(below(640), below(480)), below(16));
                screen.run_macro("s" + std::to_string(1 + below(12)) + "r9 d7 l4 p" +
                                 std::to_string(below(16)) + "," + std::to_string(below(16)));
                break;
            case 7:
                screen.clear_screen();
                break;
        }
        const std::vector<Rect> changed = rects_of(screen.take_changes());
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if (before[size_t(y) * screen_width + size_t(x)] != screen.pixel(x, y) &&
                    !covers(changed, x, y))
                    FAIL() << "round " << round << ": pixel " << x << "," << y << " not marked";
    }

    // The text screen: its rendered picture's pixels.
    screen.set_mode(Mode::text);
    EXPECT_EQ(rects_of(screen.take_changes()), (std::vector<Rect>{{0, 0, 640, 400}}));
    for (int round = 0; round < 100; ++round) {
        render_text_screen(screen, text_before);
        screen.locate(1 + below(24), 1 + below(80));
        screen.set_colour(below(16), below(8));
        screen.print_text(std::string(size_t(below(9)), char('a' + below(3))));
        const std::vector<Rect> changed = rects_of(screen.take_changes());
        render_text_screen(screen, text_after);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                if (text_before[size_t(y) * 640 + size_t(x)] !=
                        text_after[size_t(y) * 640 + size_t(x)] &&
                    !covers(changed, x, y))
                    FAIL() << "text round " << round << ": pixel " << x << "," << y;
    }

    // The same text in the same colour, the same pixel: nothing to send.
    screen.set_mode(Mode::graphics);
    screen.locate(24, 8);
    screen.set_colour(14);
    screen.print_text("SAME");
    screen.plot(Point::at(5, 5), 3);
    screen.take_changes();
    screen.locate(24, 8);
    screen.print_text("SAME");
    screen.plot(Point::at(5, 5), 3);
    EXPECT_TRUE(screen.take_changes().empty());
}

// --- the frame ---------------------------------------------------------------

TEST(Frame, FillsTheLargest43FrameOrWholeMultipleCentred) {
    struct Case {
        int w, h;
        ScaleMode mode;
        Rect frame;
    };
    const Case cases[] = {
        {640, 480, ScaleMode::sharp, {0, 0, 640, 480}},
        {1280, 960, ScaleMode::integer, {0, 0, 1280, 960}},
        {1280, 1024, ScaleMode::sharp, {0, 32, 1280, 992}},
        {1366, 768, ScaleMode::sharp, {171, 0, 1195, 768}},  // the laptop: no longer 1x
        {1366, 768, ScaleMode::integer, {363, 144, 1003, 624}},
        {1920, 1080, ScaleMode::sharp, {240, 0, 1680, 1080}},
        {1920, 1080, ScaleMode::integer, {320, 60, 1600, 1020}},
        {1500, 1100, ScaleMode::integer, {110, 70, 1390, 1030}},
        {600, 400, ScaleMode::integer, {33, 0, 566, 400}},  // not one whole multiple: sharp
        {800, 1000, ScaleMode::sharp, {0, 200, 800, 800}},
        // A frame measured already, a pixel off 4:3 either way: all of it.
        {1157, 868, ScaleMode::whole_window, {0, 0, 1157, 868}},
        {1170, 877, ScaleMode::whole_window, {0, 0, 1170, 877}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Frame::fit(c.w, c.h, c.mode).area(), c.frame) << c.w << "x" << c.h;
}

// Window to screen and back: every window pixel of the frame lies in the
// block of the screen pixel it maps to, the blocks tile the frame, and
// nothing outside the frame maps to the screen.
TEST(Frame, WindowToScreenIsTheInverseOfTheBlocks) {
    for (const auto& [w, h] : {std::pair{1500, 1100}, {1366, 768}, {640, 480}, {2000, 1400}}) {
        const Frame frame = Frame::fit(w, h, ScaleMode::sharp);
        const Rect& a = frame.area();
        for (const auto& [pw, ph] : {std::pair{640, 480}, {640, 400}}) {
            for (int y = 0; y < h; y += 3) {
                for (int x = 0; x < w; x += 2) {
                    const auto p = frame.screen_point(x, y, pw, ph);
                    const bool in_frame = x >= a.left && x < a.right && y >= a.top && y < a.bottom;
                    ASSERT_EQ(p.has_value(), in_frame) << x << "," << y;
                    if (!p) continue;
                    ASSERT_TRUE(p->x >= 0 && p->x < pw && p->y >= 0 && p->y < ph);
                    const Rect b = frame.block(p->x, p->y, pw, ph);
                    ASSERT_TRUE(x >= b.left && x < b.right && y >= b.top && y < b.bottom)
                        << x << "," << y << " in " << w << "x" << h;
                }
            }
            EXPECT_EQ(frame.block(0, 0, pw, ph).left, a.left);
            EXPECT_EQ(frame.block(0, 0, pw, ph).top, a.top);
            EXPECT_EQ(frame.block(pw - 1, ph - 1, pw, ph).right, a.right);
            EXPECT_EQ(frame.block(pw - 1, ph - 1, pw, ph).bottom, a.bottom);
            for (int i = 1; i < pw; ++i)
                ASSERT_EQ(frame.block(i, 0, pw, ph).left, frame.block(i - 1, 0, pw, ph).right);
        }
    }
}

// The row comparison reads eight indices at a time: every place of the first
// and last difference, against every start and row end, around those
// eight-index steps; a difference before the start is not one.
TEST(RowDifferences, FindTheFirstAndLastDifferingIndexWhereverTheyAre) {
    for (int width = 1; width <= 40; ++width)
        for (int from = 0; from <= std::min(width, 9); ++from) {
            std::vector<uint8_t> a(size_t(width), 7), b = a;
            if (from > 0) b[size_t(from - 1)] = 1;
            EXPECT_EQ(first_difference(a.data(), b.data(), from, width), width)
                << "no difference, width " << width << " from " << from;
            for (int first = from; first < width; ++first)
                for (int last = first; last < width; ++last) {
                    std::vector<uint8_t> c = b;
                    c[size_t(first)] = 2;
                    c[size_t(last)] = 3;
                    ASSERT_EQ(first_difference(a.data(), c.data(), from, width), first)
                        << "width " << width << " from " << from << " last " << last;
                    ASSERT_EQ(last_difference(a.data(), c.data(), first, width), last)
                        << "width " << width << " first " << first;
                }
        }
}

// --- the sharp scaling -------------------------------------------------------

// Along one axis: whole multiples are plain copies; otherwise a window pixel
// shows one picture pixel or blends two neighbours, each edge between two
// picture pixels blends over one window pixel at most, and above twice the
// size every picture pixel keeps a run of pure pixels as long as any
// other's, give or take one. (Below twice the size a pixel may have no pure
// window pixel at all: its block is under two pixels wide.)
TEST(SharpScaling, EachPixelBecomesAnEvenRunWithAtMostOneBlendedEdge) {
    for (const auto& [n, d] : {std::pair{640, 1280},
                               {640, 1466},
                               {400, 1100},
                               {480, 1080},
                               {400, 960},
                               {640, 1024},
                               {480, 768},
                               {640, 2560},
                               {400, 1537}}) {
        const std::vector<Tap> taps = sharp_taps(n, d);
        ASSERT_EQ(taps.size(), size_t(d));
        std::vector<int> pure(size_t(n), 0);
        int last_blended_edge = -1;
        for (int j = 0; j < d; ++j) {
            const Tap& t = taps[size_t(j)];
            ASSERT_TRUE(t.first >= 0 && t.first < n);
            if (j > 0) {
                ASSERT_GE(t.first, taps[size_t(j - 1)].first);
            }
            if (t.weight == 0) {
                ASSERT_EQ(t.second, t.first);
                ++pure[size_t(t.first)];
            } else {
                ASSERT_EQ(t.second, t.first + 1) << n << "->" << d << " at " << j;
                ASSERT_TRUE(t.weight > 0 && t.weight < 256);
                ASSERT_NE(t.first, last_blended_edge) << n << "->" << d << " at " << j;
                last_blended_edge = t.first;
            }
        }
        if (d % n == 0) {
            const int whole = d / n;
            EXPECT_TRUE(std::all_of(pure.begin(), pure.end(), [&](int p) { return p == whole; }));
        } else if (d > 2 * n) {
            const auto [fewest, most] = std::minmax_element(pure.begin(), pure.end());
            EXPECT_GE(*fewest, 1) << n << "->" << d;
            EXPECT_LE(*most - *fewest, 1) << n << "->" << d;
        }
    }
}

// Worked by hand: enlarged to the whole multiple above (k), then sampled at
// each window pixel's centre, c = (j + 1/2) n k / d - 1/2 in the enlarged row,
// between its two neighbours.
TEST(SharpScaling, SamplesTheEnlargedPictureLinearlyAtWindowPixelCentres) {
    struct Case {
        int n, d;
        std::vector<Tap> taps;
    };
    const Case cases[] = {
        // k = 3: c = 0.1, 1.3, 2.5, 3.7, 4.9 in six enlarged pixels.
        {2, 5, {{0, 0, 0}, {0, 0, 0}, {0, 1, 128}, {1, 1, 0}, {1, 1, 0}}},
        // k = 2: c = 0.25, 1.75, 3.25, 4.75 in six.
        {3, 4, {{0, 0, 0}, {0, 1, 192}, {1, 2, 64}, {2, 2, 0}}},
        // Whole multiples are copies.
        {2, 4, {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}}},
        // Smaller than the picture: k = 1, plain linear sampling.
        {4, 2, {{0, 1, 128}, {2, 3, 128}}},
    };
    for (const Case& c : cases) EXPECT_EQ(sharp_taps(c.n, c.d), c.taps) << c.n << "->" << c.d;
}

// --- presenting through the headless backend ---------------------------------

// The palette index a window pixel shows exactly, or -1 for a blend.
int index_of(uint32_t pixel) {
    for (int c = 0; c < 16; ++c)
        if (target_colour(c) == pixel) return c;
    return -1;
}

struct Windowed {
    ScopedTempDir dir;
    GameHarness h;
    // Each present and the window's pixels just after it.
    std::vector<HeadlessPlatform::Present> presents;
    std::vector<std::vector<uint32_t>> windows;
    int width, height;

    Windowed(int w, int h_, ScaleMode mode = ScaleMode::sharp) : width(w), height(h_) {
        h.platform.show_in_window(w, h_, mode);
        h.platform.on_present = [this](const HeadlessPlatform::Present& p) {
            presents.push_back(p);
            windows.push_back(h.platform.window_pixels());
        };
    }
    uint32_t at(size_t present, int x, int y) const {
        return windows[present][size_t(y) * size_t(width) + size_t(x)];
    }
    // The window pixel under the centre of picture pixel (x, y).
    std::pair<int, int> centre(int x, int y, int pw = 640, int ph = 480) const {
        const Rect& a = h.platform.frame().area();
        return {a.left + (2 * x + 1) * a.width() / (2 * pw),
                a.top + (2 * y + 1) * a.height() / (2 * ph)};
    }
    // The picture pixel (x, y) as the window showed it after a present: the
    // colour at its centre.
    int shown(size_t present, int x, int y) const {
        const auto [cx, cy] = centre(x, y);
        return index_of(at(present, cx, cy));
    }
    Rect window_hull(const Rect& r) const {
        const Frame& f = h.platform.frame();
        const Rect a = f.block(r.left, r.top, 640, 480);
        const Rect b = f.block(r.right - 1, r.bottom - 1, 640, 480);
        // Blended edges reach one window pixel into the neighbours' blocks.
        return {a.left - 1, a.top - 1, b.right + 1, b.bottom + 1};
    }
};

const Rect prompt{8 * 49, 16 * 26, 8 * 65, 16 * 27};  // "Press Any Key..." at row 27, column 50

TEST(Presenting, FirstFrameIsTheWholeTitlePromptIncludedAndABlinkSendsOnlyThePrompt) {
    Windowed w(1280, 960);
    w.h.keys("x");
    w.h.run();
    ASSERT_GE(w.presents.size(), 3u);
    // The first frame: everything, with the prompt showing.
    EXPECT_TRUE(w.presents[0].whole);
    EXPECT_EQ(w.presents[0].sent, (std::vector<Rect>{{0, 0, 1280, 960}}));
    auto first_frame = [&](int x, int y) { return w.shown(0, x, y); };
    EXPECT_EQ(read_text(first_frame, 27, 50, 16, 14), "Press Any Key...");
    EXPECT_EQ(read_text(first_frame, 14, 36, 19, 15), "VOXTARILE Crossword");
    // The blink hides it: only its cells change, and only the pixels of its
    // letters are sent, each screen pixel as a 2 x 2 block.
    EXPECT_FALSE(w.presents[1].whole);
    EXPECT_EQ(w.presents[1].changed, std::vector<Rect>{prompt});
    Rect ink{640, 480, 0, 0};
    const std::string text = "Press Any Key...";
    for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 8; ++c)
                if (cp437_font[uint8_t(text[i])][size_t(r)] & (0x80 >> c)) {
                    const int x = prompt.left + 8 * int(i) + c, y = prompt.top + r;
                    ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                           std::max(ink.bottom, y + 1)};
                }
    EXPECT_EQ(w.presents[1].sent,
              (std::vector<Rect>{{2 * ink.left, 2 * ink.top, 2 * ink.right, 2 * ink.bottom}}));
    auto second_frame = [&](int x, int y) { return w.shown(1, x, y); };
    EXPECT_EQ(read_text(second_frame, 27, 50, 16, 0), std::string(16, ' '));
}

// A letter, typed, typed over and erased, changes only its cell, and only
// that is sent; an arrow key sends the two cells and the clue lines that
// changed, and an ignored key sends nothing.
TEST(Presenting, AKeySendsOnlyWhatItChanged) {
    constexpr int cursor_cell = -1;  // the cell the keys leave the cursor on
    struct Case {
        const char* keys;
        std::vector<int> cells;  // the cells the keys' drawing may touch
        bool clue_lines;
    };
    const Case cases[] = {
        {"a", {1}, false},
        {"a b", {1}, false},
        {"a <Space>", {1}, false},
        {"<Right>", {1, 2}, true},
        {"<Right> <Down>", {1, 2, cursor_cell}, true},
        {"1", {}, false},
    };
    for (const Case& c : cases) {
        Windowed w(1500, 1100);
        w.h.keys(std::string("x <shot:before> ") + c.keys + " <shot:after>");
        w.h.run();
        // The presents after the board, up to the last.
        const size_t board = 2;
        ASSERT_GE(w.presents.size(), board + 1) << c.keys;
        std::vector<Rect> allowed;
        for (int cell : c.cells)
            allowed.push_back(
                rect_of(cell_outline(cell == cursor_cell ? w.h.game.current_cell() : cell)));
        if (c.clue_lines) allowed.push_back({0, 16 * 23, 8 * 42, 16 * 29});
        std::vector<Rect> changed, sent;
        for (size_t i = board + 1; i < w.presents.size(); ++i) {
            for (const Rect& r : w.presents[i].changed) {
                changed.push_back(r);
                EXPECT_TRUE(std::any_of(allowed.begin(), allowed.end(),
                                        [&](const Rect& a) { return inside(a, r); }))
                    << c.keys << ": changed " << r.left << "," << r.top << "-" << r.right << ","
                    << r.bottom;
            }
            for (const Rect& s : w.presents[i].sent) {
                sent.push_back(s);
                EXPECT_TRUE(std::any_of(w.presents[i].changed.begin(), w.presents[i].changed.end(),
                                        [&](const Rect& r) { return inside(w.window_hull(r), s); }))
                    << c.keys;
            }
        }
        if (c.cells.empty()) {
            EXPECT_EQ(w.presents.size(), board + 1) << c.keys;
        }
        // What changed between the shots is all in what was sent.
        const auto& before = w.h.shots.at("before");
        const auto& after = w.h.shots.at("after");
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (before[size_t(y) * 640 + size_t(x)] != after[size_t(y) * 640 + size_t(x)]) {
                    ASSERT_TRUE(covers(changed, x, y)) << c.keys << " " << x << "," << y;
                    const auto [cx, cy] = w.centre(x, y);
                    ASSERT_TRUE(covers(sent, cx, cy)) << c.keys << " " << x << "," << y;
                }
        // Cells 1 and 2 share their across clue: its line is printed again
        // as it was, and not sent.
        if (std::string(c.keys) == "<Right>") {
            const Rect across_line = w.window_hull({0, 16 * 23, 640, 16 * 24});
            for (const Rect& s : sent)
                EXPECT_TRUE(s.bottom <= across_line.top || s.top >= across_line.bottom);
        }
    }
}

// At a size that is no whole multiple, each screen pixel is an even block
// (as wide as any other, give or take a window pixel) whose centre has its
// exact colour from the replay shot and whose inside is that colour too:
// only its edges may blend, over one window pixel at most.
void expect_even_blocks(const Windowed& w, size_t present, const std::vector<uint8_t>& picture,
                        int pw, int ph) {
    const Frame& frame = w.h.platform.frame();
    const Rect& area = frame.area();
    const double fx = double(area.width()) / pw, fy = double(area.height()) / ph;
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            const Rect b = frame.block(x, y, pw, ph);
            ASSERT_TRUE(b.width() == int(std::floor(fx)) || b.width() == int(std::ceil(fx)));
            ASSERT_TRUE(b.height() == int(std::floor(fy)) || b.height() == int(std::ceil(fy)));
            const uint32_t colour = target_colour(picture[size_t(y) * size_t(pw) + size_t(x)]);
            const auto [cx, cy] = w.centre(x, y, pw, ph);
            ASSERT_TRUE(cx >= b.left && cx < b.right && cy >= b.top && cy < b.bottom);
            ASSERT_EQ(w.at(present, cx, cy), colour) << "centre of " << x << "," << y;
            for (int wy = b.top + 1; wy < b.bottom - 1; ++wy)
                for (int wx = b.left + 1; wx < b.right - 1; ++wx)
                    ASSERT_EQ(w.at(present, wx, wy), colour) << "inside " << x << "," << y;
        }
    }
    // And the bars around the frame are black.
    for (int y = 0; y < w.height; y += 7)
        for (int x : {0, area.left - 1, area.right, w.width - 1})
            if (x >= 0 && x < w.width && (x < area.left || x >= area.right)) {
                ASSERT_EQ(w.at(present, x, y), target_colour(0));
            }
}

TEST(Presenting, AtANonIntegerSizeEveryScreenPixelIsAnEvenBlockOfItsExactColour) {
    Windowed board(1500, 1100);
    board.h.keys("x q <Right> w <shot:board>");
    board.h.run();
    EXPECT_EQ(board.h.platform.frame().area(), (Rect{17, 0, 1483, 1100}));
    expect_even_blocks(board, board.presents.size() - 1, board.h.shots.at("board"), 640, 480);

    // The text screen's 400 rows come out even too.
    Windowed closing(1500, 1100);
    closing.h.keys("x <Esc> n");
    ASSERT_EQ(closing.h.run(), GameHarness::Ended::program);
    std::vector<uint8_t> text;
    render_text_screen(closing.h.screen, text);
    expect_even_blocks(closing, closing.presents.size() - 1, text, 640, 400);
}

// A canvas takes its pixels as R, G, B, A bytes: the same picture, scaled
// the same way, with red and blue in each other's places, blends included.
TEST(Presenting, ForACanvasRedAndBlueChangePlacesAndNothingElse) {
    std::vector<uint8_t> picture(size_t(40) * 30);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t((i * 7 + i / 40) % 16);
    const IndexedPicture indexed{picture.data(), 40, 30};
    std::vector<uint32_t> words(size_t(97) * 71), bytes(words.size());
    Presenter window, canvas(ScaleMode::sharp, PixelOrder::rgba_bytes);
    window.present(indexed, {}, true, {words.data(), 97, 97, 71});
    canvas.present(indexed, {}, true, {bytes.data(), 97, 97, 71});
    size_t blended = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t w = words[i];
        ASSERT_EQ(bytes[i], (w & 0xFF00FF00u) | (w & 0xFFu) << 16 | (w >> 16 & 0xFFu)) << i;
        blended += std::none_of(vga_palette.begin(), vga_palette.end(), [&](const Rgb& c) {
            return target_colour(int(&c - vga_palette.data())) == w;
        });
    }
    EXPECT_GT(blended, size_t(0));  // the blends were compared too
}

// Each channel of a and b mixed, b by weight / 256, rounded to nearest.
uint32_t mixed(uint32_t a, uint32_t b, int weight) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = int(a >> shift & 0xFF), cb = int(b >> shift & 0xFF);
        out |= uint32_t((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
    }
    return out;
}

// Every target pixel as the sharp scaling defines it: the picture row at
// each vertical tap scaled across through the horizontal taps, the two rows
// then mixed by the vertical weight; black around the frame.
void expect_two_tap_blends(const Presenter& presenter, const std::vector<uint8_t>& picture, int pw,
                           int ph, const std::vector<uint32_t>& target, int tw, int th) {
    const Rect& area = presenter.frame().area();
    const std::vector<Tap> across = sharp_taps(pw, area.width());
    const std::vector<Tap> down = sharp_taps(ph, area.height());
    const auto colour = [&](int row, int column) {
        return target_colour(picture[size_t(row) * size_t(pw) + size_t(column)] & 0x0F);
    };
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            uint32_t expected = target_colour(0);
            if (area.contains(Rect{x, y, x + 1, y + 1})) {
                const Tap& h = across[size_t(x - area.left)];
                const Tap& v = down[size_t(y - area.top)];
                const auto row = [&](int r) {
                    return mixed(colour(r, h.first), colour(r, h.second), h.weight);
                };
                expected = mixed(row(v.first), row(v.second), v.weight);
            }
            ASSERT_EQ(target[size_t(y) * size_t(tw) + size_t(x)], expected)
                << pw << "x" << ph << " -> " << tw << "x" << th << " at " << x << "," << y;
        }
}

// Pictures like the screen's: runs of equal rows and of equal pixels, which
// the presenter copies rather than blends, beside rows and pixels that
// differ (rows that differ in their last pixel alone among them), and
// indices with bits above the palette's.
TEST(Presenting, EveryTargetPixelIsTheTwoTapBlendOfItsPictureNeighbours) {
    struct Case {
        int pw, ph, tw, th;
    };
    for (const Case& c : {Case{40, 30, 97, 71}, Case{40, 30, 130, 100}, Case{40, 30, 23, 17},
                          Case{64, 48, 128, 96}, Case{64, 48, 200, 151}}) {
        std::vector<uint8_t> picture(size_t(c.pw) * size_t(c.ph));
        for (int y = 0; y < c.ph; ++y)
            for (int x = 0; x < c.pw; ++x) {
                const int band = y % 5 < 3 ? y / 5 : y;  // three equal rows, then two that differ
                picture[size_t(y) * size_t(c.pw) + size_t(x)] = uint8_t(
                    (x / 4 * 3 + band * 5 + (x % 7 == 0 ? 1 : 0)) % 16 | (x % 11 == 3 ? 0x10 : 0));
                if (y % 5 == 2 && x == c.pw - 1) picture[size_t(y) * size_t(c.pw) + size_t(x)] ^= 1;
            }
        const IndexedPicture indexed{picture.data(), c.pw, c.ph};
        std::vector<uint32_t> target(size_t(c.tw) * size_t(c.th));
        Presenter presenter;
        presenter.present(indexed, {}, true, {target.data(), c.tw, c.tw, c.th});
        expect_two_tap_blends(presenter, picture, c.pw, c.ph, target, c.tw, c.th);

        // A change that makes rows equal that were not, and parts different
        // that were equal, drawn alone over the frame before.
        const Rect changed{c.pw / 4, c.ph / 3, c.pw / 2 + 3, c.ph / 3 + 6};
        for (int y = changed.top; y < changed.bottom; ++y)
            for (int x = changed.left; x < changed.right; ++x)
                picture[size_t(y) * size_t(c.pw) + size_t(x)] =
                    uint8_t(y % 2 == 0 ? 9 : (x + y) % 16);
        presenter.present(indexed, std::span<const Rect>(&changed, 1), false,
                          {target.data(), c.tw, c.tw, c.th});
        expect_two_tap_blends(presenter, picture, c.pw, c.ph, target, c.tw, c.th);
    }
}

// A rectangle whose pixels are as they were shown draws nothing where the
// presenter narrows, and is drawn as it is where the caller has narrowed;
// either way the target ends the same, and a narrowed change is its pixels'
// bounding box.
TEST(Presenting, TheChangesAreNarrowedOnceByPresenterOrCaller) {
    std::vector<uint8_t> picture(size_t(40) * 30, 3);
    const IndexedPicture indexed{picture.data(), 40, 30};
    const PixelTarget size{nullptr, 97, 97, 71};
    std::vector<uint32_t> own(size_t(97) * 71), callers(own.size());
    Presenter narrowing, trusting(ScaleMode::sharp, PixelOrder::argb_words, Narrowing::by_caller);
    narrowing.present(indexed, {}, true, {own.data(), size.pitch, size.width, size.height});
    trusting.present(indexed, {}, true, {callers.data(), size.pitch, size.width, size.height});

    std::vector<uint8_t> shown = picture;
    picture[size_t(12) * 40 + 7] = 9;
    picture[size_t(14) * 40 + 10] = 9;
    const Rect changed[] = {{0, 0, 40, 10}, {5, 11, 20, 20}, {30, 25, 60, 40}};
    EXPECT_TRUE(narrow_to_differences(indexed, shown.data(), changed[0]).empty());
    EXPECT_EQ(narrow_to_differences(indexed, shown.data(), changed[1]), (Rect{7, 12, 11, 15}));
    EXPECT_EQ(shown, picture);  // it took the pixels that differ
    EXPECT_TRUE(narrow_to_differences(indexed, shown.data(), changed[1]).empty());

    const std::vector<Rect> by_itself = narrowing.present(
        indexed, changed, false, {own.data(), size.pitch, size.width, size.height});
    const std::vector<Rect> as_given = trusting.present(
        indexed, changed, false, {callers.data(), size.pitch, size.width, size.height});
    ASSERT_EQ(by_itself.size(), 1u);  // the unchanged rectangles send nothing
    EXPECT_EQ(as_given.size(), 3u);   // the caller's are drawn as they are
    EXPECT_TRUE(inside(as_given[1], by_itself[0]));
    EXPECT_EQ(own, callers);
}

TEST(Presenting, IntegerModeShowsExactWholeMultiples) {
    Windowed w(1500, 1100, ScaleMode::integer);
    w.h.keys("x <shot:board>");
    w.h.run();
    const auto& shot = w.h.shots.at("board");
    const size_t last = w.presents.size() - 1;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x)
            ASSERT_EQ(w.at(last, 110 + x, 70 + y),
                      target_colour(shot[size_t(y / 2) * 640 + size_t(x / 2)]));
}

}  // namespace
}  // namespace tavik::testing
