#include "game/save_codec.h"

#include <algorithm>
#include <optional>

#include "core/sha256.h"
#include "screen/text.h"

namespace tavik::save_codec {

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view form_line = "tavik save 2";
constexpr size_t hash_digits = 64;
constexpr size_t clock_digits = 15;

// Reads the built-in puzzle's cursor from its second line: blanks before it
// are skipped, it ends at a blank, a comma, the line end or the end of the
// file. Anything that is not a whole number in the 16-bit range is no number
// at all, nor is one cut off by the read bound (`rest` not reaching the
// file's end).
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

// A plain decimal number of at most `most` digits and no leading zero.
std::optional<uint64_t> decimal(std::string_view digits, size_t most) {
    if (digits.empty() || digits.size() > most || (digits[0] == '0' && digits.size() > 1))
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

// What a square or a rebus entry may hold: a printable character, not a
// lower-case letter (the game types capitals).
bool is_character(char c) {
    return c >= '!' && c <= '~' && !(c >= 'a' && c <= 'z');
}

bool is_hash(std::string_view text) {
    return text.size() == hash_digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

Verdict refused(Refusal refusal, std::string why) {
    Verdict verdict;
    verdict.refusal = refusal;
    verdict.why = std::move(why);
    return verdict;
}

Verdict damaged(size_t line) {
    return refused(Refusal::damaged, "it is damaged (line " + std::to_string(line) + ")");
}

// The built-in puzzle's file, read as it always was.
Verdict read_two_lines(std::string_view bytes, bool whole_file, size_t cells) {
    Verdict verdict;
    Save& save = verdict.save;
    const size_t end = bytes.find_first_of("\r\n");
    save.cells = std::string(bytes.substr(0, std::min(end, cells)));
    if (end == std::string_view::npos) return verdict;  // no second line within the bound
    size_t next = end + 1;
    if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    save.has_cursor = parse_number(bytes.substr(next), whole_file, save.cursor);
    return verdict;
}

// The lines after the first two, each ended by CR LF; false when the bytes
// do not end with a line end.
bool split_lines(std::string_view bytes, std::vector<std::string_view>& lines) {
    while (!bytes.empty()) {
        const size_t end = bytes.find(crlf);
        if (end == std::string_view::npos) return false;
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + crlf.size());
    }
    return true;
}

// The marks' lines from "direction" on, checked against the squares'
// characters; the number of the first line that is wrong, or 0.
size_t read_marks(const std::vector<std::string_view>& lines, size_t first_line,
                  std::string_view cells, Marks& marks) {
    size_t at = 2;  // lines[0] is the form, lines[1] the owner
    const auto line_number = [&] { return first_line + at; };
    const auto holds = [&](uint64_t cell) {
        return cell >= 1 && cell <= cells.size() && cells[size_t(cell - 1)] != empty_cell;
    };
    const auto field = [&](std::string_view name, std::string_view& value) {
        if (at >= lines.size()) return false;
        const std::string_view line = lines[at];
        if (line.substr(0, name.size()) != name) return false;
        value = line.substr(name.size());
        return true;
    };

    std::string_view value;
    if (!field("direction ", value) || (value != "across" && value != "down")) return line_number();
    marks.direction = value == "across" ? Direction::across : Direction::down;
    ++at;

    std::optional<uint64_t> clock;
    if (!field("clock ", value) || !(clock = decimal(value, clock_digits))) return line_number();
    marks.clock_ms = *clock;
    ++at;

    for (const auto& [name, list] : {std::pair{std::string_view("pencil"), &marks.pencil},
                                     std::pair{std::string_view("wrong"), &marks.wrong},
                                     std::pair{std::string_view("revealed"), &marks.revealed}}) {
        if (!field(name, value)) return line_number();
        while (!value.empty()) {
            if (value[0] != ' ') return line_number();
            value.remove_prefix(1);
            const size_t end = std::min(value.find(' '), value.size());
            const std::optional<uint64_t> cell = decimal(value.substr(0, end), 5);
            if (!cell || !holds(*cell) || (!list->empty() && int(*cell) <= list->back()))
                return line_number();
            list->push_back(int(*cell));
            value.remove_prefix(end);
        }
        ++at;
    }

    while (field("rebus ", value)) {
        const size_t blank = value.find(' ');
        if (blank == std::string_view::npos) return line_number();
        const std::optional<uint64_t> cell = decimal(value.substr(0, blank), 5);
        const std::string_view entry = value.substr(blank + 1);
        if (!cell || !holds(*cell) ||
            (!marks.rebus.empty() && int(*cell) <= marks.rebus.back().first) || entry.size() < 2 ||
            entry.size() > max_rebus || !std::all_of(entry.begin(), entry.end(), is_character) ||
            entry[0] != cells[size_t(*cell - 1)])
            return line_number();
        marks.rebus.emplace_back(int(*cell), std::string(entry));
        ++at;
    }

    if (at + 1 != lines.size() || lines[at] != "end") return line_number();
    return 0;
}

void append_marks(std::string& bytes, std::string_view owner_line, const Marks& marks) {
    const auto line = [&](std::string_view text) {
        bytes += text;
        bytes += crlf;
    };
    line(form_line);
    line(owner_line);
    line(marks.direction == Direction::across ? "direction across" : "direction down");
    line("clock " + std::to_string(marks.clock_ms));
    for (const auto& [name, list] :
         {std::pair{"pencil", &marks.pencil}, std::pair{"wrong", &marks.wrong},
          std::pair{"revealed", &marks.revealed}}) {
        std::string text = name;
        for (const int cell : *list) text += ' ' + std::to_string(cell);
        line(text);
    }
    for (const auto& [cell, entry] : marks.rebus)
        line("rebus " + std::to_string(cell) + ' ' + entry);
    line("end");
}

std::string two_lines(std::string_view cells, int16_t cursor) {
    std::string bytes(cells);
    bytes += crlf;
    bytes += text::number_form(cursor);
    bytes += crlf;
    return bytes;
}

// A puzzle file's save: whole, its own, and in the form this game writes.
Verdict read_puzzle_save(std::string_view bytes, bool whole_file, const Owner& owner) {
    if (!whole_file) return refused(Refusal::damaged, "it is larger than any save of this puzzle");
    const size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) return damaged(1);
    const std::string_view first = bytes.substr(0, end);
    size_t next = end + 1;
    if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    const size_t second_end = std::min(bytes.find_first_of("\r\n", next), bytes.size());
    const std::string_view second = bytes.substr(next, second_end - next);
    size_t rest = second_end;
    if (rest < bytes.size()) {
        ++rest;
        if (bytes[second_end] == '\r' && rest < bytes.size() && bytes[rest] == '\n') ++rest;
    }

    // Whose it is comes first: a save of another puzzle is that, whatever
    // else is wrong with it for this one.
    std::vector<std::string_view> lines;
    const bool marked = rest < bytes.size();
    if (marked) {
        if (!split_lines(bytes.substr(rest), lines) || lines[0] != form_line) return damaged(3);
        if (lines.size() < 2 || lines[1].substr(0, 7) != "puzzle " || !is_hash(lines[1].substr(7)))
            return damaged(4);
        if (lines[1].substr(7) != owner.puzzle)
            return refused(Refusal::another_puzzle, "it is the save of another puzzle");
    }
    if (first.size() != owner.cells) {
        if (marked) return damaged(1);
        return refused(Refusal::another_size, "it holds " + std::to_string(first.size()) +
                                                  " squares where this puzzle has " +
                                                  std::to_string(owner.cells));
    }
    if (!std::all_of(first.begin(), first.end(),
                     [](char c) { return c == empty_cell || is_character(c); }))
        return damaged(1);

    // The cursor: blanks, the cell, blanks.
    const size_t digits_at = second.find_first_not_of(' ');
    const size_t digits_end = std::min(second.find(' ', digits_at), second.size());
    const std::optional<uint64_t> cursor =
        digits_at == std::string_view::npos
            ? std::nullopt
            : decimal(second.substr(digits_at, digits_end - digits_at), 5);
    if (!cursor || *cursor < 1 || *cursor > owner.cells ||
        second.find_first_not_of(' ', digits_end) != std::string_view::npos)
        return damaged(2);

    Verdict verdict;
    Save& save = verdict.save;
    save.cells = std::string(first);
    save.has_cursor = true;
    save.cursor = int16_t(*cursor);
    if (!marked) return verdict;
    save.puzzle = owner.puzzle;
    if (const size_t wrong = read_marks(lines, 3, save.cells, save.marks)) return damaged(wrong);
    // One form only: what this game writes, so that a save read is a save
    // written again unchanged.
    if (encode(save) != bytes)
        return refused(Refusal::damaged, "it is not in the form this game writes");
    return verdict;
}

}  // namespace

std::string encode(std::span<const std::string> letters, int16_t cell) {
    std::string cells;
    cells.reserve(letters.size());
    for (size_t i = 1; i < letters.size(); ++i) {
        const std::string& letter = letters[i];
        cells += letter.empty() ? empty_cell : letter[0];
    }
    return two_lines(cells, cell);
}

std::string encode(const Save& save) {
    std::string bytes = two_lines(save.cells, save.cursor);
    if (!save.puzzle.empty()) append_marks(bytes, "puzzle " + save.puzzle, save.marks);
    return bytes;
}

Verdict validate(std::string_view bytes, bool whole_file, const Owner& owner) {
    if (owner.puzzle.empty()) return read_two_lines(bytes, whole_file, owner.cells);
    return read_puzzle_save(bytes, whole_file, owner);
}

bool exact(std::string_view bytes, const Owner& owner) {
    const Verdict verdict = validate(bytes, true, owner);
    const Save& save = verdict.save;
    return verdict.ok() && save.has_cursor && save.cursor >= 1 &&
           size_t(save.cursor) <= owner.cells && save.cells.size() == owner.cells &&
           std::all_of(save.cells.begin(), save.cells.end(),
                       [](char c) { return c == empty_cell || is_character(c); }) &&
           encode(save) == bytes;
}

size_t largest(const Owner& owner) {
    Save save;
    save.cells = std::string(owner.cells, 'W');
    save.has_cursor = true;
    save.cursor = int16_t(owner.cells);
    if (owner.puzzle.empty()) return encode(save).size();
    save.puzzle = std::string(hash_digits, '0');
    save.marks.clock_ms = 999'999'999'999'999;
    for (int cell = 1; cell <= int(owner.cells); ++cell) {
        for (auto* list : {&save.marks.pencil, &save.marks.wrong, &save.marks.revealed})
            list->push_back(cell);
        save.marks.rebus.emplace_back(cell, std::string(max_rebus, 'W'));
    }
    return encode(save).size();
}

std::string encode_beside(const Marks& marks, std::string_view main_file) {
    std::string bytes;
    append_marks(bytes, "beside " + sha256_hex(main_file), marks);
    return bytes;
}

Verdict validate_beside(std::string_view bytes, bool whole_file, std::string_view main_file,
                        size_t cells) {
    if (!whole_file) return refused(Refusal::damaged, "it is larger than any such file");
    std::vector<std::string_view> lines;
    if (!split_lines(bytes, lines) || lines.empty() || lines[0] != form_line) return damaged(1);
    if (lines.size() < 2 || lines[1].substr(0, 7) != "beside " || !is_hash(lines[1].substr(7)))
        return damaged(2);
    if (lines[1].substr(7) != sha256_hex(main_file))
        return refused(Refusal::another_puzzle, "it goes with another save");
    Verdict verdict = read_two_lines(main_file, true, cells);
    verdict.save.cells.resize(cells, empty_cell);
    if (const size_t wrong = read_marks(lines, 1, verdict.save.cells, verdict.save.marks))
        return damaged(wrong);
    if (encode_beside(verdict.save.marks, main_file) != bytes)
        return refused(Refusal::damaged, "it is not in the form this game writes");
    return verdict;
}

}  // namespace tavik::save_codec
