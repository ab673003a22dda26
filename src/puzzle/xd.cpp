// The .xd reader's stages.
//
// An .xd file is UTF-8 text (read as ISO-8859-1 where it is not UTF-8) in
// four sections: metadata, grid, clues and notes, each begun by a line
// "## Name" or, without such lines, parted from the next by two or more
// blank lines.
//
//   metadata  "Key: value" lines; Title, Author, Copyright, and Rebus
//             ("1=HEART 2=DIAMOND": the answers of squares written as those
//             characters) and Special ("circle": lowercase squares are
//             circled) are read; Description stands for notes
//   grid      one line a row, one character a square: a letter its answer,
//             '#' a block, '_' no square and '.' a square with no answer
//             (both played as blocks), any other character a rebus key
//   clues     "A1. text ~ ANSWER" and "D1. ...": the clue of that number
//             across or down; its markup ({/italic/}, {*bold*},
//             {_underline_}, {-struck-}) is read as plain text, a backslash
//             as a line break; lines of other forms are passed over
//   notes     free text
#include "puzzle/reading.h"
#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

// "Key: value" with a key of letters, digits, blanks and '-' or '_'.
bool metadata_line(std::string_view line, std::string& key, std::string_view& value) {
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon > 40) return false;
    for (const char c : line.substr(0, colon))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == ' ' || c == '-' || c == '_'))
            return false;
    key = ascii_lower(trimmed(line.substr(0, colon)));
    value = trimmed(line.substr(colon + 1));
    return true;
}

std::string without_markup(std::string_view clue) {
    std::string out;
    for (size_t i = 0; i < clue.size(); ++i) {
        const std::string_view marks = "/*_-";
        if (clue[i] == '{' && i + 1 < clue.size() && marks.find(clue[i + 1]) != marks.npos) {
            ++i;
            continue;
        }
        if (i + 1 < clue.size() && clue[i + 1] == '}' && marks.find(clue[i]) != marks.npos) {
            ++i;
            continue;
        }
        out += clue[i] == '\\' ? ' ' : clue[i];
    }
    return out;
}

struct Sections {
    std::vector<std::string_view> metadata, grid, clues, notes;
};

Sections sections_of(const std::vector<std::string_view>& lines) {
    Sections s;
    bool headed = false;
    for (const std::string_view line : lines) headed |= line.substr(0, 3) == "## ";
    if (headed) {
        std::vector<std::string_view>* into = nullptr;
        for (const std::string_view line : lines) {
            if (line.substr(0, 3) == "## ") {
                const std::string name = ascii_lower(trimmed(line.substr(3)));
                into = name == "metadata" ? &s.metadata
                       : name == "grid"   ? &s.grid
                       : name == "clues"  ? &s.clues
                       : name == "notes"  ? &s.notes
                                          : nullptr;
            } else if (into) {
                into->push_back(line);
            }
        }
        return s;
    }
    // Parted by runs of two or more blank lines; a file without metadata
    // begins with its grid.
    std::vector<std::vector<std::string_view>> parts(1);
    size_t blanks = 0;
    for (const std::string_view line : lines) {
        if (trimmed(line).empty()) {
            ++blanks;
            continue;
        }
        if (blanks >= 2 && !parts.back().empty()) parts.emplace_back();
        blanks = 0;
        parts.back().push_back(line);
    }
    std::string key;
    std::string_view value;
    size_t next = 0;
    if (!parts[0].empty() && metadata_line(trimmed(parts[0][0]), key, value))
        s.metadata = parts[next++];
    if (next < parts.size()) s.grid = parts[next++];
    if (next < parts.size()) s.clues = parts[next++];
    for (; next < parts.size(); ++next) {
        if (!s.notes.empty()) s.notes.push_back("");
        s.notes.insert(s.notes.end(), parts[next].begin(), parts[next].end());
    }
    return s;
}

std::string first_line_of(std::string_view text) {
    const std::vector<std::string_view> lines = lines_of(text);
    for (const std::string_view line : lines)
        if (!trimmed(line).empty()) return std::string(trimmed(line));
    return "";
}

}  // namespace

bool claims_xd(std::string_view bytes) {
    const std::string line = first_line_of(without_bom(bytes.substr(0, 4096)));
    std::string key;
    std::string_view value;
    return line.substr(0, 3) == "## " || metadata_line(line, key, value);
}

// Every failure leaves by one plain return, which keeps the reader small.
std::string parse_xd(std::string_view bytes, Draft& draft) {
    const std::string text = decoded_text(bytes);
    const Sections sections = sections_of(lines_of(text));
    Puzzle& puzzle = draft.puzzle;

    RebusKeys rebus;
    bool circles = false;
    std::string description;
    for (const std::string_view line : sections.metadata) {
        std::string key;
        std::string_view value;
        if (!metadata_line(trimmed(line), key, value)) continue;
        if (key == "title") puzzle.title = value;
        if (key == "author") puzzle.author = value;
        if (key == "copyright") puzzle.copyright = value;
        if (key == "description") description = value;
        if (key == "special") circles = ascii_lower(value) == "circle";
        if (key != "rebus") continue;
        while (!(value = trimmed(value)).empty()) {
            const size_t end = value.find_first_of(" \t");
            const std::string_view pair = value.substr(0, end);
            value = end == std::string_view::npos ? std::string_view() : value.substr(end);
            const size_t length = pair.empty() ? 0 : characters_of(pair)[0].size();
            if (pair.size() <= length + 1 || pair[length] != '=')
                return "the Rebus header's " + quoted(pair) + " is not KEY=ANSWER";
            rebus.emplace_back(pair.substr(0, length), pair.substr(length + 1));
        }
    }

    std::vector<std::string_view> rows;
    for (const std::string_view line : sections.grid)
        if (!trimmed(line).empty()) rows.push_back(trimmed(line));
    if (rows.empty()) return "the .xd file has no grid";
    std::vector<std::vector<std::string_view>> cells;
    for (const std::string_view row : rows) cells.push_back(characters_of(row));
    const int width = int(cells[0].size()), height = int(cells.size());
    if (std::string error = check_sides(width, height); !error.empty()) return error;
    puzzle.width = width;
    puzzle.height = height;
    for (int r = 0; r < height; ++r) {
        if (int(cells[size_t(r)].size()) != width)
            return "row " + std::to_string(r + 1) + " of the .xd grid is not " +
                   std::to_string(width) + " squares, as the first row is";
        for (int c = 0; c < width; ++c) {
            const std::string cell(cells[size_t(r)][size_t(c)]);
            GridSquare square;
            if (cell == "#" || cell == "_" || cell == ".") {
                square.block = true;
            } else if (const std::string* answer = rebus_answer(rebus, cell)) {
                square.answer = *answer;
                square.circled = circles && cell[0] >= 'a' && cell[0] <= 'z';
            } else if (cell[0] >= 'a' && cell[0] <= 'z') {
                square.answer = std::string(1, char(cell[0] - 32));
                square.circled = circles;
            } else {
                square.answer = cell;
            }
            puzzle.squares.push_back(std::move(square));
        }
    }

    for (const std::string_view raw : sections.clues) {
        const std::string_view line = trimmed(raw);
        if (line.size() < 4 || (line[0] != 'A' && line[0] != 'D')) continue;
        size_t at = 1;
        int64_t number = 0;
        while (at < line.size() && at < 8 && line[at] >= '0' && line[at] <= '9')
            number = number * 10 + (line[at++] - '0');
        if (at == 1 || line.compare(at, 2, ". ") != 0) continue;
        std::string_view clue = line.substr(at + 2);
        if (const size_t tilde = clue.rfind(" ~ "); tilde != std::string_view::npos)
            clue = clue.substr(0, tilde);
        (line[0] == 'A' ? draft.across : draft.down)
            .push_back({number, std::string(trimmed(without_markup(clue)))});
    }

    std::string notes;
    for (const std::string_view line : sections.notes) {
        if (!notes.empty()) notes += '\n';
        notes += trimmed(line);
    }
    const size_t end = notes.find_last_not_of('\n');
    notes.resize(end == std::string::npos ? 0 : end + 1);
    puzzle.notes = notes.empty() ? description : notes;
    return "";
}

}  // namespace tavik::puzzle
