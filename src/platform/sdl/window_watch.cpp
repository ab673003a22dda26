#include "platform/sdl/window_watch.h"

#include <SDL_syswm.h>

namespace tavik {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using Sync = int (*)(Display*, Bool);

// Xlib has one error handler for the whole process, and the game one window.
struct Watched {
    Display* display = nullptr;
    Window window = 0;
    bool gone = false;
    void* library = nullptr;
    SetErrorHandler set_error_handler = nullptr;
    Sync sync = nullptr;
    ErrorHandler previous = nullptr;
} watched;

bool caused_by_a_gone_window(const XErrorEvent& e) {
    const bool about_a_window =
        e.error_code == BadWindow || e.error_code == BadDrawable || e.error_code == BadMatch;
    return about_a_window && (watched.gone || e.resourceid == watched.window);
}

int on_x_error(Display* display, XErrorEvent* e) {
    if (caused_by_a_gone_window(*e)) {
        watched.gone = true;
        return 0;
    }
    return watched.previous ? watched.previous(display, e) : 0;
}

}  // namespace

WindowWatch::WindowWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The library SDL itself loaded: the handler must be set in the same Xlib.
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library) return;
    auto set = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library, "XSetErrorHandler"));
    auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(library, "XSync"));
    if (!set || !sync) {
        SDL_UnloadObject(library);
        return;
    }
    watched =
        Watched{info.info.x11.display, info.info.x11.window, false, library, set, sync, nullptr};
    watched.previous = set(on_x_error);
    // The X events themselves, to see the window's DestroyNotify.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

WindowWatch::~WindowWatch() {
    if (!watched.library) return;
    // Only undo the handler if it is still ours (SDL_Quit puts back its own).
    const ErrorHandler current = watched.set_error_handler(watched.previous);
    if (current != on_x_error) watched.set_error_handler(current);
    SDL_UnloadObject(watched.library);
    watched = Watched{};
}

bool WindowWatch::notice(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT && watched.window && event.syswm.msg &&
        event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == watched.window)
            watched.gone = true;
    }
    return watched.gone;
}

bool WindowWatch::gone() const {
    return watched.gone;
}

void WindowWatch::settle() {
    if (watched.sync && watched.display) watched.sync(watched.display, False);
}

}  // namespace tavik
