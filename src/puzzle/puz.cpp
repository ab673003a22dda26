// The .puz reader's stages.
//
// A .puz file is little-endian binary. It may begin with bytes of no
// meaning; the format starts two bytes before the magic "ACROSS&DOWN\0".
// Its strings are plain text, but publishers put HTML's markup and
// character references in clues too: they are read as the .ipuz reader
// reads them, so that one puzzle has one text in either format.
// From there:
//
//   0x00  2  checksum of the whole puzzle (below)
//   0x02 12  "ACROSS&DOWN\0"
//   0x0E  2  checksum of the 8 bytes at 0x2C (the CIB)
//   0x10  8  the masked checksums: 4 low bytes, then 4 high bytes
//   0x18  4  version, "1.3\0"; from "2.0" the strings are UTF-8, before
//            that ISO-8859-1 (0x80..0x9F read as Windows-1252, see
//            latin1_to_utf8)
//   0x1C  2  unused
//   0x1E  2  a locked puzzle's checksum of its unlocked solution
//   0x20 12  unused
//   0x2C  1  width          0x2D  1  height
//   0x2E  2  number of clues
//   0x30  2  puzzle type (1 a plain crossword, 0x401 a diagramless one,
//            whose blocks are hidden; the board cannot play those)
//   0x32  2  solution state: 0 plain, nonzero locked (scrambled)
//   0x34     the solution, width * height bytes in reading order, '.' a
//            block, else the square's letter; then the play state the same
//            way, '-' an empty square
//   then NUL-ended strings: title, author, copyright, the clues (in order of
//            number, a number's across clue before its down clue), notes
//   then extra sections, each: a 4-letter name, a 2-byte length N, a 2-byte
//            checksum of the data, N bytes of data, a NUL:
//     GRBS   one byte a square: 0 none, else 1 + a key of the rebus table
//     RTBL   the rebus table, "NN:ANSWER;" for each key (NN may start with a
//            space)
//     GEXT   one byte of flags a square: 0x80 circled, 0x40 given (its answer
//            shown from the start), 0x10 and 0x20 marks of earlier checks
//     LTIM   the solving clock, "seconds,stopped"
//     RUSR   the player's own rebus entries, one NUL-ended string a square
//   Other sections are passed over; NUL bytes after the last one are
//   padding.
//
// Checksums (each carried on with puz_checksum):
//   CIB       the 8 bytes at 0x2C
//   strings   title, author and copyright each with its NUL when not empty,
//             each clue without its NUL, from version 1.3 the notes with
//             its NUL when not empty
//   whole     CIB, then the solution, the play state, the strings
//   masked    the CIB, solution, play state and strings checksums each begun
//             from 0; their low bytes XORed with "ICHE", high bytes with
//             "ATED"
// A file whose checksums disagree with it plays as read, with a notice.
#include "puzzle/puz.h"

#include <optional>

#include "puzzle/reading.h"
#include "puzzle/text.h"
#include "puzzle/writing.h"

namespace tavik::puzzle {

namespace {

constexpr size_t header_size = 0x34;
constexpr std::string_view magic{"ACROSS&DOWN\0", 12};

uint16_t u16(std::string_view bytes, size_t at) {
    return uint16_t(static_cast<unsigned char>(bytes[at]) |
                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The strings of the file, undecoded, as they lie in it.
struct Strings {
    std::string_view title, author, copyright, notes;
    std::vector<std::string_view> clues;
};

// Reads NUL-ended strings from `at`; false when the file ends inside one.
class StringReader {
  public:
    StringReader(std::string_view bytes, size_t at) : bytes_(bytes), at_(at) {}
    std::optional<std::string_view> next() {
        const size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view text = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        return text;
    }
    size_t at() const { return at_; }

  private:
    std::string_view bytes_;
    size_t at_;
};

uint16_t strings_checksum(const Strings& s, bool with_notes, uint16_t sum) {
    for (const std::string_view text : {s.title, s.author, s.copyright})
        if (!text.empty()) sum = puz_checksum(std::string_view(text.data(), text.size() + 1), sum);
    for (const std::string_view clue : s.clues) sum = puz_checksum(clue, sum);
    if (with_notes && !s.notes.empty())
        sum = puz_checksum(std::string_view(s.notes.data(), s.notes.size() + 1), sum);
    return sum;
}

struct RebusEntry {
    int key;
    std::string_view answer;
};

// The rebus table's keys and answers; false when it is not of that form.
bool parse_rebus_table(std::string_view table, std::vector<RebusEntry>& answers) {
    while (!table.empty()) {
        const size_t end = table.find(';');
        if (end == std::string_view::npos) return false;
        const std::string_view entry = table.substr(0, end);
        table.remove_prefix(end + 1);
        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos || colon == 0) return false;
        int key = 0;
        bool digits = false;
        for (const char c : entry.substr(0, colon)) {
            if (c == ' ' && !digits) continue;
            if (c < '0' || c > '9' || key > 999) return false;
            key = key * 10 + (c - '0');
            digits = true;
        }
        if (!digits) return false;
        answers.push_back({key, entry.substr(colon + 1)});
    }
    return true;
}

}  // namespace

uint16_t puz_checksum(std::string_view bytes, uint16_t start) {
    uint16_t sum = start;
    for (const char c : bytes) {
        sum = uint16_t((sum & 1) ? (sum >> 1) | 0x8000 : sum >> 1);
        sum = uint16_t(sum + static_cast<unsigned char>(c));
    }
    return sum;
}

uint16_t unlocked_checksum(const Puzzle& puzzle, std::string_view letters) {
    // Where each square's letter is in `letters`: white squares count in
    // reading order.
    std::vector<int> index(puzzle.squares.size(), -1);
    int white = 0;
    for (size_t i = 0; i < puzzle.squares.size(); ++i)
        if (!puzzle.squares[i].block) index[i] = white++;
    std::string by_column;
    for (int column = 1; column <= puzzle.width; ++column) {
        for (int row = 1; row <= puzzle.height; ++row) {
            const int at = index[size_t((row - 1) * puzzle.width + column - 1)];
            if (at < 0) continue;
            by_column += size_t(at) < letters.size() ? letters[size_t(at)] : '\0';
        }
    }
    return puz_checksum(by_column);
}

bool claims_puz(std::string_view bytes) {
    const size_t at = bytes.find(magic);
    return at != std::string_view::npos && at >= 2;
}

// Every failure leaves by one plain return, which keeps the reader small.
std::string parse_puz(std::string_view file_bytes, Draft& draft) {
    const std::string_view bytes = file_bytes.substr(file_bytes.find(magic) - 2);
    if (bytes.size() < header_size)
        return "truncated: the .puz header needs " + std::to_string(header_size) +
               " bytes, the file holds " + std::to_string(bytes.size());
    const int width = static_cast<unsigned char>(bytes[0x2C]);
    const int height = static_cast<unsigned char>(bytes[0x2D]);
    if (std::string error = check_sides(width, height); !error.empty()) return error;
    if (u16(bytes, 0x30) == 0x0401)
        return "a diagramless crossword (its blocks are hidden), which the board cannot show";
    const size_t squares = size_t(width) * size_t(height);
    if (bytes.size() < header_size + 2 * squares)
        return "truncated: the grids of a " + std::to_string(width) + " x " +
               std::to_string(height) + " puzzle need " +
               std::to_string(header_size + 2 * squares) + " bytes, the file holds " +
               std::to_string(bytes.size());
    const std::string_view solution = bytes.substr(header_size, squares);
    const std::string_view state = bytes.substr(header_size + squares, squares);
    const std::string_view version = bytes.substr(0x18, 4);
    const bool utf8 = version[0] >= '2' && version[0] <= '9';
    const bool notes_summed = !(version[0] == '1' && version[1] == '.' && version[2] < '3');

    Puzzle& puzzle = draft.puzzle;
    puzzle.width = width;
    puzzle.height = height;
    puzzle.scrambled = u16(bytes, 0x32) != 0;
    if (puzzle.scrambled) puzzle.solution_checksum = u16(bytes, 0x1E);
    puzzle.squares.resize(squares);
    for (size_t i = 0; i < squares; ++i) {
        GridSquare& square = puzzle.squares[i];
        square.block = solution[i] == '.';
        if (square.block) continue;
        square.answer = latin1_to_utf8(solution.substr(i, 1));
        const std::string letter = fold_answer(latin1_to_utf8(state.substr(i, 1)));
        if (typable(letter)) square.state = letter[0];
    }
    number_grid(puzzle);
    const size_t words = puzzle.across.size() + puzzle.down.size();
    const size_t clue_count = u16(bytes, 0x2E);
    if (clue_count != words)
        return "the file holds " + std::to_string(clue_count) + " clues but its grid has " +
               std::to_string(words) + " words";

    std::string error;
    Strings raw;
    StringReader reader(bytes, header_size + 2 * squares);
    const auto take = [&](std::string_view& text, const std::string& what) {
        const std::optional<std::string_view> got = reader.next();
        if (!got) error = "truncated: the file ends inside " + what;
        if (got) text = *got;
        return bool(got);
    };
    if (!take(raw.title, "the title") || !take(raw.author, "the author") ||
        !take(raw.copyright, "the copyright"))
        return error;
    raw.clues.resize(clue_count);
    for (size_t i = 0; i < clue_count; ++i)
        if (!take(raw.clues[i],
                  "clue " + std::to_string(i + 1) + " of " + std::to_string(clue_count)))
            return error;
    if (!take(raw.notes, "the notes")) return error;

    const auto decode = [&](std::string_view text, const char* what) {
        if (!utf8) return latin1_to_utf8(text);
        size_t bad = 0;
        if (!valid_utf8(text, &bad) && error.empty())
            error = std::string(what) + " is not valid UTF-8 (byte " + std::to_string(bad + 1) +
                    " of it)";
        return std::string(text);
    };
    puzzle.title = plain_text(decode(raw.title, "the title"));
    puzzle.author = plain_text(decode(raw.author, "the author"));
    puzzle.copyright = plain_text(decode(raw.copyright, "the copyright"));
    puzzle.notes = plain_text(decode(raw.notes, "the notes"));
    // Clues in order of number, across before down for a number with both.
    size_t next_clue = 0;
    for (size_t a = 0, d = 0; a < puzzle.across.size() || d < puzzle.down.size();) {
        const bool across =
            d == puzzle.down.size() ||
            (a < puzzle.across.size() && puzzle.across[a].number <= puzzle.down[d].number);
        const Entry& entry = across ? puzzle.across[a++] : puzzle.down[d++];
        const std::string what = std::to_string(entry.number) + (across ? " across" : " down");
        (across ? draft.across : draft.down)
            .push_back({entry.number, plain_text(decode(raw.clues[next_clue++],
                                                        ("the clue of " + what).c_str()))});
    }
    if (!error.empty()) return error;

    // The extra sections.
    std::vector<std::string> bad_sums;
    std::string_view rebus_grid, rebus_table, flags;
    size_t at = reader.at();
    while (at < bytes.size()) {
        if (bytes.find_first_not_of('\0', at) == std::string_view::npos) break;
        if (bytes.size() - at < 8)
            return "truncated: " + std::to_string(bytes.size() - at) +
                   " bytes after the notes are too few for an extra section";
        const std::string_view name = bytes.substr(at, 4);
        const size_t length = u16(bytes, at + 4);
        if (bytes.size() - at < 8 + length + 1)
            return "truncated: the extra section " + quoted(name) + " needs " +
                   std::to_string(8 + length + 1) + " bytes, the file has " +
                   std::to_string(bytes.size() - at) + " left";
        const std::string_view data = bytes.substr(at + 8, length);
        if (puz_checksum(data) != u16(bytes, at + 6)) bad_sums.push_back(quoted(name));
        if (name == "GRBS" || name == "GEXT") {
            if (length != squares)
                return "the extra section " + std::string(name) + " holds " +
                       std::to_string(length) + " bytes, the grid has " + std::to_string(squares) +
                       " squares";
            (name == "GRBS" ? rebus_grid : flags) = data;
        } else if (name == "RTBL") {
            rebus_table = data;
        }
        at += 8 + length + 1;
    }

    std::vector<RebusEntry> rebus;
    if (!rebus_table.empty() && !parse_rebus_table(rebus_table, rebus))
        return "the rebus table (RTBL) is not a list of \"key:answer;\"";
    for (size_t i = 0; i < squares; ++i) {
        GridSquare& square = puzzle.squares[i];
        if (square.block) continue;
        const int row = int(i) / width + 1, column = int(i) % width + 1;
        if (!flags.empty()) {
            square.circled = (flags[i] & 0x80) != 0;
            square.given = (flags[i] & 0x40) != 0;
        }
        const int key = rebus_grid.empty() ? 0 : static_cast<unsigned char>(rebus_grid[i]);
        if (key == 0) continue;
        // The table's last entry of a key is the one that counts.
        const RebusEntry* found = nullptr;
        for (const RebusEntry& entry : rebus)
            if (entry.key == key - 1) found = &entry;
        if (!found)
            return "the rebus square at " + square_name(row, column) + " has key " +
                   std::to_string(key - 1) + ", which the rebus table lacks";
        square.answer = decode(found->answer, "a rebus answer");
        if (!error.empty()) return error;
    }

    // The checksums, from the bytes as they are in the file.
    const uint16_t cib = puz_checksum(bytes.substr(0x2C, 8));
    const uint16_t solution_sum = puz_checksum(solution);
    const uint16_t state_sum = puz_checksum(state);
    const uint16_t strings_sum = strings_checksum(raw, notes_summed, 0);
    uint16_t whole = puz_checksum(state, puz_checksum(solution, cib));
    whole = strings_checksum(raw, notes_summed, whole);
    std::vector<std::string> bad = {};
    if (u16(bytes, 0) != whole) bad.push_back("the file's");
    if (u16(bytes, 0x0E) != cib) bad.push_back("the CIB");
    const uint16_t sums[4] = {cib, solution_sum, state_sum, strings_sum};
    const char low_mask[] = "ICHE", high_mask[] = "ATED";
    bool masked_ok = true;
    for (size_t i = 0; i < 4; ++i) {
        masked_ok &=
            static_cast<unsigned char>(bytes[0x10 + i]) == ((low_mask[i] ^ sums[i]) & 0xFF);
        masked_ok &=
            static_cast<unsigned char>(bytes[0x14 + i]) == ((high_mask[i] ^ (sums[i] >> 8)) & 0xFF);
    }
    if (!masked_ok) bad.push_back("the masked");
    for (const std::string& name : bad_sums) bad.push_back("the " + name + " section's");
    if (!bad.empty()) {
        puzzle.checksums_disagree = true;
        std::string list;
        for (size_t i = 0; i < bad.size(); ++i)
            list += (i == 0 ? "" : i + 1 == bad.size() ? " and " : ", ") + bad[i];
        draft.notices.push_back("checksums disagree with what the file holds (" + list +
                                "); it plays as read");
    }
    return "";
}

namespace {

void put_u16(std::string& bytes, size_t at, unsigned value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

std::string section(std::string_view name, std::string_view data) {
    std::string s(name);
    s += std::string(4, '\0');
    put_u16(s, 4, unsigned(data.size()));
    put_u16(s, 6, puz_checksum(data));
    return s + std::string(data) + '\0';
}

}  // namespace

Written write_puz(const Puzzle& puzzle, Fill fill) {
    if (puzzle.scrambled)
        return {"", "a locked puzzle's answers are not known, so it is not written"};
    // The format numbers its grid itself: a puzzle of other numbers would
    // come back otherwise.
    Puzzle renumbered = puzzle;
    for (GridSquare& square : renumbered.squares) square.label = 0;
    number_grid(renumbered);
    for (const auto& [ours, theirs] :
         {std::pair{&puzzle.across, &renumbered.across}, std::pair{&puzzle.down, &renumbered.down}})
        for (size_t i = 0; i < ours->size(); ++i)
            if ((*ours)[i].number != (*theirs)[i].number)
                return {"",
                        "its clue numbers are not the grid's own, which a .puz file cannot hold"};

    // The texts as the file holds them, in order: title, author, copyright,
    // the clues by number (across before down), notes.
    std::vector<std::string> texts = {as_html(puzzle.title), as_html(puzzle.author),
                                      as_html(puzzle.copyright)};
    for (size_t a = 0, d = 0; a < puzzle.across.size() || d < puzzle.down.size();) {
        const bool across =
            d == puzzle.down.size() ||
            (a < puzzle.across.size() && puzzle.across[a].number <= puzzle.down[d].number);
        texts.push_back(as_html(across ? puzzle.across[a++].clue : puzzle.down[d++].clue));
    }
    texts.push_back(as_html(puzzle.notes));
    // Rebus answers too: ISO-8859-1 where all of it fits, else UTF-8.
    bool latin1 = true;
    for (const std::string& text : texts) latin1 &= bool(utf8_to_latin1(text));
    for (const GridSquare& square : puzzle.squares) latin1 &= bool(utf8_to_latin1(square.answer));
    const auto encoded = [&](const std::string& text) {
        return latin1 ? *utf8_to_latin1(text) : text;
    };
    for (std::string& text : texts) {
        text = encoded(text);
        // A NUL would end the string early.
        for (char& c : text)
            if (c == '\0') c = ' ';
    }

    const size_t squares = puzzle.squares.size();
    std::string header(header_size, '\0');
    header.replace(2, magic.size(), magic);
    header.replace(0x18, 4, std::string(latin1 ? "1.3" : "2.0") + '\0');
    header[0x2C] = char(puzzle.width);
    header[0x2D] = char(puzzle.height);
    put_u16(header, 0x2E, unsigned(puzzle.across.size() + puzzle.down.size()));
    put_u16(header, 0x30, 1);
    std::string solution(squares, '.'), state(squares, '.'), rebus_grid(squares, '\0'),
        flags(squares, '\0'), table;
    std::vector<std::string> rebus_answers;
    bool any_flags = false;
    for (size_t i = 0, white = 0; i < squares; ++i) {
        const GridSquare& square = puzzle.squares[i];
        if (square.block) continue;
        const char letter = white < fill.size() ? fill[white] : ' ';
        ++white;
        solution[i] = square.answer[0];
        state[i] = square.given ? square.answer[0] : letter >= 'A' && letter <= 'Z' ? letter : '-';
        flags[i] = char((square.circled ? 0x80 : 0) | (square.given ? 0x40 : 0));
        any_flags |= flags[i] != 0;
        if (square.answer.size() < 2) continue;
        size_t key = 0;
        while (key < rebus_answers.size() && rebus_answers[key] != square.answer) ++key;
        if (key == rebus_answers.size()) {
            if (key == 255) return {"", "it has more rebus answers than a .puz file holds (255)"};
            rebus_answers.push_back(square.answer);
            if (key < 10) table += ' ';
            table += std::to_string(key) + ':' + encoded(square.answer) + ';';
        }
        rebus_grid[i] = char(key + 1);
    }

    Strings strings;
    strings.title = texts[0];
    strings.author = texts[1];
    strings.copyright = texts[2];
    strings.notes = texts.back();
    for (size_t i = 3; i + 1 < texts.size(); ++i) strings.clues.push_back(texts[i]);
    const uint16_t cib = puz_checksum(std::string_view(header).substr(0x2C, 8));
    put_u16(header, 0x0E, cib);
    put_u16(header, 0,
            strings_checksum(strings, true, puz_checksum(state, puz_checksum(solution, cib))));
    const uint16_t sums[4] = {cib, puz_checksum(solution), puz_checksum(state),
                              strings_checksum(strings, true, 0)};
    for (size_t i = 0; i < 4; ++i) {
        header[0x10 + i] = char("ICHE"[i] ^ (sums[i] & 0xFF));
        header[0x14 + i] = char("ATED"[i] ^ (sums[i] >> 8));
    }
    std::string out = header + solution + state;
    for (const std::string& text : texts) out += text + '\0';
    if (!rebus_answers.empty()) out += section("GRBS", rebus_grid) + section("RTBL", table);
    if (any_flags) out += section("GEXT", flags);
    return {out, ""};
}

}  // namespace tavik::puzzle
