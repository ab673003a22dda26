#pragma once
// How a window starts: plain data that a desktop entry point reads from its
// command line and hands to the window backend it runs on.

#include "platform/frame.h"

namespace tavik {

struct WindowOptions {
    bool fullscreen = false;
    int scale = 0;  // the window's size in screen sizes; 0: the largest that fits the display
    ScaleMode scale_mode = ScaleMode::sharp;
};

}  // namespace tavik
