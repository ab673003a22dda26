#pragma once
// A puzzle printed to solve on paper, as a PDF: the title, author and
// copyright (and the notes) at the top, the grid with its numbers and
// circles, the player's fill or nothing, and every clue in columns, Across
// then Down. One page, two where the clues need them. Pure: the bytes come
// back, and the caller writes them where it likes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/puzzle.h"

namespace tavik::print {

// The sheet printed on: A4 unless the user asks for US Letter, since A4 is
// the paper most of the world's printers hold.
enum class Paper { a4, letter };

// "a4" or "letter" (in any case), or nothing.
std::optional<Paper> paper_named(std::string_view name);

// The sheet's size in points (1/72 inch), width first.
struct PageSize {
    double width = 0, height = 0;
};
PageSize page_size(Paper paper);

struct PrintOptions {
    Paper paper = Paper::a4;
};

// What the player has written: one UTF-8 text per square in reading order
// (width * height of them), "" where nothing is, a rebus square's text as
// it stands. An empty fill prints the grid blank. Squares the puzzle gives
// are printed with their answer whatever the fill holds.
using Fill = std::vector<std::string>;

struct PrintedPuzzle {
    std::string pdf;  // the file's bytes
    int pages = 0;
    // Why nothing was printed ("" when it was): no font to print with, a
    // fill that does not match the grid, the drawing library's own error.
    std::string error;
    bool ok() const { return error.empty(); }
};

PrintedPuzzle print_puzzle(const puzzle::Puzzle& puzzle, const Fill& fill,
                           const PrintOptions& options = {});

}  // namespace tavik::print
