#pragma once
// The save file's bytes. A save file is two lines ended by CR LF: one
// character per white square in reading order ("A".."Z", or 0xFF for an empty cell) and the
// cursor's cell in the standard number form (" 57 "). Pure: no files, no screen.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "puzzle/grid.h"

namespace tavik::save_codec {

inline constexpr char empty_cell = char(0xFF);

// The file for a store (element 0 unused, one element per white square) and
// the cursor's cell: 132 to 134 bytes for the built-in puzzle's 125 cells.
// A cell's text contributes its first byte, so a foreign byte read from a
// file comes back as it was.
std::string encode(std::span<const std::string> letters, int16_t cell);

// What a file's bytes yield: its first line, cut to the puzzle's cells, and the
// number on its second line if there is one.
struct Contents {
    std::string line;
    bool has_number = false;
    int16_t number = 0;
};

// `whole_file` says the bytes run to the file's end; when they do not (the
// reader's bound cut them), a number that reaches their end may be cut short
// and counts as no number.
Contents decode(std::string_view bytes, bool whole_file, size_t cells = puzzle::cell_count);

}  // namespace tavik::save_codec
