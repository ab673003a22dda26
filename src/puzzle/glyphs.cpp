#include "puzzle/glyphs.h"

#include "puzzle/grid.h"

namespace tavik::puzzle {

// Each letter begins with a blind move right and draws upward from the glyph
// start point, within 0..11 units right of it and 0..12 units above it.
const std::array<std::string_view, 27> letter_glyph_texts{
    "",
    "br2u5nr8u3e4f4d8",                  // A
    "br2r4e2u2h2nl4e2u2h2l4d12",         // B
    "br3r4e2u1bu7u1h1l5g2d8f2",          // C
    "br2r6e3u6h3l5nl1d12",               // D
    "br2nr6u6nr4u6r6",                   // E
    "br2u6nr4u6r6",                      // F
    "br4bu4u1r4d3g2l4h2u8e2r5f1d1",      // G
    "br2u6nr6u6br6d12",                  // H
    "br5r1nr1u12nl1r1",                  // I
    "br2bu3r1nr1d2f1r2e1u11nl2r1",       // J
    "br1r1u6r1ne6r2f4d2bl1bh6u6l1",      // K
    "br8nu2l6nu1br1u12l1d1",             // L
    "br2u12bd1f4e4nu1d11",               // M
    "br2u12bd2f8nu10d2",                 // N
    "br3r4e2u8h2l4g2d8f2",               // O
    "br4u12r5f1d4g1l5",                  // P
    "br3nh1r4e2u8h2l4g2d8f1e2r3f3",      // Q
    "",                                  // R: glyph 16 + r_leg
    "br2bu3d1f2r4e2u2h2l4h2u2e2r4f2d1",  // S
    "br2bu11u1r8d1bl4nu1d11nl1r1",       // T
    "br2bu2nu10f2r4e2u10",               // U
    "br2bu4nu8f4e4u8",                   // V
    "br2bu1nu11f1e3f3e1u11",             // W
    "br2u2e8u2bl8d2f8d2",                // X
    "br2bu12d4f3d5nl1r1br2bu12d4g3",     // Y
    "br2bu11u1r8d2g8d2r8u1",             // Z
};

// Their advances are digit_advances: 4 for "1", 6 for "4", 5 for the others.
const std::array<std::string_view, 10> digit_glyphs{
    "bu1u4e1r1f1d4g1l1h1bd1br5",              // 0
    "bu5e1d6nl1r1br2",                        // 1
    "bu1e3u1h1l1g1d1bd3d1r3br2",              // 2
    "bu5e1r1f1d1g1nl1f1d1g1l1h1bd1br5",       // 3
    "bu3nr4e3d6nl1r1br2",                     // 4
    "bu6nr3d2r2f1d2g1l1nh1br4",               // 5
    "bu2e1r1f1d1g1l1h1u1u3e1r1bd6br3",        // 6
    "bu6r3d1g3d2br5",                         // 7
    "br1r1e1u1h1nl1e1u1h1l1g1d1f1g1d1f1br4",  // 8
    "bu1f1r1e1u4h1l1g1d1f1r1e1bd4br2",        // 9
};

// The gaps are chosen so that, with the digit advances above, each label
// begins 0..3 units right of its cell's left grid line.
// clang-format off
const std::array<LabelLine, 14> label_lines{{
    {},
    {62, 25, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {20, 18, 19, 42, 20, 19, 18}, {3, 4, 5, 6, 8, 9, 10, 11}},
    {38, 48, 3, {9, 10, 11}, {138, 87}, {2, 8, 12}},
    {14, 72, 3, {12, 13, 14}, {158, 111}, {1, 8, 13}},
    {14, 96, 4, {15, 16, 17, 18}, {86, 39, 87}, {1, 5, 7, 11}},
    {14, 120, 2, {19, 20}, {230}, {1, 11}},
    {14, 144, 5, {21, 22, 23, 24, 25}, {62, 38, 38, 37}, {1, 4, 6, 8, 10}},
    {85, 168, 1, {26}, {}, {4}},
    {14, 192, 8, {27, 28, 29, 30, 31, 32, 33, 34}, {14, 13, 62, 86, 15, 14, 14}, {1, 2, 3, 6, 10, 11, 12, 13}},
    {14, 217, 2, {35, 36}, {229}, {1, 11}},
    {14, 241, 6, {37, 38, 39, 40, 41, 42}, {85, 14, 38, 13, 37}, {1, 5, 6, 8, 9, 11}},
    {13, 265, 4, {43, 44, 45, 46}, {60, 84, 36}, {1, 4, 8, 10}},
    {36, 289, 2, {47, 48}, {133}, {2, 8}},
    {60, 313, 2, {49, 50}, {110}, {3, 8}},
}};
// clang-format on

std::string number_glyphs(int number) {
    if (number < 0) return "";
    std::string digits = std::to_string(number);
    std::string macro;
    for (char d : digits) macro += digit_glyphs[size_t(d - '0')];
    return macro;
}

bool cell_label(int cell, CellLabel& label) {
    if (!is_cell(cell)) return false;
    const Square square = cell_squares[size_t(cell)];
    const LabelLine& line = label_lines[size_t(square.row)];
    int x = line.x;
    for (int i = 0; i < line.count && i < max_labels_per_row; ++i) {
        const int number = line.numbers[size_t(i)];
        if (line.columns[size_t(i)] == square.column) {
            label = {number, x, line.y};
            return true;
        }
        for (char d : std::to_string(number)) x += digit_advances[size_t(d - '0')];
        if (i + 1 < line.count) x += line.gaps[size_t(i)];
    }
    return false;
}

std::string compose_label_line(const LabelLine& line) {
    std::string macro = "c0";
    for (int i = 0; i < line.count && i < max_labels_per_row; ++i) {
        if (i > 0) macro += "br" + std::to_string(line.gaps[size_t(i - 1)]);
        macro += number_glyphs(line.numbers[size_t(i)]);
    }
    return macro;
}

}  // namespace tavik::puzzle
