#pragma once
#include <array>
#include <string_view>
namespace tavik::puzzle {
// The solved grid, row 1 first: 'A'..'Z' for a white square, '#' for a black one.
extern const std::array<std::string_view, 13> solution_grid;
// Clue texts in ascending order of clue number (index 0 = across clue index 1).
extern const std::array<std::string_view, 29> across_clue_texts;
extern const std::array<std::string_view, 29> down_clue_texts;
}  // namespace tavik::puzzle
