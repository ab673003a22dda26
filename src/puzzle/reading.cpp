// The checks both readers share, and the entry points that tell the formats
// apart.
#include "puzzle/reading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "puzzle/ipuz.h"
#include "puzzle/puz.h"
#include "puzzle/text.h"

namespace tavik::puzzle {

namespace {

constexpr std::string_view puz_magic{"ACROSS&DOWN\0", 12};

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

std::string settle_answers(Puzzle& puzzle) {
    for (int row = 1; row <= puzzle.height; ++row) {
        for (int column = 1; column <= puzzle.width; ++column) {
            GridSquare& square = puzzle.squares[size_t((row - 1) * puzzle.width + column - 1)];
            if (square.block) {
                square.answer.clear();
                square.state = 0;
                square.given = false;
                square.circled = false;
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

PuzzleFile read_puzzle(std::string_view bytes) {
    if (bytes.empty()) return failure("the file is empty");
    if (bytes.size() > max_file_size)
        return failure("the file is " + std::to_string(bytes.size()) +
                       " bytes, larger than any crossword");
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const size_t first = text.find_first_not_of(" \t\r\n");
    PuzzleFile file;
    const size_t magic = bytes.find(puz_magic);
    if (first != std::string_view::npos &&
        (text[first] == '{' || text.substr(first, 5) == "ipuz(")) {
        file = read_ipuz(bytes);
    } else if (magic != std::string_view::npos && magic >= 2) {
        file = read_puz(bytes.substr(magic - 2));
    } else {
        return failure("not a crossword: neither a .puz nor an .ipuz file");
    }
    // Whatever a message quotes from the file, it is one line of UTF-8.
    file.error = one_line(file.error);
    for (std::string& notice : file.notices) notice = one_line(notice);
    return file;
}

PuzzleFile read_puzzle_file(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    if (!file) return failure(std::string("cannot open it: ") + std::strerror(errno));
    std::string bytes(max_file_size + 1, '\0');
    size_t size = 0;
    while (size < bytes.size()) {
        const size_t got = std::fread(bytes.data() + size, 1, bytes.size() - size, file.get());
        if (got == 0) break;
        size += got;
    }
    if (std::ferror(file.get()))
        return failure(std::string("cannot read it: ") + std::strerror(errno));
    if (size > max_file_size)
        return failure("the file is larger than any crossword (over " +
                       std::to_string(max_file_size) + " bytes)");
    bytes.resize(size);
    return read_puzzle(bytes);
}

}  // namespace tavik::puzzle
