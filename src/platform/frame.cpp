#include "platform/frame.h"

#include <algorithm>
#include <cstdint>

#include "screen/screen.h"

namespace tavik {

namespace {

int64_t floor_div(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The picture pixel (of n) under the centre of frame pixel j (of d):
// floor((j + 1/2) n / d).
int source_of(int j, int n, int d) {
    return int(floor_div(int64_t(2 * j + 1) * n, 2 * int64_t(d)));
}

// The first frame pixel whose centre lies at or after picture pixel i.
int first_on(int i, int n, int d) {
    // The least j with (2j + 1) n >= 2 i d.
    return int(-floor_div(-(2 * int64_t(i) * d - n), 2 * int64_t(n)));
}

}  // namespace

Frame Frame::fit(int window_width, int window_height, ScaleMode mode) {
    int w = 0, h = 0;
    const int whole = std::min(window_width / screen_width, window_height / screen_height);
    if (mode == ScaleMode::whole_window) {
        w = window_width;
        h = window_height;
    } else if (mode == ScaleMode::integer && whole >= 1) {
        w = screen_width * whole;
        h = screen_height * whole;
    } else if (int64_t(window_width) * 3 <= int64_t(window_height) * 4) {
        w = window_width;
        h = int(int64_t(window_width) * 3 / 4);
    } else {
        h = window_height;
        w = int(int64_t(window_height) * 4 / 3);
    }
    Frame frame;
    const int left = (window_width - w) / 2, top = (window_height - h) / 2;
    frame.area_ = {left, top, left + w, top + h};
    return frame;
}

std::optional<ScreenPoint> Frame::screen_point(int window_x, int window_y, int picture_width,
                                               int picture_height) const {
    if (window_x < area_.left || window_x >= area_.right || window_y < area_.top ||
        window_y >= area_.bottom)
        return std::nullopt;
    return ScreenPoint{source_of(window_x - area_.left, picture_width, area_.width()),
                       source_of(window_y - area_.top, picture_height, area_.height())};
}

Rect Frame::block(int x, int y, int picture_width, int picture_height) const {
    const int w = area_.width(), h = area_.height();
    return {area_.left + first_on(x, picture_width, w), area_.top + first_on(y, picture_height, h),
            area_.left + first_on(x + 1, picture_width, w),
            area_.top + first_on(y + 1, picture_height, h)};
}

}  // namespace tavik
