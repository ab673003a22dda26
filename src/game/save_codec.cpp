#include "game/save_codec.h"

#include <algorithm>

#include "screen/text.h"

namespace tavik::save_codec {

namespace {

// Reads the cursor's cell from the second line: blanks before it are
// skipped, it ends at a blank, a comma, the line end or the end of the file.
// Anything that is not a whole number in the 16-bit range is no number at
// all, nor is one cut off by the read bound (`rest` not reaching the file's end).
bool parse_number(std::string_view rest, bool to_end_of_file, int16_t& number) {
    size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t')) ++at;
    bool negative = false;
    if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) negative = rest[at++] == '-';
    long value = 0;
    size_t digits = 0;
    while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9') {
        if (value <= 32768) value = value * 10 + (rest[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || (at == rest.size() && !to_end_of_file)) return false;
    if (at < rest.size() && rest[at] != ' ' && rest[at] != '\t' && rest[at] != ',' &&
        rest[at] != '\r' && rest[at] != '\n') {
        return false;
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return false;
    number = int16_t(value);
    return true;
}

}  // namespace

std::string encode(std::span<const std::string> letters, int16_t cell) {
    std::string bytes;
    bytes.reserve(letters.size() + 10);
    for (size_t i = 1; i < letters.size(); ++i) {
        const std::string& letter = letters[size_t(i)];
        bytes += letter.empty() ? empty_cell : letter[0];
    }
    bytes += "\r\n";
    bytes += text::number_form(cell) + "\r\n";
    return bytes;
}

Contents decode(std::string_view bytes, bool whole_file, size_t cells) {
    Contents contents;
    const size_t end = bytes.find_first_of("\r\n");
    contents.line = std::string(bytes.substr(0, std::min<size_t>(end, cells)));
    if (end == std::string_view::npos) return contents;  // no second line within the bound
    size_t next = end + 1;
    if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    contents.has_number = parse_number(bytes.substr(next), whole_file, contents.number);
    return contents;
}

}  // namespace tavik::save_codec
