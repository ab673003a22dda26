#pragma once
// The built-in board's fixed placement: where its 13 x 13 grid's lines,
// cursor anchors and glyph points lie, and its clue numbers, drawn a grid
// row at a time.

#include <array>
#include <cstdint>
#include <string>

#include "game/board_geometry.h"
#include "puzzle/grid.h"

namespace tavik {

// Grid lines 24 units apart from (11, 15), the frame two lines thick:
// (11,15)-(324,328) and inside it (12,16)-(323,327), so line 13 is the inner
// frame's edge. A cursor anchor lies 10 units right of its column's left
// line, and 20 units below its row's top line in rows 1..7 but 21 in rows
// 8..13; a letter is drawn from one unit right of the anchor and two up.
BoardGeometry builtin_geometry();

inline constexpr int max_labels_per_row = 8;

// One grid row's labels: where the label line starts (board logical
// coordinates), the clue numbers left to right with the blind moves between
// consecutive labels, and the grid column of each label's square.
struct LabelLine {
    int16_t x = 0;
    int16_t y = 0;
    int8_t count = 0;
    std::array<int16_t, max_labels_per_row> numbers{};
    std::array<int16_t, max_labels_per_row - 1> gaps{};  // gaps[i] lies between labels i and i+1
    std::array<int8_t, max_labels_per_row> columns{};
};
// Indexed by grid row 1..13; element 0 is unused.
extern const std::array<LabelLine, 14> label_lines;

// The label in a square: its clue number and where its row's label line
// has the pen when its digits begin. False for a square that carries none.
struct CellLabel {
    int number = 0;
    int x = 0, y = 0;
};
bool label_at(puzzle::Square square, CellLabel& label);
// The label_line macro of one row: "c0", then the numbers' digit glyphs
// with "br<gap>" between consecutive labels.
std::string compose_label_line(const LabelLine& line);

}  // namespace tavik
