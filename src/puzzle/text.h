#pragma once
// Text as the readers hand it to the game: UTF-8, plain, answers folded to
// the letters the keyboard types.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::puzzle {

// ISO-8859-1 as UTF-8: each byte the code point of the same value, but for
// 0x80..0x9F, control characters no puzzle means, which are read as the
// Windows code page that publishers write them from (0x93 and 0x94 curly
// double quotes, 0x97 a dash, 0x80 the euro sign).
std::string latin1_to_utf8(std::string_view latin1);

// UTF-8 as ISO-8859-1, with Windows' characters at 0x80..0x9F (the reverse
// of latin1_to_utf8); nothing when a character has no place there or the
// text is not UTF-8.
std::optional<std::string> utf8_to_latin1(std::string_view text);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF); where it is not, `bad_at` is the first bad byte.
bool valid_utf8(std::string_view text, size_t* bad_at = nullptr);

// `text` with each byte that is no part of well-formed UTF-8 made '?'.
std::string repaired_utf8(std::string_view text);

// An answer in upper case, the accented Latin letters folded to their plain
// forms ("é" -> "E", "ß" -> "SS", "Æ" -> "AE"); other characters stay as
// they are. The input is UTF-8.
std::string fold_answer(std::string_view answer);

// `text` with 'A'..'Z' made 'a'..'z'.
std::string ascii_lower(std::string_view text);

// Whether a folded answer can be typed: it begins with 'A'..'Z'.
inline bool typable(std::string_view folded) {
    return !folded.empty() && folded[0] >= 'A' && folded[0] <= 'Z';
}

// HTML as plain text: tags removed (a line break becomes a space), character
// references decoded (&amp; &eacute; &#233; &#xE9; and the rest of HTML's
// common names); a '<' that opens no tag and an unknown reference stay.
std::string plain_text(std::string_view html);

// Plain text as HTML that plain_text reads back to it: unchanged where it
// already reads so, else with '&', '<' and '>' as character references.
std::string as_html(std::string_view text);

// `text` as a JSON string, quoted, appended to `out`.
void append_json_string(std::string& out, std::string_view text);

}  // namespace tavik::puzzle
