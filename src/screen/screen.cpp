#include "screen/screen.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "screen/font.h"
#include "screen/glyph_rows.h"
#include "screen/text.h"

namespace tavik {

namespace {

constexpr int pixel_count = screen_width * screen_height;

bool valid_colour(int c) {
    return c >= 0 && c <= 15;
}

// Nearest integer, halves to the even neighbour, independent of the FPU mode.
double round_half_even(double v) {
    double r = std::floor(v);
    double diff = v - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

// Coordinates live in 16-bit integers; anything beyond is far off the screen
// anyway, so it is pinned to the range instead of wrapping.
int16_t to_int16(double v) {
    if (!(v > -32768.0)) return -32768;  // also NaN
    if (v > 32767.0) return 32767;
    return int16_t(v);
}

int clamp_int16(long long v) {
    return int(std::clamp<long long>(v, -32768, 32767));
}

// How far the line's shorter axis has moved after `step` steps along the
// longer one, in the Bresenham walk of a line `major` steps long that moves
// `minor` steps the other way: floor((2 minor step + major - 1) / (2 major)).
int64_t minor_offset(int64_t major, int64_t minor, int64_t step) {
    return major == 0 ? 0 : (2 * minor * step + major - 1) / (2 * major);
}

int64_t ceil_div(int64_t a, int64_t b) {  // b > 0
    return a / b + (a % b > 0 ? 1 : 0);
}

// Narrows the steps first..last of such a walk to those whose shorter-axis
// coordinate, start + direction * offset, lies within lo..hi. The offset
// never decreases along the walk, so the steps that keep it inside are one run.
void keep_inside(int64_t major, int64_t minor, int64_t start, int direction, int lo, int hi,
                 int64_t& first, int64_t& last) {
    int64_t low = direction > 0 ? lo - start : start - hi;
    int64_t high = direction > 0 ? hi - start : start - lo;
    low = std::max<int64_t>(low, 0);
    high = std::min<int64_t>(high, minor);
    if (low > high) {
        first = 1;
        last = 0;
        return;
    }
    if (minor == 0) return;  // the offset stays 0, which is inside
    // offset(step) >= low  exactly when  2 minor step >= 2 major low - major + 1;
    // offset(step) <= high exactly when  2 minor step <  2 major (high + 1) - major + 1.
    first = std::max(first, ceil_div(2 * major * low - major + 1, 2 * minor));
    last = std::min(last, ceil_div(2 * major * (high + 1) - major + 1, 2 * minor) - 1);
}

// --- eight pixels at a time ----------------------------------------------------
//
// A row of pixels is read as 64-bit words, the leftmost pixel in the lowest
// byte whatever the machine's byte order, so that the first or last byte of
// a kind in a word is found by counting bits.

constexpr uint64_t byte_ones = 0x0101010101010101u;
constexpr uint64_t low_seven = 0x7F7F7F7F7F7F7F7Fu;

uint64_t load8(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) {
        uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) swapped |= ((w >> (8 * i)) & 0xFF) << (56 - 8 * i);
        w = swapped;
    }
    return w;
}

// The high bit of each byte of the result is set where the byte of w is
// zero, and only there (no carry crosses from one byte to the next).
uint64_t zero_bytes(uint64_t w) {
    return ~(((w & low_seven) + low_seven) | w | low_seven);
}
uint64_t nonzero_bytes(uint64_t w) {
    return (((w & low_seven) + low_seven) | w) & ~low_seven;
}

// The first x in [from, to) whose pixel is (find) or is not (find_other)
// `value`; `to` if there is none.
int find(const uint8_t* row, int from, int to, uint8_t value) {
    // Runs of one or two pixels are common (lines, corridors): look first.
    if (from < to && row[from] == value) return from;
    const uint64_t v = value * byte_ones;
    int x = from;
    for (; x + 8 <= to; x += 8)
        if (const uint64_t hit = zero_bytes(load8(row + x) ^ v))
            return x + std::countr_zero(hit) / 8;
    for (; x < to; ++x)
        if (row[x] == value) return x;
    return to;
}
int find_other(const uint8_t* row, int from, int to, uint8_t value) {
    if (from < to && row[from] != value) return from;
    const uint64_t v = value * byte_ones;
    int x = from;
    for (; x + 8 <= to; x += 8)
        if (const uint64_t hit = nonzero_bytes(load8(row + x) ^ v))
            return x + std::countr_zero(hit) / 8;
    for (; x < to; ++x)
        if (row[x] != value) return x;
    return to;
}
// The last x in [from, to) whose pixel is `value`; from - 1 if there is none.
int find_last(const uint8_t* row, int from, int to, uint8_t value) {
    if (from < to && row[to - 1] == value) return to - 1;
    const uint64_t v = value * byte_ones;
    int x = to;
    for (; x - 8 >= from; x -= 8)
        if (const uint64_t hit = zero_bytes(load8(row + x - 8) ^ v))
            return x - 8 + (63 - std::countl_zero(hit)) / 8;
    for (; x > from; --x)
        if (row[x - 1] == value) return x - 1;
    return from - 1;
}

// memset, without the call for the short runs a fill meets most.
void set_bytes(uint8_t* p, uint8_t value, int n) {
    if (n <= 8) {
        for (int i = 0; i < n; ++i) p[i] = value;
    } else {
        std::memset(p, value, size_t(n));
    }
}

}  // namespace

Screen::Screen(ErrorTrap& errors) : errors_(errors) {
    text_.fill(TextCell{});
}

// --- helpers -----------------------------------------------------------------

bool Screen::refuse() {
    errors_.raise(error_code::illegal_function_call);
    return false;
}

bool Screen::inside_clip(int x, int y) const {
    return x >= state_.xmin && x <= state_.xmax && y >= state_.ymin && y <= state_.ymax;
}

void Screen::reset_macro() {
    state_.macro_scale = 0;
    state_.rotated = false;
    state_.rot_cos = 1;
    state_.rot_sin = 0;
}

void Screen::recompute_window() {
    if (!state_.window_active) return;
    state_.sx = double(state_.xmax - state_.xmin) / (state_.wx2 - state_.wx1);
    state_.sy = double(state_.ymax - state_.ymin) / (state_.wy2 - state_.wy1);
    state_.lx = state_.wx1 + double(state_.px - state_.origin_x) / state_.sx;
    state_.ly = state_.wy1 + double(state_.py - state_.origin_y) / state_.sy;
}

void Screen::centre_point() {
    state_.px = int16_t(state_.xmin + (state_.xmax - state_.xmin + 1) / 2);
    state_.py = int16_t(state_.ymin + (state_.ymax - state_.ymin + 1) / 2);
    state_.frac_x = state_.frac_y = 128;
}

bool Screen::resolve(Point p, const Pen& from, Pen& out) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    out = from;
    if (!state_.window_active) {
        if (p.kind == Point::Kind::relative) {
            out.px = to_int16(double(from.px) + round_half_even(p.x));
            out.py = to_int16(double(from.py) + round_half_even(p.y));
        } else {
            out.px = to_int16(state_.origin_x + round_half_even(p.x));
            out.py = to_int16(state_.origin_y + round_half_even(p.y));
        }
        return true;
    }
    double x = p.x, y = p.y;
    if (p.kind == Point::Kind::relative) {
        x += from.lx;
        y += from.ly;
    }
    out.lx = x;
    out.ly = y;
    out.px = to_int16(state_.origin_x + round_half_even((x - state_.wx1) * state_.sx));
    out.py = to_int16(state_.origin_y + round_half_even((y - state_.wy1) * state_.sy));
    return true;
}

bool Screen::pixel_of(Point p, int& x, int& y) const {
    Pen at;
    if (!resolve(p, pen(), at)) return false;
    x = at.px;
    y = at.py;
    return true;
}

Screen::Pen Screen::pen() const {
    return Pen{state_.px, state_.py, state_.lx, state_.ly};
}

void Screen::commit(const Pen& p) {
    state_.px = p.px;
    state_.py = p.py;
    state_.lx = p.lx;
    state_.ly = p.ly;
    state_.frac_x = state_.frac_y = 128;
}

void Screen::fill_rect(int x1, int y1, int x2, int y2, int colour) {
    x1 = std::max<int>(x1, state_.xmin);
    y1 = std::max<int>(y1, state_.ymin);
    x2 = std::min<int>(x2, state_.xmax);
    y2 = std::min<int>(y2, state_.ymax);
    if (x1 > x2 || y1 > y2) return;
    for (int y = y1; y <= y2; ++y) {
        uint8_t* row = &pixels_[size_t(y) * screen_width];
        std::memset(row + x1, colour, size_t(x2 - x1 + 1));
    }
    mark_changed({x1, y1, x2 + 1, y2 + 1});
    ++generation_;
}

bool Screen::draw_cell(int row, int column, uint8_t character, uint8_t colour) {
    const auto& glyph = cp437_font[character];
    const uint64_t ink = in_every_byte(colour);
    uint8_t* out = &pixels_[size_t(16 * (row - 1)) * screen_width + size_t(8 * (column - 1))];
    uint64_t differs = 0;
    for (size_t r = 0; r < 16; ++r, out += screen_width) {
        const uint64_t value = glyph_row_masks[glyph[r]] & ink;
        uint64_t old;
        std::memcpy(&old, out, 8);
        differs |= old ^ value;
        std::memcpy(out, &value, 8);
    }
    return differs != 0;
}

void Screen::mark_all_changed() {
    changes_.clear();
    const int height = state_.mode == Mode::text ? text_rows * 16 : screen_height;
    changes_.add({0, 0, screen_width, height});
}

ChangeRecord Screen::take_changes() {
    ChangeRecord taken = changes_;
    changes_.clear();
    return taken;
}

// --- modes, viewport and window ----------------------------------------------

void Screen::set_mode(Mode mode) {
    if (mode == Mode::text) {
        state_.mode = Mode::text;
        text_.fill(TextCell{' ', 0x07});
        state_.foreground = 7;
        state_.background = 0;
    } else {
        std::memset(pixels_.data(), 0, pixels_.size());  // one memory fill, in any build
        state_ = ScreenState{};  // whole-screen viewport, no window, point (320,240)
        state_.mode = Mode::graphics;
    }
    reset_macro();
    state_.text_row = state_.text_column = 1;
    mark_all_changed();
    ++generation_;
}

void Screen::set_viewport(int x1, int y1, int x2, int y2, std::optional<int> fill,
                          std::optional<int> border) {
    if (state_.mode != Mode::graphics) return void(refuse());
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2 || x1 < 0 || x2 >= screen_width || y1 < 0 || y2 >= screen_height)
        return void(refuse());
    if ((fill && !valid_colour(*fill)) || (border && !valid_colour(*border))) return void(refuse());

    state_.xmin = int16_t(x1);
    state_.ymin = int16_t(y1);
    state_.xmax = int16_t(x2);
    state_.ymax = int16_t(y2);
    state_.origin_x = state_.xmin;
    state_.origin_y = state_.ymin;
    state_.viewport_set = true;
    if (fill) {
        fill_rect(x1, y1, x2, y2, *fill);
        state_.drawing_colour = uint8_t(*fill);
    }
    if (border) {
        // The outline lies just outside the viewport, so it is clipped to the screen only.
        const int bx1 = x1 - 1, by1 = y1 - 1, bx2 = x2 + 1, by2 = y2 + 1;
        auto put = [&](int x, int y) {
            if (x >= 0 && x < screen_width && y >= 0 && y < screen_height)
                pixels_[size_t(y) * screen_width + size_t(x)] = uint8_t(*border);
        };
        for (int x = bx1; x <= bx2; ++x) put(x, by1), put(x, by2);
        for (int y = by1; y <= by2; ++y) put(bx1, y), put(bx2, y);
        mark_changed({std::max(bx1, 0), std::max(by1, 0), std::min(bx2 + 1, int(screen_width)),
                      std::min(by2 + 1, int(screen_height))});
        state_.drawing_colour = uint8_t(*border);
        ++generation_;
    }
    centre_point();
    reset_macro();
    recompute_window();
}

void Screen::set_viewport() {
    if (state_.mode != Mode::graphics) return void(refuse());
    state_.xmin = state_.ymin = 0;
    state_.xmax = screen_width - 1;
    state_.ymax = screen_height - 1;
    state_.origin_x = state_.origin_y = 0;
    state_.viewport_set = false;
    centre_point();
    reset_macro();
    recompute_window();
}

void Screen::set_window(double wx1, double wy1, double wx2, double wy2) {
    if (state_.mode != Mode::graphics) return void(refuse());
    if (wx1 > wx2) std::swap(wx1, wx2);
    if (wy1 > wy2) std::swap(wy1, wy2);
    // A window without extent (or one too wide to measure) has no scale.
    if (!std::isfinite(wx1) || !std::isfinite(wy1) || !std::isfinite(wx2) || !std::isfinite(wy2) ||
        !(wx2 - wx1 > 0) || !(wy2 - wy1 > 0) || !std::isfinite(wx2 - wx1) ||
        !std::isfinite(wy2 - wy1))
        return void(refuse());
    state_.window_active = true;
    state_.wx1 = wx1;
    state_.wy1 = wy1;
    state_.wx2 = wx2;
    state_.wy2 = wy2;
    recompute_window();
}

void Screen::set_window() {
    if (state_.mode != Mode::graphics) return void(refuse());
    state_.window_active = false;
    state_.sx = state_.sy = 1;
}

void Screen::clear_screen() {
    if (state_.mode == Mode::text) {
        // The text screen clears to blanks in the current colours.
        const uint8_t attr = uint8_t(state_.foreground | (state_.background << 4));
        text_.fill(TextCell{' ', attr});
        state_.text_row = state_.text_column = 1;
        mark_all_changed();
        ++generation_;
        return;
    }
    if (state_.viewport_set) {
        fill_rect(state_.xmin, state_.ymin, state_.xmax, state_.ymax, 0);
    } else {
        std::memset(pixels_.data(), 0, pixels_.size());  // one memory fill, in any build
        state_.text_row = state_.text_column = 1;
        mark_all_changed();
        ++generation_;
    }
    centre_point();
    reset_macro();
    state_.drawing_colour = state_.foreground;
    recompute_window();
}

// --- drawing -----------------------------------------------------------------

void Screen::plot(Point p, std::optional<int> colour) {
    if (state_.mode != Mode::graphics) return void(refuse());
    if (colour && !valid_colour(*colour)) return void(refuse());
    Pen to;
    if (!resolve(p, pen(), to)) return void(refuse());
    commit(to);
    state_.drawing_colour = uint8_t(colour.value_or(state_.foreground));
    put_pixel(state_.px, state_.py, state_.drawing_colour);
}

void Screen::draw_line(std::optional<Point> from, Point to, std::optional<int> colour,
                       LineKind kind) {
    if (state_.mode != Mode::graphics) return void(refuse());
    if (colour && !valid_colour(*colour)) return void(refuse());
    Pen a = pen(), b;
    if (from && !resolve(*from, pen(), a)) return void(refuse());
    if (!resolve(to, a, b)) return void(refuse());
    commit(b);
    const int c = colour.value_or(state_.foreground);
    state_.drawing_colour = uint8_t(c);
    const int x1 = std::min(a.px, b.px), x2 = std::max(a.px, b.px);
    const int y1 = std::min(a.py, b.py), y2 = std::max(a.py, b.py);
    switch (kind) {
        case LineKind::line:
            raster_line(a.px, a.py, b.px, b.py, c);
            break;
        case LineKind::box:
            raster_line(x1, y1, x2, y1, c);
            raster_line(x1, y2, x2, y2, c);
            raster_line(x1, y1, x1, y2, c);
            raster_line(x2, y1, x2, y2, c);
            break;
        case LineKind::filled_box:
            fill_rect(x1, y1, x2, y2, c);
            break;
    }
}

void Screen::paint(Point seed, int paint_colour, int border_colour) {
    if (state_.mode != Mode::graphics) return void(refuse());
    if (!valid_colour(paint_colour) || !valid_colour(border_colour)) return void(refuse());
    Pen at;
    if (!resolve(seed, pen(), at)) return void(refuse());
    commit(at);
    state_.drawing_colour = uint8_t(paint_colour);
    flood_fill(state_.px, state_.py, paint_colour, border_colour);
}

// --- primitives --------------------------------------------------------------

void Screen::put_pixel(int x, int y, int colour) {
    if (!valid_colour(colour)) return void(refuse());
    if (!inside_clip(x, y)) return;
    uint8_t& pixel = pixels_[size_t(y) * screen_width + size_t(x)];
    if (pixel != colour) {
        pixel = uint8_t(colour);
        mark_changed({x, y, x + 1, y + 1});
    }
    ++generation_;
}

void Screen::raster_line(int x1, int y1, int x2, int y2, int colour) {
    if (!valid_colour(colour)) return void(refuse());
    x1 = clamp_int16(x1), y1 = clamp_int16(y1), x2 = clamp_int16(x2), y2 = clamp_int16(y2);
    // Always from the left-hand end (the upper one for a vertical line), so
    // that exchanging the ends draws the same pixels.
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int xmin = state_.xmin, xmax = state_.xmax, ymin = state_.ymin, ymax = state_.ymax;
    if (std::max(y1, y2) < ymin || std::min(y1, y2) > ymax || x2 < xmin || x1 > xmax) return;
    const uint8_t c = uint8_t(colour);
    // Straight lines are runs of pixels, cut to the clip rectangle.
    if (y1 == y2) {
        const int left = std::max(x1, xmin), right = std::min(x2, xmax);
        std::memset(&pixels_[size_t(y1) * screen_width + size_t(left)], c,
                    size_t(right - left + 1));
        mark_changed({left, y1, right + 1, y1 + 1});
        ++generation_;
        return;
    }
    if (x1 == x2) {
        const int top = std::max(y1, ymin), bottom = std::min(y2, ymax);
        uint8_t* p = &pixels_[size_t(top) * screen_width + size_t(x1)];
        for (int y = top; y <= bottom; ++y, p += screen_width) *p = c;
        mark_changed({x1, top, x1 + 1, bottom + 1});
        ++generation_;
        return;
    }
    // The Bresenham walk from the left-hand end, with only the steps that
    // land inside the clip rectangle taken, so a line reaching far off the
    // screen costs no more than its pixels on it.
    const int64_t run = x2 - x1, rise = std::abs(y2 - y1);
    const int step_y = y2 >= y1 ? 1 : -1;
    int64_t first = 0, last = 0;
    if (run >= rise) {
        first = std::max<int64_t>(0, xmin - x1);
        last = std::min<int64_t>(run, xmax - x1);
        keep_inside(run, rise, y1, step_y, ymin, ymax, first, last);
    } else {
        first = std::max<int64_t>(0, step_y > 0 ? ymin - y1 : y1 - ymax);
        last = std::min<int64_t>(rise, step_y > 0 ? ymax - y1 : y1 - ymin);
        keep_inside(rise, run, x1, 1, xmin, xmax, first, last);
    }
    if (first > last) return;
    // The walk resumed at step `first`: before the pixel of step i its error
    // term is 2 minor (i + 1) - major - 2 major offset(i), which stays
    // within -2 major .. 2 minor.
    const int major = int(std::max(run, rise)), minor = int(std::min(run, rise));
    const int offset = int(minor_offset(major, minor, first));
    int error = int(2 * minor * (first + 1) - major - 2 * int64_t{major} * offset);
    auto put = [&](int x, int y) {
        if (inside_clip(x, y)) pixels_[size_t(y) * screen_width + size_t(x)] = c;
    };
    // The steps taken run between these two pixels.
    const int last_offset = int(minor_offset(major, minor, last));
    int ax, ay, bx, by;
    if (run >= rise) {
        ax = x1 + int(first), ay = y1 + step_y * offset;
        bx = x1 + int(last), by = y1 + step_y * last_offset;
        int x = ax, y = ay;
        for (int64_t i = first; i <= last; ++i, ++x) {
            put(x, y);
            if (error > 0) {
                y += step_y;
                error -= 2 * major;
            }
            error += 2 * minor;
        }
    } else {
        ax = x1 + offset, ay = y1 + step_y * int(first);
        bx = x1 + last_offset, by = y1 + step_y * int(last);
        int x = ax, y = ay;
        for (int64_t i = first; i <= last; ++i, y += step_y) {
            put(x, y);
            if (error > 0) {
                ++x;
                error -= 2 * major;
            }
            error += 2 * minor;
        }
    }
    mark_changed({std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1});
    ++generation_;
}

void Screen::flood_fill(int x, int y, int paint_colour, int border_colour) {
    if (!valid_colour(paint_colour) || !valid_colour(border_colour)) return void(refuse());
    if (!inside_clip(x, y)) return;
    const uint8_t paint = uint8_t(paint_colour), border = uint8_t(border_colour);
    auto row_of = [&](int py) { return &pixels_[size_t(py) * screen_width]; };
    if (row_of(y)[x] == border) return;

    // Border pixels never change and painting only turns pixels into the paint
    // colour, so a span's verdict (spread or not) is settled the first time it
    // is looked at: each span is examined once, which keeps the fill linear in
    // the pixels of the clip rectangle whatever the picture. A pixel counts as
    // examined when its mark equals this fill's stamp.
    // The marks are made and cleared as whole memory: an element-wise fill
    // costs the page's size-optimised code milliseconds on the first fill.
    if (!fill_marks_.marks) fill_marks_.marks.reset(new uint8_t[pixel_count]());
    uint8_t* const examined = fill_marks_.marks.get();
    if (++fill_stamp_ == 0) {
        std::memset(examined, 0, pixel_count);
        fill_stamp_ = 1;
    }
    const uint8_t stamp = fill_stamp_;
    auto marks_of = [&](int py) { return examined + size_t(py) * screen_width; };
    const int xmin = state_.xmin, xend = state_.xmax + 1;
    int painted_left = INT_MAX, painted_right = INT_MIN;
    int painted_top = INT_MAX, painted_bottom = INT_MIN;
    fill_pending_.clear();

    // The maximal run of non-border pixels through (sx, sy) is marked
    // examined; it spreads if it held a pixel of another colour than the
    // paint colour (the seed's span always does).
    auto take_span = [&](int sx, int sy, bool always) {
        uint8_t* row = row_of(sy);
        const int left = find_last(row, xmin, sx, border) + 1;
        const int right = find(row, sx + 1, xend, border) - 1;
        const int n = right - left + 1;
        set_bytes(marks_of(sy) + left, stamp, n);
        if (find_other(row, left, right + 1, paint) <= right) {
            set_bytes(row + left, paint, n);
            painted_left = std::min(painted_left, left);
            painted_right = std::max(painted_right, right);
            painted_top = std::min(painted_top, sy);
            painted_bottom = std::max(painted_bottom, sy);
        } else if (!always) {
            return right;
        }
        fill_pending_.push_back(FillSpan{int16_t(sy), int16_t(left), int16_t(right)});
        return right;
    };

    take_span(x, y, true);
    while (!fill_pending_.empty()) {
        const FillSpan s = fill_pending_.back();
        fill_pending_.pop_back();
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < state_.ymin || ny > state_.ymax) continue;
            const uint8_t* row = row_of(ny);
            const uint8_t* marks = marks_of(ny);
            // Walks the spans of row ny that touch s: border runs and spans
            // already examined are skipped up to the end of s only, so a long
            // span next to many short ones costs its length once.
            const int end = s.right + 1;
            for (int i = s.left; i < end;) {
                if (row[i] == border)
                    i = find_other(row, i + 1, end, border);
                else if (marks[i] == stamp)
                    i = find(row, i + 1, end, border);
                else
                    i = take_span(i, ny, false) + 1;
            }
        }
    }
    if (painted_left <= painted_right)
        mark_changed({painted_left, painted_top, painted_right + 1, painted_bottom + 1});
    ++generation_;
}

void Screen::move_pen(int px, int py, uint8_t frac_x, uint8_t frac_y) {
    state_.px = int16_t(clamp_int16(px));
    state_.py = int16_t(clamp_int16(py));
    state_.frac_x = frac_x;
    state_.frac_y = frac_y;
}

// --- text --------------------------------------------------------------------

void Screen::locate(int row, int column) {
    const int last_row = state_.mode == Mode::graphics ? graphics_text_rows - 1 : text_rows - 1;
    if (row < 1 || row > last_row || column < 1 || column > text_columns) return void(refuse());
    state_.text_row = row;
    state_.text_column = column;
}

void Screen::set_colour(int foreground) {
    if (!valid_colour(foreground)) return void(refuse());
    state_.foreground = uint8_t(foreground);
}

void Screen::set_colour(int foreground, int background) {
    if (state_.mode != Mode::text || !valid_colour(foreground) || !valid_colour(background))
        return void(refuse());
    state_.foreground = uint8_t(foreground);
    state_.background = uint8_t(background);
}

void Screen::print_text(std::string_view text, bool end_line) {
    const bool graphics = state_.mode == Mode::graphics;
    const int rows = graphics ? graphics_text_rows : text_rows;
    // The changed cells of the row, first to last, marked as one rectangle.
    int first_changed = INT_MAX, last_changed = INT_MIN;
    const int row = state_.text_row;
    for (char ch : text) {
        const int column = state_.text_column;
        // Nothing wraps or scrolls: what would fall off the grid is not shown.
        if (row >= 1 && row <= rows && column >= 1 && column <= text_columns) {
            const uint8_t code = uint8_t(ch);
            bool changed;
            if (graphics) {
                changed = draw_cell(row, column, code, state_.foreground);
            } else {
                TextCell& cell = text_[size_t(row - 1) * text_columns + size_t(column - 1)];
                const TextCell written{code, uint8_t(state_.foreground | (state_.background << 4))};
                changed = !(cell == written);
                cell = written;
            }
            if (changed) {
                first_changed = std::min(first_changed, column);
                last_changed = std::max(last_changed, column);
            }
        }
        if (state_.text_column <= text_columns) ++state_.text_column;
    }
    if (first_changed <= last_changed)
        mark_changed({8 * (first_changed - 1), 16 * (row - 1), 8 * last_changed, 16 * row});
    if (!text.empty()) ++generation_;
    if (end_line) {
        if (state_.text_row <= rows) ++state_.text_row;
        state_.text_column = 1;
    }
}

void Screen::print_number(int16_t n, NumberForm form, bool end_line) {
    print_text(form == NumberForm::standard ? text::number_form(n) : text::two_place_form(n),
               end_line);
}

}  // namespace tavik
