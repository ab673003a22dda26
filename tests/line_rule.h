#pragma once
// The line rule written out the plain way, as a reference for the screen's
// line drawing: the Bresenham walk over every step of the whole line from
// its left-hand end (the upper one for a vertical line), each pixel kept
// when it lies inside the clip rectangle.

#include <cstdlib>
#include <set>
#include <utility>

namespace tavik::testing {

struct Clip {
    int xmin = 0, ymin = 0, xmax = 639, ymax = 479;
};

inline std::set<std::pair<int, int>> line_rule(int x1, int y1, int x2, int y2, Clip clip = {}) {
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    std::set<std::pair<int, int>> out;
    auto put = [&](int x, int y) {
        if (x >= clip.xmin && x <= clip.xmax && y >= clip.ymin && y <= clip.ymax)
            out.insert({x, y});
    };
    const int dx = x2 - x1, dy = std::abs(y2 - y1), step_y = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dx >= dy) {
        long d = 2L * dy - dx;
        for (int i = 0; i <= dx; ++i, ++x) {
            put(x, y);
            if (d > 0) {
                y += step_y;
                d -= 2L * dx;
            }
            d += 2L * dy;
        }
    } else {
        long d = 2L * dx - dy;
        for (int i = 0; i <= dy; ++i, y += step_y) {
            put(x, y);
            if (d > 0) {
                ++x;
                d -= 2L * dy;
            }
            d += 2L * dx;
        }
    }
    return out;
}

}  // namespace tavik::testing
