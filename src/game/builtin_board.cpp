#include "game/builtin_board.h"

#include "game/glyphs.h"

namespace tavik {

namespace {

constexpr int line_step = 24;
constexpr int first_line_x = 11, first_line_y = 15;

}  // namespace

BoardGeometry builtin_geometry() {
    BoardGeometry g;
    g.columns = g.rows = puzzle::grid_size;
    g.cell = line_step;
    for (int k = 0; k <= puzzle::grid_size; ++k) {
        g.line_x.push_back(first_line_x + line_step * k);
        g.line_y.push_back(first_line_y + line_step * k);
    }
    g.anchor_x.assign(size_t(puzzle::grid_size) + 1, 0);
    g.anchor_y.assign(size_t(puzzle::grid_size) + 1, 0);
    g.glyph_x.assign(size_t(puzzle::grid_size) + 1, 0);
    g.glyph_y.assign(size_t(puzzle::grid_size) + 1, 0);
    for (int k = 1; k <= puzzle::grid_size; ++k) {
        g.anchor_x[size_t(k)] = int16_t(g.line_x[size_t(k - 1)] + 10);
        g.anchor_y[size_t(k)] = int16_t(g.line_y[size_t(k - 1)] + (k <= 7 ? 20 : 21));
        g.glyph_x[size_t(k)] = int16_t(g.anchor_x[size_t(k)] + 1);
        g.glyph_y[size_t(k)] = int16_t(g.anchor_y[size_t(k)] - 2);
    }
    return g;
}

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

bool label_at(puzzle::Square square, CellLabel& label) {
    if (square.row < 1 || square.row > puzzle::grid_size) return false;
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

}  // namespace tavik
