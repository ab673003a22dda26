#pragma once
// The program's own vector font: the 26 letter glyphs and the ten digit
// glyphs as drawing macros, and the table from which the clue-number labels
// of each grid row are composed.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::puzzle {

// Letter glyphs by index 1..26 ("A" = 1). Element 0 is unused and element 18
// ("R") is empty: build_glyphs forms it from glyph 16 ("P") and r_leg.
extern const std::array<std::string_view, 27> letter_glyph_texts;
inline constexpr int p_glyph = 16;
inline constexpr int r_glyph = 18;
// The diagonal leg that turns the "P" into an "R".
inline constexpr std::string_view r_leg = "f6";

// Digit glyphs by digit 0..9: 6 units tall, drawn upward from the pen, each
// ending with a blind move to the start of the next character.
extern const std::array<std::string_view, 10> digit_glyphs;
// How far each digit glyph moves the pen to the right.
inline constexpr std::array<int, 10> digit_advances{5, 4, 5, 5, 6, 5, 5, 5, 5, 5};

inline constexpr int max_labels_per_row = 8;

// One grid row's labels: where the label line starts (board logical
// coordinates), the clue numbers left to right with the blind moves between
// consecutive labels, and the grid column of each label's cell.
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

// The digit glyphs of a non-negative number, most significant digit first.
std::string number_glyphs(int number);

// The label in a cell: its clue number and where its row's label line has
// the pen when its digits begin (board logical coordinates). False for a
// cell that carries no label, or an index outside 1..125.
struct CellLabel {
    int number = 0;
    int x = 0, y = 0;
};
bool cell_label(int cell, CellLabel& label);
// The label_line macro of one row: "c0", then the numbers' digit glyphs
// with "br<gap>" between consecutive labels.
std::string compose_label_line(const LabelLine& line);

}  // namespace tavik::puzzle
