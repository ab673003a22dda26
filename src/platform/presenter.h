#pragma once
// Turns the screen's changed rectangles into window pixels: each changed
// picture pixel is converted through the palette and scaled sharply into the
// frame (nearest neighbour to the whole multiple above, then linearly down,
// so that every picture pixel becomes an even block whose edges blend over
// at most one window pixel). Knows no window system: the window backend
// hands it the window's pixels, the headless backend a buffer of its own.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/frame.h"
#include "screen/changes.h"
#include "screen/picture.h"

namespace tavik {

// How a target holds a pixel's channels: 0xAARRGGBB in 32-bit words (a
// window's surface), or the bytes R, G, B, A in memory order (a canvas's
// image data; on a little-endian machine the words read 0xAABBGGRR).
enum class PixelOrder { argb_words, rgba_bytes };

// A window's pixels in 32-bit words (alpha always 0xFF). The buffer may
// hold only a part of the window, the rectangle from window pixel (left,
// top) on: then only what lies in it is drawn there (never the whole).
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // words from one row to the next
    int width = 0, height = 0;
    int left = 0, top = 0;
};

// The colour of a palette index as a target pixel.
uint32_t target_colour(int index);

// One window pixel along one axis: it shows picture pixel `first`, blended
// with `second` by `weight` / 256 (0: `first` alone, and `second` equals it).
struct Tap {
    int first = 0, second = 0;
    int weight = 0;
    bool operator==(const Tap&) const = default;
};

// The sharp scaling of `source` picture pixels onto `dest` window pixels.
std::vector<Tap> sharp_taps(int source, int dest);

// The first x in [from, to) where rows a and b of colour indices differ, or
// `to`; eight are compared at a time.
int first_difference(const uint8_t* a, const uint8_t* b, int from, int to);
// The last x in [from, to) where rows a and b differ, given that they
// differ at `from`.
int last_difference(const uint8_t* a, const uint8_t* b, int from, int to);

// The part of `r` (clipped to the picture) whose pixels differ from `shown`,
// a copy of the picture as it was last shown, which takes them: a rectangle
// drawn again as it was is empty.
Rect narrow_to_differences(const IndexedPicture& picture, uint8_t* shown, const Rect& r);

// Who narrows the changed rectangles to the pixels that differ: the presenter
// itself, against a copy of what it presented last, or the caller, which
// hands over only rectangles it has narrowed (and keeps such a copy itself).
enum class Narrowing { by_presenter, by_caller };

class Presenter {
  public:
    explicit Presenter(ScaleMode mode = ScaleMode::sharp, PixelOrder order = PixelOrder::argb_words,
                       Narrowing narrowing = Narrowing::by_presenter);

    // Draws the changed rectangles of the picture (all of it, and the black
    // bars, when `whole`) into the target and returns the window rectangles
    // it drew, for the window system to send. A changed rectangle is first
    // narrowed to the pixels that differ from what was presented last (text
    // blanked and printed again as it was sends nothing), unless the caller
    // narrows. Whatever the
    // changes, the whole target is drawn when its size or the picture's size
    // differs from the previous call's.
    std::vector<Rect> present(const IndexedPicture& picture, std::span<const Rect> changed,
                              bool whole, const PixelTarget& target);

    const Frame& frame() const { return frame_; }

    // Lays the picture out in a window of this size, as the next present
    // would, without drawing; `window_rect` is then the window rectangle a
    // changed picture rectangle is drawn in (empty where it draws nothing).
    void fit(const IndexedPicture& picture, int width, int height);
    Rect window_rect(const Rect& changed) const;

  private:
    struct Axis {
        std::vector<Tap> taps;       // one per window pixel of the frame
        std::vector<int> reach;      // per picture pixel: first window pixel that shows it
        std::vector<int> reach_end;  // and one past the last
    };
    void layout(const IndexedPicture& picture, const PixelTarget& target);
    void draw(const IndexedPicture& picture, const Rect& in_frame, const PixelTarget& target);
    static Axis axis(int source, int dest);

    ScaleMode mode_;
    Narrowing narrowing_;
    std::array<uint32_t, 16> colours_;  // the palette as target pixels
    int target_width_ = -1, target_height_ = -1;
    int picture_width_ = -1, picture_height_ = -1;
    Frame frame_;
    Axis x_, y_;
    std::vector<uint8_t> shown_;  // the picture as last presented, when it narrows
    // Two picture rows scaled across, reused while window rows show them.
    std::vector<uint32_t> rows_[2];
    int row_source_[2] = {-1, -1};
};

}  // namespace tavik
