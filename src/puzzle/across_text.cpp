// The reader's stages for the text form that puzzle programs import and
// export beside .puz: a first line <ACROSS PUZZLE> (or <ACROSS PUZZLE V2>),
// then sections, each a tag on a line of its own and its lines (blanks
// before and after them are no part of them):
//
//   <TITLE> <AUTHOR> <COPYRIGHT>   one line each
//   <SIZE>     "WxH"
//   <GRID>     H lines of W characters: a letter a square's answer, '.' a
//              block; in V2 a rebus key (below) for a rebus square, and a
//              lowercase letter a circled square where <REBUS> says MARK;
//   <REBUS>    V2: "MARK;" and lines "KEY:ANSWER:LETTER", the answer of the
//              squares written KEY
//   <ACROSS> <DOWN>   the clues, one a line, in the order of their words
//   <NOTEPAD>  notes, any number of lines
//
// The text is Windows' Western code page or UTF-8 (told apart as for .xd).
// Clues are read as .puz clues are: markup and character references as
// plain text.
#include "puzzle/reading.h"
#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

std::string_view first_line(std::string_view text) {
    for (const std::string_view line : lines_of(text))
        if (!trimmed(line).empty()) return trimmed(line);
    return {};
}

int whole(std::string_view digits) {
    int n = 0;
    if (digits.empty() || digits.size() > 4) return -1;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "<NAME>", the name in capitals: a clue's markup ("<i>...</i>") is none.
bool section_tag(std::string_view line) {
    if (line.size() < 3 || line.front() != '<' || line.back() != '>') return false;
    for (const char c : line.substr(1, line.size() - 2))
        if (!((c >= 'A' && c <= 'Z') || c == ' ' || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

bool claims_across_text(std::string_view bytes) {
    const std::string_view line = first_line(without_bom(bytes.substr(0, 4096)));
    return line == "<ACROSS PUZZLE>" || line == "<ACROSS PUZZLE V2>";
}

// Every failure leaves by one plain return, which keeps the reader small.
std::string parse_across_text(std::string_view bytes, Draft& draft) {
    const std::string text = decoded_text(bytes);
    // Each section's tag and lines.
    std::vector<std::pair<std::string, std::vector<std::string_view>>> sections;
    const auto section = [&](std::string_view tag) -> const std::vector<std::string_view>* {
        for (const auto& [t, lines] : sections)
            if (t == tag) return &lines;
        return nullptr;
    };
    bool open = false;
    bool first = true;
    for (const std::string_view raw : lines_of(text)) {
        const std::string_view line = trimmed(raw);
        if (first) {
            first = line.empty();
            continue;
        }
        if (section_tag(line)) {
            const std::string tag(line.substr(1, line.size() - 2));
            if (section(tag)) return "the section <" + tag + "> is there twice";
            sections.emplace_back(tag, std::vector<std::string_view>{});
            open = true;
            continue;
        }
        if (!open) return "a line stands before the first section: " + quoted(line);
        sections.back().second.push_back(line);
    }
    const auto lines = [&](const char* tag) {
        std::vector<std::string_view> kept;
        if (const auto* found = section(tag))
            for (const std::string_view line : *found)
                if (!line.empty()) kept.push_back(line);
        return kept;
    };
    const auto one_line = [&](const char* tag) {
        std::string joined;
        for (const std::string_view line : lines(tag)) {
            if (!joined.empty()) joined += ' ';
            joined += line;
        }
        return plain_text(joined);
    };

    const std::vector<std::string_view> size = lines("SIZE");
    const size_t x = size.empty() ? std::string_view::npos : size[0].find_first_of("xX");
    const int width = x == std::string_view::npos ? -1 : whole(trimmed(size[0].substr(0, x)));
    const int height = x == std::string_view::npos ? -1 : whole(trimmed(size[0].substr(x + 1)));
    if (width < 0 || height < 0) return "the <SIZE> section is not \"WIDTHxHEIGHT\"";
    if (std::string error = check_sides(width, height); !error.empty()) return error;

    RebusKeys rebus;
    bool marked = false;
    for (const std::string_view line : lines("REBUS")) {
        if (line == "MARK;") {
            marked = true;
            continue;
        }
        const size_t colon = line.find(':');
        const size_t second = colon == std::string_view::npos ? colon : line.find(':', colon + 1);
        if (colon == 0 || colon == std::string_view::npos ||
            characters_of(line.substr(0, colon)).size() != 1 || second == std::string_view::npos ||
            second == colon + 1)
            return "the <REBUS> line " + quoted(line) + " is not KEY:ANSWER:LETTER";
        rebus.emplace_back(line.substr(0, colon), line.substr(colon + 1, second - colon - 1));
    }

    const std::vector<std::string_view> rows = lines("GRID");
    if (rows.size() != size_t(height))
        return "the <GRID> holds " + std::to_string(rows.size()) + " rows, <SIZE> says " +
               std::to_string(height);
    Puzzle& puzzle = draft.puzzle;
    puzzle.width = width;
    puzzle.height = height;
    for (int r = 0; r < height; ++r) {
        const std::vector<std::string_view> row = characters_of(rows[size_t(r)]);
        if (row.size() != size_t(width))
            return "row " + std::to_string(r + 1) + " of the <GRID> is not " +
                   std::to_string(width) + " squares, as <SIZE> says";
        for (const std::string_view c : row) {
            GridSquare square;
            square.block = c == ".";
            if (const std::string* answer = rebus_answer(rebus, c)) {
                square.answer = *answer;
            } else if (c[0] >= 'a' && c[0] <= 'z') {
                square.answer = std::string(1, char(c[0] - 32));
                square.circled = marked;
            } else if (!square.block) {
                square.answer = c;
            }
            puzzle.squares.push_back(std::move(square));
        }
    }

    for (const auto& [tag, list] :
         {std::pair{"ACROSS", &draft.across}, std::pair{"DOWN", &draft.down}})
        for (const std::string_view line : lines(tag)) list->push_back({{}, plain_text(line)});
    puzzle.title = one_line("TITLE");
    puzzle.author = one_line("AUTHOR");
    puzzle.copyright = one_line("COPYRIGHT");
    std::string notes;
    if (const auto* found = section("NOTEPAD"))
        for (const std::string_view line : *found) {
            if (!notes.empty()) notes += '\n';
            notes += line;
        }
    const size_t end = notes.find_last_not_of('\n');
    notes.resize(end == std::string::npos ? 0 : end + 1);
    puzzle.notes = plain_text(notes);
    return "";
}

}  // namespace tavik::puzzle
