// PNG files of the screen, read back with libpng.
#include "screen/png/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "png_file.h"
#include "screen/font.h"
#include "screen/picture.h"
#include "screen/screen.h"

namespace tavik {
namespace {

using testing::read_png;
using Picture = testing::PngPicture;

class PngTest : public ::testing::Test {
  protected:
    PngTest() {
        errors.install();
        screen.set_mode(Mode::graphics);
    }
    std::string path(const std::string& name) const {
        return (std::filesystem::path(::testing::TempDir()) / name).string();
    }
    ErrorTrap errors;
    Screen screen{errors};
};

const std::vector<Rgb> palette_in_order = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

TEST_F(PngTest, GraphicsScreenIsIndexedWithTheSixteenColourPalette) {
    for (int c = 0; c < 16; ++c) screen.plot(Point::at(c, 0), c);
    screen.plot(Point::at(639, 479), 13);
    screen.draw_line(Point::at(100, 200), Point::at(102, 201), 9, LineKind::filled_box);
    const std::string file = path("graphics.png");
    ASSERT_TRUE(write_png(screen, file));
    const Picture pic = read_png(file);
    ASSERT_TRUE(pic.ok);
    EXPECT_EQ(pic.width, 640u);
    EXPECT_EQ(pic.height, 480u);
    EXPECT_EQ(pic.depth, 4);  // two pixels a byte: 16 colours need no more
    EXPECT_EQ(pic.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(pic.palette, palette_in_order);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(pic.at(c, 0), c);
    EXPECT_EQ(pic.at(639, 479), 13);
    EXPECT_EQ(pic.at(101, 201), 9);
    EXPECT_EQ(pic.at(103, 201), 0);
    EXPECT_EQ(pic.at(16, 0), 0);
}

// Every pixel of a picture with no two neighbours alike comes back as it was
// written, whichever half of a byte it went into.
TEST_F(PngTest, EveryPixelOfARandomScreenComesBack) {
    std::mt19937 random(7);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen.plot(Point::at(x, y), int(random() % 16));
    const std::string file = path("random.png");
    ASSERT_TRUE(write_png(screen, file));
    const Picture pic = read_png(file);
    ASSERT_TRUE(pic.ok);
    ASSERT_EQ(pic.rows.size(), 480u);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pic.at(x, y) != screen.pixel(x, y)) FAIL() << x << "," << y;
}

TEST_F(PngTest, TextScreenIsRenderedWithBackgroundsModuloEight) {
    screen.set_mode(Mode::text);
    screen.set_colour(14, 9);  // background 9 shows as 1
    screen.locate(2, 3);
    screen.print_text(
        "\xDB"
        "A");
    const std::string file = path("text.png");
    ASSERT_TRUE(write_png(screen, file));
    const Picture pic = read_png(file);
    ASSERT_TRUE(pic.ok);
    EXPECT_EQ(pic.width, 640u);
    EXPECT_EQ(pic.height, 400u);
    EXPECT_EQ(pic.depth, 4);
    EXPECT_EQ(pic.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(pic.palette, palette_in_order);
    for (int y = 16; y < 32; ++y)
        for (int x = 16; x < 24; ++x) EXPECT_EQ(pic.at(x, y), 14);  // the full block
    const auto& glyph = cp437_font['A'];
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(pic.at(24 + c, 16 + r), (glyph[size_t(r)] & (0x80 >> c)) ? 14 : 1);
    EXPECT_EQ(pic.at(0, 0), 0);  // blanks of 7 on 0
    EXPECT_EQ(pic.at(639, 399), 0);

    std::vector<uint8_t> rendered;
    render_text_screen(screen, rendered);
    ASSERT_EQ(rendered.size(), 640u * 400u);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if (rendered[size_t(y) * 640 + size_t(x)] != pic.at(x, y)) FAIL() << x << "," << y;
}

TEST_F(PngTest, UnwritablePathFailsAndLeavesNoFile) {
    const std::string file = path("no-such-directory/shot.png");
    EXPECT_FALSE(write_png(screen, file));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tavik
