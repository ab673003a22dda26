// The drawing macro language: moves, prefixes, scale, angle, colour and fill,
// the "=" variable form, and the faulty forms with their error codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "line_rule.h"
#include "screen/screen.h"
#include "screen/turn.h"

namespace tavik {
namespace {

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// A fresh graphics screen with the trap installed and the pen at (10,10),
// drawing in colour 15.
struct Rig {
    ErrorTrap errors;
    Screen screen{errors};
    explicit Rig(int x = 10, int y = 10) {
        errors.install();
        screen.set_mode(Mode::graphics);
        pen_to(x, y);
    }
    void pen_to(int x, int y) { screen.move_pen(x, y, 128, 128); }
    Pixel pen() const { return {screen.state().px, screen.state().py}; }
    // Every pixel that is not colour 0.
    Pixels lit() const {
        Pixels out;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if (screen.pixel(x, y) != 0) out.insert({x, y});
        return out;
    }
    // Pen travel of one step macro run now.
    Pixel travel(const std::string& macro) {
        const Pixel before = pen();
        screen.run_macro(macro);
        return {pen().first - before.first, pen().second - before.second};
    }
};

Pixels run(int x, int y, const std::string& macro) {
    Rig rig(x, y);
    rig.screen.run_macro(macro);
    return rig.lit();
}

// Pixels from (x,y) taking n unit steps (ux,uy), both ends included.
Pixels ray(int x, int y, int ux, int uy, int n) {
    Pixels out;
    for (int t = 0; t <= n; ++t) out.insert({x + t * ux, y + t * uy});
    return out;
}

TEST(Macro, MovesAndPrefixes) {
    struct Case {
        const char* macro;
        Pixels drawn;
        Pixel pen;
    };
    const Case cases[] = {
        {"r4", ray(10, 10, 1, 0, 4), {14, 10}},
        {"nr4", ray(10, 10, 1, 0, 4), {10, 10}},
        {"br4", {}, {14, 10}},
        {"bnr4", {}, {10, 10}},
        {"u", ray(10, 10, 0, -1, 1), {10, 9}},
        {"u l", {{10, 10}, {10, 9}, {9, 9}}, {9, 9}},
        {"r0", {{10, 10}}, {10, 10}},
        {"r-3", ray(10, 10, -1, 0, 3), {7, 10}},
        {"d+2", ray(10, 10, 0, 1, 2), {10, 12}},
        {"r 1\t2", ray(10, 10, 1, 0, 12), {22, 10}},  // blanks between digits
        {"br2;d2", ray(12, 10, 0, 1, 2), {12, 12}},   // ";" ends a number
        {"r--2", ray(10, 10, 1, 0, 2), {12, 10}},
        {"bc3r2", {}, {12, 10}},  // only a move clears the prefix
        {"bu1 bu1 nr2 e", {{10, 8}, {11, 8}, {12, 8}, {11, 7}}, {11, 7}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.screen.run_macro(c.macro);
        EXPECT_EQ(rig.lit(), c.drawn) << c.macro;
        EXPECT_EQ(rig.pen(), c.pen) << c.macro;
        EXPECT_EQ(rig.errors.last_error(), 0) << c.macro;
    }
}

TEST(Macro, EightDirectionsInEitherCase) {
    const std::pair<char, Pixel> moves[] = {{'u', {0, -1}}, {'d', {0, 1}},  {'l', {-1, 0}},
                                            {'r', {1, 0}},  {'e', {1, -1}}, {'f', {1, 1}},
                                            {'g', {-1, 1}}, {'h', {-1, -1}}};
    for (auto [letter, unit] : moves) {
        for (char command : {letter, char(letter - 32)}) {
            Rig rig(50, 50);
            rig.screen.run_macro(std::string(1, command) + "3");
            EXPECT_EQ(rig.lit(), ray(50, 50, unit.first, unit.second, 3)) << command;
            EXPECT_EQ(rig.pen(), Pixel(50 + 3 * unit.first, 50 + 3 * unit.second)) << command;
        }
    }
    EXPECT_EQ(run(20, 20, "C4 R3 bU2 Nf2 t A 0"), run(20, 20, "c4 r3 bu2 nF2 tA0"));
}

TEST(Macro, PrefixesDoNotCarryIntoTheNextMacro) {
    Rig rig;
    rig.screen.run_macro("b");
    rig.screen.run_macro("n");
    rig.screen.run_macro("r2");
    EXPECT_EQ(rig.lit(), ray(10, 10, 1, 0, 2));
    EXPECT_EQ(rig.pen(), Pixel(12, 10));
}

TEST(Macro, ScaleInQuartersTruncatingTowardZero) {
    struct Case {
        int scale;  // 0: no scale command since the reset
        const char* step;
        Pixel travel;
    };
    const Case cases[] = {
        {0, "e9", {9, -9}}, {6, "e9", {13, -13}},  {8, "e9", {18, -18}}, {6, "r1", {1, 0}},
        {6, "r3", {4, 0}},  {6, "r20", {30, 0}},   {6, "l3", {-4, 0}},   {5, "h1", {-1, -1}},
        {1, "r3", {0, 0}},  {255, "d2", {0, 127}}, {4, "g7", {-7, 7}},
    };
    for (const Case& c : cases) {
        Rig rig(100, 200);
        if (c.scale) rig.screen.run_macro("s" + std::to_string(c.scale));
        EXPECT_EQ(rig.travel(c.step), c.travel) << "s" << c.scale << " " << c.step;
    }
    // The diagonal at "s6" is 13 steps: 14 pixels.
    EXPECT_EQ(run(100, 200, "s6e9"), ray(100, 200, 1, -1, 13));
}

TEST(Macro, ScaleCarriesOverUntilTheViewportIsSet) {
    Rig rig(100, 100);
    rig.screen.run_macro("s12");
    EXPECT_EQ(rig.travel("r2"), Pixel(6, 0));
    rig.screen.set_window(0, 0, 639, 479);  // a window leaves the scale alone
    const double lx = rig.screen.state().lx, ly = rig.screen.state().ly;
    EXPECT_EQ(rig.travel("r2"), Pixel(6, 0));
    // Steps are pixels, and the logical current point stays where it was.
    EXPECT_EQ(rig.screen.state().lx, lx);
    EXPECT_EQ(rig.screen.state().ly, ly);
    rig.screen.set_viewport(0, 0, 639, 479);
    EXPECT_EQ(rig.travel("r2"), Pixel(2, 0));
    rig.screen.run_macro("s12");
    rig.screen.set_viewport();
    EXPECT_EQ(rig.travel("r2"), Pixel(2, 0));
}

TEST(Macro, AngleTurnsEveryLaterStep) {
    Rig rig(100, 100);
    rig.screen.run_macro("ta-90");
    rig.screen.run_macro("u5");  // the angle holds in the next macro
    EXPECT_EQ(rig.lit(), ray(100, 100, 1, 0, 5));
    rig.screen.run_macro("r2");
    EXPECT_EQ(rig.pen(), Pixel(105, 102));
    EXPECT_EQ(rig.lit().count({105, 101}), 1u);

    // Positive angles turn counter-clockwise; "ta0" and "ta360" end the turn.
    const std::pair<const char*, Pixel> turns[] = {
        {"ta90u5", {-5, 0}}, {"ta-90d5", {-5, 0}},    {"ta-90l5", {0, -5}},   {"ta180r5", {-5, 0}},
        {"ta270r5", {0, 5}}, {"ta-90ta0u5", {0, -5}}, {"ta-270 u5", {-5, 0}}, {"ta360r5", {5, 0}},
    };
    for (auto [macro, travel] : turns) {
        Rig turned(100, 100);
        EXPECT_EQ(turned.travel(macro), travel) << macro;
        EXPECT_EQ(turned.screen.state().frac_x, 128) << macro;
        EXPECT_EQ(turned.screen.state().frac_y, 128) << macro;
    }
}

TEST(Macro, TurnsAreTheCosineAndSineOfTheirDegrees) {
    // Quarter turns exactly, whichever way round and however often.
    struct Quarter {
        int degrees;
        double cos, sin;
    };
    for (const Quarter& q :
         {Quarter{0, 1, 0}, Quarter{90, 0, 1}, Quarter{180, -1, 0}, Quarter{270, 0, -1},
          Quarter{360, 1, 0}, Quarter{-90, 0, -1}, Quarter{-270, 0, 1}, Quarter{720, 1, 0}}) {
        EXPECT_EQ(turn_of(q.degrees).cos, q.cos) << q.degrees;
        EXPECT_EQ(turn_of(q.degrees).sin, q.sin) << q.degrees;
    }
    // Every other whole degree within an ulp or two of the true values (the
    // library's functions in long double, of radians as near), in every
    // quadrant and on both sides of each half quadrant.
    constexpr long double close = 2.5e-16L;
    for (int degrees = -360; degrees <= 360; ++degrees) {
        const long double radians = degrees * std::numbers::pi_v<long double> / 180;
        const Turn turn = turn_of(degrees);
        EXPECT_LE(std::abs(turn.cos - std::cos(radians)), close) << degrees;
        EXPECT_LE(std::abs(turn.sin - std::sin(radians)), close) << degrees;
    }
}

TEST(Macro, OddAnglesCarryFractionsIntoThePen) {
    // r2 at 45 degrees: 2 cos 45 = 1.414 px = 362/256, rounded; y goes up by as much.
    Rig rig(10, 10);
    rig.screen.run_macro("ta45 br2");
    EXPECT_EQ(rig.pen(), Pixel(11, 9));  // 10 + (128 + 362) / 256, 10 + (128 - 362) / 256
    EXPECT_EQ(rig.screen.state().frac_x, 234);
    EXPECT_EQ(rig.screen.state().frac_y, 22);
    rig.screen.run_macro("br2");
    EXPECT_EQ(rig.pen(), Pixel(13, 7));
    EXPECT_EQ(rig.screen.state().frac_x, 84);
    EXPECT_EQ(rig.screen.state().frac_y, 172);
    // An explicit point puts the fractions back to one half.
    rig.screen.plot(Point::at(50, 50), 3);
    EXPECT_EQ(rig.screen.state().frac_x, 128);
}

TEST(Macro, ColourComesFromThePlotAndStaysAfterTheMacro) {
    Rig rig(30, 30);
    rig.screen.set_colour(14);  // the foreground only: the macro keeps the plot's colour
    rig.screen.plot(Point::at(30, 30), 7);
    rig.screen.run_macro("r3");
    for (int x = 30; x <= 33; ++x) EXPECT_EQ(rig.screen.pixel(x, 30), 7) << x;
    rig.screen.run_macro("c3 d2");
    EXPECT_EQ(rig.screen.pixel(33, 32), 3);
    EXPECT_EQ(rig.screen.state().drawing_colour, 3);
    rig.screen.run_macro("l2");
    EXPECT_EQ(rig.screen.pixel(31, 32), 3);
}

TEST(Macro, FillAtThePen) {
    Rig rig(20, 20);
    // A closed outline in colour 2, then a blind move into it and a fill.
    rig.screen.run_macro("c2 r10 d10 l10 u10 bf2 p5,2");
    EXPECT_EQ(rig.pen(), Pixel(22, 22));
    EXPECT_EQ(rig.screen.state().drawing_colour, 5);
    EXPECT_EQ(rig.screen.pixel(21, 21), 5);
    EXPECT_EQ(rig.screen.pixel(29, 29), 5);
    EXPECT_EQ(rig.screen.pixel(20, 25), 2);
    EXPECT_EQ(rig.screen.pixel(31, 25), 0);

    // "p4,4" on a pixel of colour 4 paints nothing, yet the colour becomes 4.
    Rig red(50, 50);
    red.screen.run_macro("c4 r0 c1");
    const auto before = red.screen.pixels();
    red.screen.run_macro("p 4 , 4");
    EXPECT_EQ(red.screen.pixels(), before);
    EXPECT_EQ(red.screen.state().drawing_colour, 4);

    // A pen off the viewport fills nothing.
    Rig outside(20, 20);
    outside.screen.set_viewport(0, 59, 639, 479);
    outside.pen_to(20, 20);
    outside.screen.run_macro("p6,15");
    EXPECT_EQ(outside.lit(), Pixels{});
    EXPECT_EQ(outside.screen.state().drawing_colour, 6);
}

TEST(Macro, VariableIsReadWhenTheCommandRuns) {
    Rig rig(10, 10);
    int16_t colour = 4;
    int16_t length = 3;
    const std::string macro = "c=" + rig.screen.reference_to(colour) +
                              "r=" + rig.screen.reference_to(length) +
                              ";bd2l-=" + rig.screen.reference_to(length);
    rig.screen.run_macro(macro);
    EXPECT_EQ(rig.screen.pixel(13, 10), 4);
    EXPECT_EQ(rig.pen(), Pixel(16, 12));  // "l-" of 3 steps right

    colour = 9;
    length = 5;
    rig.pen_to(10, 30);
    rig.screen.run_macro(macro);
    EXPECT_EQ(rig.screen.pixel(15, 30), 9);
    EXPECT_EQ(rig.screen.pixel(16, 30), 0);
    EXPECT_EQ(rig.pen(), Pixel(20, 32));
    EXPECT_EQ(rig.errors.last_error(), 0);

    // The same variable twice gives the same reference; another one a different one.
    EXPECT_EQ(rig.screen.reference_to(colour), rig.screen.reference_to(colour));
    EXPECT_NE(rig.screen.reference_to(colour), rig.screen.reference_to(length));
}

TEST(Macro, FaultyFormsStopAtTheFault) {
    // Each macro draws "r2" and then fails at the next command.
    Rig refs;
    int16_t number = 3;
    const std::string text_var = "12";
    const std::string int_ref = refs.screen.reference_to(number);
    const std::string text_ref = refs.screen.reference_to(text_var);
    std::string retyped = text_ref;
    retyped[0] = int_ref[0];  // a known id under the wrong type code
    struct Case {
        std::string macro;
        int code;
    };
    const Case cases[] = {
        {"r2 x4 d5", 5},  // not a command
        {"r2 ,d5", 5},
        {"r2;;d5", 5},
        {"r2 = d5", 5},
        {"r2\xc1", 5},
        {"r2 t30", 5},
        {"r2 tb", 5},
        {"r2 t", 5},
        {"r2 c d5", 5},
        {"r2 c", 5},
        {"r2 c16", 5},
        {"r2 c-1", 5},
        {"r2 s d5", 5},
        {"r2 s0", 5},
        {"r2 s256", 5},
        {"r2 ta", 5},
        {"r2 ta361", 5},
        {"r2 ta-361", 5},
        {"r2 p4 d5", 5},
        {"r2 p4 4", 5},
        {"r2 p4,", 5},
        {"r2 p4,d5", 5},
        {"r2 p16,4", 5},
        {"r2 p", 5},
        {"r2 d-", 5},
        {"r2 d+", 5},
        {"r2 d-u", 5},
        {"r2 d,", 5},
        {"r2 d12345u", 5},
        {"r2 d12345 ;", 5},
        {"r2 d123456", 5},
        {"r2 d99999", 5},
        {"r2 c=", 5},
        {"r2 c=" + int_ref.substr(0, 2), 5},
        {"r2 c=\x02\xff\xff"
         "d5",
         5},
        {"r2 c=" + retyped + "d5", 5},
        {"r2 c=" + text_ref + "d5", 13},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.screen.reference_to(number);  // the same ids as in refs
        rig.screen.reference_to(text_var);
        rig.screen.run_macro(c.macro);
        EXPECT_EQ(rig.errors.last_error(), c.code) << c.macro;
        EXPECT_EQ(rig.lit(), ray(10, 10, 1, 0, 2)) << c.macro;
        EXPECT_EQ(rig.pen(), Pixel(12, 10)) << c.macro;
    }
    // Four digits may be followed by anything; five only by the end of the text.
    Rig ok;
    ok.screen.run_macro("bd1234;bu1234 br12345");
    EXPECT_EQ(ok.errors.last_error(), 0);
    EXPECT_EQ(ok.pen(), Pixel(12355, 10));
}

TEST(Macro, FailsInTextModeAndEndsTheProgramWithoutATrap) {
    Rig text;
    text.screen.set_mode(Mode::text);
    text.screen.run_macro("r2");
    EXPECT_EQ(text.errors.last_error(), 5);

    ErrorTrap errors;  // not installed: the failure ends the program
    Screen screen{errors};
    screen.set_mode(Mode::graphics);
    screen.move_pen(10, 10, 128, 128);
    EXPECT_THROW(screen.run_macro("r2 u2 q l2"), ProgramEnd);
    EXPECT_EQ(screen.state().px, 12);
    EXPECT_EQ(screen.state().py, 8);
    EXPECT_EQ(screen.pixel(12, 8), 15);
    EXPECT_EQ(errors.last_error(), 5);
}

TEST(Macro, LongStepsDrawExactlyTheWholeLineClipped) {
    // A step whose ends lie far off the screen draws the pixels the whole
    // Bresenham line has on the screen, clipped to the viewport.
    struct Case {
        Pixel from;
        const char* macro;
    };
    const Case cases[] = {
        {{-20000, 100}, "r30000"},     {{300, -5000}, "d9000"},
        {{-1000, -900}, "f3000"},      {{900, -300}, "g1200"},
        {{-800, 900}, "e1500"},        {{2000, 2000}, "h2500"},
        {{-3000, 1900}, "ta30 r6000"}, {{1000, -4000}, "ta-100 r6000"},
        {{100, 100}, "ta10 u3"},       {{-900, -900}, "s255 f20"},
        {{5, 100}, "f30000"},
    };
    for (const Case& c : cases) {
        for (bool board : {false, true}) {
            Rig rig(c.from.first, c.from.second);
            testing::Clip clip;
            if (board) {
                rig.screen.set_viewport(0, 59, 639, 479);
                clip.ymin = 59;
                rig.pen_to(c.from.first, c.from.second);
            }
            rig.screen.run_macro(c.macro);
            const Pixels expected = testing::line_rule(c.from.first, c.from.second, rig.pen().first,
                                                       rig.pen().second, clip);
            EXPECT_EQ(rig.lit(), expected) << c.macro << board;
            EXPECT_FALSE(expected.empty()) << c.macro << board;
        }
    }
}

TEST(Macro, StepsAtEveryAngleMatchTheLineRule) {
    // Odd angles give lines of every slope; each must be the line draw_line draws.
    for (int angle = -355; angle <= 360; angle += 7) {
        for (const char* step : {"r37", "u200", "s255 d9"}) {
            Rig rig(300, 250);
            rig.screen.set_viewport(0, 59, 639, 479);
            rig.pen_to(300, 250);
            rig.screen.run_macro("ta" + std::to_string(angle) + step);
            ASSERT_EQ(rig.lit(), testing::line_rule(300, 250, rig.pen().first, rig.pen().second,
                                                    {0, 59, 639, 479}))
                << angle << " " << step;
        }
    }
}

TEST(Macro, PenStopsAtTheEdgeOfItsRange) {
    Rig rig(10, 10);
    rig.screen.run_macro("s255 br9999 br9999 bu9999");
    EXPECT_EQ(rig.pen(), Pixel(32767, -32768));
    EXPECT_EQ(rig.screen.state().frac_x, 255);
    EXPECT_EQ(rig.screen.state().frac_y, 0);
    // From the edge the pen comes back by exactly its steps.
    rig.screen.run_macro("s4 bl9999 bl9999 bl9999 bl9999 bl9999 bl9999 bd9999");
    EXPECT_EQ(rig.pen(), Pixel(32767 - 6 * 9999, -32768 + 9999));
    EXPECT_EQ(rig.errors.last_error(), 0);
}

}  // namespace
}  // namespace tavik
