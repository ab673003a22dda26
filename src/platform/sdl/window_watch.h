#pragma once
// Notices the window being destroyed by another program (a window manager
// that crashed, `xdotool windowclose`). On X11 every later call on such a
// window fails with an X error, and the default handler of those ends the
// process on the spot with a message; while watched, the errors the gone
// window causes are ignored instead, so that the game can end in order.
// Kept apart from the rest of the backend because the X11 headers it needs
// define names (KeyPress, Status, ...) the game uses for its own.

#include <SDL.h>

namespace tavik {

class WindowWatch {
  public:
    // Watches `window` where the video driver is X11; elsewhere does nothing.
    explicit WindowWatch(SDL_Window* window);
    // Hands back the error handler it replaced, unless another has taken
    // its place since.
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Looks at an event; true once the window is gone.
    bool notice(const SDL_Event& event);
    bool gone() const;
    // Waits until the display has answered every request made so far, so
    // that errors they cause reach the watch while it is still in force.
    void settle();
};

}  // namespace tavik
