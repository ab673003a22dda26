// The code page 437 glyphs and their Unicode forms.
#include "screen/font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "screen/cp437.h"

namespace tavik {
namespace {

using Rows = std::array<uint8_t, 16>;

// Known rows of the VGA 8x16 character set.
TEST(Font, GlyphsHaveTheirVgaBitPatterns) {
    const Rows blocks = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const Rows shade = {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77,
                        0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77};
    const struct {
        int code;
        Rows rows;
    } cases[] = {
        {'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0}},
        {24, {0x00, 0x00, 0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0, 0, 0, 0}},
        {25, {0x00, 0x00, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0, 0, 0, 0}},
        {26, {0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x0C, 0xFE, 0x0C, 0x18, 0x00, 0x00, 0, 0, 0, 0}},
        {27, {0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00, 0, 0, 0, 0}},
        {178, shade},
        {219, blocks},
        {201, {0, 0, 0, 0, 0, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
        {187, {0, 0, 0, 0, 0, 0xFE, 0x06, 0xF6, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
        {200, {0x36, 0x36, 0x36, 0x36, 0x36, 0x37, 0x30, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0}},
        {188, {0x36, 0x36, 0x36, 0x36, 0x36, 0xF6, 0x06, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0}},
        {' ', {}},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437_font[size_t(c.code)], c.rows) << "code " << c.code;
}

TEST(Font, EveryCodeButTheBlanksHasAGlyph) {
    for (int code = 0; code < 256; ++code) {
        const bool blank = code == 0 || code == 32 || code == 255;
        bool any = false;
        for (uint8_t row : cp437_font[size_t(code)]) any = any || row != 0;
        EXPECT_EQ(any, !blank) << "code " << code;
    }
}

TEST(Font, CodesMapToTheirUnicodeForms) {
    EXPECT_EQ(cp437_to_unicode(24), U'\u2191');
    EXPECT_EQ(cp437_to_unicode(25), U'\u2193');
    EXPECT_EQ(cp437_to_unicode(26), U'\u2192');
    EXPECT_EQ(cp437_to_unicode(27), U'\u2190');
    EXPECT_EQ(cp437_to_unicode(1), U'\u263A');
    EXPECT_EQ(cp437_to_unicode(127), U'\u2302');
    EXPECT_EQ(cp437_to_unicode(178), U'\u2593');
    EXPECT_EQ(cp437_to_unicode(201), U'\u2554');
    EXPECT_EQ(cp437_to_unicode(0), U' ');
    EXPECT_EQ(cp437_to_unicode('q'), U'q');
    EXPECT_EQ(cp437_to_utf8("A\x1A\xDB\x82"), "A\u2192\u2588\u00E9");
}

}  // namespace
}  // namespace tavik
