#pragma once
// The .puz format's checksums, as the reader checks them and as the game
// tells a locked puzzle solved. The format itself is described in puz.cpp.

#include <cstdint>
#include <string_view>

#include "puzzle/puzzle.h"

namespace tavik::puzzle {

// The format's 16-bit checksum of `bytes`, carried on from `start`: for each
// byte, the sum is rotated right by one bit and the byte added.
uint16_t puz_checksum(std::string_view bytes, uint16_t start = 0);

// The checksum a locked file keeps of its unlocked solution, computed for
// `letters`, one per white square in reading order (as the save file holds
// them): the letters taken column by column, top to bottom, leaving the
// blocks out. The board is solved when this equals
// `puzzle.solution_checksum`.
uint16_t unlocked_checksum(const Puzzle& puzzle, std::string_view letters);

}  // namespace tavik::puzzle
