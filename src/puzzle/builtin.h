#pragma once
// The puzzle the program was born with, as a value of the puzzle type.
#include "puzzle/puzzle.h"

namespace tavik::puzzle {

// The 13 x 13 puzzle, built once from its fill and clue texts and numbered
// as any grid is; it is marked `builtin` and keeps tavik9.sav.
const Puzzle& builtin_puzzle();

}  // namespace tavik::puzzle
