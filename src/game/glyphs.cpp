#include "game/glyphs.h"

namespace tavik {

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

// clang-format off
const std::array<InkColumns, 27> letter_ink_columns{{
    {0, 0},
    {2, 10}, {2, 8}, {1, 9}, {2, 11}, {2, 8}, {2, 8}, {0, 8}, {2, 8}, {5, 7},     // A..I
    {2, 8}, {1, 9}, {2, 8}, {2, 10}, {2, 10}, {1, 9}, {4, 10}, {1, 10}, {4, 10},  // J..R
    {2, 10}, {2, 10}, {2, 10}, {2, 10}, {2, 10}, {2, 10}, {2, 8}, {2, 10},        // S..Z
}};
// clang-format on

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

std::string number_glyphs(int number) {
    if (number < 0) return "";
    std::string digits = std::to_string(number);
    std::string macro;
    for (char d : digits) macro += digit_glyphs[size_t(d - '0')];
    return macro;
}

namespace {

constexpr std::array<std::string_view, 10> small_digits{
    "u4r2d4l2br4",           // 0
    "u4bd4br2",              // 1, one column wide
    "bu4r2d2l2d2r2br2",      // 2
    "r2u4l2bd2nr2bd2br4",    // 3
    "bu4d2r2nu2d2br2",       // 4
    "r2u2l2u2r2bd4br2",      // 5
    "bu4nr2d4r2u2l2bd2br4",  // 6
    "bu4r2d4br2",            // 7
    "u4r2d4l2bu2nr2bd2br4",  // 8
    "r2u4l2d2r2bd2br2",      // 9
};

// Each draws its rows from the top, a run of pixels at a time.
// clang-format off
constexpr std::array<std::string_view, 27> small_letters{
    "",
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r4bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0",  // A
    "bu6r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r3",  // B
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0bd1r0bd1r0bd1r0br4r0bd1bl3r2",  // C
    "bu6r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r3",  // D
    "bu6r4bd1bl4r0bd1r0bd1r3bd1bl3r0bd1r0bd1r4",  // E
    "bu6r4bd1bl4r0bd1r0bd1r3bd1bl3r0bd1r0bd1r0",  // F
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0bd1r0br2r2bd1bl4r0br4r0bd1bl4r0br4r0bd1bl3r2",  // G
    "bu6r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r4bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0",  // H
    "bu6br1r2bd1bl1r0bd1r0bd1r0bd1r0bd1r0bd1bl1r2",  // I
    "bu6br2r2bd1bl1r0bd1r0bd1r0bd1r0bd1bl3r0br3r0bd1bl2r1",  // J
    "bu6r0br4r0bd1bl4r0br3r0bd1bl3r0br2r0bd1bl2r1bd1bl1r0br2r0bd1bl2r0br3r0bd1bl3r0br4r0",  // K
    "bu6r0bd1r0bd1r0bd1r0bd1r0bd1r0bd1r4",  // L
    "bu6r0br4r0bd1bl4r1br2r1bd1bl4r0br2r0br2r0bd1bl4r0br2r0br2r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0",  // M
    "bu6r0br4r0bd1bl4r1br3r0bd1bl4r0br2r0br2r0bd1bl4r0br3r1bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0",  // N
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl3r2",  // O
    "bu6r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r3bd1bl3r0bd1r0bd1r0",  // P
    "bu6br1r2bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br2r0br2r0bd1bl4r0br3r0bd1bl2r1br2r0",  // Q
    "bu6r3bd1bl3r0br4r0bd1bl4r0br4r0bd1bl4r3bd1bl3r0br2r0bd1bl2r0br3r0bd1bl3r0br4r0",  // R
    "bu6br1r3bd1bl4r0bd1r0bd1br1r2bd1br1r0bd1r0bd1bl4r3",  // S
    "bu6r4bd1bl2r0bd1r0bd1r0bd1r0bd1r0bd1r0",  // T
    "bu6r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl3r2",  // U
    "bu6r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl3r0br2r0bd1bl1r0",  // V
    "bu6r0br4r0bd1bl4r0br4r0bd1bl4r0br4r0bd1bl4r0br2r0br2r0bd1bl4r0br2r0br2r0bd1bl4r1br2r1bd1bl4r0br4r0",  // W
    "bu6r0br4r0bd1bl4r0br4r0bd1bl3r0br2r0bd1bl1r0bd1bl1r0br2r0bd1bl3r0br4r0bd1bl4r0br4r0",  // X
    "bu6r0br4r0bd1bl4r0br4r0bd1bl3r0br2r0bd1bl1r0bd1r0bd1r0bd1r0",  // Y
    "bu6r4bd1r0bd1bl1r0bd1bl1r0bd1bl1r0bd1bl1r0bd1r4",  // Z
};
// clang-format on

}  // namespace

std::string_view small_letter_glyph(int index) {
    return index >= 1 && index <= 26 ? small_letters[size_t(index)] : std::string_view();
}

InkColumns small_letter_ink(int index) {
    return index == 9 ? InkColumns{1, 3} : InkColumns{0, 4};  // "I" is the narrow one
}

std::string small_number_glyphs(int number) {
    if (number < 0) return "";
    std::string macro;
    for (const char d : std::to_string(number)) macro += small_digits[size_t(d - '0')];
    return macro;
}

int small_number_width(int number) {
    int width = -1;  // no gap after the last digit
    for (const char d : std::to_string(number)) width += (d == '1' ? 1 : 3) + 1;
    return width;
}

int number_glyphs_width(int number, int k) {
    // Each digit's ink ends a column short of its advance.
    int advance = 0;
    for (const char d : std::to_string(number)) advance += digit_advances[size_t(d - '0')];
    return k * (advance - 1) - (k - 1);
}

}  // namespace tavik
