// PNG files of the screen, read back with libpng.
#include "screen/png/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "screen/font.h"
#include "screen/picture.h"
#include "screen/screen.h"

namespace tavik {
namespace {

struct Picture {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour_type = 0;
    std::vector<Rgb> palette;
    std::vector<std::vector<uint8_t>> rows;  // one byte a pixel
    uint8_t at(int x, int y) const { return rows[size_t(y)][size_t(x)]; }
};

// libpng jumps back on failure; the file is opened and closed outside the jump.
bool read_from(FILE* file, Picture& pic) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    pic.width = png_get_image_width(png, info);
    pic.height = png_get_image_height(png, info);
    pic.depth = png_get_bit_depth(png, info);  // as written in the file
    pic.colour_type = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries))
        for (int i = 0; i < entries; ++i)
            pic.palette.push_back(Rgb{palette[i].red, palette[i].green, palette[i].blue});
    // One byte a pixel whatever the bit depth, as any reader of the shots sees them.
    png_set_packing(png);
    png_read_update_info(png, info);
    const size_t bytes = png_get_rowbytes(png, info);
    pic.rows.assign(pic.height, std::vector<uint8_t>(bytes));
    for (auto& row : pic.rows) png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Picture read_png(const std::string& path) {
    Picture pic;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return pic;
    pic.ok = read_from(file, pic);
    std::fclose(file);
    return pic;
}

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
