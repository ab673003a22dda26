// The screen model: point resolution, lines, the flood fill, text and the
// refusal of bad arguments.
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "line_rule.h"
#include "screen/font.h"

namespace tavik {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest() {
        errors.install();
        screen.set_mode(Mode::graphics);
    }

    // Draws a one-pixel outline of a rectangle in physical coordinates.
    void frame(int x1, int y1, int x2, int y2, int colour) {
        screen.draw_line(Point::at(x1, y1), Point::at(x2, y2), colour, LineKind::box);
    }
    int count(int colour, int x1 = 0, int y1 = 0, int x2 = screen_width - 1,
              int y2 = screen_height - 1) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += screen.pixel(x, y) == colour;
        return n;
    }
    std::pair<int, int> current() const { return {screen.state().px, screen.state().py}; }

    ErrorTrap errors;
    Screen screen{errors};
};

// --- from a point to a pixel ---------------------------------------------------

TEST_F(ScreenTest, WindowOverBoardAndHeaderViewportsMapsLogicalToPixel) {
    struct Case {
        int vx1, vy1, vx2, vy2;
        int lx, ly;
        int px, py;
    };
    const Case cases[] = {
        {0, 59, 639, 479, 0, 0, 0, 59},    {0, 59, 639, 479, 639, 479, 639, 479},
        {0, 59, 639, 479, 20, 16, 20, 73}, {0, 59, 639, 479, 20, 100, 20, 147},
        {0, 59, 639, 479, 0, 328, 0, 347}, {0, 0, 639, 55, 20, 460, 20, 53},
        {0, 0, 639, 55, 80, 360, 80, 41},  {0, 0, 639, 55, 0, 100, 0, 11},
    };
    for (const Case& c : cases) {
        screen.set_viewport(c.vx1, c.vy1, c.vx2, c.vy2);
        screen.set_window(0, 0, 639, 479);
        screen.plot(Point::at(c.lx, c.ly), 9);
        EXPECT_EQ(current(), std::make_pair(c.px, c.py)) << c.lx << "," << c.ly;
        EXPECT_EQ(screen.pixel(c.px, c.py), 9);
        EXPECT_DOUBLE_EQ(screen.state().lx, c.lx);
        EXPECT_DOUBLE_EQ(screen.state().ly, c.ly);
    }
}

TEST_F(ScreenTest, RealPointsRoundHalvesToEvenBeforeTheOriginIsAdded) {
    screen.set_viewport(30, 40, 622, 399);
    screen.plot(Point::real(170.5f, 152.5f), 4);
    EXPECT_EQ(current(), std::make_pair(200, 192));
    screen.plot(Point::real(171.5f, 153.5f), 4);
    EXPECT_EQ(current(), std::make_pair(202, 194));
    screen.plot(Point::real(-0.5f, 2.49f), 4);
    EXPECT_EQ(current(), std::make_pair(30, 42));
    screen.plot(Point::real(-1.5f, 2.51f), 4);
    EXPECT_EQ(current(), std::make_pair(28, 43));
}

TEST_F(ScreenTest, RelativePointFollowsAPlotOutsideTheViewport) {
    screen.set_viewport(100, 100, 199, 199);
    screen.plot(Point::at(-50, 10), 4);  // pixel (50,110), off the viewport
    EXPECT_EQ(count(4), 0);
    EXPECT_EQ(current(), std::make_pair(50, 110));
    screen.draw_line(std::nullopt, Point::relative(0, 0), 4);
    EXPECT_EQ(count(4), 0);
    EXPECT_EQ(current(), std::make_pair(50, 110));
    screen.plot(Point::relative(60, 0), 4);  // origin not added again
    EXPECT_EQ(current(), std::make_pair(110, 110));
    EXPECT_EQ(screen.pixel(110, 110), 4);
}

TEST_F(ScreenTest, RelativePointWithAWindowAddsToTheLogicalPoint) {
    screen.set_viewport(0, 59, 639, 479);
    screen.set_window(0, 0, 639, 479);
    screen.plot(Point::at(20, 100), 7);
    screen.plot(Point::relative(0, 0), 2);
    EXPECT_EQ(current(), std::make_pair(20, 147));
    screen.plot(Point::relative(0, 228), 2);  // logical (20,328)
    EXPECT_EQ(current(), std::make_pair(20, 347));
    EXPECT_DOUBLE_EQ(screen.state().ly, 328);
}

TEST_F(ScreenTest, SetViewportCentresThePointAndResetsTheMacroState) {
    screen.run_macro("s8ta-90");
    screen.set_viewport(0, 59, 639, 479);
    EXPECT_EQ(current(), std::make_pair(320, 269));
    EXPECT_EQ(screen.state().macro_scale, 0);
    EXPECT_FALSE(screen.state().rotated);
    EXPECT_EQ(screen.state().origin_x, 0);
    EXPECT_EQ(screen.state().origin_y, 59);
    EXPECT_TRUE(screen.state().viewport_set);

    // With a window active the logical point follows the new centre.
    screen.set_window(0, 0, 639, 479);
    screen.set_viewport(0, 0, 639, 55);
    EXPECT_EQ(current(), std::make_pair(320, 28));
    EXPECT_DOUBLE_EQ(screen.state().ly, 28 * 479.0 / 55.0);
    EXPECT_DOUBLE_EQ(screen.state().sy, 55.0 / 479.0);

    screen.set_viewport();
    EXPECT_EQ(current(), std::make_pair(320, 240));
    EXPECT_FALSE(screen.state().viewport_set);
}

TEST_F(ScreenTest, ViewportFillAndBorderSetTheDrawingColour) {
    screen.set_viewport(10, 10, 19, 19, 3, 5);
    EXPECT_EQ(count(3), 100);
    EXPECT_EQ(count(5), 44);  // the outline (9,9)-(20,20), just outside
    EXPECT_EQ(screen.pixel(9, 9), 5);
    EXPECT_EQ(screen.state().drawing_colour, 5);
    screen.set_viewport(0, 0, 5, 5, 6);
    EXPECT_EQ(screen.state().drawing_colour, 6);
}

// --- lines -------------------------------------------------------------------

TEST_F(ScreenTest, LinesDrawTheSamePixelsWhenTheEndsAreExchanged) {
    const int ends[][4] = {{3, 7, 50, 20}, {3, 20, 50, 7}, {10, 10, 13, 40},
                           {0, 0, 7, 2},   {5, 5, 5, 30},  {100, 4, 2, 9}};
    for (const auto& e : ends) {
        Screen a{errors}, b{errors};
        a.set_mode(Mode::graphics);
        b.set_mode(Mode::graphics);
        a.draw_line(Point::at(e[0], e[1]), Point::at(e[2], e[3]), 12);
        b.draw_line(Point::at(e[2], e[3]), Point::at(e[0], e[1]), 12);
        EXPECT_EQ(a.pixels(), b.pixels()) << e[0] << "," << e[1] << "-" << e[2] << "," << e[3];
        EXPECT_EQ(a.pixel(e[0], e[1]), 12);
        EXPECT_EQ(a.pixel(e[2], e[3]), 12);
    }
}

TEST_F(ScreenTest, LineHasOnePixelPerStepOfTheLongerAxis) {
    screen.draw_line(Point::at(0, 0), Point::at(9, 3), 1);
    EXPECT_EQ(count(1), 10);
    for (int x = 0; x <= 9; ++x) EXPECT_EQ(count(1, x, 0, x, 3), 1) << x;
    EXPECT_EQ(current(), std::make_pair(9, 3));
    EXPECT_EQ(screen.state().drawing_colour, 1);
}

TEST_F(ScreenTest, LineWithoutFirstPointStartsAtThePlottedPixel) {
    screen.plot(Point::at(10, 10), 2);
    screen.draw_line(std::nullopt, Point::at(14, 10), 3);
    EXPECT_EQ(count(3, 10, 10, 14, 10), 5);
}

TEST_F(ScreenTest, BoxesAndLinesAreClippedToTheViewport) {
    screen.set_viewport(10, 10, 29, 29);
    screen.draw_line(Point::at(-5, -5), Point::at(30, 30), 4, LineKind::filled_box);
    EXPECT_EQ(count(4), 400);
    EXPECT_EQ(count(4, 10, 10, 29, 29), 400);
    screen.draw_line(Point::at(2, 2), Point::at(5, 6), 6, LineKind::box);
    EXPECT_EQ(count(6), 14);
    EXPECT_EQ(screen.pixel(13, 14), 4);  // inside the outline, untouched
    screen.draw_line(Point::at(-100, 5), Point::at(100, 5), 8);
    EXPECT_EQ(count(8), 20);
}

TEST_F(ScreenTest, LinesDrawWhatTheWholeLineHasInsideTheViewport) {
    // Ends near the screen and far off it, against random viewports: the
    // pixels are those the step-by-step walk of the whole line keeps.
    std::mt19937 rng(20240611);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 400; ++i) {
        const int vx1 = in(0, 600), vy1 = in(0, 440);
        const testing::Clip clip{vx1, vy1, in(vx1 + 1, 639), in(vy1 + 1, 479)};
        auto end = [&] { return in(0, 2) == 0 ? in(-32768, 32767) : in(-200, 840); };
        const int x1 = end(), y1 = end(), x2 = end(), y2 = end();
        Screen s{errors};
        s.set_mode(Mode::graphics);
        s.set_viewport(clip.xmin, clip.ymin, clip.xmax, clip.ymax);
        s.raster_line(x1, y1, x2, y2, 9);
        std::set<std::pair<int, int>> drawn;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if (s.pixel(x, y) == 9) drawn.insert({x, y});
        ASSERT_EQ(drawn, testing::line_rule(x1, y1, x2, y2, clip))
            << x1 << "," << y1 << "-" << x2 << "," << y2;
    }
}

TEST_F(ScreenTest, PlotWithoutColourUsesTheForeground) {
    screen.set_colour(14);
    screen.plot(Point::at(3, 4));
    EXPECT_EQ(screen.pixel(3, 4), 14);
    EXPECT_EQ(screen.state().drawing_colour, 14);
    screen.set_colour(2);  // only the foreground changes
    EXPECT_EQ(screen.state().drawing_colour, 14);
}

// --- flood fill ----------------------------------------------------------------

TEST_F(ScreenTest, PaintFillsUpToTheBorderAndSetsPointAndColour) {
    frame(10, 10, 20, 20, 4);
    screen.paint(Point::at(15, 15), 2, 4);
    EXPECT_EQ(count(2), 81);
    EXPECT_EQ(count(2, 11, 11, 19, 19), 81);
    EXPECT_EQ(current(), std::make_pair(15, 15));
    EXPECT_EQ(screen.state().drawing_colour, 2);
}

TEST_F(ScreenTest, PaintOnABorderPixelOrOutsideTheViewportChangesNothing) {
    frame(10, 10, 20, 20, 4);
    const auto before = screen.pixels();
    screen.paint(Point::at(10, 15), 2, 4);
    EXPECT_EQ(screen.pixels(), before);
    screen.set_viewport(100, 100, 200, 200);
    screen.paint(Point::at(-50, -50), 2, 4);
    EXPECT_EQ(screen.pixels(), before);
    EXPECT_EQ(current(), std::make_pair(50, 50));
}

TEST_F(ScreenTest, PaintInTheBorderColourFillsUpToThatColour) {
    frame(10, 10, 20, 20, 4);
    screen.paint(Point::at(15, 15), 4, 4);
    EXPECT_EQ(count(4, 10, 10, 20, 20), 121);
    EXPECT_EQ(count(4), 121);
}

TEST_F(ScreenTest, PaintPassesThroughEveryColourButTheBorder) {
    frame(10, 10, 30, 30, 4);
    screen.draw_line(Point::at(11, 15), Point::at(29, 15), 9);  // a wall of another colour
    screen.draw_line(Point::at(12, 20), Point::at(25, 25), 6, LineKind::filled_box);
    screen.plot(Point::at(20, 12), 2);  // already the paint colour
    screen.paint(Point::at(13, 13), 2, 4);
    EXPECT_EQ(count(2, 11, 11, 29, 29), 19 * 19);
    EXPECT_EQ(count(2), 19 * 19);
}

TEST_F(ScreenTest, PaintIsStoppedByADiagonalChainOfBorderPixels) {
    // A 45-degree line from edge to edge cuts the viewport in two triangles.
    screen.set_viewport(0, 0, 49, 49);
    screen.draw_line(Point::at(0, 0), Point::at(49, 49), 4);
    screen.paint(Point::at(40, 5), 2, 4);
    EXPECT_EQ(count(2), 49 * 50 / 2);  // strictly above the diagonal
    EXPECT_EQ(screen.pixel(5, 40), 0);
    EXPECT_EQ(count(2, 50, 0, 639, 479), 0);
}

TEST_F(ScreenTest, SpanWhollyInThePaintColourDoesNotSpread) {
    // Inside a border box: rows 11..13 are open. Row 12 is already the paint
    // colour from wall to wall, so a fill seeded on row 11 stops there and
    // never reaches row 13. Seeded on row 12 itself it spreads both ways.
    frame(10, 10, 20, 14, 4);
    screen.draw_line(Point::at(11, 12), Point::at(19, 12), 2);
    screen.paint(Point::at(15, 11), 2, 4);
    EXPECT_EQ(count(2, 11, 11, 19, 11), 9);
    EXPECT_EQ(count(0, 11, 13, 19, 13), 9);

    screen.draw_line(Point::at(11, 11), Point::at(19, 11), 0);
    screen.paint(Point::at(15, 12), 2, 4);
    EXPECT_EQ(count(2, 11, 11, 19, 13), 27);
}

TEST_F(ScreenTest, PaintSpreadsThroughUTurnsAndStaysInsideTheClip) {
    // A spiral corridor forces the fill back up and down several times.
    screen.set_viewport(0, 0, 99, 99);
    for (int i = 0; i < 5; ++i) {
        const int x = 10 + 16 * i;
        if (i % 2 == 0)
            screen.draw_line(Point::at(x, 0), Point::at(x, 90), 4);
        else
            screen.draw_line(Point::at(x, 9), Point::at(x, 99), 4);
    }
    screen.paint(Point::at(0, 0), 3, 4);
    EXPECT_EQ(count(3), 100 * 100 - 91 * 3 - 91 * 2);
    EXPECT_EQ(count(3, 100, 0, 639, 479), 0);
}

// The spreading rule on its own terms: the spans are the maximal runs of
// non-border pixels of each row of the clip rectangle; the seed's span
// spreads, and so does every span that touches a spreading span in the row
// above or below and held a pixel of another colour than the paint colour.
// Painting a span changes no other span, so the spans' original colours
// decide. The spreading spans, found as a fixed point, are what gets painted.
std::vector<uint8_t> reference_fill(std::vector<uint8_t> px, int width, int xmin, int ymin,
                                    int xmax, int ymax, int sx, int sy, uint8_t paint,
                                    uint8_t border) {
    auto at = [&](int x, int y) -> uint8_t& { return px[size_t(y) * size_t(width) + size_t(x)]; };
    if (sx < xmin || sx > xmax || sy < ymin || sy > ymax || at(sx, sy) == border) return px;
    struct Span {
        int y, left, right;
        bool other_colour, spreads;
    };
    std::vector<Span> spans;
    for (int y = ymin; y <= ymax; ++y) {
        for (int x = xmin; x <= xmax; ++x) {
            if (at(x, y) == border) continue;
            Span s{y, x, x, false, false};
            while (s.right + 1 <= xmax && at(s.right + 1, y) != border) ++s.right;
            for (int i = s.left; i <= s.right; ++i) s.other_colour |= at(i, y) != paint;
            s.spreads = y == sy && s.left <= sx && sx <= s.right;
            spans.push_back(s);
            x = s.right;
        }
    }
    auto touch = [](const Span& a, const Span& b) {
        return std::abs(a.y - b.y) == 1 && a.left <= b.right && b.left <= a.right;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (Span& s : spans) {
            if (s.spreads || !s.other_colour) continue;
            for (const Span& t : spans) {
                if (t.spreads && touch(s, t)) {
                    s.spreads = grew = true;
                    break;
                }
            }
        }
    }
    for (const Span& s : spans)
        if (s.spreads)
            for (int i = s.left; i <= s.right; ++i) at(i, s.y) = paint;
    return px;
}

TEST_F(ScreenTest, PaintAgreesWithTheSpreadingRuleOnRandomPictures) {
    // Small pictures of few colours, so that spans wholly in the paint
    // colour, border pixels and clip edges all come up often.
    constexpr int w = 14, h = 10;
    std::mt19937 random(20240611);
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 4000; ++round) {
        const int colours = 2 + below(3);
        const int density = below(4);  // how many cells are left in colour 0
        std::vector<uint8_t> picture(size_t(w) * h);
        for (uint8_t& p : picture) p = uint8_t(below(4) < density ? 0 : below(colours));
        int x1 = below(w), x2 = below(w), y1 = below(h), y2 = below(h);
        if (x1 == x2) x2 = (x1 + 1) % w;
        if (y1 == y2) y2 = (y1 + 1) % h;
        const int xmin = std::min(x1, x2), xmax = std::max(x1, x2);
        const int ymin = std::min(y1, y2), ymax = std::max(y1, y2);
        const int sx = below(w), sy = below(h);
        const int paint = below(colours), border = below(colours);

        screen.set_mode(Mode::graphics);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                screen.plot(Point::at(x, y), picture[size_t(y) * w + size_t(x)]);
        screen.set_viewport(x1, y1, x2, y2);
        screen.paint(Point::at(sx - xmin, sy - ymin), paint, border);

        const auto expected = reference_fill(picture, w, xmin, ymin, xmax, ymax, sx, sy,
                                             uint8_t(paint), uint8_t(border));
        std::vector<uint8_t> got(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) got[size_t(y) * w + size_t(x)] = screen.pixel(x, y);
        ASSERT_EQ(got, expected) << "round " << round << ": seed (" << sx << "," << sy << ") paint "
                                 << paint << " border " << border << " clip (" << xmin << ","
                                 << ymin << ")-(" << xmax << "," << ymax << ")";
    }
}

// --- clearing ----------------------------------------------------------------

TEST_F(ScreenTest, ClearScreenClearsTheViewportOrTheWholeScreen) {
    screen.draw_line(Point::at(0, 0), Point::at(639, 479), 5, LineKind::filled_box);
    screen.locate(5, 7);
    screen.set_viewport(10, 10, 19, 19);
    screen.run_macro("s8");
    screen.clear_screen();
    EXPECT_EQ(count(0), 100);
    EXPECT_EQ(screen.state().text_row, 5);
    EXPECT_EQ(current(), std::make_pair(15, 15));
    EXPECT_EQ(screen.state().drawing_colour, 15);
    EXPECT_EQ(screen.state().macro_scale, 0);

    screen.set_viewport();
    screen.clear_screen();
    EXPECT_EQ(count(0), screen_width * screen_height);
    EXPECT_EQ(screen.state().text_row, 1);
    EXPECT_EQ(screen.state().text_column, 1);
    EXPECT_EQ(current(), std::make_pair(320, 240));
}

TEST_F(ScreenTest, ViewportAndClearResetThePenWhileAWindowLeavesItAlone) {
    // Each operation runs after a macro that left a scale, a rotation and odd
    // pen fractions behind.
    struct Case {
        const char* what;
        std::function<void(Screen&)> call;
        bool resets;
        std::pair<int, int> point;
    };
    const Case cases[] = {
        {"set_viewport", [](Screen& s) { s.set_viewport(0, 59, 639, 479); }, true, {320, 269}},
        {"whole viewport", [](Screen& s) { s.set_viewport(); }, true, {320, 240}},
        {"clear_screen", [](Screen& s) { s.clear_screen(); }, true, {320, 240}},
        {"set_window", [](Screen& s) { s.set_window(0, 0, 639, 479); }, false, {101, 99}},
        {"window off", [](Screen& s) { s.set_window(); }, false, {101, 99}},
    };
    for (const Case& c : cases) {
        screen.set_mode(Mode::graphics);
        screen.plot(Point::at(100, 100), 3);
        screen.run_macro("s8 ta45 br1");
        const ScreenState before = screen.state();
        ASSERT_NE(before.frac_x, 128);
        c.call(screen);
        const ScreenState& after = screen.state();
        EXPECT_EQ(current(), c.point) << c.what;
        EXPECT_EQ(after.frac_x, c.resets ? 128 : before.frac_x) << c.what;
        EXPECT_EQ(after.frac_y, c.resets ? 128 : before.frac_y) << c.what;
        EXPECT_EQ(after.macro_scale, c.resets ? 0 : 8) << c.what;
        EXPECT_EQ(after.rotated, !c.resets) << c.what;
    }
}

TEST_F(ScreenTest, WindowTakesItsLogicalPointFromThePixelWhereThePointIs) {
    screen.set_viewport(0, 59, 639, 479);
    screen.plot(Point::at(20, 147), 2);  // no window yet: pixel (20,206)
    EXPECT_EQ(current(), std::make_pair(20, 206));
    screen.set_window(0, 0, 639, 479);
    EXPECT_EQ(current(), std::make_pair(20, 206));  // the point does not move
    EXPECT_DOUBLE_EQ(screen.state().lx, 20);
    EXPECT_DOUBLE_EQ(screen.state().ly, 147 * 479.0 / 420.0);
    screen.plot(Point::relative(0, 0), 5);
    EXPECT_EQ(current(), std::make_pair(20, 206));
    EXPECT_EQ(screen.pixel(20, 206), 5);
}

// --- text --------------------------------------------------------------------

TEST_F(ScreenTest, PrintTextOverwritesTheWholeCellIgnoringTheViewport) {
    screen.draw_line(Point::at(0, 0), Point::at(639, 479), 5, LineKind::filled_box);
    screen.set_viewport(300, 300, 400, 400);
    screen.set_window(0, 0, 10, 10);
    const ScreenState before = screen.state();
    screen.set_colour(14);
    screen.locate(2, 3);
    screen.print_text("A");
    const auto& glyph = cp437_font['A'];
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(screen.pixel(16 + c, 16 + r), (glyph[size_t(r)] & (0x80 >> c)) ? 14 : 0);
    EXPECT_EQ(screen.pixel(15, 16), 5);  // the neighbouring cells are untouched
    EXPECT_EQ(screen.pixel(24, 16), 5);
    EXPECT_EQ(screen.state().text_column, 4);
    EXPECT_EQ(screen.state().px, before.px);
    EXPECT_EQ(screen.state().drawing_colour, before.drawing_colour);
}

TEST_F(ScreenTest, TextContinuesOnTheRowAndEndsLinesWithoutWrapping) {
    screen.locate(3, 78);
    screen.print_text("abcd");
    EXPECT_NE(count(15, 8 * 77, 32, 639, 47), 0);  // columns 78..80 drawn
    EXPECT_EQ(count(15, 0, 48, 639, 63), 0);       // nothing wrapped to row 4
    screen.locate(3, 1);
    screen.print_text("x", true);
    EXPECT_EQ(screen.state().text_row, 4);
    EXPECT_EQ(screen.state().text_column, 1);
    screen.print_text("y");
    screen.print_text("z");
    EXPECT_EQ(screen.state().text_column, 3);
}

TEST_F(ScreenTest, PrintNumberForms) {
    struct Case {
        int16_t n;
        NumberForm form;
        std::string text;
    };
    const Case cases[] = {
        {5, NumberForm::standard, " 5 "},   {-12, NumberForm::standard, "-12 "},
        {0, NumberForm::standard, " 0 "},   {-32768, NumberForm::standard, "-32768 "},
        {7, NumberForm::two_places, " 7"},  {42, NumberForm::two_places, "42"},
        {50, NumberForm::two_places, "50"}, {123, NumberForm::two_places, "123"},
        {-3, NumberForm::two_places, "-3"},
    };
    for (const Case& c : cases) {
        Screen printed{errors}, expected{errors};
        printed.set_mode(Mode::text);
        expected.set_mode(Mode::text);
        printed.print_number(c.n, c.form);
        expected.print_text(c.text);
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(printed.text_cell(1, col), expected.text_cell(1, col)) << c.n;
        EXPECT_EQ(printed.state().text_column, 1 + int(c.text.size())) << c.n;
    }
}

TEST_F(ScreenTest, TextModeStoresCharactersWithTheirColours) {
    screen.set_mode(Mode::text);
    EXPECT_EQ(screen.text_cell(25, 80), (TextCell{' ', 0x07}));
    screen.set_colour(14, 9);
    screen.locate(24, 80);
    screen.print_text("\x18Z");
    EXPECT_EQ(screen.text_cell(24, 80), (TextCell{0x18, 0x9E}));
    EXPECT_EQ(screen.text_cell(25, 1), (TextCell{' ', 0x07}));  // no wrap
}

// --- refused arguments -----------------------------------------------------------

TEST_F(ScreenTest, RefusedArgumentsRaiseCode5AndHaveNoEffect) {
    struct Case {
        const char* what;
        bool text_mode;
        std::function<void(Screen&)> call;
    };
    const Case cases[] = {
        {"viewport equal x", false, [](Screen& s) { s.set_viewport(5, 0, 5, 10); }},
        {"viewport equal y", false, [](Screen& s) { s.set_viewport(0, 7, 10, 7); }},
        {"viewport off right", false, [](Screen& s) { s.set_viewport(0, 0, 640, 10); }},
        {"viewport off top", false, [](Screen& s) { s.set_viewport(0, -1, 10, 10); }},
        {"viewport off bottom", false, [](Screen& s) { s.set_viewport(0, 0, 10, 480); }},
        {"viewport fill", false, [](Screen& s) { s.set_viewport(0, 0, 10, 10, 16); }},
        {"viewport border", false, [](Screen& s) { s.set_viewport(0, 0, 10, 10, 1, -1); }},
        {"window equal x", false, [](Screen& s) { s.set_window(3, 0, 3, 10); }},
        {"window equal y", false, [](Screen& s) { s.set_window(0, 2, 10, 2); }},
        {"colour 16", false, [](Screen& s) { s.set_colour(16); }},
        {"colour -1", false, [](Screen& s) { s.set_colour(-1); }},
        {"background in graphics", false, [](Screen& s) { s.set_colour(1, 2); }},
        {"text background 16", true, [](Screen& s) { s.set_colour(1, 16); }},
        {"locate row 30", false, [](Screen& s) { s.locate(30, 1); }},
        {"locate row 0", false, [](Screen& s) { s.locate(0, 1); }},
        {"locate column 81", false, [](Screen& s) { s.locate(1, 81); }},
        {"locate column 0", false, [](Screen& s) { s.locate(1, 0); }},
        {"text locate row 25", true, [](Screen& s) { s.locate(25, 1); }},
        {"plot colour", false, [](Screen& s) { s.plot(Point::at(1, 1), 16); }},
        {"line colour", false,
         [](Screen& s) { s.draw_line(Point::at(1, 1), Point::at(5, 5), 99); }},
        {"paint colour", false, [](Screen& s) { s.paint(Point::at(1, 1), 16, 4); }},
        {"paint border", false, [](Screen& s) { s.paint(Point::at(1, 1), 4, -2); }},
        {"text plot", true, [](Screen& s) { s.plot(Point::at(1, 1), 4); }},
        {"text line", true, [](Screen& s) { s.draw_line(Point::at(1, 1), Point::at(9, 9)); }},
        {"text paint", true, [](Screen& s) { s.paint(Point::at(1, 1), 4, 4); }},
        {"text viewport", true, [](Screen& s) { s.set_viewport(0, 0, 9, 9); }},
        {"text window", true, [](Screen& s) { s.set_window(0, 0, 9, 9); }},
    };
    for (const Case& c : cases) {
        ErrorTrap trap;
        trap.install();
        Screen s{trap};
        s.set_mode(c.text_mode ? Mode::text : Mode::graphics);
        if (!c.text_mode) s.draw_line(Point::at(0, 0), Point::at(20, 30), 3);
        const ScreenState state = s.state();
        const auto pixels = s.pixels();
        c.call(s);
        EXPECT_EQ(trap.last_error(), 5.0f) << c.what;
        EXPECT_TRUE(s.state() == state) << c.what;
        EXPECT_EQ(s.pixels(), pixels) << c.what;
    }
}

TEST_F(ScreenTest, SetModeResetsTheState) {
    screen.set_viewport(10, 10, 20, 20, 3);
    screen.set_window(0, 0, 5, 5);
    screen.set_colour(4);
    screen.locate(7, 7);
    screen.set_mode(Mode::graphics);
    EXPECT_TRUE(screen.state() == ScreenState{});
    EXPECT_EQ(count(0), screen_width * screen_height);
}

// --- change tracking -------------------------------------------------------------

TEST_F(ScreenTest, EveryDrawingOperationMarksTheScreenChanged) {
    // A window presents the screen only when it is marked changed, so an
    // operation that changes pixels or text cells without the mark would
    // leave a stale frame on show. Each case starts from a white graphics
    // screen, runs its preparation, then the one operation under test.
    using Draw = std::function<void(Screen&)>;
    struct Case {
        const char* name;
        Draw prepare;
        Draw draw;
    };
    const Draw none = [](Screen&) {};
    const Draw text_mode = [](Screen& s) { s.set_mode(Mode::text); };
    const Draw viewport = [](Screen& s) { s.set_viewport(10, 10, 50, 50); };
    const Case cases[] = {
        {"plot", none, [](Screen& s) { s.plot(Point::at(5, 5), 3); }},
        {"line", none, [](Screen& s) { s.draw_line(Point::at(1, 1), Point::at(30, 9), 3); }},
        {"box", none,
         [](Screen& s) { s.draw_line(Point::at(1, 1), Point::at(30, 9), 3, LineKind::box); }},
        {"filled box", none,
         [](Screen& s) {
             s.draw_line(Point::at(1, 1), Point::at(30, 9), 3, LineKind::filled_box);
         }},
        {"paint", none, [](Screen& s) { s.paint(Point::at(5, 5), 3, 4); }},
        {"viewport fill", none, [](Screen& s) { s.set_viewport(10, 10, 50, 50, 3); }},
        {"viewport border", none,
         [](Screen& s) { s.set_viewport(10, 10, 50, 50, std::nullopt, 3); }},
        {"clear the viewport", viewport, [](Screen& s) { s.clear_screen(); }},
        {"clear the screen", none, [](Screen& s) { s.clear_screen(); }},
        {"print text", none, [](Screen& s) { s.print_text("A"); }},
        {"print number", none, [](Screen& s) { s.print_number(42); }},
        {"macro line", none,
         [](Screen& s) {
             s.move_pen(5, 5, 128, 128);
             s.run_macro("c3 r20");
         }},
        {"macro fill", none,
         [](Screen& s) {
             s.move_pen(5, 5, 128, 128);
             s.run_macro("p3,4");
         }},
        {"raster line", none, [](Screen& s) { s.raster_line(0, 0, 639, 479, 3); }},
        {"text mode", none, text_mode},
        {"graphics mode", text_mode, [](Screen& s) { s.set_mode(Mode::graphics); }},
        {"print text in text mode", text_mode, [](Screen& s) { s.print_text("A"); }},
        {"clear in text mode", text_mode,
         [](Screen& s) {
             s.set_colour(2, 4);
             s.clear_screen();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s{errors};
        s.set_mode(Mode::graphics);
        s.set_colour(15);
        s.draw_line(Point::at(0, 0), Point::at(639, 479), 15, LineKind::filled_box);
        c.prepare(s);
        const auto pixels = s.pixels();
        const TextCell cell = s.text_cell(1, 1);
        const Mode mode = s.state().mode;
        const uint64_t before = s.generation();
        c.draw(s);
        // The operation did change what is shown, so the mark is due.
        ASSERT_TRUE(s.pixels() != pixels || !(s.text_cell(1, 1) == cell) || s.state().mode != mode);
        EXPECT_GT(s.generation(), before);
    }
}

}  // namespace
}  // namespace tavik
