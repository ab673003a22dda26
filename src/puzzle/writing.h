#pragma once
// Puzzle files as tavik writes them: a puzzle with the player's fill, as a
// .puz file (the fill as its play state) or an .ipuz file (the fill as
// "saved"), each read back by tavik to the same description and fill.

#include <string>
#include <string_view>

#include "puzzle/puzzle.h"

namespace tavik::puzzle {

// The letters the player put in the white squares, one character a square
// in reading order (as a save's first line holds them): 'A'..'Z' a letter,
// anything else an empty square. Squares past its end are empty.
using Fill = std::string_view;

struct Written {
    std::string bytes;
    // Why the puzzle cannot be written in that format, "" when it was.
    std::string error;
    bool ok() const { return error.empty(); }
};

// The formats written, by the name's ending: ".puz" or ".ipuz" (in any
// case); false for another.
bool writes_format(std::string_view file_name);

// The puzzle in the format the name ends in.
Written write_puzzle(const Puzzle& puzzle, Fill fill, std::string_view file_name);

// ISO-8859-1 strings (version 1.3) where every text has its characters
// there, else UTF-8 (version 2.0); rebus squares in GRBS and RTBL, circled
// and given squares in GEXT; every checksum right. A locked puzzle, whose
// answers are not known, and numbers other than the grid's own, which the
// format cannot hold, are refused.
Written write_puz(const Puzzle& puzzle, Fill fill);

// Version 2, with the grid's numbers, circles as a style, given squares
// as values, the solution with every rebus answer whole and the fill as
// "saved". A locked puzzle is refused.
Written write_ipuz(const Puzzle& puzzle, Fill fill);

}  // namespace tavik::puzzle
