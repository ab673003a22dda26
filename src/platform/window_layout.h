#pragma once
// How the window backend sizes, places and names its window, apart from any
// window system: the window is held to the display's usable area (the
// display less its panels and docks), and its title says what the game says
// of the board and, on the closing screen, that a key closes it.

#include <string>
#include <string_view>

#include "screen/changes.h"

namespace tavik {

// The height kept free above the window for a window manager's title bar
// when choosing its size and place.
inline constexpr int title_bar_room = 32;

struct WindowPlacement {
    int scale = 1;         // the window's size in screen sizes
    Rect area;             // the window's pixels on the display
    bool lowered = false;  // the scale asked for did not fit and was lowered
};

// The window on a display whose usable area is `usable`: `asked` screen
// sizes (0: the largest that fits), lowered to the largest that fits, and 1
// when not even that does; centred in the usable area with the title bar's
// room above it, and wherever it fits, wholly inside it. A window larger
// than the area keeps its top left corner in it.
WindowPlacement place_window(int asked, const Rect& usable);

// The line that says a scale was lowered to fit the display.
std::string lowered_scale_notice(int asked, const WindowPlacement& placement, const Rect& usable);

// "tavik", then what the game says of the board, then on the closing screen
// that a key closes it: "tavik — Solved — press a key to close".
std::string window_title(std::string_view status, bool closing);

// A UTF-8 title in Latin-1, for window systems that take no other: a dash
// becomes "-", and what Latin-1 lacks "?".
std::string latin1_title(std::string_view utf8);

}  // namespace tavik
