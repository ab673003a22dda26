#pragma once
// What changed on the screen since it was last presented: a few rectangles
// of the picture the screen shows (640 x 480 in graphics mode, the rendered
// 640 x 400 text screen in text mode), so that a backend converts, scales and
// sends only those pixels.

#include <array>
#include <cstddef>
#include <span>

namespace tavik {

// Pixels x in [left, right) and y in [top, bottom).
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(const Rect& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding both.
Rect bounding(const Rect& a, const Rect& b);

class ChangeRecord {
  public:
    // Few enough that a backend sends them as they are; a change that finds
    // no room is merged into the rectangle it enlarges least.
    static constexpr size_t capacity = 8;

    // Adds a changed rectangle; one that overlaps or touches a rectangle
    // already held is merged into it.
    void add(const Rect& r);
    bool empty() const { return count_ == 0; }
    std::span<const Rect> rects() const { return {rects_.data(), count_}; }
    void clear() { count_ = 0; }

  private:
    void merge_into(size_t i, const Rect& r);

    std::array<Rect, capacity> rects_{};
    size_t count_ = 0;
    size_t last_ = 0;  // where the previous change went; drawing tends to stay near it
};

}  // namespace tavik
