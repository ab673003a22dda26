#include "screen/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/font.h"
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
        std::fill(row + x1, row + x2 + 1, uint8_t(colour));
    }
    ++generation_;
}

void Screen::draw_cell(int row, int column, uint8_t character, uint8_t colour) {
    const auto& glyph = cp437_font[character];
    const int x0 = 8 * (column - 1);
    const int y0 = 16 * (row - 1);
    for (int r = 0; r < 16; ++r) {
        uint8_t* out = &pixels_[size_t(y0 + r) * screen_width + size_t(x0)];
        const uint8_t bits = glyph[size_t(r)];
        for (int c = 0; c < 8; ++c) out[c] = (bits & (0x80 >> c)) ? colour : 0;
    }
}

// --- modes, viewport and window ----------------------------------------------

void Screen::set_mode(Mode mode) {
    if (mode == Mode::text) {
        state_.mode = Mode::text;
        text_.fill(TextCell{' ', 0x07});
        state_.foreground = 7;
        state_.background = 0;
    } else {
        pixels_.fill(0);
        state_ = ScreenState{};  // whole-screen viewport, no window, point (320,240)
        state_.mode = Mode::graphics;
    }
    reset_macro();
    state_.text_row = state_.text_column = 1;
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
        ++generation_;
        return;
    }
    if (state_.viewport_set) {
        fill_rect(state_.xmin, state_.ymin, state_.xmax, state_.ymax, 0);
    } else {
        pixels_.fill(0);
        state_.text_row = state_.text_column = 1;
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
    pixels_[size_t(y) * screen_width + size_t(x)] = uint8_t(colour);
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
    const uint8_t c = uint8_t(colour);
    auto put = [&](int x, int y) {
        if (inside_clip(x, y)) pixels_[size_t(y) * screen_width + size_t(x)] = c;
    };
    if (run >= rise) {
        int x = x1 + int(first), y = y1 + step_y * offset;
        for (int64_t i = first; i <= last; ++i, ++x) {
            put(x, y);
            if (error > 0) {
                y += step_y;
                error -= 2 * major;
            }
            error += 2 * minor;
        }
    } else {
        int x = x1 + offset, y = y1 + step_y * int(first);
        for (int64_t i = first; i <= last; ++i, y += step_y) {
            put(x, y);
            if (error > 0) {
                ++x;
                error -= 2 * major;
            }
            error += 2 * minor;
        }
    }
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
    if (fill_marks_.empty()) fill_marks_.assign(pixel_count, 0);
    if (++fill_stamp_ == 0) {
        std::fill(fill_marks_.begin(), fill_marks_.end(), uint16_t(0));
        fill_stamp_ = 1;
    }
    const uint16_t stamp = fill_stamp_;
    auto marks_of = [&](int py) { return &fill_marks_[size_t(py) * screen_width]; };
    const int xmin = state_.xmin, xmax = state_.xmax;

    struct Span {
        int16_t y, left, right;
    };
    std::vector<Span> pending;

    // The maximal run of non-border pixels through (sx, sy), marked examined;
    // returns whether it held a pixel of another colour than the paint colour.
    auto take_span = [&](int sx, int sy, int& left, int& right) {
        const uint8_t* row = row_of(sy);
        left = sx;
        right = sx;
        while (left > xmin && row[left - 1] != border) --left;
        while (right < xmax && row[right + 1] != border) ++right;
        std::fill(marks_of(sy) + left, marks_of(sy) + right + 1, stamp);
        return std::any_of(row + left, row + right + 1, [&](uint8_t p) { return p != paint; });
    };
    auto paint_span = [&](int sy, int left, int right) {
        std::fill(row_of(sy) + left, row_of(sy) + right + 1, paint);
        pending.push_back(Span{int16_t(sy), int16_t(left), int16_t(right)});
    };

    int left, right;
    take_span(x, y, left, right);
    paint_span(y, left, right);  // the seed's span spreads whatever it held
    while (!pending.empty()) {
        const Span s = pending.back();
        pending.pop_back();
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < state_.ymin || ny > state_.ymax) continue;
            const uint8_t* row = row_of(ny);
            const uint16_t* marks = marks_of(ny);
            for (int i = s.left; i <= s.right; ++i) {
                if (row[i] == border || marks[i] == stamp) continue;
                int l, r;
                if (take_span(i, ny, l, r)) paint_span(ny, l, r);
                i = r;
            }
        }
    }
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
    for (char ch : text) {
        const int row = state_.text_row, column = state_.text_column;
        // Nothing wraps or scrolls: what would fall off the grid is not shown.
        if (row >= 1 && row <= rows && column >= 1 && column <= text_columns) {
            const uint8_t code = uint8_t(ch);
            if (graphics) {
                draw_cell(row, column, code, state_.foreground);
            } else {
                text_[size_t(row - 1) * text_columns + size_t(column - 1)] =
                    TextCell{code, uint8_t(state_.foreground | (state_.background << 4))};
            }
        }
        if (state_.text_column <= text_columns) ++state_.text_column;
    }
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
