/*
 * Builds edits, writes them as single words and reads them back. The makers set the fields their
 * kind uses and leave the others at their defaults. text_of and parse_edit are two halves of one
 * form, and the reading half is strict: a spelling the writer would not produce, such as a leading
 * zero, a written player 0 or a needless escape, is refused, so an edit that can be read has
 * exactly one word. A change to one half therefore needs the same change in the other.
 */
#include "board/edit.h"

#include <charconv>
#include <utility>

namespace tavik::board {

namespace {

Edit edit_of(Edit::Kind kind, int square, int player) {
    Edit edit;
    edit.kind = kind;
    edit.square = square;
    edit.player = player;
    return edit;
}

}  // namespace

Edit Edit::set(int square, std::string text, bool pencil, int player) {
    Edit edit = edit_of(Kind::set, square, player);
    edit.text = std::move(text);
    edit.pencil = pencil;
    return edit;
}

Edit Edit::erase(int square, int player) {
    return edit_of(Kind::erase, square, player);
}

Edit Edit::marked(int square, Mark mark, int player) {
    Edit edit = edit_of(Kind::mark, square, player);
    edit.mark = mark;
    return edit;
}

Edit Edit::cursor_to(int square, Direction direction, int player) {
    Edit edit = edit_of(Kind::cursor, square, player);
    edit.direction = direction;
    return edit;
}

namespace {

// The largest square the form writes: far beyond the largest grid's 625.
constexpr int max_square = 9999;

// Used in both directions: a value indexes it when writing, and a digit's position in it is the
// value when reading. Lower-case digits are not found and so are refused.
constexpr std::string_view hex = "0123456789ABCDEF";

// Pencil, mark and direction have no field of their own in the word; the letter chosen here
// carries them, and parse_edit's switch must know the same letters.
char op_of(const Edit& edit) {
    switch (edit.kind) {
        case Edit::Kind::set:
            return edit.pencil ? 'p' : 's';
        case Edit::Kind::erase:
            return 'e';
        case Edit::Kind::mark:
            return edit.mark == Mark::wrong ? 'w' : edit.mark == Mark::revealed ? 'r' : 'n';
        case Edit::Kind::cursor:
            return edit.direction == Direction::across ? 'a' : 'd';
    }
    return 'e';
}

// A decimal number without a sign or a leading zero, at most `limit`.
std::optional<int> number_of(std::string_view digits, int limit) {
    // from_chars would accept a minus sign, so the first character has to be a digit before it is
    // called.
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too big for an int comes back as an error, and "12x" stops short of the end; both
    // are refused, as is a value over the limit.
    if (error != std::errc() || end != digits.data() + digits.size() || value > limit)
        return std::nullopt;
    return value;
}

int hex_digit(char c) {
    const size_t at = hex.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < '!' || c > '~') return std::nullopt;
        if (c != '%') {
            out += char(c);
            continue;
        }
        // Both digits must still be there: "%2" at the end of the text is refused, "%20" is not.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // One word for each edit: a byte that stands as itself is not escaped.
        const int byte = high * 16 + low;
        // "%41" is 4 * 16 + 1 = 65, the letter A, which is written plainly, so it is refused;
        // "%20" (a blank) and "%25" (the percent sign itself) pass.
        if (byte >= '!' && byte <= '~' && byte != '%') return std::nullopt;
        out += char(byte);
        i += 2;
    }
    return out;
}

}  // namespace

std::string text_of(const Edit& edit) {
    std::string word;
    if (edit.player != 0) word = std::to_string(edit.player) + ".";
    word += op_of(edit);
    word += std::to_string(edit.square);
    if (edit.kind != Edit::Kind::set) return word;
    word += '=';
    for (const char c : edit.text) {
        // Unsigned, because a negative char would shift to a negative index; byte 233 gives 14 and
        // 9, written "%E9".
        const auto u = static_cast<unsigned char>(c);
        if (u >= '!' && u <= '~' && u != '%') {
            word += c;
        } else {
            word += '%';
            word += hex[u >> 4];
            word += hex[u & 15];
        }
    }
    return word;
}

std::optional<Edit> parse_edit(std::string_view word) {
    int player = 0;
    // A dot after the "=" belongs to the entry, as in "s17=.", and names no player. Without an "="
    // find gives npos, which is past every dot, so "3.a40" still has its player read.
    if (const size_t dot = word.find('.'); dot != std::string_view::npos && dot < word.find('=')) {
        const std::optional<int> number = number_of(word.substr(0, dot), max_players - 1);
        if (!number || *number == 0) return std::nullopt;  // player 0 is written without one
        player = *number;
        word.remove_prefix(dot + 1);
    }
    if (word.empty()) return std::nullopt;
    const char op = word[0];
    const size_t equals = word.find('=');
    // In "s17=K" equals is 3, so two characters, "17", are read. In "e9" it is npos, and the huge
    // length simply takes the rest of the word.
    const std::optional<int> square = number_of(word.substr(1, equals - 1), max_square);
    if (!square) return std::nullopt;
    const bool sets = op == 's' || op == 'p';
    // Set words must have an "=" and the others must not: "s17" and "e9=K" are both refused. Past
    // this line equals is a real position for the set cases.
    if (sets != (equals != std::string_view::npos)) return std::nullopt;
    switch (op) {
        case 's':
        case 'p': {
            std::optional<std::string> text = unescaped(word.substr(equals + 1));
            // The limit counts bytes after unescaping, so 16 escaped bytes, 48 characters in the
            // word, still fit.
            if (!text || text->empty() || text->size() > max_entry) return std::nullopt;
            return Edit::set(*square, std::move(*text), op == 'p', player);
        }
        case 'e':
            return Edit::erase(*square, player);
        case 'w':
            return Edit::marked(*square, Mark::wrong, player);
        case 'r':
            return Edit::marked(*square, Mark::revealed, player);
        case 'n':
            return Edit::marked(*square, Mark::none, player);
        case 'a':
            return Edit::cursor_to(*square, Direction::across, player);
        case 'd':
            return Edit::cursor_to(*square, Direction::down, player);
        default:
            return std::nullopt;
    }
}

}  // namespace tavik::board
