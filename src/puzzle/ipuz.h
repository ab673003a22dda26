#pragma once
// The .ipuz reader (the format is described in ipuz.cpp).

#include <string_view>

#include "puzzle/puzzle.h"

namespace tavik::puzzle {

// JSON nested deeper than this is refused before it is parsed.
inline constexpr int max_json_depth = 32;

// read_puzzle calls it for bytes that begin with a JSON object.
PuzzleFile read_ipuz(std::string_view bytes);

}  // namespace tavik::puzzle
