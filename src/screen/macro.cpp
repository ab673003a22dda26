// The drawing macro interpreter: one-letter turtle commands that move the
// pen (the screen's current point plus 1/256-pixel fractions) and draw as it
// goes, in physical pixels, clipped to the viewport.
//
// Pen range: the pen is stored in the 16-bit current point, so it travels at
// most to -32768..32767 on each axis. Offsets are computed in 64-bit 1/256
// units; a step whose target lies beyond that range stops the pen at the
// edge of the range, and the line is drawn to where the pen stops.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "screen/screen.h"
#include "screen/turn.h"

namespace tavik {

namespace {

// Type codes of a macro variable reference: the code byte, then the
// variable's 16-bit id, low byte first.
constexpr char integer_reference = 2;
constexpr char text_reference = 3;

constexpr int64_t pen_min = int64_t{INT16_MIN} * 256;
constexpr int64_t pen_max = int64_t{INT16_MAX} * 256 + 255;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

}  // namespace

class MacroRunner {
  public:
    MacroRunner(Screen& screen, std::string_view text) : screen_(screen), text_(text) {}

    void run() {
        ScreenState& st = screen_.state_;
        if (st.mode != Mode::graphics) return void(fail(error_code::illegal_function_call));
        while (true) {
            skip_blanks();
            if (at_end()) return;
            const char command = upper(text_[pos_++]);
            if (!execute(command)) return;
        }
    }

  private:
    // One command; false when the macro has failed and must stop.
    bool execute(char command) {
        ScreenState& st = screen_.state_;
        switch (command) {
            case 'U':
                return move(0, -1);
            case 'D':
                return move(0, 1);
            case 'L':
                return move(-1, 0);
            case 'R':
                return move(1, 0);
            case 'E':
                return move(1, -1);
            case 'F':
                return move(1, 1);
            case 'G':
                return move(-1, 1);
            case 'H':
                return move(-1, -1);
            case 'B':
                blind_ = true;
                return true;
            case 'N':
                return_after_ = true;
                return true;
            case 'C': {
                int n = 0;
                if (!required_number(n) || !in_range(n, 0, 15)) return false;
                screen_.set_drawing_colour(n);
                return true;
            }
            case 'S': {
                int n = 0;
                if (!required_number(n) || !in_range(n, 1, 255)) return false;
                st.macro_scale = uint8_t(n);
                return true;
            }
            case 'T': {
                skip_blanks();
                if (at_end() || upper(text_[pos_]) != 'A')
                    return fail(error_code::illegal_function_call);
                ++pos_;
                int n = 0;
                if (!required_number(n) || !in_range(n, -360, 360)) return false;
                set_angle(n);
                return true;
            }
            case 'P': {
                int paint = 0, border = 0;
                if (!required_number(paint)) return false;
                skip_blanks();
                if (at_end() || text_[pos_] != ',') return fail(error_code::illegal_function_call);
                ++pos_;
                if (!required_number(border)) return false;
                // Out-of-range colours are refused, so the framebuffer only ever holds 0..15.
                if (!in_range(paint, 0, 15) || !in_range(border, 0, 15)) return false;
                fill(paint, border);
                return true;
            }
            default:
                return fail(error_code::illegal_function_call);
        }
    }

    // --- the pen --------------------------------------------------------------

    bool move(int ux, int uy) {
        int n = 1;  // also when the argument is absent
        bool present = false;
        if (!argument(n, present)) return false;
        step(int64_t{ux} * n, int64_t{uy} * n);
        return true;
    }

    void step(int64_t ox, int64_t oy) {
        ScreenState& st = screen_.state_;
        if (st.macro_scale != 0) {
            ox = ox * st.macro_scale / 4;  // truncates toward zero
            oy = oy * st.macro_scale / 4;
        }
        int64_t dx, dy;  // in 1/256 pixel
        if (st.rotated) {
            dx = std::llround((double(ox) * st.rot_cos + double(oy) * st.rot_sin) * 256.0);
            dy = std::llround((double(oy) * st.rot_cos - double(ox) * st.rot_sin) * 256.0);
        } else {
            dx = ox * 256;
            dy = oy * 256;
        }
        const int64_t from_x = int64_t{st.px} * 256 + st.frac_x;
        const int64_t from_y = int64_t{st.py} * 256 + st.frac_y;
        const int64_t to_x = std::clamp(from_x + dx, pen_min, pen_max);
        const int64_t to_y = std::clamp(from_y + dy, pen_min, pen_max);
        // Arithmetic shift: the pixel is the floor of the 1/256 position.
        const int target_x = int(to_x >> 8), target_y = int(to_y >> 8);
        // The screen's own line: clipped, and cut to the clip rectangle first, so a
        // step far off the screen costs next to nothing.
        if (!blind_) screen_.raster_line(st.px, st.py, target_x, target_y, st.drawing_colour);
        if (!return_after_) {
            st.px = int16_t(target_x);
            st.py = int16_t(target_y);
            st.frac_x = uint8_t(to_x & 255);
            st.frac_y = uint8_t(to_y & 255);
        }
        blind_ = return_after_ = false;
    }

    void fill(int paint, int border) {
        const ScreenState& st = screen_.state_;
        // Seeded at the pen's pixel; the pen does not move.
        screen_.flood_fill(st.px, st.py, paint, border);
        screen_.set_drawing_colour(paint);
    }

    void set_angle(int n) {
        ScreenState& st = screen_.state_;
        const int degrees = n < 0 ? n + 360 : n;
        if (degrees % 360 == 0) {
            st.rotated = false;
            st.rot_cos = 1;
            st.rot_sin = 0;
            return;
        }
        const Turn turn = turn_of(degrees);
        st.rotated = true;
        st.rot_cos = turn.cos;
        st.rot_sin = turn.sin;
    }

    // --- the reader -------------------------------------------------------------

    void skip_blanks() {
        while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
    }
    bool at_end() const { return pos_ >= text_.size(); }

    // An argument after its command: absent when a letter or the end follows.
    bool argument(int& value, bool& present) {
        skip_blanks();
        present = !(at_end() || is_letter(text_[pos_]));
        return !present || number(value);
    }

    bool required_number(int& value) {
        bool present = false;
        if (!argument(value, present)) return false;
        return present || fail(error_code::illegal_function_call);
    }

    bool in_range(int n, int lo, int hi) {
        return (n >= lo && n <= hi) || fail(error_code::illegal_function_call);
    }

    bool number(int& value) {
        int sign = 1;
        while (true) {
            skip_blanks();
            if (at_end()) return fail(error_code::illegal_function_call);
            if (text_[pos_] == '+') {
                ++pos_;
            } else if (text_[pos_] == '-') {
                sign = -sign;
                ++pos_;
            } else {
                break;
            }
        }
        int magnitude = 0;
        if (text_[pos_] == '=') {
            ++pos_;
            int16_t variable = 0;
            if (!variable_value(variable)) return false;
            magnitude = variable;
        } else {
            int digits = 0;
            while (true) {
                skip_blanks();
                if (at_end() || !is_digit(text_[pos_])) break;
                magnitude = magnitude * 10 + (text_[pos_++] - '0');
                if (++digits == 5) {
                    // A fifth digit is only allowed to end the text.
                    skip_blanks();
                    if (!at_end()) return fail(error_code::illegal_function_call);
                    break;
                }
            }
            // No digits at all, or five that do not fit the 16-bit integer.
            if (digits == 0 || magnitude > INT16_MAX)
                return fail(error_code::illegal_function_call);
        }
        value = sign * magnitude;
        skip_blanks();
        if (!at_end() && text_[pos_] == ';') ++pos_;
        return true;
    }

    // The three raw bytes after "=": type code, then the id low byte first.
    bool variable_value(int16_t& value) {
        if (text_.size() - pos_ < 3) return fail(error_code::illegal_function_call);
        const char type = text_[pos_];
        const uint16_t id =
            uint16_t(uint8_t(text_[pos_ + 1]) | (unsigned(uint8_t(text_[pos_ + 2])) << 8));
        pos_ += 3;
        if (id == 0 || id > screen_.references_.size())
            return fail(error_code::illegal_function_call);
        const Screen::Reference& ref = screen_.references_[id - 1u];
        if (type == integer_reference && ref.integer) {
            value = *ref.integer;
            return true;
        }
        if (type == text_reference && ref.text) return fail(error_code::type_mismatch);
        return fail(error_code::illegal_function_call);
    }

    // Hands the code to the error trap and returns false: the macro stops.
    // Without an installed trap raise() ends the program instead.
    bool fail(int code) {
        screen_.errors_.raise(code);
        return false;
    }

    Screen& screen_;
    std::string_view text_;
    size_t pos_ = 0;
    bool blind_ = false;         // B: the next step moves without drawing
    bool return_after_ = false;  // N: the next step draws, then the pen returns
};

void Screen::run_macro(std::string_view macro) {
    MacroRunner(*this, macro).run();
}

std::string Screen::reference_to(const int16_t& variable) {
    return make_reference({&variable, nullptr});
}

std::string Screen::reference_to(const std::string& variable) {
    return make_reference({nullptr, &variable});
}

std::string Screen::make_reference(Reference ref) {
    uint16_t id = 0;
    for (size_t i = 0; i < references_.size(); ++i) {
        if (references_[i].integer == ref.integer && references_[i].text == ref.text) {
            id = uint16_t(i + 1);
            break;
        }
    }
    if (id == 0) {
        id = next_reference_;
        next_reference_ = uint16_t(next_reference_ + 1);
        if (next_reference_ == 0) next_reference_ = 1;  // 0 stands for "not registered"
        if (id > references_.size())
            references_.push_back(ref);
        else
            references_[id - 1u] = ref;  // numbers come round again after 65,535
    }
    std::string text(3, '\0');
    text[0] = ref.integer ? integer_reference : text_reference;
    text[1] = char(id & 0xff);
    text[2] = char(id >> 8);
    return text;
}

}  // namespace tavik
