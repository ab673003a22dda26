#include "platform/x11/x11_platform.h"

#include <algorithm>
#include <bitset>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "input/keyboard.h"
#include "platform/posix/shared_memory.h"
#include "platform/posix/wait.h"
#include "platform/presenter.h"
#include "platform/window_icon.h"
#include "platform/window_layout.h"
#include "platform/x11/keys/keys.h"
#include "screen/cp437.h"
#include "screen/picture.h"
#include "screen/screen.h"

// Last: Xlib names a few things (KeyPress, KeyRelease) as the game does.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

namespace {
constexpr int x_key_press = KeyPress;
constexpr int x_key_release = KeyRelease;
}  // namespace
#undef KeyPress
#undef KeyRelease

namespace tavik {

namespace {

using Clock = std::chrono::steady_clock;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The display named in the environment, for a message; "" if none.
std::string display_name() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const std::string value = environment(name); !value.empty()) return value;
    return "";
}

std::string the_display() {
    const std::string name = display_name();
    return name.empty() ? "the display" : "the display " + name;
}

// The atoms the window uses, asked for in one round trip.
enum AtomName {
    wm_protocols,
    wm_delete_window,
    net_wm_ping,
    net_wm_name,
    utf8_string,
    net_wm_icon,
    net_wm_pid,
    net_wm_state,
    net_wm_state_fullscreen,
    net_workarea,
    net_current_desktop,
    net_supporting_wm_check,
    num_lock_indicator,
    atom_count
};
const char* atom_names[atom_count] = {
    "WM_PROTOCOLS",  "WM_DELETE_WINDOW",     "_NET_WM_PING",
    "_NET_WM_NAME",  "UTF8_STRING",          "_NET_WM_ICON",
    "_NET_WM_PID",   "_NET_WM_STATE",        "_NET_WM_STATE_FULLSCREEN",
    "_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "_NET_SUPPORTING_WM_CHECK",
    "Num Lock",
};

// What the window asks the server to tell it. The input method may want
// more (XNFilterEvents), added once it is open.
// The extension's requests, by number (its protocol header is for servers).
constexpr int shm_attach_request = 1, shm_put_image_request = 3;

constexpr long event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ExposureMask |
                            StructureNotifyMask | FocusChangeMask;

}  // namespace

namespace {

// What Xlib's error handlers look at. Xlib has one error handler for the
// whole process, and the game one window.
struct Watch {
    Window window = 0;
    // Destroyed by another program: every later call on it fails.
    bool gone = false;
    // Asking about another program's window, which may be gone itself.
    bool probing = false, caught = false;
    int shm_major = 0;         // the shared-memory extension's request code
    bool shm_refused = false;  // the server could not attach the image (another machine)
    int pending = 0;           // puts the server may still be reading
    std::function<int()> lost_display_status;
};
Watch* active = nullptr;
XErrorHandler default_error_handler = nullptr;
int on_x_error(Display* display, XErrorEvent* e);
[[noreturn]] int end_with_own_status(Display*);

}  // namespace

struct X11Platform::Impl : Watch {
    Platform& owner;
    Display* dpy = nullptr;
    int screen_number = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    Atom atoms[atom_count] = {};
    bool ok = false;
    std::string error, notice;
    bool num_lock = false, caps_lock = false;

    // The picture shared with the server: drawn into by the presenter, put
    // into the window from there.
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    SharedMemory memory;
    bool shared = false;      // the image is in shared memory the server attached
    int completion_type = 0;  // the extension's completion event
    int image_w = 0, image_h = 0;
    // Expose events older than the last whole put are already painted.
    unsigned long whole_put_serial = 0;

    Presenter presenter;
    bool mapped = false;
    bool whole = true;
    bool shown = false;
    Mode shown_mode = Mode::graphics;
    std::vector<uint8_t> text_pixels;

    // The window's size and (with no window manager) place, as last told.
    int win_x = 0, win_y = 0, win_w = 0, win_h = 0;
    bool fullscreen = false;
    int windowed_x = 0, windowed_y = 0, windowed_w = 0, windowed_h = 0;

    // The input method, opened once the first frame is up.
    bool im_tried = false;
    XIM im = nullptr;
    XIC ic = nullptr;
    // The keys held down, to tell a key's repeats from its first press.
    std::bitset<256> down;

    std::function<int()> close_signals;
    std::string status;
    bool closing = false;
    std::string shown_title = "tavik";
    // On the closing screen: a key that dismisses it came.
    bool finishing = false, dismissed = false;

    Impl(Platform& owner_, const WindowOptions& options)
        : owner(owner_), presenter(options.scale_mode) {
        const bool has_x = !environment("DISPLAY").empty();
        if (!has_x) {
            error = environment("WAYLAND_DISPLAY").empty()
                        ? "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
                        : the_display() +
                              " cannot be opened (the window needs an X server, and "
                              "DISPLAY is not set)";
            return;
        }
        dpy = XOpenDisplay(nullptr);
        if (!dpy) {
            error = the_display() + " cannot be opened (no X server accepted the connection)";
            return;
        }
        active = this;
        default_error_handler = XSetErrorHandler(on_x_error);
        XSetIOErrorHandler(end_with_own_status);
        screen_number = DefaultScreen(dpy);
        root = RootWindow(dpy, screen_number);
        visual = DefaultVisual(dpy, screen_number);
        depth = DefaultDepth(dpy, screen_number);
        // The presenter writes 8-bit red, green and blue in 32-bit words.
        if (visual->c_class != TrueColor || (depth != 24 && depth != 32) ||
            visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 ||
            visual->blue_mask != 0x0000FF) {
            error = the_display() + " refused it (its default visual is not 24-bit true colour)";
            return;
        }
        XInternAtoms(dpy, const_cast<char**>(atom_names), atom_count, False, atoms);

        const int display_w = DisplayWidth(dpy, screen_number);
        const int display_h = DisplayHeight(dpy, screen_number);
        const Rect area = usable_area(display_w, display_h);
        WindowPlacement place = place_window(options.scale, area);
        if (place.lowered) notice = lowered_scale_notice(options.scale, place, area);
        windowed_x = place.area.left;
        windowed_y = place.area.top;
        windowed_w = screen_width * place.scale;
        windowed_h = screen_height * place.scale;
        win_x = windowed_x;
        win_y = windowed_y;
        win_w = windowed_w;
        win_h = windowed_h;
        bool managed = false;
        if (options.fullscreen) {
            fullscreen = true;
            managed = window_manager_running();
            // With no window manager to carry it out, made to fill the
            // display from the start.
            if (!managed) {
                win_x = win_y = 0;
                win_w = display_w;
                win_h = display_h;
            }
        }
        if (!make_window(managed && options.fullscreen)) return;
        if (!make_image(win_w, win_h)) {
            error = the_display() + " refused it (no image of the window's size could be made)";
            return;
        }
        // One round trip, which also brings any error of the requests above.
        XkbStateRec state{};
        if (XkbGetState(dpy, XkbUseCoreKbd, &state) == Success)
            caps_lock = state.locked_mods & LockMask;
        Bool on = False;
        if (XkbGetNamedIndicator(dpy, atoms[num_lock_indicator], nullptr, &on, nullptr, nullptr))
            num_lock = on;
        if (shared && !shm_refused) release_shared_memory(memory);
        if (shm_refused) {
            drop_image();
            if (!make_image(win_w, win_h)) {
                error = the_display() + " refused it (no image of the window's size could be made)";
                return;
            }
        }
        ok = true;
    }

    ~Impl() {
        if (!dpy) return;
        if (ic) XDestroyIC(ic);
        if (im) XCloseIM(im);
        if (!gone) wait_for_image();
        drop_image();
        if (gc) XFreeGC(dpy, gc);
        // What another program destroyed already cannot be destroyed again.
        if (window && !gone) XDestroyWindow(dpy, window);
        // The errors a gone window's requests cause arrive while the handler
        // still ignores them.
        XSync(dpy, False);
        XSetIOErrorHandler(nullptr);
        XCloseDisplay(dpy);
        XSetErrorHandler(default_error_handler);
        active = nullptr;
    }

    // ---- the window -------------------------------------------------------

    // A 32-bit property of the root window, or `fallback`.
    std::vector<long> root_property(Atom property, Atom type, long count) {
        std::vector<long> out;
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, root, property, 0, count, False, type, &actual, &format, &items,
                               &left, &data) == Success &&
            data) {
            if (actual == type && format == 32) {
                const long* values = reinterpret_cast<const long*>(data);
                out.assign(values, values + items);
            }
            XFree(data);
        }
        return out;
    }

    // The display less the panels and docks the window manager keeps, for
    // the desktop shown now; the whole display with no window manager.
    Rect usable_area(int display_w, int display_h) {
        const Rect display{0, 0, display_w, display_h};
        const std::vector<long> desktop = root_property(atoms[net_current_desktop], XA_CARDINAL, 1);
        const long index = desktop.empty() ? 0 : desktop[0];
        const std::vector<long> areas =
            root_property(atoms[net_workarea], XA_CARDINAL, 4 * (index + 1));
        if (index < 0 || areas.size() < size_t(4 * (index + 1))) return display;
        const long* a = &areas[size_t(4 * index)];
        const Rect work{int(a[0]), int(a[1]), int(a[0] + a[2]), int(a[1] + a[3])};
        const Rect both{std::max(work.left, 0), std::max(work.top, 0),
                        std::min(work.right, display_w), std::min(work.bottom, display_h)};
        return both.empty() ? display : both;
    }

    bool make_window(bool ask_fullscreen) {
        XSetWindowAttributes attributes{};
        // Nothing painted by the server first: the first frame follows the map.
        attributes.background_pixmap = None;
        attributes.border_pixel = 0;
        attributes.event_mask = event_mask;
        attributes.colormap = DefaultColormap(dpy, screen_number);
        window = XCreateWindow(
            dpy, root, win_x, win_y, unsigned(win_w), unsigned(win_h), 0, depth, InputOutput,
            visual, CWBackPixmap | CWBorderPixel | CWEventMask | CWColormap, &attributes);
        if (!window) {
            error = the_display() + " refused it (no window was made)";
            return false;
        }
        gc = XCreateGC(dpy, window, 0, nullptr);
        // Smaller, and the screen's pixels would no longer each have one of
        // the window's; a window manager keeps to it.
        XSizeHints size{};
        size.flags = USPosition | PPosition | PSize | PMinSize;
        size.x = win_x;
        size.y = win_y;
        size.width = win_w;
        size.height = win_h;
        size.min_width = screen_width;
        size.min_height = screen_height;
        XSetWMNormalHints(dpy, window, &size);
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = NormalState;
        XSetWMHints(dpy, window, &hints);
        // The desktop entry names the window by its class.
        char name[] = "tavik";
        XClassHint class_hint{name, name};
        XSetClassHint(dpy, window, &class_hint);
        Atom protocols[] = {atoms[wm_delete_window], atoms[net_wm_ping]};
        XSetWMProtocols(dpy, window, protocols, 2);
        // The machine the process runs on, which the process id is of.
        XSetWMProperties(dpy, window, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
        const long pid = process_id();
        XChangeProperty(dpy, window, atoms[net_wm_pid], XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        set_title("tavik", "tavik");
        // The game's icon, for the window manager's title bar and task list:
        // width, height, then each pixel as 0xAARRGGBB.
        std::vector<long> icon;
        icon.reserve(size_t(2 + window_icon.width * window_icon.height));
        icon.push_back(window_icon.width);
        icon.push_back(window_icon.height);
        for (int i = 0; i < window_icon.width * window_icon.height; ++i) {
            const uint8_t* p = window_icon.rgba + 4 * i;
            icon.push_back(long((uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) |
                                (uint32_t(p[1]) << 8) | uint32_t(p[2])));
        }
        XChangeProperty(dpy, window, atoms[net_wm_icon], XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
        if (ask_fullscreen)
            XChangeProperty(dpy, window, atoms[net_wm_state], XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&atoms[net_wm_state_fullscreen]),
                            1);
        return true;
    }

    void set_title(const char* utf8, const char* latin1) {
        XChangeProperty(dpy, window, atoms[net_wm_name], atoms[utf8_string], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8), int(std::strlen(utf8)));
        XChangeProperty(dpy, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1), int(std::strlen(latin1)));
    }

    void retitle() {
        const std::string title = window_title(status, closing);
        if (title == shown_title || gone) return;
        shown_title = title;
        set_title(title.c_str(), latin1_title(title).c_str());
        XFlush(dpy);
    }

    // The window named by a window property, or 0.
    Window window_property(Window of, Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(dpy, of, property, 0, 1, False, XA_WINDOW, &type, &format, &items,
                               &left, &data) == Success &&
            data) {
            if (type == XA_WINDOW && format == 32 && items == 1)
                found = Window(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return found;
    }

    // Whether a window manager that follows the desktop conventions (and so
    // carries out fullscreen requests and keeps the smallest size) runs. Its
    // check window names itself while it lives; one that crashed leaves the
    // root's property naming a window that is gone.
    bool window_manager_running() {
        const Window named = window_property(root, atoms[net_supporting_wm_check]);
        if (!named) return false;
        XSync(dpy, False);
        probing = true;
        caught = false;
        const Window itself = window_property(named, atoms[net_supporting_wm_check]);
        XSync(dpy, False);
        probing = false;
        return !caught && itself == named;
    }

    void toggle_fullscreen() {
        if (gone) return;
        if (window_manager_running()) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = atoms[net_wm_state];
            e.xclient.format = 32;
            e.xclient.data.l[0] = fullscreen ? 0 : 1;  // remove, add
            e.xclient.data.l[1] = long(atoms[net_wm_state_fullscreen]);
            e.xclient.data.l[3] = 1;  // asked by the program itself
            XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        } else if (!fullscreen) {
            // Placed where a window manager would have put it.
            windowed_x = win_x;
            windowed_y = win_y;
            windowed_w = win_w;
            windowed_h = win_h;
            XMoveResizeWindow(dpy, window, 0, 0, unsigned(DisplayWidth(dpy, screen_number)),
                              unsigned(DisplayHeight(dpy, screen_number)));
        } else {
            XMoveResizeWindow(dpy, window, windowed_x, windowed_y, unsigned(windowed_w),
                              unsigned(windowed_h));
        }
        fullscreen = !fullscreen;
        XFlush(dpy);
        whole = true;
    }

    // A window manager keeps the window from being made smaller than the
    // screen; with none, another program can, and the window sets itself
    // back.
    void hold_smallest_size() {
        if (win_w >= screen_width && win_h >= screen_height) return;
        if (fullscreen || window_manager_running()) return;
        XResizeWindow(dpy, window, unsigned(std::max(win_w, screen_width)),
                      unsigned(std::max(win_h, screen_height)));
        XFlush(dpy);
    }

    // ---- the picture ------------------------------------------------------

    bool make_image(int w, int h) {
        image_w = w;
        image_h = h;
        if (!shm_refused && !shm_major) {
            int event = 0, error_base = 0;
            if (XQueryExtension(dpy, "MIT-SHM", &shm_major, &event, &error_base))
                completion_type = event + ShmCompletion;
            else
                shm_refused = true;
        }
        if (!shm_refused) {
            image = XShmCreateImage(dpy, visual, unsigned(depth), ZPixmap, nullptr, &segment,
                                    unsigned(w), unsigned(h));
            if (image && image->bits_per_pixel == 32) {
                memory = make_shared_memory(size_t(image->bytes_per_line) * size_t(h));
                if (memory.ok()) {
                    segment.shmid = memory.id;
                    segment.shmaddr = image->data = static_cast<char*>(memory.address);
                    segment.readOnly = True;
                    XShmAttach(dpy, &segment);
                    // Let go of (released) once the server has attached it.
                    shared = true;
                    return true;
                }
            }
            if (image) {
                image->data = nullptr;
                XDestroyImage(image);
                image = nullptr;
            }
            shm_refused = true;
        }
        image = XCreateImage(dpy, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(w),
                             unsigned(h), 32, 0);
        if (!image || image->bits_per_pixel != 32) return false;
        image->data = static_cast<char*>(std::calloc(size_t(image->bytes_per_line), size_t(h)));
        return image->data != nullptr;
    }

    // A new image after the first: once the server has attached it (or
    // refused it, and it is made again unshared), its memory is let go.
    bool settle_image() {
        if (!shared) return true;
        XSync(dpy, False);
        if (!shm_refused) {
            release_shared_memory(memory);
            return true;
        }
        drop_image();
        return make_image(win_w, win_h);
    }

    void drop_image() {
        if (!image) return;
        if (shared) {
            if (!shm_refused) XShmDetach(dpy, &segment);
            release_shared_memory(memory);
            detach_shared_memory(memory);
            image->data = nullptr;
            shared = false;
            segment = {};
        }
        XDestroyImage(image);  // frees a plain image's pixels too
        image = nullptr;
        whole = true;
    }

    // Once the server has read the image for every put sent: only then may
    // it be written again.
    void wait_for_image() {
        while (pending > 0 && !gone) {
            XEvent e;
            if (XCheckTypedEvent(dpy, completion_type, &e)) {
                --pending;
                continue;
            }
            wait_readable(ConnectionNumber(dpy), -1);
            XEventsQueued(dpy, QueuedAfterReading);
        }
    }

    void put(const Rect& r) {
        if (shared) {
            XShmPutImage(dpy, window, gc, image, r.left, r.top, r.left, r.top, unsigned(r.width()),
                         unsigned(r.height()), True);
            ++pending;
        } else {
            XPutImage(dpy, window, gc, image, r.left, r.top, r.left, r.top, unsigned(r.width()),
                      unsigned(r.height()));
        }
    }

    void present_if_changed(Screen& screen) {
        if (gone) return;
        const ChangeRecord changes = screen.take_changes();
        if (!whole && changes.empty()) return;
        if (win_w <= 0 || win_h <= 0) return;
        wait_for_image();
        if (gone) return;
        // A window of another size (resized, fullscreen) gets an image of its own.
        if (!image || image_w != win_w || image_h != win_h) {
            drop_image();
            if (!make_image(win_w, win_h) || !settle_image()) {
                drop_image();
                return;
            }
            whole = true;
        }
        const PixelTarget target{reinterpret_cast<uint32_t*>(image->data),
                                 image->bytes_per_line / 4, image_w, image_h};
        const bool all = whole;
        const std::vector<Rect> drawn =
            presenter.present(picture_of(screen, text_pixels), changes.rects(), whole, target);
        // Mapped with the first frame, in the same flush: the window shows
        // nothing before it is whole.
        if (!mapped) {
            XMapWindow(dpy, window);
            mapped = true;
        }
        if (all) whole_put_serial = NextRequest(dpy);
        for (const Rect& r : drawn) put(r);
        if (!drawn.empty()) XFlush(dpy);
        whole = false;
        shown = true;
        shown_mode = screen.state().mode;
        if (!im_tried) open_input_method();
    }

    // The part of the window another window uncovered, from what was put last.
    void repaint(const XExposeEvent& e) {
        if (e.serial < whole_put_serial) return;  // put whole after it came
        if (!image || image_w != win_w || image_h != win_h || !shown) {
            whole = true;
            return;
        }
        const Rect r{std::max(e.x, 0), std::max(e.y, 0), std::min(e.x + e.width, image_w),
                     std::min(e.y + e.height, image_h)};
        if (r.empty()) return;
        put(r);
        XFlush(dpy);
    }

    // ---- the keyboard -----------------------------------------------------

    // Dead keys and composed characters come through the input method of
    // the user's locale. Opened after the first frame: reading the locale's
    // compose table is the longest part of the window's start.
    void open_input_method() {
        im_tried = true;
        // Repeats come as presses alone, so that a held key is told apart.
        XkbSetDetectableAutoRepeat(dpy, True, nullptr);
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        const std::string saved = current ? current : "C";
        if (std::setlocale(LC_CTYPE, "") && XSupportsLocale()) {
            XSetLocaleModifiers("");
            im = XOpenIM(dpy, nullptr, nullptr, nullptr);
        }
        if (im) {
            ic = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                           window, XNFocusWindow, window, nullptr);
            if (ic) {
                long wanted = 0;
                if (XGetICValues(ic, XNFilterEvents, &wanted, nullptr) == nullptr)
                    XSelectInput(dpy, window, event_mask | wanted);
                XSetICFocus(ic);
            } else {
                XCloseIM(im);
                im = nullptr;
            }
        }
        std::setlocale(LC_CTYPE, saved.c_str());
    }

    // The text the layout (through its input method) makes of a key.
    std::string text_of(XKeyEvent& e) {
        char buffer[64];
        KeySym keysym = NoSymbol;
        if (ic) {
            int got = 0;
            int length = Xutf8LookupString(ic, &e, buffer, sizeof buffer, &keysym, &got);
            if (got == XBufferOverflow) {
                std::string big(size_t(length), '\0');
                length = Xutf8LookupString(ic, &e, big.data(), length, &keysym, &got);
                big.resize(size_t(std::max(length, 0)));
                return got == XLookupChars || got == XLookupBoth ? big : "";
            }
            if (got != XLookupChars && got != XLookupBoth) return "";
            return std::string(buffer, size_t(std::max(length, 0)));
        }
        XLookupString(&e, buffer, sizeof buffer, &keysym, nullptr);
        std::string out;
        if (const char32_t cp = x11::character_of(keysym)) append_utf8(out, cp);
        return out;
    }

    // What the key shows without Shift in the layout in use (the group of
    // the event's state); a key with fewer groups than that (the arrows, the
    // function keys in most second layouts) has the first one's.
    KeySym key_symbol(KeyCode keycode, unsigned state) {
        const int group = int((state >> 13) & 0x3);
        const KeySym keysym = XkbKeycodeToKeysym(dpy, keycode, group, 0);
        return keysym == NoSymbol && group > 0 ? XkbKeycodeToKeysym(dpy, keycode, 0, 0) : keysym;
    }

    void key_down(XKeyEvent& e, Keyboard* keyboard) {
        const unsigned keycode = e.keycode;
        const bool repeat = keycode != 0 && down.test(keycode & 0xFF);
        if (keycode != 0) down.set(keycode & 0xFF);
        const KeySym keysym = keycode ? key_symbol(KeyCode(keycode), e.state) : NoSymbol;
        const x11::Modifiers held{(e.state & ShiftMask) != 0, (e.state & ControlMask) != 0,
                                  (e.state & Mod1Mask) != 0, (e.state & Mod5Mask) != 0};
        if (x11::is_fullscreen_key(keysym, held)) {
            if (!repeat) toggle_fullscreen();
            return;
        }
        if (finishing) {
            // A key of the keyboard, not text the input method made.
            if (keycode != 0 && !repeat && !x11::is_modifier(keysym)) dismissed = true;
            return;
        }
        if (!keyboard) return;
        if (const std::optional<KeyPress> press = x11::key_press_of(keysym, held, repeat)) {
            // Its text (a keypad digit, a control code) is no character.
            keyboard->press(*press);
            return;
        }
        const std::string text = text_of(e);
        char32_t cp = 0;
        for (size_t at = 0; at < text.size();) {
            if (!next_code_point(text, at, cp)) continue;
            // Control codes are no characters, and the letter keys were
            // delivered by their key symbols.
            if (cp < 0x20 || cp == 0x7F) continue;
            if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) continue;
            if (const uint8_t code = unicode_to_cp437(cp))
                keyboard->press({KeyPress::Kind::character, code});
        }
    }

    // A press of the primary button: a click on the screen pixel under it,
    // when the graphics screen is shown there.
    void button_down(const XButtonEvent& e, Keyboard* keyboard) {
        if (!keyboard || finishing || e.button != Button1 || !shown || shown_mode != Mode::graphics)
            return;
        if (const auto at = presenter.frame().screen_point(e.x, e.y, screen_width, screen_height))
            keyboard->click({at->x, at->y});
    }

    void handle(XEvent& e, Keyboard* keyboard) {
        if (ic && XFilterEvent(&e, None)) return;
        switch (e.type) {
            case x_key_press:
                key_down(e.xkey, keyboard);
                break;
            case x_key_release:
                // A release directly followed by a press of the same key is
                // a repeat only without detectable repeats; either way the
                // key is up now.
                if (e.xkey.keycode != 0) down.reset(e.xkey.keycode & 0xFF);
                break;
            case ButtonPress:
                button_down(e.xbutton, keyboard);
                break;
            case Expose:
                repaint(e.xexpose);
                break;
            case ConfigureNotify:
                if (e.xconfigure.window != window) break;
                if (!e.xconfigure.send_event) {
                    win_x = e.xconfigure.x;
                    win_y = e.xconfigure.y;
                }
                if (e.xconfigure.width != win_w || e.xconfigure.height != win_h) {
                    win_w = e.xconfigure.width;
                    win_h = e.xconfigure.height;
                    whole = true;
                    hold_smallest_size();
                }
                break;
            case DestroyNotify:
                if (e.xdestroywindow.window == window) gone = true;
                break;
            case MappingNotify:
                XRefreshKeyboardMapping(&e.xmapping);
                break;
            case FocusIn:
                if (ic) XSetICFocus(ic);
                break;
            case FocusOut:
                // Keys held when the focus went are released elsewhere.
                down.reset();
                break;
            case ClientMessage:
                if (e.xclient.message_type != atoms[wm_protocols]) break;
                if (Atom(e.xclient.data.l[0]) == atoms[wm_delete_window]) {
                    owner.request_close();
                } else if (Atom(e.xclient.data.l[0]) == atoms[net_wm_ping]) {
                    e.xclient.window = root;
                    XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                               &e);
                    XFlush(dpy);
                }
                break;
            default:
                if (completion_type && e.type == completion_type && pending > 0) --pending;
                break;
        }
    }

    // Every event that has come in, handled; whether there was any.
    bool pump(Keyboard* keyboard) {
        bool any = false;
        while (!gone && XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            handle(e, keyboard);
            any = true;
        }
        return any;
    }

    // The close requests the entry point counted (signals) since the last
    // look, each made one of the game's; whether there were any.
    bool take_signals() {
        int count = close_signals ? close_signals() : 0;
        const bool any = count > 0;
        for (; count > 0; --count) owner.request_close();
        return any;
    }

    // A window destroyed by another program is closed at a prompt: the
    // program ends without writing anything.
    void end_if_gone() const {
        if (gone) throw ProgramEnd{0};
    }

    // Sleeps on the X connection until it has something to read, a signal
    // comes or `timeout_ms` passes (-1: no end). Everything asked of the
    // server goes out first; nothing is left unread in Xlib's queue, as
    // the pump before it emptied it.
    void wait(int timeout_ms) {
        XFlush(dpy);
        if (XEventsQueued(dpy, QueuedAlready) > 0) return;
        wait_readable(ConnectionNumber(dpy), timeout_ms);
    }
};

namespace {

bool about_a_window(const XErrorEvent& e) {
    return e.error_code == BadWindow || e.error_code == BadDrawable || e.error_code == BadMatch;
}

int on_x_error(Display* display, XErrorEvent* e) {
    Watch* w = active;
    if (!w) return default_error_handler ? default_error_handler(display, e) : 0;
    if (w->shm_major && e->request_code == w->shm_major) {
        // A server on another machine cannot read this machine's memory.
        if (e->minor_code == shm_attach_request) {
            w->shm_refused = true;
            return 0;
        }
        // A put that failed sends no completion.
        if (e->minor_code == shm_put_image_request && w->pending > 0) --w->pending;
    }
    if (about_a_window(*e) && (w->gone || e->resourceid == w->window)) {
        w->gone = true;
        return 0;
    }
    if (w->probing) {
        w->caught = true;
        return 0;
    }
    return default_error_handler ? default_error_handler(display, e) : 0;
}

// Xlib ends the process once this returns; it ends here instead, with the
// program's own status.
[[noreturn]] int end_with_own_status(Display*) {
    const Watch* w = active;
    const int status = w && w->lost_display_status ? w->lost_display_status() : 0;
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

X11Platform::X11Platform(const WindowOptions& options)
    : impl_(std::make_unique<Impl>(*this, options)) {}
X11Platform::~X11Platform() = default;

bool X11Platform::ok() const {
    return impl_->ok;
}
const std::string& X11Platform::error() const {
    return impl_->error;
}
const std::string& X11Platform::notice() const {
    return impl_->notice;
}
LockState X11Platform::initial_locks() const {
    return {impl_->num_lock, impl_->caps_lock};
}
void X11Platform::on_display_lost(std::function<int()> exit_status) {
    impl_->lost_display_status = std::move(exit_status);
}
void X11Platform::set_status(std::string_view status) {
    if (!impl_->ok || status == impl_->status) return;
    impl_->status = status;
    impl_->retitle();
}
void X11Platform::take_close_signals(std::function<int()> count) {
    impl_->close_signals = std::move(count);
}

// The seam presents only where the game is about to wait (for a key, for
// time to pass): everything drawn until then goes out in one frame, and the
// first frame is the title screen complete with its prompt.
void X11Platform::present(Screen& screen) {
    impl_->present_if_changed(screen);
}

void X11Platform::take_events(Keyboard& keyboard, Screen&) {
    impl_->pump(&keyboard);
    impl_->take_signals();
    impl_->end_if_gone();
}

void X11Platform::sleep(Keyboard& keyboard, Screen& screen,
                        std::optional<std::chrono::milliseconds> limit) {
    const auto deadline = limit ? Clock::now() + *limit : Clock::time_point::max();
    for (;;) {
        impl_->end_if_gone();
        if (close_pending() || (limit ? keyboard.has_pending_key() : keyboard.has_pending()))
            return;
        // Drawn again at once when the window lost it (resized).
        impl_->present_if_changed(screen);
        if (impl_->pump(&keyboard) || impl_->take_signals()) continue;
        int wait_ms = -1;
        if (limit) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return;
            wait_ms = int(left.count());
        }
        impl_->wait(wait_ms);
        impl_->take_signals();
    }
}

void X11Platform::finish(Screen& screen) {
    // The screen itself says nothing of the key it waits for.
    if (!close_pending() && !impl_->gone) {
        impl_->closing = true;
        impl_->retitle();
    }
    impl_->present_if_changed(screen);
    // The last screen stays until a key or a close request; the fullscreen
    // keys and a modifier or lock key alone are no such key.
    impl_->finishing = true;
    while (!close_pending() && !impl_->gone && !impl_->dismissed) {
        if (!impl_->pump(nullptr) && !impl_->take_signals()) {
            impl_->wait(-1);
            impl_->take_signals();
        }
        impl_->present_if_changed(screen);
    }
}

}  // namespace tavik
