#pragma once
// The window's icon: the game's icon, which the build draws from the logo
// art, as one picture embedded in the program.

#include <cstdint>

namespace tavik {

struct WindowIcon {
    int width;
    int height;
    const uint8_t* rgba;  // row by row, four bytes a pixel: red, green, blue, alpha
};

extern const WindowIcon window_icon;

}  // namespace tavik
