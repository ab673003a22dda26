#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <filesystem>
#include <system_error>

#include "platform/posix/wait.h"

namespace tavik {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

// The few Xlib functions needed, from the library SDL itself loaded: the
// error handler must be set in the same Xlib.
struct Xlib {
    void* library = nullptr;
    ErrorHandler (*set_error_handler)(ErrorHandler) = nullptr;
    IoErrorHandler (*set_io_error_handler)(IoErrorHandler) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*connection_number)(Display*) = nullptr;
    int (*events_queued)(Display*, int) = nullptr;
    Atom (*intern_atom)(Display*, const char*, Bool) = nullptr;
    int (*get_window_property)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                               unsigned long*, unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;
    int (*move_resize_window)(Display*, Window, int, int, unsigned, unsigned) = nullptr;

    template <typename F>
    bool load(F& f, const char* name) {
        f = reinterpret_cast<F>(SDL_LoadFunction(library, name));
        return f != nullptr;
    }
    bool open() {
        library = SDL_LoadObject("libX11.so.6");
        if (!library) return false;
        if (load(set_error_handler, "XSetErrorHandler") &&
            load(set_io_error_handler, "XSetIOErrorHandler") && load(sync, "XSync") &&
            load(flush, "XFlush") && load(connection_number, "XConnectionNumber") &&
            load(events_queued, "XEventsQueued") && load(intern_atom, "XInternAtom") &&
            load(get_window_property, "XGetWindowProperty") && load(free, "XFree") &&
            load(move_resize_window, "XMoveResizeWindow"))
            return true;
        SDL_UnloadObject(library);
        library = nullptr;
        return false;
    }
};

// Xlib has one error handler for the whole process, and the game one window.
struct Watched {
    Xlib x;
    SDL_Window* sdl_window = nullptr;
    Display* display = nullptr;
    Window window = 0;
    bool gone = false;
    ErrorHandler previous = nullptr;
    IoErrorHandler previous_io = nullptr;
    bool caught = false;  // an error while asking about another program's window
    int (*exit_status)(void*) = nullptr;
    void* exit_status_data = nullptr;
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

// Xlib ends the process once this returns; it ends here instead, with the
// program's own status.
[[noreturn]] int end_with_own_status(Display*) {
    const int status = watched.exit_status ? watched.exit_status(watched.exit_status_data) : 0;
    std::fflush(nullptr);
    std::_Exit(status);
}

int catch_any(Display*, XErrorEvent*) {
    watched.caught = true;
    return 0;
}

// The window named by a window property, or 0.
Window window_property(Window of, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (watched.x.get_window_property(watched.display, of, property, 0, 1, False, XA_WINDOW, &type,
                                      &format, &items, &left, &data) == Success &&
        data) {
        if (type == XA_WINDOW && format == 32 && items == 1)
            found = Window(*reinterpret_cast<unsigned long*>(data));
        watched.x.free(data);
    }
    return found;
}

// Of the X events SDL hands on, the game needs only a window's end. The rest
// are dropped before they reach SDL's queue, where each would be taken and
// looked at; and in SDL's own wait each one queued makes SDL send its window
// a wake-up message, which comes back as another X event, dozens of times
// for a key when the X server is busy.
int keep_only_window_ends(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
    const SDL_SysWMmsg* msg = event->syswm.msg;
    return msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify;
}

}  // namespace

void X11Window::prepare() {
    if (SDL_getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR")) {
        const std::string bus = std::string(runtime) + "/bus";
        std::error_code error;
        if (std::filesystem::exists(bus, error)) return;
    }
    SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

X11Window::X11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Xlib x;
    if (!x.open()) return;
    watched = Watched{};
    watched.x = x;
    watched.sdl_window = window;
    watched.display = info.info.x11.display;
    watched.window = info.info.x11.window;
    watched.previous = x.set_error_handler(on_x_error);
    watched.previous_io = x.set_io_error_handler(end_with_own_status);
    // The X events themselves, to see the window's DestroyNotify.
    SDL_SetEventFilter(keep_only_window_ends, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11Window::~X11Window() {
    if (!watched.x.library) return;
    SDL_EventFilter filter = nullptr;
    void* data = nullptr;
    if (SDL_GetEventFilter(&filter, &data) && filter == keep_only_window_ends)
        SDL_SetEventFilter(nullptr, nullptr);
    const ErrorHandler current = watched.x.set_error_handler(watched.previous);
    if (current != on_x_error) watched.x.set_error_handler(current);
    const IoErrorHandler current_io = watched.x.set_io_error_handler(watched.previous_io);
    if (current_io != end_with_own_status) watched.x.set_io_error_handler(current_io);
    SDL_UnloadObject(watched.x.library);
    watched = Watched{};
}

bool X11Window::wait(int timeout_ms) {
    if (!watched.display) return false;
    wait_readable(watched.x.connection_number(watched.display), timeout_ms);
    return true;
}

bool X11Window::quiet() {
    if (!watched.display || watched.x.events_queued(watched.display, QueuedAlready) > 0)
        return false;
    return !wait_readable(watched.x.connection_number(watched.display), 0);
}

bool X11Window::notice(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT && watched.window && event.syswm.msg &&
        event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& e = event.syswm.msg->msg.x11.event;
        if (e.type == DestroyNotify && e.xdestroywindow.window == watched.window) {
            // SDL itself makes the window anew when a renderer needs another
            // kind (SDL_FRAMEBUFFER_ACCELERATION=1 asks for one): then the
            // game's window lives on under another X window.
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (SDL_GetWindowWMInfo(watched.sdl_window, &info) &&
                info.info.x11.window != watched.window)
                watched.window = info.info.x11.window;
            else
                watched.gone = true;
        }
    }
    return watched.gone;
}

bool X11Window::gone() const {
    return watched.gone;
}

void X11Window::settle() {
    if (watched.display) watched.x.sync(watched.display, False);
}

bool X11Window::window_manager_running() {
    // No X11 here: the window system does fullscreen itself.
    if (!watched.display) return true;
    // The manager's check window names itself while the manager lives; one
    // that crashed leaves the root's property naming a window that is gone.
    const Atom check = watched.x.intern_atom(watched.display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = window_property(DefaultRootWindow(watched.display), check);
    if (!named) return false;
    watched.x.sync(watched.display, False);
    watched.caught = false;
    const ErrorHandler ours = watched.x.set_error_handler(catch_any);
    const Window itself = window_property(named, check);
    watched.x.sync(watched.display, False);
    watched.x.set_error_handler(ours);
    return !watched.caught && itself == named;
}

void X11Window::on_lost_connection(int (*exit_status)(void*), void* data) {
    watched.exit_status = exit_status;
    watched.exit_status_data = data;
}

void X11Window::place(const SDL_Rect& bounds) {
    if (!watched.display || watched.gone) return;
    watched.x.move_resize_window(watched.display, watched.window, bounds.x, bounds.y,
                                 unsigned(bounds.w), unsigned(bounds.h));
    watched.x.flush(watched.display);
}

bool X11Window::set_title(const char* utf8, const char* latin1) {
    if (!watched.display) return false;
    if (watched.gone) return true;
    using ChangeProperty =
        int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    const auto change =
        reinterpret_cast<ChangeProperty>(SDL_LoadFunction(watched.x.library, "XChangeProperty"));
    if (!change) return false;
    const auto set = [&](const char* property, Atom type, const char* text) {
        change(watched.display, watched.window,
               watched.x.intern_atom(watched.display, property, False), type, 8, PropModeReplace,
               reinterpret_cast<const unsigned char*>(text), int(SDL_strlen(text)));
    };
    set("_NET_WM_NAME", watched.x.intern_atom(watched.display, "UTF8_STRING", False), utf8);
    set("WM_NAME", watched.x.intern_atom(watched.display, "STRING", False), latin1);
    watched.x.flush(watched.display);
    return true;
}

}  // namespace tavik

#else

// An SDL without X11 (on Windows): the window system does all of this itself.
namespace tavik {

void X11Window::prepare() {}
X11Window::X11Window(SDL_Window*) {}
X11Window::~X11Window() = default;
bool X11Window::wait(int) {
    return false;
}
bool X11Window::quiet() {
    return false;
}
bool X11Window::notice(const SDL_Event&) {
    return false;
}
bool X11Window::gone() const {
    return false;
}
void X11Window::settle() {}
bool X11Window::window_manager_running() {
    return true;
}
void X11Window::place(const SDL_Rect&) {}
void X11Window::on_lost_connection(int (*)(void*), void*) {}
bool X11Window::set_title(const char*, const char*) {
    return false;
}

}  // namespace tavik

#endif
