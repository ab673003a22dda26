#include "screen/changes.h"

#include <algorithm>
#include <cstdint>

namespace tavik {

namespace {

// Overlapping, or side by side with no pixel between them.
bool touch(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

int64_t area(const Rect& r) {
    return int64_t(r.width()) * r.height();
}

}  // namespace

Rect bounding(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void ChangeRecord::add(const Rect& r) {
    if (r.empty()) return;
    if (last_ < count_ && touch(rects_[last_], r)) return merge_into(last_, r);
    for (size_t i = 0; i < count_; ++i)
        if (touch(rects_[i], r)) return merge_into(i, r);
    if (count_ < capacity) {
        last_ = count_;
        rects_[count_++] = r;
        return;
    }
    size_t best = 0;
    int64_t best_growth = INT64_MAX;
    for (size_t i = 0; i < count_; ++i) {
        const int64_t growth = area(bounding(rects_[i], r)) - area(rects_[i]);
        if (growth < best_growth) {
            best = i;
            best_growth = growth;
        }
    }
    merge_into(best, r);
}

void ChangeRecord::merge_into(size_t i, const Rect& r) {
    if (rects_[i].contains(r)) {
        last_ = i;
        return;
    }
    Rect merged = bounding(rects_[i], r);
    // The grown rectangle may now reach others: they join it.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t j = 0; j < count_; ++j) {
            if (j == i || !touch(rects_[j], merged)) continue;
            merged = bounding(merged, rects_[j]);
            rects_[j] = rects_[--count_];
            if (i == count_) i = j;
            grew = true;
            break;
        }
    }
    rects_[i] = merged;
    last_ = i;
}

}  // namespace tavik
