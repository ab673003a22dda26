#pragma once
// The game's icon, drawn with its own logo art: the logo's T in a board
// cell with clue number 1, drawn large on the screen, cut out and scaled
// down to each icon size.

#include <cstdint>
#include <vector>

namespace tavik {

class Screen;

namespace icon {

// The square of the screen the icon is drawn in, and its parts within it.
inline constexpr int drawn_size = 448;
inline constexpr int drawn_x = 96, drawn_y = 16;  // its corner on the screen
// Clear all round the cell, then its black grid line: a sixteenth of the
// square each, whole pixels at every icon size.
inline constexpr int margin = drawn_size / 16;
inline constexpr int border = drawn_size / 16;
// The T at macro scale 40 (10 pixels a unit): its 24-unit bar and height,
// centred on the square.
inline constexpr int letter_scale = 40;
inline constexpr int letter_size = 240;
// Outside the cell: a colour the icon does not use, shown transparent.
inline constexpr int clear_colour = 5;

// Pixels of an icon, row by row, four bytes each: red, green, blue, alpha.
struct Image {
    int size = 0;
    std::vector<uint8_t> rgba;
};

// Draws the icon on `screen` (in graphics mode) in the square above.
void draw(Screen& screen);
// The drawn square in colour, `clear_colour` transparent.
Image cut_out(const Screen& screen);
// `image` scaled to `size` pixels square: each pixel the average, in linear
// light and weighted by alpha, of the part of the image it covers.
Image scaled(const Image& image, int size);

}  // namespace icon
}  // namespace tavik
