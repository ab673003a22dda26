#pragma once
// Where a cell of the board lies on the screen, in pixels, and what its
// pixels hold. The board viewport is (0,59)-(639,479) with the logical window
// (0,0)-(639,479): x is unscaled, y is scaled by 420/479 and rounded halves
// to even.

#include <cmath>
#include <cstdint>

#include "puzzle/grid.h"
#include "screen/screen.h"

namespace tavik::testing {

inline int board_y(double logical_y) {
    return 59 + int(std::nearbyint(logical_y * 420.0 / 479.0));
}

// A rectangle of pixels, edges included.
struct PixelBox {
    int x1, y1, x2, y2;
};

// The inside of a cell, between its grid lines.
inline PixelBox cell_interior(int cell) {
    const puzzle::Square square = puzzle::cell_squares[size_t(cell)];
    const int left = puzzle::column_left(square.column), top = puzzle::row_top(square.row);
    return {left + 1, board_y(top + 1), left + 23, board_y(top + 23)};
}

// The lines around a cell: the grid lines on its four sides.
inline PixelBox cell_outline(int cell) {
    const puzzle::Square square = puzzle::cell_squares[size_t(cell)];
    const int left = puzzle::column_left(square.column), top = puzzle::row_top(square.row);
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

// Whether the underline cursor of the anchor (x, y) stands in colour 4: both
// of its logical rows, 13 units long.
inline bool cursor_shown(const Screen& screen, int anchor_x, int anchor_y) {
    for (int line = 0; line < 2; ++line)
        for (int x = anchor_x; x <= anchor_x + 12; ++x)
            if (screen.pixel(x, board_y(anchor_y + line)) != 4) return false;
    return true;
}

}  // namespace tavik::testing
