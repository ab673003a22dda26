// The .ipuz writer, and the choice of a writer by the file's name.
#include "puzzle/writing.h"

#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

// `ending` must be in lower case, since just the name is lowered: "Game.PUZ" matches ".puz". The
// size is tested first because the subtraction would wrap for a shorter name.
bool ends_with(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() &&
           ascii_lower(name.substr(name.size() - ending.size())) == ending;
}

// Begins with a comma, so `out` must already hold a member. HTML escaping comes before JSON
// escaping, as a reader undoes them in the opposite order.
void append_text(std::string& out, const char* key, std::string_view text) {
    out += ",\n  \"";
    out += key;
    out += "\": ";
    append_json_string(out, as_html(text));
}

}  // namespace

// Must accept the same endings as write_puzzle.
bool writes_format(std::string_view file_name) {
    return ends_with(file_name, ".puz") || ends_with(file_name, ".ipuz");
}

Written write_puzzle(const Puzzle& puzzle, Fill fill, std::string_view file_name) {
    if (ends_with(file_name, ".puz")) return write_puz(puzzle, fill);
    if (ends_with(file_name, ".ipuz")) return write_ipuz(puzzle, fill);
    return {"", "only .puz and .ipuz files are written"};
}

Written write_ipuz(const Puzzle& puzzle, Fill fill) {
    // settle_answers empties a scrambled puzzle's answers, so the solution grid would hold blanks.
    if (puzzle.scrambled)
        return {"", "a locked puzzle's answers are not known, so it is not written"};
    // Each square's number: the one its words have.
    std::vector<int> number(puzzle.squares.size(), 0);
    // Rows and columns count from 1: at width 15, row 2, column 3 is index 17. Squares that begin
    // no word keep 0, the value declared as "empty" below.
    for (const NumberedSquare& n : numbered_squares(puzzle))
        number[size_t((n.row - 1) * puzzle.width + n.column - 1)] = n.number;
    std::string out =
        "{\n  \"version\": \"http://ipuz.org/v2\",\n  \"kind\": "
        "[\"http://ipuz.org/crossword#1\"]";
    append_text(out, "title", puzzle.title);
    append_text(out, "author", puzzle.author);
    append_text(out, "copyright", puzzle.copyright);
    append_text(out, "notes", puzzle.notes);
    out += ",\n  \"dimensions\": {\"width\": " + std::to_string(puzzle.width) +
           ", \"height\": " + std::to_string(puzzle.height) +
           "},\n  \"block\": \"#\",\n  \"empty\": 0";
    // Writes one height-by-width array, calling `cell` for white squares alone.
    const auto grid = [&](const char* key, auto&& cell) {
        out += ",\n  \"";
        out += key;
        out += "\": [";
        size_t white = 0;
        for (int row = 0; row < puzzle.height; ++row) {
            out += row ? ",\n    [" : "\n    [";
            for (int column = 0; column < puzzle.width; ++column) {
                const size_t i = size_t(row * puzzle.width + column);
                if (column) out += ", ";
                const GridSquare& square = puzzle.squares[i];
                if (square.block) {
                    out += "\"#\"";
                    continue;
                }
                const char letter = white < fill.size() ? fill[white] : ' ';
                // `fill` has one letter per white square in reading order, so blocks must not
                // advance this count. It restarts for each grid, and a fill that is too short
                // reads as blanks.
                ++white;
                cell(square, number[i], letter);
            }
            out += ']';
        }
        out += "\n  ]";
    };
    grid("puzzle", [&](const GridSquare& square, int n, char) {
        if (!square.circled && !square.given) {
            out += std::to_string(n);
            return;
        }
        out += "{\"cell\": " + std::to_string(n);
        if (square.circled) out += ", \"style\": {\"shapebg\": \"circle\"}";
        // One byte is a whole letter here, needing no escape, because settle_answers lets through
        // just answers that begin with 'A'..'Z'. A given "HEART" is written as "H".
        if (square.given) out += ", \"value\": \"" + square.answer.substr(0, 1) + "\"";
        out += '}';
    });
    grid("solution",
         [&](const GridSquare& square, int, char) { append_json_string(out, square.answer); });
    grid("saved", [&](const GridSquare&, int, char letter) {
        // Anything but a capital, such as the blank for an unfilled square, is saved as an empty
        // string.
        out += letter >= 'A' && letter <= 'Z' ? std::string("\"") + letter + "\"" : "\"\"";
    });
    out += ",\n  \"clues\": {";
    for (const auto& [name, list] :
         {std::pair{"Across", &puzzle.across}, std::pair{"Down", &puzzle.down}}) {
        // Comparing addresses tells the first list, which takes no comma before it, from the
        // second.
        out += list == &puzzle.across ? "\n    \"" : ",\n    \"";
        out += name;
        out += "\": [";
        for (size_t i = 0; i < list->size(); ++i) {
            out += i ? ",\n      [" : "\n      [";
            out += std::to_string((*list)[i].number) + ", ";
            append_json_string(out, as_html((*list)[i].clue));
            out += ']';
        }
        out += "\n    ]";
    }
    out += "\n  }\n}\n";
    return {out, ""};
}

}  // namespace tavik::puzzle
