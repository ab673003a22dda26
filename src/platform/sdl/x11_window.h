#pragma once
// What the window backend asks of X11 itself, where SDL has no way to say it.
//
// A window destroyed by another program (a window manager that crashed,
// `xdotool windowclose`): on X11 every later call on it fails with an X
// error, and the default handler of those ends the process on the spot with
// a message. While the window is watched, the errors the gone window causes
// are ignored instead, so that the game can end in order.
//
// Fullscreen with no window manager: SDL asks the window manager for it, and
// with none running nothing happens, while SDL goes on as if the window
// filled the display. The window is then made to fill it directly.
//
// Kept apart from the rest of the backend because the X11 headers define
// names (KeyPress, Status, ...) the game uses for its own. Everything here
// does nothing where the video driver is not X11; where SDL has no X11 at
// all (the Windows build) each method has a stand-in that does nothing, at
// the end of x11_window.cpp.

#include <SDL.h>

namespace tavik {

class X11Window {
  public:
    // Before SDL starts: where no session bus is named in the environment
    // and none listens at its usual place, libdbus would start one (a fork
    // and an exec of dbus-launch while the window opens) only for SDL to
    // find nothing on it. The process's own environment then names none.
    static void prepare();

    explicit X11Window(SDL_Window* window);
    // Hands back the error handler it replaced, unless another has taken
    // its place since.
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Sleeps until the X connection has something to read, a signal
    // arrives or `timeout_ms` passes (-1: no end); SDL has flushed what
    // the game asked of the server as it took in the events. False, at
    // once, where there is no X11 connection to wait on.
    bool wait(int timeout_ms);
    // True when nothing has come in since SDL last took in the events:
    // Xlib holds none and the connection has nothing to read. False where
    // there is no X11 connection to look at.
    bool quiet();

    // Looks at an event; true once the window is gone.
    bool notice(const SDL_Event& event);
    bool gone() const;
    // Waits until the display has answered every request made so far, so
    // that errors they cause reach the watch while it is still in force.
    void settle();

    // Whether a window manager that follows the desktop conventions (and
    // so carries out fullscreen requests) is running.
    bool window_manager_running();
    // Moves and sizes the window to `bounds` (in the display's pixels).
    void place(const SDL_Rect& bounds);

    // When the connection to the X server breaks (the server ends, or
    // another program cuts the game off), Xlib ends the process from
    // inside the call that found it. It then ends with `exit_status()`
    // instead of Xlib's own status 1 and message; without one, with 0.
    void on_lost_connection(int (*exit_status)(void*), void* data);
    // Names the window `utf8` in the desktop's name for it, and `latin1` in
    // the older one that some window managers read instead. SDL converts its
    // title through the C library's locale, which is "C" in the game, and a
    // title beyond ASCII reached neither. False where it is no X11 window.
    bool set_title(const char* utf8, const char* latin1);
};

}  // namespace tavik
