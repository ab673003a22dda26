#pragma once
// The program's own vector font, as drawing macros: the 26 letter glyphs
// and the ten digit glyphs the board is drawn with, and the small letters
// and digits of squares too small for them.

#include <array>
#include <string>
#include <string_view>

namespace tavik {

// Letter glyphs by index 1..26 ("A" = 1). Element 0 is unused and element 18
// ("R") is empty: build_glyphs forms it from glyph 16 ("P") and r_leg.
extern const std::array<std::string_view, 27> letter_glyph_texts;
inline constexpr int p_glyph = 16;
inline constexpr int r_glyph = 18;
// The diagonal leg that turns the "P" into an "R".
inline constexpr std::string_view r_leg = "f6";

// The columns each letter glyph's strokes cover, counted from its start
// point at its own size (at a scale of 4k quarters they cover k times
// these): what a letter is centred by.
struct InkColumns {
    int left, right;
};
extern const std::array<InkColumns, 27> letter_ink_columns;
// The same for the small letters.
InkColumns small_letter_ink(int index);

// Digit glyphs by digit 0..9: 6 units tall, drawn upward from the pen, each
// ending with a blind move to the start of the next character.
extern const std::array<std::string_view, 10> digit_glyphs;
// How far each digit glyph moves the pen to the right.
inline constexpr std::array<int, 10> digit_advances{5, 4, 5, 5, 6, 5, 5, 5, 5, 5};

// The digit glyphs of a non-negative number, most significant digit first.
std::string number_glyphs(int number);

// The small digits: 3 pixels wide ("1" one) and 5 high, drawn upward from
// the pen, each ending a pixel column clear of its right side.
std::string small_number_glyphs(int number);

// The pixel columns a number's ink covers: in the small digits, and in the
// digit glyphs at a scale of 4k quarters.
int small_number_width(int number);
int number_glyphs_width(int number, int k);

// The small letters, "A" = 1 .. "Z" = 26: 5 pixels wide and 7 high, drawn
// upward and to the right of the pen in unscaled pixel steps.
std::string_view small_letter_glyph(int index);

}  // namespace tavik
