#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "input/keyboard.h"
#include "platform/presenter.h"
#include "platform/sdl/keys/keys.h"
#include "platform/sdl/x11_window.h"
#include "platform/window_icon.h"
#include "platform/window_layout.h"
#include "screen/cp437.h"
#include "screen/picture.h"
#include "screen/screen.h"

namespace tavik {

namespace {

using Clock = std::chrono::steady_clock;

// Window events after which the picture must be drawn again; focus and
// pointer crossings leave it as it was.
bool needs_repaint(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

// Where windows come from X or Wayland, a display must be named for either
// (SDL's memory-only drivers aside, asked for by name). With only an X
// display named, only X is tried: the Wayland library would complain on the
// terminal besides. Says why there is no display, or "".
std::string choose_display() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool has_x = x && *x, has_wayland = wayland && *wayland;
    if (!has_x && !has_wayland) return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    if (!has_wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    return "";
}

// The display named in the environment, for a message; "" if none.
std::string display_name() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(name);
        if (value && *value) return value;
    }
    return "";
}

std::string the_display() {
    const std::string name = display_name();
    return name.empty() ? "the display" : "the display " + name;
}

}  // namespace

struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<X11Window> x11;
    Presenter presenter;
    bool ok = false;
    std::string error;
    bool num_lock = false, caps_lock = false;

    // The next present draws everything: nothing shown yet, or the window
    // exposed, resized or given new pixels.
    bool whole = true;
    const SDL_Surface* shown_surface = nullptr;
    const void* shown_pixels = nullptr;
    Mode shown_mode = Mode::graphics;
    // Where the picture is drawn when the window's pixels are not 32-bit
    // RGB; the drawn rectangles are then converted into the window's.
    SDL_Surface* staging = nullptr;
    std::vector<uint8_t> text_pixels;
    // The window's place before fullscreen.
    int windowed_x = 0, windowed_y = 0, windowed_w = 0, windowed_h = 0;

    // The backend the close requests go to.
    Platform& owner;
    // A keypad key was delivered as such; its text input is not a character.
    bool keypad_text_follows = false;
    std::function<int()> lost_display_status;
    // How many signals asked the program to close since the last call.
    std::function<int()> close_signals;
    // What the window's title says: the game's status, and whether the
    // closing screen waits for its key.
    std::string status;
    bool closing = false;
    std::string shown_title = "tavik";
    // How the window started, for the player: a scale lowered to fit.
    std::string notice;

    Impl(Platform& owner_, const WindowOptions& options)
        : presenter(options.scale_mode), owner(owner_) {
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Close requests are counted one by one: the close button gives its
        // window event alone (no quit event after it), and the signals are
        // the entry point's to count (take_close_signals).
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The picture goes straight into the window's own pixels (shared
        // with the X server where it can): no GL context, no texture, and
        // no hidden window made at start to find out whether GL is fast.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (!(asked && *asked)) {
            error = choose_display();
            if (!error.empty()) return;
        }
        X11Window::prepare();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = the_display() + " cannot be opened (" + SDL_GetError() + ")";
            return;
        }
        // With no display at all SDL falls back to drawing into memory, and
        // the game would run where nobody sees it; that is no window, unless
        // it was asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver &&
            (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
            !(asked && SDL_strcasecmp(asked, driver) == 0)) {
            error = display_name().empty() ? "no display to show it on"
                                           : the_display() + " cannot be opened";
            return;
        }
        // The window held to the display's usable area, wholly on it.
        WindowPlacement place;
        place.scale = std::max(options.scale, 1);
        SDL_Rect usable;
        const bool placed = SDL_GetDisplayUsableBounds(0, &usable) == 0;
        if (placed) {
            const Rect area{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
            place = place_window(options.scale, area);
            if (place.lowered) notice = lowered_scale_notice(options.scale, place, area);
        }
        const int width = screen_width * place.scale, height = screen_height * place.scale;
        window =
            SDL_CreateWindow("tavik", placed ? place.area.left : int(SDL_WINDOWPOS_CENTERED),
                             placed ? place.area.top : int(SDL_WINDOWPOS_CENTERED), width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                 (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!window) {
            error = the_display() + " refused it (" + SDL_GetError() + ")";
            return;
        }
        // The game's icon, for the window manager's title bar and task list
        // (SDL keeps its own copy).
        if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint8_t*>(window_icon.rgba), window_icon.width, window_icon.height, 32,
                window_icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
        x11 = std::make_unique<X11Window>(window);
        // Leaving a fullscreen start goes back to this size and place.
        windowed_w = width;
        windowed_h = height;
        SDL_Rect display;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
            windowed_x = placed ? place.area.left : display.x + (display.w - windowed_w) / 2;
            windowed_y = placed ? place.area.top : display.y + (display.h - windowed_h) / 2;
            // A fullscreen start with no window manager to carry it out.
            if (options.fullscreen && !x11->window_manager_running()) x11->place(display);
        }
        // Smaller, and the screen's pixels would no longer each have one of
        // the window's.
        SDL_SetWindowMinimumSize(window, screen_width, screen_height);
        // Events the game has no use for are not queued at all: each one
        // queued while the game waits costs a wake-up message to itself.
        for (const Uint32 type : {SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                                  SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION})
            SDL_EventState(type, SDL_IGNORE);
        SDL_StartTextInput();
        SDL_PumpEvents();
        const SDL_Keymod mod = SDL_GetModState();
        num_lock = mod & KMOD_NUM;
        caps_lock = mod & KMOD_CAPS;
        ok = true;
    }

    void retitle() {
        const std::string title = window_title(status, closing);
        if (title == shown_title) return;
        shown_title = title;
        // Not through SDL on X11: it converts the title in the C library's
        // locale, garbling what is not ASCII, and loses memory doing it.
        if (!x11->set_title(title.c_str(), latin1_title(title).c_str()))
            SDL_SetWindowTitle(window, title.c_str());
    }

    ~Impl() {
        if (staging) SDL_FreeSurface(staging);
        if (window) SDL_DestroyWindow(window);
        if (gone()) {
            // Destroying what another program destroyed already is an error
            // too: let it arrive while the watch still ignores it. SDL_Quit
            // is left out: it puts back the handler that ends the process
            // before it closes its second display connection, which still
            // holds the error of a wake-up sent to the gone window. The
            // process ends next, and the connections with it.
            x11->settle();
            return;
        }
        SDL_Quit();
        x11.reset();
    }

    bool gone() const { return x11 && x11->gone(); }
    // A window destroyed by another program is closed at a prompt: the
    // program ends without writing anything.
    void end_if_gone() const {
        if (gone()) throw ProgramEnd{0};
    }

    // The window's pixels as the presenter draws them, or the staging
    // surface's; null when there is nothing to draw into.
    SDL_Surface* drawing_surface(SDL_Surface* surface) {
        const SDL_PixelFormat* f = surface->format;
        if (f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
            f->Bmask == 0x000000FFu)
            return surface;
        if (!staging || staging->w != surface->w || staging->h != surface->h) {
            if (staging) SDL_FreeSurface(staging);
            staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
            whole = true;
        }
        return staging;
    }

    void present_if_changed(Screen& screen) {
        if (gone()) return;
        const ChangeRecord changes = screen.take_changes();
        if (!whole && changes.empty()) return;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) {
            whole = true;  // nothing to draw into now; all of it next time
            return;
        }
        // A surface made anew (after a resize) holds nothing yet.
        if (surface != shown_surface || surface->pixels != shown_pixels) whole = true;
        SDL_Surface* into = drawing_surface(surface);
        if (!into) {
            whole = true;
            return;
        }
        if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0) {
            whole = true;
            return;
        }
        const PixelTarget target{static_cast<uint32_t*>(into->pixels), into->pitch / 4, into->w,
                                 into->h};
        const std::vector<Rect> drawn =
            presenter.present(picture_of(screen, text_pixels), changes.rects(), whole, target);
        if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
        std::vector<SDL_Rect> rects;
        for (const Rect& r : drawn) {
            SDL_Rect sdl{r.left, r.top, r.width(), r.height()};
            if (into != surface) SDL_BlitSurface(into, &sdl, surface, &sdl);
            rects.push_back(sdl);
        }
        if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
        whole = false;
        shown_surface = surface;
        shown_pixels = surface->pixels;
        shown_mode = screen.state().mode;
    }

    void toggle_fullscreen() {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (!full) {
            SDL_GetWindowPosition(window, &windowed_x, &windowed_y);
            SDL_GetWindowSize(window, &windowed_w, &windowed_h);
        }
        const bool managed = x11->window_manager_running();
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // SDL asks the window manager to do it and then draws as if it had.
        // With none running, the window is placed where it would have put it.
        SDL_Rect display;
        if (!managed && !full &&
            SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0)
            x11->place(display);
        if (!managed && full) x11->place({windowed_x, windowed_y, windowed_w, windowed_h});
        // Leaving fullscreen, SDL goes on believing the display's size until
        // told the window's again.
        if (full) SDL_SetWindowSize(window, windowed_w, windowed_h);
        whole = true;
    }

    void key_down(const SDL_KeyboardEvent& e, Keyboard& keyboard) {
        keypad_text_follows = false;
        if (is_fullscreen_key(e.keysym)) {
            if (!e.repeat) toggle_fullscreen();
            return;
        }
        const std::optional<KeyPress> press = key_press_of(e.keysym, e.repeat != 0);
        if (!press) return;
        keyboard.press(*press);
        keypad_text_follows = press->kind == KeyPress::Kind::keypad;
    }

    void text_input(std::string_view utf8, Keyboard& keyboard) {
        char32_t cp = 0;
        for (size_t at = 0; at < utf8.size();) {
            if (!next_code_point(utf8, at, cp)) continue;
            if (keypad_text_follows && ((cp >= '0' && cp <= '9') || cp == '.' || cp == ',')) {
                keypad_text_follows = false;
                continue;
            }
            // The letter keys were delivered by their key-down events.
            if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) continue;
            if (const uint8_t code = unicode_to_cp437(cp))
                keyboard.press({KeyPress::Kind::character, code});
        }
    }

    // A window manager keeps the window from being made smaller than the
    // screen; with none, another program can, and the window sets itself
    // back: smaller, the screen's pixels would no longer each have one of
    // the window's.
    void hold_smallest_size(const SDL_WindowEvent& e) {
        if (e.data1 >= screen_width && e.data2 >= screen_height) return;
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
        if (x11->window_manager_running()) return;
        SDL_SetWindowSize(window, std::max(e.data1, screen_width),
                          std::max(e.data2, screen_height));
        whole = true;
    }

    // Close requests and the events after which the picture is drawn again.
    void window_event(const SDL_Event& e) {
        if (x11 && x11->notice(e)) return;
        switch (e.type) {
            case SDL_QUIT:
                owner.request_close();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    owner.request_close();
                else if (needs_repaint(e.window))
                    whole = true;
                if (e.window.event == SDL_WINDOWEVENT_RESIZED) hold_smallest_size(e.window);
                break;
            default:
                break;
        }
    }

    // A press of the primary button (a tap arrives as one too): a click on
    // the screen pixel under it, when the graphics screen is shown there.
    void mouse_down(const SDL_MouseButtonEvent& e, Keyboard& keyboard) {
        if (e.button != SDL_BUTTON_LEFT || !shown_surface || shown_mode != Mode::graphics) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0) return;
        // The event's window point in the surface's pixels, which are more
        // than points only on a display that scales windows up.
        const int x = int(int64_t(e.x) * shown_surface->w / w);
        const int y = int(int64_t(e.y) * shown_surface->h / h);
        if (const auto at = presenter.frame().screen_point(x, y, screen_width, screen_height))
            keyboard.click({at->x, at->y});
    }

    void handle(const SDL_Event& e, Keyboard& keyboard) {
        if (e.type == SDL_KEYDOWN)
            key_down(e.key, keyboard);
        else if (e.type == SDL_TEXTINPUT)
            text_input(e.text.text, keyboard);
        else if (e.type == SDL_MOUSEBUTTONDOWN)
            mouse_down(e.button, keyboard);
        else
            window_event(e);
    }

    void drain(Keyboard& keyboard) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e, keyboard);
        take_signals();
    }

    // The close requests the entry point counted (signals) since the last
    // look, each made one of the game's; whether there were any.
    bool take_signals() {
        int count = close_signals ? close_signals() : 0;
        const bool any = count > 0;
        for (; count > 0; --count) owner.request_close();
        return any;
    }
    // What is queued already, right after a wait took in the X events.
    void take_queued(Keyboard& keyboard) {
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(e, keyboard);
        take_signals();
    }

    // The next event, waited for at most `timeout_ms` (-1: no end). On X11
    // the game sleeps on the connection itself: in SDL's own wait every
    // event queued from the X events it reads sends the window a wake-up
    // message, which comes back as one more X event to read and handle.
    // SDL takes in everything Xlib has read before each sleep, so nothing
    // waits unseen in Xlib's queue while the connection is quiet; a signal
    // (SIGTERM, SIGINT, SIGHUP) ends the sleep, and the entry point's count
    // of them makes each one a close request. False: no event came.
    bool wait_event(SDL_Event& e, int timeout_ms) {
        const auto deadline = timeout_ms < 0 ? Clock::time_point{}
                                             : Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
            // A signal that ended the last sleep (or came before this one)
            // is a close request: no event, and the wait is over.
            if (take_signals()) return false;
            int left = -1;
            if (timeout_ms >= 0) {
                left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - Clock::now() + std::chrono::microseconds(999))
                               .count());
                if (left <= 0) return false;
            }
            if (!x11 || !x11->wait(left))
                return timeout_ms < 0 ? SDL_WaitEvent(&e) != 0
                                      : SDL_WaitEventTimeout(&e, left) != 0;
        }
    }
};

SdlPlatform::SdlPlatform(const WindowOptions& options)
    : impl_(std::make_unique<Impl>(*this, options)) {}
SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::ok() const {
    return impl_->ok;
}
const std::string& SdlPlatform::error() const {
    return impl_->error;
}
const std::string& SdlPlatform::notice() const {
    return impl_->notice;
}
void SdlPlatform::set_status(std::string_view status) {
    if (!impl_->window || status == impl_->status) return;
    impl_->status = status;
    impl_->retitle();
}
LockState SdlPlatform::initial_locks() const {
    return {impl_->num_lock, impl_->caps_lock};
}

void SdlPlatform::on_display_lost(std::function<int()> exit_status) {
    impl_->lost_display_status = std::move(exit_status);
    if (!impl_->x11) return;
    impl_->x11->on_lost_connection(
        [](void* impl) {
            const auto& status = static_cast<Impl*>(impl)->lost_display_status;
            return status ? status() : 0;
        },
        impl_.get());
}

void SdlPlatform::take_close_signals(std::function<int()> count) {
    impl_->close_signals = std::move(count);
}

// The seam presents only where the game is about to wait (for a key, for
// time to pass): everything drawn until then goes out in one frame, and the
// first frame is the title screen complete with its prompt.
void SdlPlatform::present(Screen& screen) {
    impl_->present_if_changed(screen);
}

void SdlPlatform::take_events(Keyboard& keyboard, Screen&) {
    // Between keys the game polls again right after handling one; with
    // nothing come in since, what SDL has queued is all there is, and the
    // SDL pump (several reads of the connection that find nothing) is left
    // to the sleep that follows.
    if (impl_->x11 && impl_->x11->quiet())
        impl_->take_queued(keyboard);
    else
        impl_->drain(keyboard);
    impl_->end_if_gone();
}

void SdlPlatform::sleep(Keyboard& keyboard, Screen& screen,
                        std::optional<std::chrono::milliseconds> limit) {
    const auto deadline = limit ? Clock::now() + *limit : Clock::time_point::max();
    for (;;) {
        impl_->end_if_gone();
        if (close_pending() || (limit ? keyboard.has_pending_key() : keyboard.has_pending()))
            return;
        // Drawn again at once when the window lost it (exposed, resized).
        impl_->present_if_changed(screen);
        SDL_Event e;
        int wait_ms = -1;
        if (limit) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return;
            wait_ms = int(left.count());
        }
        if (impl_->wait_event(e, wait_ms)) impl_->handle(e, keyboard);
        impl_->take_queued(keyboard);
    }
}

void SdlPlatform::finish(Screen& screen) {
    // The screen itself says nothing of the key it waits for.
    if (!close_pending() && !impl_->gone()) {
        impl_->closing = true;
        impl_->retitle();
    }
    impl_->present_if_changed(screen);
    // The last screen stays until a key or a close request; the fullscreen
    // keys and a modifier or lock key alone are no such key.
    while (!close_pending() && !impl_->gone()) {
        SDL_Event e;
        if (!impl_->wait_event(e, -1)) break;
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (is_fullscreen_key(e.key.keysym))
                impl_->toggle_fullscreen();
            else if (!is_modifier(e.key.keysym.scancode))
                break;
        } else {
            impl_->window_event(e);
        }
        impl_->present_if_changed(screen);
    }
}

}  // namespace tavik
