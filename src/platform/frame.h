#pragma once
// Where the picture lies in a window or on a display, and how window pixels
// and screen pixels map onto each other. Both screens, the 640 x 480
// graphics screen and the 640 x 400 text screen, fill the same 4:3 frame,
// centred, with black bars beside or above and below it.

#include <optional>

#include "screen/changes.h"

namespace tavik {

// How the picture is scaled to the window: sharply to fill the largest 4:3
// frame that fits, or to the largest whole multiple that fits; or sharply
// to the whole window, for a window that is its 4:3 frame already (the web
// page measures the frame itself and sizes its view to it).
enum class ScaleMode { sharp, integer, whole_window };

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

class Frame {
  public:
    // The frame for a window (or display) of this many pixels. Integer
    // scaling falls back to the sharp frame when not even one whole multiple
    // fits.
    static Frame fit(int window_width, int window_height, ScaleMode mode);

    // The frame's pixels in window coordinates.
    const Rect& area() const { return area_; }

    // The pixel of a picture `picture_width` x `picture_height` under the
    // centre of a window pixel; none outside the frame. The inverse of
    // `block`: a window pixel lies in the block of the pixel it maps to.
    std::optional<ScreenPoint> screen_point(int window_x, int window_y, int picture_width,
                                            int picture_height) const;
    // The window pixels whose centres lie on a picture pixel.
    Rect block(int x, int y, int picture_width, int picture_height) const;

  private:
    Rect area_;
};

}  // namespace tavik
