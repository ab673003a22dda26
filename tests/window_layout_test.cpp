// The window held to the display's usable area, and its title.
#include "platform/window_layout.h"

#include <gtest/gtest.h>

#include "screen/screen.h"

namespace tavik {
namespace {

Rect area(int left, int top, int width, int height) {
    return Rect{left, top, left + width, top + height};
}

TEST(WindowPlacement, AScaleThatDoesNotFitIsLoweredAndTheWindowCentredOnTheDisplay) {
    const Rect hd = area(0, 0, 1920, 1080);
    // The window and the title bar's room above it, centred: 1280 x 992.
    const Rect twice = area(320, 44 + title_bar_room, 1280, 960);
    struct Case {
        int asked;
        Rect usable;
        int scale;
        bool lowered;
        Rect window;
    };
    const Case cases[] = {
        {0, hd, 2, false, twice},
        {3, hd, 2, true, twice},
        {16, hd, 2, true, twice},
        {2, hd, 2, false, twice},
        {1, hd, 1, false, area(640, 284 + title_bar_room, 640, 480)},
        // A panel along the top and one along the left.
        {3, area(64, 27, 1856, 1053), 2, true, area(352, 27 + 30 + title_bar_room, 1280, 960)},
        {3, area(0, 0, 3840, 2160), 3, false, area(960, 344 + title_bar_room, 1920, 1440)},
        {0, area(0, 0, 3840, 2160), 4, false, area(640, 104 + title_bar_room, 2560, 1920)},
        // Room for the window but not for the title bar as well: the window
        // stays whole on the display.
        {1, area(0, 0, 800, 500), 1, false, area(80, 20, 640, 480)},
        {2, area(0, 0, 800, 500), 1, true, area(80, 20, 640, 480)},
        // Smaller than the screen: the top left corner stays on the display.
        {0, area(10, 20, 600, 400), 1, false, area(10, 20, 640, 480)},
    };
    for (const Case& c : cases) {
        const WindowPlacement p = place_window(c.asked, c.usable);
        EXPECT_EQ(p.scale, c.scale)
            << "asked " << c.asked << " on " << c.usable.width() << " x " << c.usable.height();
        EXPECT_EQ(p.lowered, c.lowered) << "asked " << c.asked;
        EXPECT_EQ(p.area, c.window)
            << "asked " << c.asked << ": " << p.area.left << "," << p.area.top << " "
            << p.area.width() << " x " << p.area.height();
    }
}

TEST(WindowPlacement, TheScaleIsTheLargestThatFitsAndTheWindowStaysOnTheDisplay) {
    for (int width = 500; width <= 4000; width += 97) {
        for (int height = 400; height <= 2400; height += 83) {
            const Rect usable = area(7, 11, width, height);
            for (int asked = 0; asked <= 16; ++asked) {
                const WindowPlacement p = place_window(asked, usable);
                SCOPED_TRACE(::testing::Message()
                             << "asked " << asked << " on " << width << " x " << height);
                const auto fits = [&](int scale) {
                    return screen_width * scale <= width &&
                           screen_height * scale + title_bar_room <= height;
                };
                ASSERT_GE(p.scale, 1);
                EXPECT_EQ(p.area.width(), screen_width * p.scale);
                EXPECT_EQ(p.area.height(), screen_height * p.scale);
                EXPECT_TRUE(p.scale == 1 || fits(p.scale));
                if (asked > 0) {
                    EXPECT_EQ(p.lowered, p.scale != asked);
                    EXPECT_LE(p.scale, asked);
                }
                // Nothing larger would have fitted.
                EXPECT_TRUE((asked != 0 && !p.lowered) || !fits(p.scale + 1));
                if (p.area.width() <= width && p.area.height() <= height) {
                    EXPECT_TRUE(usable.contains(p.area));
                } else {
                    EXPECT_TRUE(p.area.left >= usable.left && p.area.top >= usable.top &&
                                p.area.left < usable.right && p.area.top < usable.bottom);
                }
            }
        }
    }
}

TEST(WindowPlacement, TheLoweredScaleIsSaidInOneLine) {
    const Rect hd = area(0, 0, 1920, 1080);
    EXPECT_EQ(lowered_scale_notice(3, place_window(3, hd), hd),
              "--scale 3 does not fit the display (1920 x 1080 usable): the window takes "
              "--scale 2");
}

TEST(WindowTitle, TheStatusAndTheClosingScreenFollowTheName) {
    struct Case {
        std::string_view status;
        bool closing;
        const char* title;
    };
    const Case cases[] = {
        {"", false, "tavik"},
        {"Solved", false, "tavik \u2014 Solved"},
        {"", true, "tavik \u2014 press a key to close"},
        {"Solved", true, "tavik \u2014 Solved \u2014 press a key to close"},
    };
    for (const Case& c : cases) EXPECT_EQ(window_title(c.status, c.closing), c.title);
}

TEST(WindowTitle, InLatin1DashesBecomeHyphensAndWhatItLacksAQuestionMark) {
    struct Case {
        std::string_view utf8;
        std::string_view latin1;
    };
    const Case cases[] = {
        {"tavik \u2014 Solved \u2014 press a key to close",
         "tavik - Solved - press a key to close"},
        {"caf\u00e9 \u2013 \u00fc", "caf\xe9 - \xfc"},
        {"\u20ac \U0001F600 x", "? ? x"},
        // Broken sequences: a lone continuation byte, a lead byte cut short.
        {"a\x80"
         "b",
         "a?b"},
        {"a\xe2\x80", "a??"},
        {"\xc3(", "?("},
    };
    for (const Case& c : cases) EXPECT_EQ(latin1_title(c.utf8), c.latin1) << c.utf8;
}

}  // namespace
}  // namespace tavik
