#pragma once
// Pixel helpers for the tests: where the header's and the board's logical
// rows and a board cell lie on the screen, reading a shot, counting colours
// and differences, and the extent of a colour's ink.
//
// Both viewports carry the logical window (0,0)-(639,479): x is unscaled,
// y is scaled by 55/479 in the header (0,0)-(639,55) and by 420/479 on the
// board (0,59)-(639,479), rounded halves to even.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "grid_pattern.h"
#include "screen/screen.h"

namespace tavik::testing {

inline int header_y(double logical_y) {
    return int(std::nearbyint(logical_y * 55.0 / 479.0));
}
inline int board_y(double logical_y) {
    return 59 + int(std::nearbyint(logical_y * 420.0 / 479.0));
}

// The pixel (x, y) of a shot, or of any 640 x 480 array of palette indices.
template <typename Pixels>
auto reader(const Pixels& pixels) {
    return [&pixels](int x, int y) { return int(pixels[size_t(y) * screen_width + size_t(x)]); };
}

// A rectangle of pixels, edges included.
struct PixelBox {
    int x1, y1, x2, y2;
};

// The inside of a cell, between its grid lines.
inline PixelBox cell_interior(int cell) {
    const puzzle::Square square = pattern_square(cell);
    const int left = column_left(square.column), top = row_top(square.row);
    return {left + 1, board_y(top + 1), left + 23, board_y(top + 23)};
}

// The lines around a cell: the grid lines on its four sides.
inline PixelBox cell_outline(int cell) {
    const puzzle::Square square = pattern_square(cell);
    const int left = column_left(square.column), top = row_top(square.row);
    return {left, board_y(top), left + 24, board_y(top + 24)};
}

template <typename Pixels>
int count_colour(const Pixels& pixel_at, PixelBox box, int colour) {
    int n = 0;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x) n += pixel_at(x, y) == colour;
    return n;
}

inline int count_colour(const Screen& screen, PixelBox box, int colour) {
    return count_colour([&](int x, int y) { return screen.pixel(x, y); }, box, colour);
}

inline constexpr PixelBox whole_screen{0, 0, screen_width - 1, screen_height - 1};

// The number of pixels inside `box` in which two screens' pictures differ.
template <typename Pixels>
int differing(const Pixels& a, const Pixels& b, PixelBox box = whole_screen) {
    const auto pa = reader(a), pb = reader(b);
    int n = 0;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x) n += pa(x, y) != pb(x, y);
    return n;
}

// The bounding box and the number of the pixels of one colour.
struct Ink {
    int x1 = screen_width, y1 = screen_height, x2 = -1, y2 = -1;
    int count = 0;
    void add(int x, int y) {
        x1 = std::min(x1, x), x2 = std::max(x2, x);
        y1 = std::min(y1, y), y2 = std::max(y2, y);
        ++count;
    }
};

inline Ink ink_of(const Screen& screen, int colour) {
    Ink ink;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (screen.pixel(x, y) == colour) ink.add(x, y);
    return ink;
}

// Whether the underline cursor of the anchor (x, y) stands in colour 4: both
// of its logical rows, 13 units long.
inline bool cursor_shown(const Screen& screen, int anchor_x, int anchor_y) {
    for (int line = 0; line < 2; ++line)
        for (int x = anchor_x; x <= anchor_x + 12; ++x)
            if (screen.pixel(x, board_y(anchor_y + line)) != 4) return false;
    return true;
}

}  // namespace tavik::testing
