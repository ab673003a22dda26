#pragma once
// Code page 437 in Unicode: the graphic forms of every code, as the screen
// shows them (codes 1..31 and 127 are the symbol glyphs, not controls).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik {

// The code point shown for a code. Code 0 is a blank and maps to a space.
char32_t cp437_to_unicode(uint8_t code);

// The code (1..255) whose graphic form is `cp`, the lowest where two share
// it; 0 when the code page has no such form.
uint8_t unicode_to_cp437(char32_t cp);

// The text as UTF-8, one code point per byte of the text.
std::string cp437_to_utf8(std::string_view text);

// UTF-8 text as code page 437, for the screen to print: every character the
// code page has becomes its code (accented letters too); others become their
// nearest form (the letter without its accent, straight quotes for curly
// ones, "..." for an ellipsis), and what has none becomes "?". Line breaks,
// tabs and other controls become spaces; a byte that is not part of valid
// UTF-8 becomes "?".
std::string utf8_to_cp437(std::string_view text);

// Decodes the UTF-8 sequence at `at` into `cp` and moves `at` past it;
// false, with `at` one byte on, where no valid shortest-form sequence
// begins there (`at` must be within `text`).
bool next_code_point(std::string_view text, size_t& at, char32_t& cp);

// Appends one code point as UTF-8.
void append_utf8(std::string& out, char32_t cp);

}  // namespace tavik
