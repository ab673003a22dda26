#include "puzzle/content.h"
// Placeholder content until the puzzle's fill and clues land.
namespace tavik::puzzle {
const std::array<std::string_view, 13> solution_grid{
    "##SOOT#CURB##", "#O####.#####.", "", "", "", "", "", "", "", "", "", "", ""};
const std::array<std::string_view, 29> across_clue_texts{"Smut"};
const std::array<std::string_view, 29> down_clue_texts{"Evening social"};
}  // namespace tavik::puzzle
