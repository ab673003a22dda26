#pragma once
// Texts are byte strings of code page 437 codes. These are the few string
// functions the game uses, with plain byte semantics (no locale, no UTF-8).

#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::text {

// The one-character text of code n (0..255).
std::string chr(int n);
// The code of the first character; 0 for an empty text.
int code_of(std::string_view t);
// n copies of the character with code c.
std::string repeat(int n, int c);
// "a".."z" become "A".."Z"; every other code is unchanged.
std::string upper(std::string_view t);
// 1-based position of the first occurrence of needle in hay, 0 if none.
int position(std::string_view hay, std::string_view needle);
// At most n characters from the 1-based start; a start beyond the end gives "".
std::string part(std::string_view t, int start, int n);
// The first text followed by the second.
std::string join(std::string_view a, std::string_view b);
// <0, 0, >0: unsigned bytes over the common length, then the shorter first.
int compare(std::string_view a, std::string_view b);
// At most `width` characters: a longer text cut at its last space that
// leaves room for "..." (or where that room begins, when the space would
// leave less than half the line) and ended by "...".
std::string shortened(std::string_view t, size_t width);

// The standard number form, as printed and as written to a file: a sign place
// (blank or "-"), the digits, one blank: 5 gives " 5 ", -12 gives "-12 ".
std::string number_form(int16_t n);
// The "##" form: right-aligned in two places, no sign place, no trailing blank.
std::string two_place_form(int16_t n);

}  // namespace tavik::text
