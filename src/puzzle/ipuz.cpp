// The .ipuz reader's stages.
//
// An .ipuz file is one JSON object in UTF-8 (sometimes wrapped as
// "ipuz(...)"). For a crossword:
//
//   "version"     "http://ipuz.org/v1" or "http://ipuz.org/v2"
//   "kind"        a list holding "http://ipuz.org/crossword" or a form of it
//                 ("...crossword#1", "...crossword/crypticcrossword#1")
//   "dimensions"  {"width": W, "height": H}
//   "puzzle"      H rows of W cells; a cell is its label (a number, or a
//                 string of digits; 0 an unnumbered square), the "block"
//                 value ("#" unless the file says otherwise) for a block,
//                 the "empty" value (0 unless said otherwise) for an
//                 unnumbered square, null for no square at all (played as
//                 a block), or an object {"cell": label, "style": style,
//                 "value": a letter given from the start}
//   "solution"    H rows of W: a square's answer (one or more letters), the
//                 block value or null for a block; an answer may also be an
//                 object {"value": answer}
//   "saved"       optional, the play state in the same form
//   "clues"       {"Across": [...], "Down": [...]} (a direction may be
//                 written "Across:label"); a clue is [number, text], an
//                 object {"number": n, "clue": text}, or a bare text, given
//                 to the words in their order
//   "title", "author", "copyright", "notes", "intro"  texts (a number is
//                 taken as its digits)
//   "styles"      named styles a cell's "style" may name
// A style is an object; {"shapebg": "circle"} circles the square. Texts may
// hold HTML markup and character references, read as plain text. The file's
// own numbers are the labels of the squares that begin words.
#include <cstdint>
#include <optional>

#include "puzzle/json.h"
#include "puzzle/reading.h"
#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

using Kind = Json::Kind;

// A whole number held as a JSON number or a string of digits.
std::optional<int64_t> whole_number(const Json& value) {
    if (value.is(Kind::number)) return value.whole();
    if (value.is(Kind::string)) {
        const std::string_view s = value.text();
        if (s.empty() || s.size() > 9) return std::nullopt;
        int64_t n = 0;
        for (const char c : s) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        return n;
    }
    return std::nullopt;
}

// A JSON value as the text it stands for: a string, or a whole number's digits.
std::optional<std::string> cell_text(const Json& value) {
    if (value.is(Kind::string)) return std::string(value.text());
    if (value.is(Kind::number) && value.whole()) return std::to_string(*value.whole());
    return std::nullopt;
}

// One of the file's texts: "" when it has none; false when it is of no
// form a text takes.
bool text_field(const Json& root, const char* key, std::string& text) {
    const Json found = root.member(key);
    if (!found || found->is(Kind::null)) return true;
    const std::optional<std::string> words = cell_text(*found);
    if (words) text = plain_text(*words);
    return bool(words);
}

bool is_crossword(const Json& root) {
    // A list of kinds, or (written by some programs) one kind alone.
    const Json kind = root.member("kind");
    if (!kind) return false;
    const size_t kinds = kind.is(Kind::array) ? kind.size() : 1;
    for (size_t i = 0; i < kinds; ++i) {
        const Json k = kind.is(Kind::array) ? kind.at(i) : kind;
        if (!k.is(Kind::string)) continue;
        // The crossword kind, or a form of it: a version after '#', a
        // narrower kind after '/'.
        for (const std::string_view base :
             {"http://ipuz.org/crossword", "https://ipuz.org/crossword"}) {
            const std::string_view s = k.text();
            if (s.substr(0, base.size()) == base &&
                (s.size() == base.size() || s[base.size()] == '#' || s[base.size()] == '/'))
                return true;
        }
    }
    return false;
}

bool circled(const Json& root, const Json& style) {
    Json s = style;
    if (style.is(Kind::string)) {
        s = root.member("styles").member(style.text());
        if (!s) return false;
    }
    const Json shape = s.member("shapebg");
    return shape.is(Kind::string) && shape.text() == "circle";
}

// A grid of the file ("puzzle", "solution", "saved") checked for its shape.
std::string check_rows(const Json& rows, const char* name, int width, int height) {
    if (!rows.is(Kind::array) || rows.size() != size_t(height))
        return std::string("\"") + name + "\" is not " + std::to_string(height) +
               " rows, as the dimensions say";
    size_t r = 0;
    for (const Json row : rows)
        if (++r, !row.is(Kind::array) || row.size() != size_t(width))
            return std::string("row ") + std::to_string(r) + " of \"" + name + "\" is not " +
                   std::to_string(width) + " cells, as the dimensions say";
    return "";
}

// One direction's clues; false when one is of no form this reader knows.
bool read_clues(const Json& list, std::vector<DraftClue>& clues) {
    if (!list.is(Kind::array)) return false;
    for (const Json clue : list) {
        DraftClue c;
        if (clue.is(Kind::array)) {
            if (clue.size() < 2 || !clue.at(1).is(Kind::string)) return false;
            c.number = whole_number(clue.at(0));
            if (!c.number) return false;
            c.text = clue.at(1).text();
        } else if (clue.is(Kind::object)) {
            if (const Json number = clue.member("number")) {
                c.number = whole_number(*number);
                if (!c.number) return false;
            }
            if (const Json text = clue.member("clue")) {
                if (!text.is(Kind::string)) return false;
                c.text = text.text();
            }
        } else if (clue.is(Kind::string)) {
            c.text = clue.text();
        } else {
            return false;
        }
        c.text = plain_text(c.text);
        clues.push_back(std::move(c));
    }
    return true;
}

Json at(const Json& rows, int r, int c) {
    return rows.at(size_t(r)).at(size_t(c));
}

}  // namespace

bool claims_ipuz(std::string_view bytes) {
    const std::string_view text = without_bom(bytes);
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos &&
           (text[first] == '{' || text.substr(first, 5) == "ipuz(");
}

// Every failure leaves by one plain return, which keeps the reader small.
std::string parse_ipuz(std::string_view bytes, Draft& draft) {
    std::string_view text = without_bom(bytes);
    size_t bad = 0;
    if (!valid_utf8(text, &bad)) return "not valid UTF-8 (byte " + std::to_string(bad + 1) + ")";
    // The old wrapping of the object, as a call: ipuz({...}).
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text.substr(first, 5) == "ipuz(") {
        const size_t close = text.find_last_of(')');
        if (close == std::string_view::npos || close < first + 5)
            return "not valid JSON: \"ipuz(\" is never closed";
        text = text.substr(first + 5, close - first - 5);
    }
    JsonDocument document;
    if (std::string error = document.parse(text); !error.empty()) return error;
    const Json root = document.root();
    if (!root.is(Kind::object)) return "not an .ipuz file: the JSON is no object";
    if (!is_crossword(root)) return "not a crossword: the .ipuz file is of another kind";

    const Json dimensions = root.member("dimensions");
    if (!dimensions || !dimensions->is(Kind::object)) return "the .ipuz file has no \"dimensions\"";
    // A side outside -1..9999 is no side; -1 stands for a missing one.
    int64_t sides[2] = {-1, -1};
    for (size_t i = 0; i < 2; ++i) {
        if (const Json field = dimensions->member(i == 0 ? "width" : "height"))
            sides[i] = whole_number(*field).value_or(-1);
    }
    if (sides[0] < 0 || sides[1] < 0) return "the .ipuz dimensions are not two whole numbers";
    if (sides[0] > 9999 || sides[1] > 9999)
        return "the grid is " + std::to_string(sides[0]) + " x " + std::to_string(sides[1]) +
               "; the largest that plays is 25 x 25";
    const int width = int(sides[0]), height = int(sides[1]);
    if (std::string error = check_sides(width, height); !error.empty()) return error;

    std::string block = "#", empty = "0";
    if (const Json b = root.member("block"))
        if (const auto t = cell_text(*b)) block = *t;
    if (const Json e = root.member("empty"))
        if (const auto t = cell_text(*e)) empty = *t;

    const Json grid = root.member("puzzle");
    if (!grid) return "the .ipuz file has no \"puzzle\" grid";
    if (std::string error = check_rows(*grid, "puzzle", width, height); !error.empty())
        return error;
    const Json solution = root.member("solution");
    if (!solution || solution->is(Kind::null))
        return "the .ipuz file has no \"solution\": it could never be solved";
    if (std::string error = check_rows(*solution, "solution", width, height); !error.empty())
        return error;
    const Json saved = root.member("saved");
    const bool has_saved = saved && check_rows(*saved, "saved", width, height).empty();

    Puzzle& puzzle = draft.puzzle;
    puzzle.width = width;
    puzzle.height = height;
    puzzle.squares.resize(size_t(width) * size_t(height));
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            GridSquare& square = puzzle.squares[size_t(r * width + c)];
            Json cell = at(grid, r, c);
            // An object with no "cell" is an unnumbered square.
            bool unnumbered = false;
            if (cell->is(Kind::object)) {
                if (const Json style = cell->member("style"))
                    square.circled = circled(root, *style);
                if (const Json value = cell->member("value"); value && value->is(Kind::string)) {
                    const std::string letter = fold_answer(value.text());
                    if (typable(letter)) {
                        square.state = letter[0];
                        square.given = true;
                    }
                }
                const Json inner = cell->member("cell");
                unnumbered = !inner;
                cell = inner;
            }
            if (!unnumbered && cell->is(Kind::null)) {
                square.block = true;
                continue;
            }
            const std::optional<std::string> label = unnumbered ? std::nullopt : cell_text(*cell);
            if (label && *label == block) {
                square.block = true;
                continue;
            }
            if (label && *label != empty) {
                const std::optional<int64_t> n = whole_number(*cell);
                // Kept as it is for build_puzzle to refuse when too large.
                if (n && *n > 0) square.label = int(std::min<int64_t>(*n, 999999999));
            }

            const Json answer = at(solution, r, c);
            const Json inner_value = answer.member("value");
            const Json value = inner_value ? *inner_value : answer;
            if (value.is(Kind::string) && value.text() != block) square.answer = value.text();
            if (has_saved && square.state == 0) {
                const Json kept = at(saved, r, c);
                if (kept.is(Kind::string)) {
                    const std::string letter = fold_answer(kept.text());
                    if (typable(letter)) square.state = letter[0];
                }
            }
        }
    }

    const Json clues = root.member("clues");
    if (!clues || !clues->is(Kind::object)) return "the .ipuz file has no \"clues\"";
    for (const Json list : clues) {
        const std::string_view key = list.key();
        const std::string direction(key.substr(0, key.find(':')));
        std::vector<DraftClue>* into = direction == "Across" ? &draft.across
                                       : direction == "Down" ? &draft.down
                                                             : nullptr;
        if (!into) continue;
        if (!read_clues(list, *into))
            return "the " + direction +
                   " clues hold one that is neither [number, text], "
                   "{\"number\", \"clue\"} nor a text";
    }

    std::string intro, notes;
    for (const auto& [key, field] :
         {std::pair{"title", &puzzle.title}, std::pair{"author", &puzzle.author},
          std::pair{"copyright", &puzzle.copyright}, std::pair{"intro", &intro},
          std::pair{"notes", &notes}})
        if (!text_field(root, key, *field))
            return std::string("the .ipuz \"") + key + "\" is not a text";
    puzzle.notes = intro.empty() ? notes : notes.empty() ? intro : intro + "\n" + notes;
    return "";
}

}  // namespace tavik::puzzle
