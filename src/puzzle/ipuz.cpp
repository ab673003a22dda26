// The .ipuz reader.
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
//   "title", "author", "copyright", "notes", "intro"  texts
//   "styles"      named styles a cell's "style" may name
// A style is an object; {"shapebg": "circle"} circles the square. Texts may
// hold HTML markup and character references, read as plain text. The file's
// own numbers are the labels of the squares that begin words.
#include "puzzle/ipuz.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "puzzle/reading.h"
#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

using nlohmann::json;

// How deep arrays and objects nest, counting only brackets outside strings.
int nesting_depth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The library's own builder of values, keeping the words of the first
// syntax error instead of throwing them: one parse, and no exceptions, so
// that the web page's build of the reader needs none.
struct Builder : nlohmann::detail::json_sax_dom_parser<json> {
    explicit Builder(json& into) : json_sax_dom_parser(into, false) {}
    std::string message = "the file ends too early";
    template <class Exception>
    bool parse_error(size_t, const std::string&, const Exception& error) {
        // The library's words after its own prefix: "parse error at line 1,
        // column 5: syntax error while parsing ...".
        message = error.what();
        const size_t at = message.find("parse error");
        if (at != std::string::npos) message = message.substr(at + 12);
        return false;
    }
};

// A whole number held as a JSON number or a string of digits.
std::optional<std::int64_t> whole_number(const json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d > -1e15 && d < 1e15 && d == double(std::int64_t(d))) return std::int64_t(d);
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.empty() || s.size() > 9) return std::nullopt;
        std::int64_t n = 0;
        for (const char c : s) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        return n;
    }
    return std::nullopt;
}

// A JSON value as the text it stands for: a string, or a number's digits.
std::optional<std::string> cell_text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return std::nullopt;
}

// An object's member, or null when it has none of that name (or is no
// object). One place that looks members up keeps the page's wasm small.
const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string text_field(const json& root, const char* key) {
    const json* found = member(root, key);
    if (!found || !found->is_string()) return "";
    return plain_text(found->get_ref<const std::string&>());
}

bool is_crossword(const json& root) {
    // A list of kinds, or (written by some programs) one kind alone, which
    // the loop visits as a list of one.
    const json* kind = member(root, "kind");
    if (!kind || !(kind->is_array() || kind->is_string())) return false;
    for (const json& k : *kind) {
        if (!k.is_string()) continue;
        const std::string& s = k.get_ref<const std::string&>();
        for (const std::string_view prefix :
             {"http://ipuz.org/crossword", "https://ipuz.org/crossword"})
            if (s.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

bool circled(const json& root, const json& style) {
    const json* s = &style;
    if (style.is_string()) {
        const json* styles = member(root, "styles");
        s = styles ? member(*styles, style.get_ref<const std::string&>().c_str()) : nullptr;
        if (!s) return false;
    }
    const json* shape = member(*s, "shapebg");
    return shape && shape->is_string() && shape->get_ref<const std::string&>() == "circle";
}

// A grid of the file ("puzzle", "solution", "saved") checked for its shape.
std::string check_rows(const json& rows, const char* name, int width, int height) {
    if (!rows.is_array() || rows.size() != size_t(height))
        return std::string("\"") + name + "\" is not " + std::to_string(height) +
               " rows, as the dimensions say";
    for (size_t r = 0; r < rows.size(); ++r)
        if (!rows[r].is_array() || rows[r].size() != size_t(width))
            return std::string("row ") + std::to_string(r + 1) + " of \"" + name + "\" is not " +
                   std::to_string(width) + " cells, as the dimensions say";
    return "";
}

struct Clue {
    std::optional<std::int64_t> number;
    std::string text;
};

// One direction's clues; false when one is of no form this reader knows.
bool read_clues(const json& list, std::vector<Clue>& clues) {
    if (!list.is_array()) return false;
    for (const json& clue : list) {
        Clue c;
        if (clue.is_array()) {
            if (clue.size() < 2 || !clue[1].is_string()) return false;
            c.number = whole_number(clue[0]);
            if (!c.number) return false;
            c.text = clue[1].get<std::string>();
        } else if (clue.is_object()) {
            if (const json* number = member(clue, "number")) {
                c.number = whole_number(*number);
                if (!c.number) return false;
            }
            if (const json* text = member(clue, "clue")) {
                if (!text->is_string()) return false;
                c.text = text->get<std::string>();
            }
        } else if (clue.is_string()) {
            c.text = clue.get<std::string>();
        } else {
            return false;
        }
        c.text = plain_text(c.text);
        clues.push_back(std::move(c));
    }
    return true;
}

// Gives each word its clue; "" when the clues match the words.
std::string match_clues(std::vector<Entry>& words, const std::vector<Clue>& clues,
                        const char* direction) {
    const std::string count = std::to_string(clues.size()) + " " + direction + " clues but " +
                              std::to_string(words.size()) + " " + direction + " words";
    if (clues.size() != words.size()) return "the clues do not match the grid: " + count;
    bool numbered = true;
    for (const Clue& c : clues) numbered &= bool(c.number);
    if (!numbered) {
        for (size_t i = 0; i < words.size(); ++i) words[i].clue = clues[i].text;
        return "";
    }
    for (size_t i = 0; i < clues.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (*clues[j].number == *clues[i].number)
                return "the clues do not match the grid: two " + std::string(direction) +
                       " clues are numbered " + std::to_string(*clues[i].number);
    for (Entry& word : words) {
        const Clue* found = nullptr;
        for (const Clue& c : clues)
            if (*c.number == word.number) found = &c;
        if (!found)
            return "the clues do not match the grid: " + std::to_string(word.number) + " " +
                   direction + " has no clue";
        word.clue = found->text;
    }
    return "";
}

}  // namespace

// Reads the file into `file`; "" when it plays, else what is wrong. Every
// failure leaves by one plain return, which keeps the reader small.
static std::string read_ipuz_into(std::string_view bytes, PuzzleFile& file) {
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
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
    if (nesting_depth(text) > max_json_depth)
        return "the JSON nests deeper than " + std::to_string(max_json_depth) + " levels";
    json root;
    Builder builder(root);
    if (!json::sax_parse(text.begin(), text.end(), &builder))
        return "not valid JSON: " + builder.message;
    if (!root.is_object()) return "not an .ipuz file: the JSON is no object";
    if (!is_crossword(root)) return "not a crossword: the .ipuz file is of another kind";

    const json* dimensions = member(root, "dimensions");
    if (!dimensions || !dimensions->is_object()) return "the .ipuz file has no \"dimensions\"";
    // A side outside -1..9999 is no side; -1 stands for a missing one.
    std::int64_t sides[2] = {-1, -1};
    for (size_t i = 0; i < 2; ++i) {
        if (const json* field = member(*dimensions, i == 0 ? "width" : "height"))
            sides[i] = whole_number(*field).value_or(-1);
    }
    if (sides[0] < 0 || sides[1] < 0) return "the .ipuz dimensions are not two whole numbers";
    if (sides[0] > 9999 || sides[1] > 9999)
        return "the grid is " + std::to_string(sides[0]) + " x " + std::to_string(sides[1]) +
               "; the largest that plays is 25 x 25";
    const int width = int(sides[0]), height = int(sides[1]);
    if (std::string error = check_sides(width, height); !error.empty()) return error;

    std::string block = "#", empty = "0";
    if (const json* b = member(root, "block"))
        if (const auto t = cell_text(*b)) block = *t;
    if (const json* e = member(root, "empty"))
        if (const auto t = cell_text(*e)) empty = *t;

    const json* grid = member(root, "puzzle");
    if (!grid) return "the .ipuz file has no \"puzzle\" grid";
    if (std::string error = check_rows(*grid, "puzzle", width, height); !error.empty())
        return error;
    const json* solution = member(root, "solution");
    if (!solution || solution->is_null())
        return "the .ipuz file has no \"solution\": it could never be solved";
    if (std::string error = check_rows(*solution, "solution", width, height); !error.empty())
        return error;
    const json* saved = member(root, "saved");
    const bool has_saved = saved && check_rows(*saved, "saved", width, height).empty();

    Puzzle& puzzle = file.puzzle;
    puzzle.width = width;
    puzzle.height = height;
    puzzle.squares.resize(size_t(width) * size_t(height));
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            GridSquare& square = puzzle.squares[size_t(r * width + c)];
            const json* cell = &(*grid)[size_t(r)][size_t(c)];
            if (cell->is_object()) {
                if (const json* style = member(*cell, "style"))
                    square.circled = circled(root, *style);
                if (const json* value = member(*cell, "value"); value && value->is_string()) {
                    const std::string letter = fold_answer(value->get<std::string>());
                    if (typable(letter)) {
                        square.state = letter[0];
                        square.given = true;
                    }
                }
                const json* inner = member(*cell, "cell");
                static const json unnumbered = 0;
                cell = inner ? inner : &unnumbered;
            }
            if (cell->is_null()) {
                square.block = true;
                continue;
            }
            const std::optional<std::string> label = cell_text(*cell);
            if (label && *label == block) {
                square.block = true;
                continue;
            }
            if (label && *label != empty)
                if (const std::optional<std::int64_t> n = whole_number(*cell);
                    n && *n > 0 && *n < 100000)
                    square.label = int(*n);

            const json& answer = (*solution)[size_t(r)][size_t(c)];
            const json* inner_value = member(answer, "value");
            const json& value = inner_value ? *inner_value : answer;
            if (value.is_string() && value.get_ref<const std::string&>() != block)
                square.answer = value.get_ref<const std::string&>();
            if (has_saved && square.state == 0) {
                const json& kept = (*saved)[size_t(r)][size_t(c)];
                if (kept.is_string()) {
                    const std::string letter = fold_answer(kept.get<std::string>());
                    if (typable(letter)) square.state = letter[0];
                }
            }
        }
    }
    number_grid(puzzle);

    std::vector<Clue> across, down;
    const json* clues = member(root, "clues");
    if (!clues || !clues->is_object()) return "the .ipuz file has no \"clues\"";
    for (const auto& [key, list] : clues->items()) {
        const std::string direction = key.substr(0, key.find(':'));
        std::vector<Clue>* into = direction == "Across" ? &across
                                  : direction == "Down" ? &down
                                                        : nullptr;
        if (!into) continue;
        if (!read_clues(list, *into))
            return "the " + direction +
                   " clues hold one that is neither [number, text], "
                   "{\"number\", \"clue\"} nor a text";
    }
    if (std::string error = match_clues(puzzle.across, across, "across"); !error.empty())
        return error;
    if (std::string error = match_clues(puzzle.down, down, "down"); !error.empty()) return error;

    puzzle.title = text_field(root, "title");
    puzzle.author = text_field(root, "author");
    puzzle.copyright = text_field(root, "copyright");
    const std::string intro = text_field(root, "intro"), notes = text_field(root, "notes");
    puzzle.notes = intro.empty() ? notes : notes.empty() ? intro : intro + "\n" + notes;
    if (std::string error = settle_answers(puzzle); !error.empty()) return error;
    return "";
}

PuzzleFile read_ipuz(std::string_view bytes) {
    PuzzleFile file;
    file.error = read_ipuz_into(bytes, file);
    if (!file.ok()) {
        file.puzzle = Puzzle();
        file.notices.clear();
    }
    return file;
}

}  // namespace tavik::puzzle
