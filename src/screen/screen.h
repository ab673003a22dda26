#pragma once
// The single global screen: a 640 x 480 graphics screen of 16 palette
// indices and an 80 x 25 text screen, with the viewport, window mapping,
// current point, colours and text cursor that every drawing operation
// shares. Drawing macros (macro.cpp) run on the same state.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "screen/changes.h"

namespace tavik {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;
inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;           // text mode
inline constexpr int graphics_text_rows = 30;  // the 8 x 16 cell grid in graphics mode

enum class Mode { graphics, text };
enum class LineKind { line, box, filled_box };
enum class NumberForm { standard, two_places };  // two_places is the "##" form

// A point handed to plot, draw_line or paint.
struct Point {
    enum class Kind { integer, real, relative };
    Kind kind = Kind::integer;
    double x = 0;  // integer and relative points hold whole numbers
    double y = 0;

    static constexpr Point at(int x, int y) { return {Kind::integer, double(x), double(y)}; }
    // Single-precision reals, as the game writes them.
    static constexpr Point real(float x, float y) { return {Kind::real, double(x), double(y)}; }
    static constexpr Point relative(int dx, int dy) {
        return {Kind::relative, double(dx), double(dy)};
    }
};

struct TextCell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;  // low nibble foreground, high nibble background (0..15)
    bool operator==(const TextCell&) const = default;
};

// The whole screen state record.
struct ScreenState {
    Mode mode = Mode::graphics;
    int16_t xmin = 0, ymin = 0, xmax = screen_width - 1, ymax = screen_height - 1;
    int16_t origin_x = 0, origin_y = 0;
    bool viewport_set = false;
    bool window_active = false;
    double wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    double sx = 1, sy = 1;
    int16_t px = 320, py = 240;          // current point, physical
    uint8_t frac_x = 128, frac_y = 128;  // pen fractions in 1/256 pixel
    double lx = 0, ly = 0;               // logical current point
    uint8_t foreground = 15;
    uint8_t background = 0;  // text mode only
    uint8_t drawing_colour = 15;
    int text_row = 1, text_column = 1;
    // Drawing macro state: scale in quarters (0 = unscaled), rotation.
    uint8_t macro_scale = 0;
    bool rotated = false;
    double rot_cos = 1, rot_sin = 0;

    bool operator==(const ScreenState&) const = default;
};

class Screen {
  public:
    explicit Screen(ErrorTrap& errors);

    // --- operations ---------------------------------------------------------
    void set_mode(Mode mode);
    void set_viewport(int x1, int y1, int x2, int y2, std::optional<int> fill = std::nullopt,
                      std::optional<int> border = std::nullopt);
    void set_viewport();  // the whole screen
    void set_window(double wx1, double wy1, double wx2, double wy2);
    void set_window();  // window off
    // Clears the viewport when one is set, else the whole screen (and homes the text cursor).
    void clear_screen();
    void plot(Point p, std::optional<int> colour = std::nullopt);
    void draw_line(std::optional<Point> from, Point to, std::optional<int> colour = std::nullopt,
                   LineKind kind = LineKind::line);
    void paint(Point seed, int paint_colour, int border_colour);
    void locate(int row, int column);
    void set_colour(int foreground);
    void set_colour(int foreground, int background);  // text mode only
    void print_text(std::string_view text, bool end_line = false);
    void print_number(int16_t n, NumberForm form = NumberForm::standard, bool end_line = false);
    // The drawing macro interpreter (macro.cpp).
    void run_macro(std::string_view macro);

    // --- macro variables ----------------------------------------------------
    // A macro may take a number from a program variable with "=" followed by
    // a three-character reference; the value is read when the command runs.
    std::string reference_to(const int16_t& variable);
    std::string reference_to(const std::string& variable);  // a text: "Type mismatch"

    // The pixel a point maps to under the viewport and window in force, as a
    // plot there would resolve it (a relative point counts from the current
    // point); nothing changes. False for a point that is not finite.
    bool pixel_of(Point p, int& x, int& y) const;

    // --- views for presentation, PNG output and tests ------------------------
    const ScreenState& state() const { return state_; }
    uint8_t pixel(int x, int y) const { return pixels_[size_t(y) * screen_width + size_t(x)]; }
    const std::array<uint8_t, screen_width * screen_height>& pixels() const { return pixels_; }
    const TextCell& text_cell(int row, int column) const {  // 1-based, text mode screen
        return text_[size_t(row - 1) * text_columns + size_t(column - 1)];
    }
    // Bumped by every change of what is visible; lets a backend present only on change.
    uint64_t generation() const { return generation_; }
    // The rectangles of the picture (see picture_of) whose pixels changed
    // since the previous call, and a fresh record from here on. It belongs
    // to the one backend that presents this screen: whoever calls it sends
    // what it returns. A mode switch marks the whole new picture.
    ChangeRecord take_changes();

    // --- physical-pixel primitives, also for tests and benchmarks -------------
    // The line rule of draw_line and of the macro steps, clipped.
    void raster_line(int x1, int y1, int x2, int y2, int colour);
    void move_pen(int px, int py, uint8_t frac_x, uint8_t frac_y);

  private:
    friend class MacroRunner;

    // Used by the macro interpreter, which works in physical pixels.
    void flood_fill(int x, int y, int paint_colour, int border_colour);  // clipped, physical seed
    void set_drawing_colour(int colour) { state_.drawing_colour = uint8_t(colour); }

    struct Reference {
        const int16_t* integer = nullptr;
        const std::string* text = nullptr;
    };
    std::string make_reference(Reference ref);

    // The current point, physical and logical, as a point is resolved against it.
    struct Pen {
        int16_t px = 0, py = 0;
        double lx = 0, ly = 0;
    };
    bool refuse();  // error 5; the caller returns without effect
    bool inside_clip(int x, int y) const;
    void put_pixel(int x, int y, int colour);  // clipped to the clip rectangle
    void reset_macro();
    void recompute_window();
    void centre_point();
    bool resolve(Point p, const Pen& from, Pen& out) const;
    Pen pen() const;
    void commit(const Pen& p);
    void fill_rect(int x1, int y1, int x2, int y2, int colour);  // clipped
    // Writes one text cell's glyph; true if any of its pixels changed.
    bool draw_cell(int row, int column, uint8_t character, uint8_t colour);
    void mark_changed(const Rect& r) { changes_.add(r); }
    void mark_all_changed();

    ErrorTrap& errors_;
    ScreenState state_;
    std::array<uint8_t, screen_width * screen_height> pixels_{};
    std::array<TextCell, text_columns * text_rows> text_{};
    // Reference n is references_[n - 1]: numbers are handed out in turn.
    std::vector<Reference> references_;
    uint16_t next_reference_ = 1;
    uint64_t generation_ = 0;
    // Drawing adds to it, the presenting backend takes it (a const view of
    // the screen is all a backend has).
    ChangeRecord changes_;
    // Scratch for flood_fill: which pixels the current fill has examined
    // (those whose mark is its stamp), and the spans still to spread from.
    struct FillSpan {
        int16_t y, left, right;
    };
    // Made zeroed as whole memory on the first fill; a copy of the screen
    // starts without them (they only matter during a fill).
    struct FillMarks {
        std::unique_ptr<uint8_t[]> marks;
        FillMarks() = default;
        FillMarks(const FillMarks&) {}
        FillMarks& operator=(const FillMarks&) {
            marks.reset();
            return *this;
        }
    };
    FillMarks fill_marks_;
    uint8_t fill_stamp_ = 0;
    std::vector<FillSpan> fill_pending_;
};

}  // namespace tavik
