#include "icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/art.h"
#include "game/glyphs.h"
#include "screen/picture.h"
#include "screen/screen.h"

namespace tavik::icon {

namespace {

double to_linear(uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t from_linear(double linear) {
    const double c =
        linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return uint8_t(std::clamp(std::lround(c * 255.0), 0L, 255L));
}

// For each pixel of a row `to` pixels long, the pixels of a row `from` long
// that it covers and how much of each: the weights of a box filter.
struct Share {
    int pixel;
    double weight;
};
std::vector<std::vector<Share>> shares(int from, int to) {
    std::vector<std::vector<Share>> out(static_cast<size_t>(to));
    const double step = double(from) / to;
    for (int t = 0; t < to; ++t) {
        const double begin = t * step, end = (t + 1) * step;
        for (int s = int(begin); s < from && s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
            if (covered > 0) out[size_t(t)].push_back({s, covered / step});
        }
    }
    return out;
}

}  // namespace

void draw(Screen& screen) {
    screen.set_viewport();
    const int x1 = drawn_x, y1 = drawn_y;
    const int x2 = x1 + drawn_size - 1, y2 = y1 + drawn_size - 1;
    screen.draw_line(Point::at(x1, y1), Point::at(x2, y2), clear_colour, LineKind::filled_box);
    // A board cell: grey inside its black grid line.
    screen.draw_line(Point::at(x1 + margin, y1 + margin), Point::at(x2 - margin, y2 - margin), 0,
                     LineKind::filled_box);
    const int inset = margin + border;
    screen.draw_line(Point::at(x1 + inset, y1 + inset), Point::at(x2 - inset, y2 - inset), 7,
                     LineKind::filled_box);

    // The T starts at the left end of its foot, a quarter of its width right
    // of its bar's left end; it is drawn upward from its base line.
    const int centre_x = x1 + drawn_size / 2, centre_y = y1 + drawn_size / 2;
    screen.plot(Point::at(centre_x - letter_size / 4, centre_y + letter_size / 2), 7);
    screen.run_macro('s' + std::to_string(letter_scale));
    draw_logo_letter(screen, logo_letters[0]);

    // The clue number in the cell's top left corner, the board's one-pixel
    // label enlarged four times: drawn at four pixels a unit from each of
    // the 4 x 4 pixels of its start point, so that its strokes are as wide.
    const std::string label = "s16 c0" + number_glyphs(1);
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
            screen.plot(Point::at(x1 + inset + 10 + dx, y1 + inset + 34 + dy), 7);
            screen.run_macro(label);
        }
}

Image cut_out(const Screen& screen) {
    Image image{drawn_size, std::vector<uint8_t>(size_t(drawn_size) * drawn_size * 4)};
    for (int y = 0; y < drawn_size; ++y) {
        for (int x = 0; x < drawn_size; ++x) {
            const uint8_t index = screen.pixel(drawn_x + x, drawn_y + y);
            const Rgb c = vga_palette[index & 0x0F];
            uint8_t* p = &image.rgba[(size_t(y) * drawn_size + size_t(x)) * 4];
            const bool clear = index == clear_colour;
            p[0] = clear ? 0 : c.r;
            p[1] = clear ? 0 : c.g;
            p[2] = clear ? 0 : c.b;
            p[3] = clear ? 0 : 255;
        }
    }
    return image;
}

Image scaled(const Image& image, int size) {
    const auto along = shares(image.size, size);
    // Premultiplied linear colour, then the columns, then the rows.
    const size_t n = size_t(image.size);
    std::vector<std::array<double, 4>> linear(n * n);
    for (size_t i = 0; i < linear.size(); ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        const double a = p[3] / 255.0;
        linear[i] = {to_linear(p[0]) * a, to_linear(p[1]) * a, to_linear(p[2]) * a, a};
    }
    std::vector<std::array<double, 4>> narrow(n * size_t(size));
    for (size_t y = 0; y < n; ++y)
        for (int x = 0; x < size; ++x) {
            std::array<double, 4> sum{};
            for (const Share& s : along[size_t(x)])
                for (size_t k = 0; k < 4; ++k)
                    sum[k] += linear[y * n + size_t(s.pixel)][k] * s.weight;
            narrow[y * size_t(size) + size_t(x)] = sum;
        }
    Image out{size, std::vector<uint8_t>(size_t(size) * size_t(size) * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::array<double, 4> sum{};
            for (const Share& s : along[size_t(y)])
                for (size_t k = 0; k < 4; ++k)
                    sum[k] += narrow[size_t(s.pixel) * size_t(size) + size_t(x)][k] * s.weight;
            uint8_t* p = &out.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            const double a = sum[3];
            for (size_t k = 0; k < 3; ++k) p[k] = a > 0 ? from_linear(sum[k] / a) : 0;
            p[3] = uint8_t(std::clamp(std::lround(a * 255.0), 0L, 255L));
        }
    return out;
}

}  // namespace tavik::icon
