// The icon the build draws from the logo art: where its parts lie, and the
// scaling to each icon size keeping its colours and its clear margin.
#include "icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "screen/screen.h"

namespace tavik {
namespace {

struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

Pixel at(const icon::Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.size) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

constexpr Pixel clear{0, 0, 0, 0}, black{0, 0, 0, 255}, grey{0xAA, 0xAA, 0xAA, 255},
    red{0xAA, 0, 0, 255};

const icon::Image& drawn() {
    static const icon::Image image = [] {
        ErrorTrap errors;
        Screen screen{errors};
        screen.set_mode(Mode::graphics);
        icon::draw(screen);
        return icon::cut_out(screen);
    }();
    return image;
}

TEST(Icon, DrawnAsACellHoldingTheLogosT) {
    const icon::Image& image = drawn();
    ASSERT_EQ(image.size, 448);
    // 28 pixels clear, a 28-pixel black line, grey inside it.
    for (auto [x, y, expected] : {std::tuple{0, 0, clear},
                                  {27, 200, clear},
                                  {447, 447, clear},
                                  {28, 28, black},
                                  {55, 300, black},
                                  {419, 419, black},
                                  {56, 56, grey},
                                  {391, 391, grey},
                                  {56, 391, grey}})
        EXPECT_EQ(at(image, x, y), expected) << x << "," << y;

    // The T: 24 units square at 10 pixels a unit, centred, filled red.
    int left = image.size, right = -1, top = image.size, bottom = -1;
    for (int y = 0; y < image.size; ++y)
        for (int x = 0; x < image.size; ++x)
            if (at(image, x, y) == red) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, 104);
    EXPECT_EQ(right, 344);
    EXPECT_EQ(top, 104);
    EXPECT_EQ(bottom, 344);
    EXPECT_EQ(at(image, 224, 300), red);   // the stem
    EXPECT_EQ(at(image, 110, 110), red);   // the bar's left end
    EXPECT_EQ(at(image, 120, 300), grey);  // beside the stem

    // The clue number 1 in black, in the corner above the bar's left end.
    int number = 0;
    for (int y = 56; y < 104; ++y)
        for (int x = 56; x < 104; ++x) number += at(image, x, y) == black;
    EXPECT_GT(number, 100);
    EXPECT_LT(number, 48 * 48 / 4);
}

double linear(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

TEST(Icon, EverySizeKeepsTheLightTheMarginAndTheLine) {
    const icon::Image& image = drawn();
    // The light of each colour channel and the coverage, over the whole icon.
    const auto totals = [](const icon::Image& im) {
        std::array<double, 4> sum{};
        for (int y = 0; y < im.size; ++y)
            for (int x = 0; x < im.size; ++x) {
                const Pixel p = at(im, x, y);
                const double a = p.a / 255.0;
                sum[0] += linear(p.r) * a;
                sum[1] += linear(p.g) * a;
                sum[2] += linear(p.b) * a;
                sum[3] += a;
            }
        for (double& s : sum) s /= double(im.size) * im.size;
        return sum;
    };
    const auto expected = totals(image);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const icon::Image icon = icon::scaled(image, size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.rgba.size(), size_t(size) * size_t(size) * 4);
        const auto got = totals(icon);
        for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], expected[k], 0.004) << size << " " << k;
        // A sixteenth is a whole number of pixels at every size: the margin
        // is wholly clear and the line wholly black, with no blur between.
        const int sixteenth = size / 16;
        EXPECT_EQ(at(icon, sixteenth - 1, size / 2), clear) << size;
        EXPECT_EQ(at(icon, sixteenth, size / 2), black) << size;
        EXPECT_EQ(at(icon, 2 * sixteenth - 1, size - 2 * sixteenth), black) << size;
        EXPECT_EQ(at(icon, size - 1, size - 1), clear) << size;
    }
    // Where the stem is wide enough, its middle keeps the logo's red.
    EXPECT_EQ(at(icon::scaled(image, 256), 128, 170), red);
}

TEST(Icon, ScalingAPlainPictureGivesThePlainColourAndTheSameSizeGivesItBack) {
    icon::Image plain{7, {}};
    for (int i = 0; i < 49; ++i) plain.rgba.insert(plain.rgba.end(), {0x55, 0xAA, 0xFF, 255});
    for (int size : {1, 2, 3, 5, 7}) {
        const icon::Image scaled = icon::scaled(plain, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                EXPECT_EQ(at(scaled, x, y), (Pixel{0x55, 0xAA, 0xFF, 255})) << size;
    }
    EXPECT_EQ(icon::scaled(drawn(), 448).rgba, drawn().rgba);
}

}  // namespace
}  // namespace tavik
