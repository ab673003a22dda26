#pragma once
// The four successor tables of the arrow keys: every cell index 1..125 maps
// to the next white cell in that direction within its row or column, with
// wrap-around. Fixed data of the puzzle, not computed at run time.

#include <array>
#include <cstdint>

namespace tavik::puzzle {

using Successors = std::array<int16_t, 126>;  // element 0 is unused

extern const Successors right_successors;
extern const Successors left_successors;
extern const Successors down_successors;
extern const Successors up_successors;

// Writes the successor of `cell` into `next`; for a cell outside 1..125 it
// writes nothing and returns false.
bool successor_of(const Successors& table, int cell, int16_t& next);

}  // namespace tavik::puzzle
