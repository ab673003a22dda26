// The numbering of any grid, a puzzle's identity and save name, and its
// description as JSON.
#include "puzzle/puzzle.h"

#include <utility>

#include "core/sha256.h"
#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

bool white(const Puzzle& puzzle, int row, int column) {
    return row >= 1 && row <= puzzle.height && column >= 1 && column <= puzzle.width &&
           !puzzle.at(row, column).block;
}

bool begins_across(const Puzzle& puzzle, int row, int column) {
    return white(puzzle, row, column) && !white(puzzle, row, column - 1) &&
           white(puzzle, row, column + 1);
}

bool begins_down(const Puzzle& puzzle, int row, int column) {
    return white(puzzle, row, column) && !white(puzzle, row - 1, column) &&
           white(puzzle, row + 1, column);
}

void sort_by_number(std::vector<Entry>& entries) {
    // Words come in reading order; a file's own numbers may not follow it.
    // An insertion sort keeps words of one number in reading order, takes
    // one pass over lists already in order, and is small in the page's wasm.
    for (size_t i = 1; i < entries.size(); ++i)
        for (size_t j = i; j > 0 && entries[j - 1].number > entries[j].number; --j)
            std::swap(entries[j - 1], entries[j]);
}

// White space runs made one space, none at the ends.
std::string one_line(std::string_view text) {
    std::string line;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += c;
    }
    return line;
}

void append_entries(std::string& out, const std::vector<Entry>& entries) {
    out += '[';
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (i > 0) out += ", ";
        out += "{\"number\": " + std::to_string(e.number) + ", \"row\": " + std::to_string(e.row) +
               ", \"column\": " + std::to_string(e.column) +
               ", \"length\": " + std::to_string(e.length) + ", \"clue\": ";
        append_json_string(out, e.clue);
        out += '}';
    }
    out += ']';
}

}  // namespace

void number_grid(Puzzle& puzzle) {
    puzzle.across.clear();
    puzzle.down.clear();
    int running = 0;
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            const bool across = begins_across(puzzle, row, column);
            const bool down = begins_down(puzzle, row, column);
            if (!across && !down) continue;
            ++running;
            const int label = puzzle.at(row, column).label;
            const int number = label > 0 ? label : running;
            if (across) {
                int length = 0;
                while (white(puzzle, row, column + length)) ++length;
                puzzle.across.push_back({number, row, column, length, {}});
            }
            if (down) {
                int length = 0;
                while (white(puzzle, row + length, column)) ++length;
                puzzle.down.push_back({number, row, column, length, {}});
            }
        }
    }
    sort_by_number(puzzle.across);
    sort_by_number(puzzle.down);
}

std::vector<NumberedSquare> numbered_squares(const Puzzle& puzzle) {
    // Each word's first square, in reading order: where a square begins
    // words both ways, both have its number.
    std::vector<int> number(puzzle.squares.size(), 0);
    for (const auto* list : {&puzzle.across, &puzzle.down})
        for (const Entry& e : *list)
            number[size_t((e.row - 1) * puzzle.width + e.column - 1)] = e.number;
    std::vector<NumberedSquare> squares;
    for (size_t i = 0; i < number.size(); ++i)
        if (number[i] != 0)
            squares.push_back({int(i) / puzzle.width + 1, int(i) % puzzle.width + 1, number[i]});
    return squares;
}

std::string identity(const Puzzle& puzzle) {
    std::string text = "tavik puzzle 1\n";
    text += std::to_string(puzzle.width) + ' ' + std::to_string(puzzle.height) + '\n';
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column)
            text += puzzle.at(row, column).block ? '#' : '.';
        text += '\n';
    }
    text += "title\t" + one_line(puzzle.title) + '\n';
    for (const auto& [tag, list] : {std::pair{'A', &puzzle.across}, std::pair{'D', &puzzle.down}}) {
        for (const Entry& e : *list) {
            text += tag;
            text += ' ' + std::to_string(e.number) + ' ' + std::to_string(e.row) + ' ' +
                    std::to_string(e.column) + ' ' + std::to_string(e.length) + '\t' +
                    one_line(e.clue) + '\n';
        }
    }
    return text;
}

std::string save_name(const Puzzle& puzzle) {
    if (puzzle.builtin) return "tavik9.sav";
    return "tavik-" + sha256_hex(identity(puzzle)).substr(0, 8) + ".sav";
}

std::string describe_json(const Puzzle& puzzle) {
    std::string out = "{\"width\": " + std::to_string(puzzle.width) +
                      ", \"height\": " + std::to_string(puzzle.height) + ", \"grid\": [";
    for (int row = 1; row <= puzzle.height; ++row) {
        std::string line;
        for (int column = 1; column <= puzzle.width; ++column)
            line += puzzle.at(row, column).block ? '#' : '.';
        if (row > 1) out += ", ";
        append_json_string(out, line);
    }
    out += "], \"numbers\": [";
    bool first = true;
    for (const NumberedSquare& n : numbered_squares(puzzle)) {
        if (!first) out += ", ";
        first = false;
        out += '[' + std::to_string(n.row) + ", " + std::to_string(n.column) + ", " +
               std::to_string(n.number) + ']';
    }
    out += "], \"across\": ";
    append_entries(out, puzzle.across);
    out += ", \"down\": ";
    append_entries(out, puzzle.down);
    out += ", \"solution\": ";
    if (puzzle.scrambled) {
        out += "null";
    } else {
        out += '[';
        for (int row = 1; row <= puzzle.height; ++row) {
            std::string line;
            for (int column = 1; column <= puzzle.width; ++column) {
                const GridSquare& square = puzzle.at(row, column);
                line += square.block ? '#' : square.answer.empty() ? '?' : square.answer[0];
            }
            if (row > 1) out += ", ";
            append_json_string(out, line);
        }
        out += ']';
    }
    out += ", \"circled\": [";
    first = true;
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            if (!puzzle.at(row, column).circled) continue;
            if (!first) out += ", ";
            first = false;
            out += '[' + std::to_string(row) + ", " + std::to_string(column) + ']';
        }
    }
    out += ']';
    for (const auto& [key, text] :
         {std::pair{"title", &puzzle.title}, std::pair{"author", &puzzle.author},
          std::pair{"copyright", &puzzle.copyright}, std::pair{"notes", &puzzle.notes}}) {
        out += ", \"";
        out += key;
        out += "\": ";
        append_json_string(out, *text);
    }
    out += ", \"save\": ";
    append_json_string(out, save_name(puzzle));
    out += '}';
    return out;
}

}  // namespace tavik::puzzle
