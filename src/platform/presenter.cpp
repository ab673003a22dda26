#include "platform/presenter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavik {

namespace {

constexpr uint32_t opaque_black = 0xFF000000u;

const std::array<uint32_t, 16> palette_pixels = [] {
    std::array<uint32_t, 16> pixels{};
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Rgb c = vga_palette[i];
        pixels[i] = opaque_black | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
    return pixels;
}();

// a and b mixed, b by weight / 256, each channel rounded to nearest. It is
// called for pixel after pixel, so it is no call of its own even in a build
// for size.
[[gnu::always_inline]] inline uint32_t blend(uint32_t a, uint32_t b, int weight) {
    const uint32_t wb = uint32_t(weight), wa = 256 - wb;
    const uint32_t red_blue =
        (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0xFF00u) * wa + (b & 0xFF00u) * wb + 0x8000u) >> 8) & 0xFF00u;
    return opaque_black | red_blue | green;
}

}  // namespace

Presenter::Presenter(ScaleMode mode, PixelOrder order, Narrowing narrowing)
    : mode_(mode), narrowing_(narrowing), colours_(palette_pixels) {
    // Red and blue change places; blending mixes each byte alike either way.
    if (order == PixelOrder::rgba_bytes)
        for (uint32_t& c : colours_) c = (c & 0xFF00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
}

uint32_t target_colour(int index) {
    return palette_pixels[size_t(index) & 0x0F];
}

std::vector<Tap> sharp_taps(int source, int dest) {
    std::vector<Tap> taps(size_t(std::max(dest, 0)));
    if (source <= 0 || dest <= 0) return taps;
    // Each picture pixel first becomes k x k (the whole multiple at or above
    // the scale), and those are sampled linearly at the window pixels'
    // centres: c = (j + 1/2) n k / d - 1/2, in the enlarged picture.
    const int64_t k = std::max<int64_t>(1, (dest + source - 1) / source);
    const int64_t enlarged = source * k;
    for (int j = 0; j < dest; ++j) {
        const int64_t num = (2 * int64_t(j) + 1) * enlarged - dest, den = 2 * int64_t(dest);
        const int64_t a = num >= 0 ? num / den : -1;  // num >= -d, so c >= -1/2
        const int64_t frac_num = num - a * den;       // c - a = frac_num / den
        const int64_t lo = std::clamp<int64_t>(a, 0, enlarged - 1);
        const int64_t hi = std::clamp<int64_t>(a + 1, 0, enlarged - 1);
        Tap& tap = taps[size_t(j)];
        tap.first = int(lo / k);
        tap.second = int(hi / k);
        if (tap.second != tap.first) tap.weight = int((frac_num * 256 + den / 2) / den);
        if (tap.weight == 256) tap.first = tap.second;
        if (tap.weight == 0 || tap.weight == 256) {
            tap.weight = 0;
            tap.second = tap.first;
        }
    }
    return taps;
}

int first_difference(const uint8_t* a, const uint8_t* b, int from, int to) {
    int x = from;
    for (; x + 8 <= to; x += 8) {
        uint64_t u, v;
        std::memcpy(&u, a + x, sizeof u);
        std::memcpy(&v, b + x, sizeof v);
        if (u != v) break;
    }
    while (x < to && a[x] == b[x]) ++x;
    return x;
}

int last_difference(const uint8_t* a, const uint8_t* b, int from, int to) {
    int x = to;
    for (; x - 8 > from; x -= 8) {
        uint64_t u, v;
        std::memcpy(&u, a + x - 8, sizeof u);
        std::memcpy(&v, b + x - 8, sizeof v);
        if (u != v) break;
    }
    do --x;
    while (a[x] == b[x]);
    return x;
}

Presenter::Axis Presenter::axis(int source, int dest) {
    Axis axis;
    axis.taps = sharp_taps(source, dest);
    axis.reach.assign(size_t(source), dest);
    axis.reach_end.assign(size_t(source), 0);
    for (int j = 0; j < dest; ++j) {
        for (const int i : {axis.taps[size_t(j)].first, axis.taps[size_t(j)].second}) {
            axis.reach[size_t(i)] = std::min(axis.reach[size_t(i)], j);
            axis.reach_end[size_t(i)] = std::max(axis.reach_end[size_t(i)], j + 1);
        }
    }
    return axis;
}

void Presenter::layout(const IndexedPicture& picture, const PixelTarget& target) {
    target_width_ = target.width;
    target_height_ = target.height;
    picture_width_ = picture.width;
    picture_height_ = picture.height;
    frame_ = Frame::fit(target.width, target.height, mode_);
    x_ = axis(picture.width, frame_.area().width());
    y_ = axis(picture.height, frame_.area().height());
    for (auto& row : rows_) row.assign(size_t(frame_.area().width()), 0);
}

void Presenter::fit(const IndexedPicture& picture, int width, int height) {
    if (width != target_width_ || height != target_height_ || picture.width != picture_width_ ||
        picture.height != picture_height_)
        layout(picture, {nullptr, 0, width, height});
}

Rect Presenter::window_rect(const Rect& changed) const {
    const Rect r{std::max(changed.left, 0), std::max(changed.top, 0),
                 std::min(changed.right, picture_width_),
                 std::min(changed.bottom, picture_height_)};
    if (r.empty()) return {};
    const Rect& area = frame_.area();
    const Rect in_frame{x_.reach[size_t(r.left)], y_.reach[size_t(r.top)],
                        x_.reach_end[size_t(r.right - 1)], y_.reach_end[size_t(r.bottom - 1)]};
    if (in_frame.empty()) return {};
    return {in_frame.left + area.left, in_frame.top + area.top, in_frame.right + area.left,
            in_frame.bottom + area.top};
}

std::vector<Rect> Presenter::present(const IndexedPicture& picture, std::span<const Rect> changed,
                                     bool whole, const PixelTarget& target) {
    if (target.width != target_width_ || target.height != target_height_ ||
        picture.width != picture_width_ || picture.height != picture_height_) {
        layout(picture, target);
        whole = true;
    }
    const Rect& area = frame_.area();
    if (whole) {
        // The bars around the frame, then the frame itself.
        for (int y = 0; y < target.height; ++y) {
            uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch);
            if (y < area.top || y >= area.bottom) {
                std::fill(row, row + target.width, opaque_black);
            } else {
                std::fill(row, row + area.left, opaque_black);
                std::fill(row + area.right, row + target.width, opaque_black);
            }
        }
        draw(picture, {0, 0, area.width(), area.height()}, target);
        if (narrowing_ == Narrowing::by_presenter)
            shown_.assign(picture.pixels,
                          picture.pixels + size_t(picture.width) * size_t(picture.height));
        return {Rect{0, 0, target.width, target.height}};
    }
    std::vector<Rect> sent;
    for (const Rect& r : changed) {
        const Rect differs =
            narrowing_ == Narrowing::by_presenter
                ? narrow_to_differences(picture, shown_.data(), r)
                : Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, picture.width),
                       std::min(r.bottom, picture.height)};
        if (differs.empty()) continue;
        const Rect in_frame{x_.reach[size_t(differs.left)], y_.reach[size_t(differs.top)],
                            x_.reach_end[size_t(differs.right - 1)],
                            y_.reach_end[size_t(differs.bottom - 1)]};
        if (in_frame.empty()) continue;
        draw(picture, in_frame, target);
        sent.push_back({in_frame.left + area.left, in_frame.top + area.top,
                        in_frame.right + area.left, in_frame.bottom + area.top});
    }
    return sent;
}

Rect narrow_to_differences(const IndexedPicture& picture, uint8_t* shown, const Rect& r) {
    const int left = std::max(r.left, 0), right = std::min(r.right, picture.width);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, picture.height);
    Rect differs{right, bottom, left, top};  // empty until a pixel differs
    for (int y = top; y < bottom; ++y) {
        const size_t at = size_t(y) * size_t(picture.width);
        const uint8_t* now = picture.pixels + at;
        uint8_t* was = shown + at;
        const int first = first_difference(now, was, left, right);
        if (first >= right) continue;
        const int last = last_difference(now, was, first, right);
        differs = {std::min(differs.left, first), std::min(differs.top, y),
                   std::max(differs.right, last + 1), std::max(differs.bottom, y + 1)};
        std::memcpy(was + first, now + first, size_t(last + 1 - first));
    }
    return differs;
}

void Presenter::draw(const IndexedPicture& picture, const Rect& in_frame,
                     const PixelTarget& target) {
    const Rect& area = frame_.area();
    const int left = in_frame.left, right = in_frame.right;
    const size_t bytes = size_t(right - left) * sizeof(uint32_t);
    row_source_[0] = row_source_[1] = -1;  // the picture has changed since the last draw

    const auto picture_row = [&](int row) {
        return picture.pixels + size_t(row) * size_t(picture.width);
    };
    // The picture columns that window columns [left, right) show (the taps
    // run left to right): rows are compared over these alone, so that a
    // small change costs what it covers, not the picture's whole width.
    const int column_from = x_.taps[size_t(left)].first;
    const int column_to = x_.taps[size_t(right - 1)].second + 1;
    // Calls patch(from, to) for the window columns in [left, right) of each
    // run of picture pixels where rows p and q differ: the only columns whose
    // scaling can differ between them. (The columns of neighbouring pixels
    // meet, so a run's are one span.)
    const int* reach = x_.reach.data();
    const int* reach_end = x_.reach_end.data();
    const auto each_difference = [&](const uint8_t* p, const uint8_t* q, auto&& patch) {
        for (int i = first_difference(p, q, column_from, column_to); i < column_to;) {
            int end = i + 1;
            while (end < column_to && p[end] != q[end]) ++end;
            const int from = reach[i] > left ? reach[i] : left;
            const int to = reach_end[end - 1] < right ? reach_end[end - 1] : right;
            if (from < to) patch(from, to);
            i = end < column_to ? first_difference(p, q, end, column_to) : column_to;
        }
    };
    const auto same_rows = [&](int a, int b) {
        return first_difference(picture_row(a), picture_row(b), column_from, column_to) >=
               column_to;
    };

    // Picture row `row` scaled across [left, right), in the slot other than `keep`.
    // A colour blended with itself is that colour, so equal neighbours are
    // not blended; a row scaled beside another is a copy of that one, scaled
    // again only where the two picture rows differ.
    auto scaled = [&](int row, int keep) -> const uint32_t* {
        for (int s = 0; s < 2; ++s)
            if (row_source_[s] == row) return rows_[s].data();
        const int s = keep == 0 ? 1 : 0, other = 1 - s;
        uint32_t* out = rows_[s].data();
        const uint8_t* in = picture_row(row);
        // (Plain pointers: a build for size may leave each element's look-up
        // a call of its own, for every pixel.)
        const Tap* taps = x_.taps.data();
        const uint32_t* colours = colours_.data();
        const auto scale = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const Tap& h = taps[x];
                const int first = in[h.first] & 0x0F, second = in[h.second] & 0x0F;
                out[x] = first == second ? colours[first]
                                         : blend(colours[first], colours[second], h.weight);
            }
        };
        if (row_source_[other] >= 0) {
            std::memcpy(out + left, rows_[other].data() + left, bytes);
            each_difference(in, picture_row(row_source_[other]), scale);
        } else {
            scale(left, right);
        }
        row_source_[s] = row;
        return out;
    };
    auto slot_of = [&](const uint32_t* row) { return row == rows_[0].data() ? 0 : 1; };

    const uint32_t* previous = nullptr;
    for (int y = in_frame.top; y < in_frame.bottom; ++y) {
        uint32_t* out = target.pixels + size_t(area.top + y - target.top) * size_t(target.pitch) +
                        size_t(area.left + left - target.left);
        const Tap& v = y_.taps[size_t(y)];
        // Window rows that show the same picture rows alike are copies.
        if (previous && v == y_.taps[size_t(y - 1)]) {
            std::memcpy(out, previous, bytes);
            previous = out;
            continue;
        }
        const uint32_t* a = scaled(v.first, -1);
        if (v.weight == 0 || same_rows(v.first, v.second)) {
            std::memcpy(out, a + left, bytes);
        } else {
            // The two rows blended are alike except where their picture rows differ.
            const uint32_t* b = scaled(v.second, slot_of(a));
            std::memcpy(out, a + left, bytes);
            each_difference(picture_row(v.first), picture_row(v.second), [&](int from, int to) {
                for (int x = from; x < to; ++x)
                    out[x - left] = a[x] == b[x] ? a[x] : blend(a[x], b[x], v.weight);
            });
        }
        previous = out;
    }
}

}  // namespace tavik
