#pragma once
// What the program asks of a window backend beyond the seam: the X11 window
// (platform/x11) on Linux, the SDL2 window (platform/sdl) elsewhere, each
// chosen at build time.

#include <functional>
#include <string>

#include "platform/platform.h"

namespace tavik {

class WindowPlatform : public Platform {
  public:
    // False when no window could be opened; `error()` says why: the display
    // that was missing or refused it.
    virtual bool ok() const = 0;
    virtual const std::string& error() const = 0;
    // One line for the player on how the window started (a scale lowered to
    // fit the display), or "".
    virtual const std::string& notice() const = 0;
    // Should the connection to the display break, nothing more can be
    // shown or read: the program ends on the spot with the status this
    // returns (it may say on the way what the user must know).
    virtual void on_display_lost(std::function<int()> exit_status) = 0;
    // Close requests from outside the window (signals): `count` says how
    // many came since it was last called. The window asks it whenever it
    // wakes; a signal ends the window's sleep.
    virtual void take_close_signals(std::function<int()> count) = 0;
};

}  // namespace tavik
