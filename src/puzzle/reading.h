#pragma once
// What both file readers share: the checks every puzzle passes whatever its
// format, so that a file is refused for the same faults in the same words.

#include <string>
#include <string_view>

#include "puzzle/puzzle.h"

namespace tavik::puzzle {

// "" when a grid of these sides plays, else what is wrong with them.
std::string check_sides(int width, int height);

// "row R, column C", counted from 1.
std::string square_name(int row, int column);

// Folds every white square's answer (see fold_answer) and its play state to
// the letters typed; "" when every answer can then be typed, else which
// one cannot. A scrambled puzzle's answers are unknown and not checked.
std::string settle_answers(Puzzle& puzzle);

// A text quoted in an error: at most 20 characters, control characters as '?'.
std::string quoted(std::string_view text);

}  // namespace tavik::puzzle
