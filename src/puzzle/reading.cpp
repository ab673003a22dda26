// The stages every puzzle file goes through: the formats asked in turn which
// of them the bytes are, the one that claims them parsing them, and the
// checks all formats share making the puzzle.
#include "puzzle/reading.h"

#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

PuzzleFile failure(std::string error) {
    PuzzleFile file;
    file.error = std::move(error);
    return file;
}

// Text fit to print as one line: UTF-8, no control characters.
std::string one_line(std::string_view text) {
    std::string line = repaired_utf8(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return line;
}

// Folds every white square's answer (see fold_answer) and its play state to
// the letters typed; "" when every answer can then be typed, else which
// one cannot. A scrambled puzzle's answers are unknown and not checked.
std::string settle_answers(Puzzle& puzzle) {
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            GridSquare& square = puzzle.squares[size_t((row - 1) * puzzle.width + column - 1)];
            if (square.block) {
                square = GridSquare{};
                square.block = true;
                continue;
            }
            if (puzzle.scrambled) {
                square.answer.clear();
            } else {
                const std::string folded = fold_answer(square.answer);
                if (!typable(folded)) {
                    return square.answer.empty()
                               ? "the square at " + square_name(row, column) + " has no answer"
                               : "the answer at " + square_name(row, column) + ", " +
                                     quoted(square.answer) + ", cannot be typed";
                }
                square.answer = folded;
            }
            if (square.state >= 'a' && square.state <= 'z') square.state = char(square.state - 32);
            if (square.state < 'A' || square.state > 'Z') square.state = 0;
        }
    }
    return "";
}

// Gives each word its clue; "" when the clues and the words match one to one.
std::string match_clues(std::vector<Entry>& words, const std::vector<DraftClue>& clues,
                        const char* direction) {
    const std::string count = std::to_string(clues.size()) + " " + direction + " clues but " +
                              std::to_string(words.size()) + " " + direction + " words";
    if (clues.size() != words.size()) return "the clues do not match the grid: " + count;
    bool numbered = true;
    for (const DraftClue& c : clues) numbered &= bool(c.number);
    if (!numbered) {
        for (size_t i = 0; i < words.size(); ++i) words[i].clue = clues[i].text;
        return "";
    }
    // As many clues as words, each number once on either side: every clue
    // finds its word and none is left over.
    for (size_t i = 1; i < words.size(); ++i)
        if (words[i - 1].number == words[i].number)
            return "the grid numbers two " + std::string(direction) + " words " +
                   std::to_string(words[i].number);
    for (size_t i = 0; i < clues.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (*clues[j].number == *clues[i].number)
                return "the clues do not match the grid: two " + std::string(direction) +
                       " clues are numbered " + std::to_string(*clues[i].number);
    for (Entry& word : words) {
        const DraftClue* found = nullptr;
        for (const DraftClue& c : clues)
            if (*c.number == word.number) found = &c;
        if (!found)
            return "the clues do not match the grid: " + std::to_string(word.number) + " " +
                   direction + " has no clue";
        word.clue = found->text;
    }
    return "";
}

}  // namespace

std::string check_sides(int width, int height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width > max_side || height > max_side)
        return "the grid is " + size + "; the largest that plays is 25 x 25";
    if (width < min_side || height < min_side)
        return "the grid is " + size + "; the smallest that plays is 3 x 3";
    return "";
}

std::string square_name(int row, int column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

std::string quoted(std::string_view text) {
    const std::string repaired = repaired_utf8(text);
    std::string out = "\"";
    size_t characters = 0;
    for (size_t i = 0; i < repaired.size(); ++i) {
        const auto u = static_cast<unsigned char>(repaired[i]);
        // Continuation bytes do not count as characters, and a character
        // is never cut.
        if ((u & 0xC0) != 0x80 && ++characters > 20) {
            out += "...";
            break;
        }
        out += u < 0x20 || u == 0x7F ? '?' : repaired[i];
    }
    return out + "\"";
}

std::string_view without_bom(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

std::string decoded_text(std::string_view bytes) {
    const std::string_view text = without_bom(bytes);
    return valid_utf8(text) ? std::string(text) : latin1_to_utf8(text);
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        const size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        text.remove_prefix(next);
    }
    return lines;
}

std::vector<std::string_view> characters_of(std::string_view text) {
    std::vector<std::string_view> characters;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (!valid_utf8(text.substr(at, n))) n = 1;
        characters.push_back(text.substr(at, n));
        at += n;
    }
    return characters;
}

const std::string* rebus_answer(const RebusKeys& keys, std::string_view key) {
    // The last of a key is the one that counts.
    const std::string* found = nullptr;
    for (const auto& [k, answer] : keys)
        if (k == key) found = &answer;
    return found;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const std::vector<Format>& formats() {
    // A .puz file's first two bytes are a checksum, which may be anything
    // the text formats begin with: its magic decides before any of them.
    static const std::vector<Format> table = {
        {".puz", claims_puz, parse_puz},
        {".ipuz", claims_ipuz, parse_ipuz},
        {"zipped .jpz", claims_zipped_jpz, parse_zipped_jpz},
        {"<ACROSS PUZZLE> text", claims_across_text, parse_across_text},
        {".jpz", claims_jpz, parse_jpz},
        {".xd", claims_xd, parse_xd},
    };
    return table;
}

std::string build_puzzle(Draft& draft, PuzzleFile& file) {
    Puzzle& puzzle = draft.puzzle;
    if (std::string error = check_sides(puzzle.width, puzzle.height); !error.empty()) return error;
    if (puzzle.squares.size() != size_t(puzzle.width) * size_t(puzzle.height))
        return "the grid does not hold " + std::to_string(puzzle.width) + " x " +
               std::to_string(puzzle.height) + " squares";
    for (size_t i = 0; i < puzzle.squares.size(); ++i) {
        const int label = puzzle.squares[i].label;
        if (label < 0 || label > max_label)
            return "the number " + std::to_string(label) + " at " +
                   square_name(int(i) / puzzle.width + 1, int(i) % puzzle.width + 1) +
                   " is larger than the board shows (" + std::to_string(max_label) + ")";
    }
    number_grid(puzzle);
    if (puzzle.across.empty() && puzzle.down.empty())
        return "the grid has no word to solve: no two white squares in a row";
    if (std::string error = match_clues(puzzle.across, draft.across, "across"); !error.empty())
        return error;
    if (std::string error = match_clues(puzzle.down, draft.down, "down"); !error.empty())
        return error;
    if (std::string error = settle_answers(puzzle); !error.empty()) return error;
    file.puzzle = std::move(puzzle);
    file.notices = std::move(draft.notices);
    return "";
}

PuzzleFile read_puzzle(std::string_view bytes) {
    if (bytes.empty()) return failure("the file is empty");
    if (bytes.size() > max_file_size)
        return failure("the file is " + std::to_string(bytes.size()) +
                       " bytes, larger than any crossword");
    const Format* format = nullptr;
    for (const Format& f : formats()) {
        if (f.claims(bytes)) {
            format = &f;
            break;
        }
    }
    if (!format)
        return failure(
            "not a crossword: not a .puz, .ipuz, .jpz, .xd or <ACROSS PUZZLE> text file");
    PuzzleFile file;
    Draft draft;
    file.error = format->parse(bytes, draft);
    if (file.ok()) file.error = build_puzzle(draft, file);
    if (!file.ok()) return failure(one_line(file.error));
    // Whatever a notice quotes from the file, it is one line of UTF-8.
    for (std::string& notice : file.notices) notice = one_line(notice);
    return file;
}

}  // namespace tavik::puzzle
