// Times what a program shows in its X window, for the window benchmark. The
// probe starts the program itself, finds its window by process id, follows
// the window's drawing with the DAMAGE extension and reads each damaged
// rectangle back (through MIT-SHM where the server offers it) into a copy of
// the window's pixels; keys go in through XTest. The benchmark drives it one
// line at a time on standard input, and every command answers one line.
//
//   tavik-window-probe --expect FIRST.ppm [--timeout-ms N] [--trace] -- PROGRAM [ARGS...]
//
// Prints "pid N" once the program is started, then, when its window first
// shows FIRST.ppm (enlarged to the window as the game's window enlarges it):
//
//   first FIRST_US COMPLETE_US WINDOWS WIDTH HEIGHT
//
// the microseconds from exec to the first drawing that changed the window's
// pixels and to the complete picture, and how many windows the program
// mapped. Then:
//
//   wait REF.ppm TIMEOUT_MS  until the window shows REF.ppm: "ok US" or
//                            "timeout DIFFERING_PIXELS"
//   key KEYSYM TIMEOUT_MS    press and release the key, then wait for the
//                            window's pixels to change: "changed US AREA"
//                            (AREA: pixels in the first damaged rectangle
//                            that changed them) or "unchanged"
//   press KEYSYM             press and release the key: "sent"
//   exit TIMEOUT_MS          until the program ends: "exited STATUS" or "timeout"
//   quit                     (or the end of the input) ends the probe
//
//   tavik-window-probe --attach PID
//
// follows the largest window already mapped by process PID (a browser
// showing a page, say) instead of starting a program, and prints
// "attached WIDTH HEIGHT"; then the same commands, but for exit. The
// process is left running when the probe ends.
//
//   tavik-window-probe --load
//
// keeps the X server busy until it is killed: it fills a pixmap of the
// display's size over and over, waiting for the server every fourth time,
// as a busy desktop does (a video, a compositor, a browser scrolling).
//
// Times are taken as the probe reads the events, so they include the X
// server's delivery; a read-back runs only while a command is waiting, never
// while the benchmark measures the program at rest. On any failure the probe
// prints "error MESSAGE". Whenever it ends, the program is killed if it still
// runs, and the program is killed as well if the probe itself dies.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sharp_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

pid_t child = 0;            // the program while it runs
bool trace = false;         // every read-back to standard error
Clock::time_point started;  // the program's exec

void kill_child() {
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        child = 0;
    }
}

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const std::string& why) {
    say("error " + why);
    kill_child();
    std::exit(1);
}

long long micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

// X errors come from races with the program (a window destroyed while it is
// being read): the request failed, and the caller sees that from the flag.
bool x_failed = false;
int note_x_error(Display*, XErrorEvent*) {
    x_failed = true;
    return 0;
}

// Pixels as 0xRRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Picture read_ppm(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Picture p;
    file >> magic >> p.width >> p.height >> maxval;
    if (!file || magic != "P6" || maxval != 255 || p.width <= 0 || p.height <= 0)
        fail("not a binary PPM picture: " + path);
    file.get();  // the one white-space character before the pixels
    std::vector<unsigned char> rgb(size_t(p.width) * size_t(p.height) * 3);
    file.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    if (!file) fail("short PPM picture: " + path);
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return p;
}

// Enlarged to the window as the game's window shows it: scaled sharply into
// its 4:3 frame (at a whole multiple that is each pixel repeated, which is
// also how the bare program's renderer enlarges its picture). A picture of
// other colours than the palette's: each window pixel takes the picture's
// pixel under its centre.
Picture scaled(const Picture& p, int width, int height) {
    Picture out{width, height,
                tavik::bench::as_window_shows(p.pixels, p.width, p.height, width, height)};
    if (!out.pixels.empty()) return out;
    out.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const int sy = int((2LL * y + 1) * p.height / (2LL * height));
        for (int x = 0; x < width; ++x) {
            const int sx = int((2LL * x + 1) * p.width / (2LL * width));
            out.pixels[size_t(y) * size_t(width) + size_t(x)] =
                p.pixels[size_t(sy) * size_t(p.width) + size_t(sx)];
        }
    }
    return out;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Update {
    Clock::time_point at;  // when the probe read the damage event
    Rect rect;             // what was read back
    bool changed = false;  // whether any pixel in it differed from before
};

class Probe {
  public:
    explicit Probe(Display* display) : dpy_(display), root_(DefaultRootWindow(display)) {
        int error_base = 0, major = 1, minor = 1;
        if (!XDamageQueryExtension(dpy_, &damage_event_base_, &error_base) ||
            !XDamageQueryVersion(dpy_, &major, &minor))
            fail("the X server has no DAMAGE extension");
        int fixes_events = 0;
        major = 5;
        minor = 0;
        if (!XFixesQueryExtension(dpy_, &fixes_events, &error_base) ||
            !XFixesQueryVersion(dpy_, &major, &minor))
            fail("the X server has no XFIXES extension");
        int test_events = 0;
        if (!XTestQueryExtension(dpy_, &test_events, &error_base, &major, &minor))
            fail("the X server has no XTEST extension");
        shm_ = XShmQueryExtension(dpy_);
        // The image the reads go through, made now rather than when a window
        // is first followed, where its round trips would delay the reading
        // of the window's first drawing.
        if (shm_) {
            visual_ = DefaultVisual(dpy_, DefaultScreen(dpy_));
            depth_ = DefaultDepth(dpy_, DefaultScreen(dpy_));
            make_shared_image(DisplayWidth(dpy_, DefaultScreen(dpy_)),
                              DisplayHeight(dpy_, DefaultScreen(dpy_)));
        }
        net_wm_pid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
        parts_ = XFixesCreateRegion(dpy_, nullptr, 0);
        // Every top-level window's creation, mapping, size and end.
        XSelectInput(dpy_, root_, SubstructureNotifyMask);
        XSync(dpy_, False);
    }

    // Follows the largest viewable top-level window of process `pid`;
    // whether there is one.
    bool attach(long pid) {
        Window root_back = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, root_, &root_back, &parent, &children, &count)) return false;
        Window best = 0;
        long best_area = 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            x_failed = false;
            if (!XGetWindowAttributes(dpy_, children[i], &a) || x_failed ||
                a.map_state != IsViewable || window_pid(children[i]) != pid)
                continue;
            if (long(a.width) * a.height > best_area) {
                best = children[i];
                best_area = long(a.width) * a.height;
            }
        }
        if (children) XFree(children);
        if (!best) return false;
        child_pid_ = pid;
        mapped_.insert(best);
        adopt(best);
        return window_ != 0;
    }

    int fd() const { return ConnectionNumber(dpy_); }
    bool has_window() const { return window_ != 0; }
    int windows_mapped() const { return int(mapped_.size()); }
    int width() const { return mirror_.width; }
    int height() const { return mirror_.height; }
    const Picture& mirror() const { return mirror_; }

    // The number of pixels in which the window differs from the picture.
    long differing(const Picture& reference) {
        const Picture& expected = enlarged(reference);
        long n = 0;
        for (size_t i = 0; i < expected.pixels.size(); ++i)
            n += expected.pixels[i] != mirror_.pixels[i];
        return n;
    }
    bool shows(const Picture& reference) {
        return has_window() && enlarged(reference).pixels == mirror_.pixels;
    }

    // Handles the events until the window's next damage has been read back,
    // or until the deadline.
    std::optional<Update> next_update(Clock::time_point deadline) {
        for (;;) {
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (auto update = handle(e, true)) return update;
            }
            check_program();
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) return std::nullopt;
            pollfd p{fd(), POLLIN, 0};
            poll(&p, 1, int(std::min<long long>(left, 50)));
        }
    }

    // Brings the copy of the window up to date, after a time of not following it.
    void catch_up() {
        XSync(dpy_, False);
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            handle(e, true);
        }
        if (behind_) read_damage();
    }

    // Handles what has arrived without reading anything back: the program
    // is left alone while it rests.
    void drain_quietly() {
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            handle(e, false);
        }
    }

    void send_key(KeyCode code) {
        XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
        // Released a little later, as a finger does: a browser takes a press
        // and its release in the same instant for something else than a key.
        XTestFakeKeyEvent(dpy_, code, False, 20);
        XFlush(dpy_);
    }

    KeyCode key_code(const std::string& name) {
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy_, sym);
        if (!code) fail("no key for " + name);
        return code;
    }

    // Fails when the program has ended, unless that is what is waited for;
    // returns its exit status once it has.
    std::optional<int> check_program(bool may_end = false) {
        int status = 0;
        if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
            child = 0;
            exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (exit_status_ && !may_end)
            fail("the program ended, status " + std::to_string(*exit_status_));
        return exit_status_;
    }

  private:
    // Returns the read-back update for a damage event while following.
    std::optional<Update> handle(const XEvent& e, bool follow) {
        const auto at = Clock::now();
        if (e.type == damage_event_base_ + XDamageNotify) {
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            if (!window_ || d.damage != damage_) return std::nullopt;
            if (trace)
                std::fprintf(stderr, "probe: %lld us: damage %dx%d at %d,%d\n", micros(started, at),
                             d.area.width, d.area.height, d.area.x, d.area.y);
            if (!follow) {
                behind_ = true;
                return std::nullopt;
            }
            if (auto update = read_damage()) {
                update->at = at;
                if (update->changed && !first_drawing_) first_drawing_ = at;
                if (trace)
                    std::fprintf(stderr, "probe: %lld us: %dx%d at %d,%d read back%s\n",
                                 micros(started, at), update->rect.w, update->rect.h,
                                 update->rect.x, update->rect.y,
                                 update->changed ? ", changed" : "");
                return update;
            }
            return std::nullopt;
        }
        switch (e.type) {
            case CreateNotify:
                // Followed from its creation, before anything can be drawn in
                // it: a program that maps its window first and draws after is
                // then timed by the damage its drawing reports, with no read
                // of the whole window at the map in between.
                if (e.xcreatewindow.parent == root_ && !created_.count(e.xcreatewindow.window))
                    created_[e.xcreatewindow.window] =
                        XDamageCreate(dpy_, e.xcreatewindow.window, XDamageReportNonEmpty);
                break;
            case MapNotify:
                if (e.xmap.event == root_ && window_pid(e.xmap.window) == child_pid_) {
                    if (trace)
                        std::fprintf(stderr, "probe: %lld us: window 0x%lx mapped\n",
                                     micros(started, at), e.xmap.window);
                    mapped_.insert(e.xmap.window);
                    // A program that draws right after mapping its window has
                    // drawn before the damage is followed: the first read
                    // finds it. It counts from the map, the earliest it can
                    // have been drawn.
                    if (auto update = adopt(e.xmap.window); update && follow) {
                        update->at = at;
                        if (update->changed && !first_drawing_) first_drawing_ = at;
                        return update;
                    }
                }
                break;
            case ConfigureNotify:
                if (e.xconfigure.window == window_ && (e.xconfigure.width != mirror_.width ||
                                                       e.xconfigure.height != mirror_.height)) {
                    auto update = resize(e.xconfigure.width, e.xconfigure.height);
                    if (update && follow) {
                        update->at = at;
                        return update;
                    }
                }
                break;
            case DestroyNotify:
                created_.erase(e.xdestroywindow.window);  // its damage went with it
                if (e.xdestroywindow.window == window_) {
                    window_ = 0;
                    damage_ = 0;  // went with the window
                }
                break;
            default:
                break;
        }
        return std::nullopt;
    }

    long window_pid(Window w) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(dpy_, w, net_wm_pid_, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            type == XA_CARDINAL && format == 32 && count == 1)
            pid = long(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return pid;
    }

    std::optional<Update> adopt(Window w) {
        if (damage_ && !created_.count(window_)) XDamageDestroy(dpy_, damage_);
        damage_ = 0;
        window_ = w;
        behind_ = false;
        XWindowAttributes a;
        x_failed = false;
        if (!XGetWindowAttributes(dpy_, w, &a) || x_failed) {
            window_ = 0;  // gone already
            return std::nullopt;
        }
        // A GL window may get a DirectColor visual; its colour map is the
        // identity ramp, so there too the pixel values are the colours.
        if ((a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) ||
            a.visual->red_mask != 0xFF0000 || a.visual->green_mask != 0x00FF00 ||
            a.visual->blue_mask != 0x0000FF)
            fail("the window's visual is not 8-bit RGB");
        visual_ = a.visual;
        depth_ = a.depth;
        XSetInputFocus(dpy_, w, RevertToParent, CurrentTime);
        if (const auto found = created_.find(w); found != created_.end()) {
            // Everything drawn since its creation is in its damage.
            damage_ = found->second;
            mirror_ = Picture{a.width, a.height, std::vector<uint32_t>(size_t(a.width) * a.height)};
            if (shm_) make_shared_image(a.width, a.height);
            return read_damage();
        }
        // Before the first read, so that no drawing falls between the two.
        damage_ = XDamageCreate(dpy_, w, XDamageReportNonEmpty);
        return resize(a.width, a.height);
    }

    // A read of the whole window; changed when it is not all black.
    std::optional<Update> resize(int w, int h) {
        mirror_ = Picture{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
        if (shm_) make_shared_image(w, h);
        if (damage_) XDamageSubtract(dpy_, damage_, None, None);
        return read_back({0, 0, w, h});
    }

    void make_shared_image(int w, int h) {
        const size_t needed = size_t(std::max(w, DisplayWidth(dpy_, DefaultScreen(dpy_)))) *
                              size_t(std::max(h, DisplayHeight(dpy_, DefaultScreen(dpy_)))) * 4;
        if (image_ && image_depth_ == depth_ && needed <= image_bytes_) return;
        if (image_) {
            XShmDetach(dpy_, &shm_info_);
            XDestroyImage(image_);
            shmdt(shm_info_.shmaddr);
            image_ = nullptr;
        }
        image_ = XShmCreateImage(dpy_, visual_, unsigned(depth_), ZPixmap, nullptr, &shm_info_,
                                 unsigned(w), unsigned(h));
        if (!image_ || image_->bits_per_pixel != 32) fail("no 32-bit shared image for the window");
        shm_info_.shmid = shmget(IPC_PRIVATE, needed, IPC_CREAT | 0600);
        if (shm_info_.shmid < 0) fail("no shared memory");
        shm_info_.shmaddr = image_->data = static_cast<char*>(shmat(shm_info_.shmid, nullptr, 0));
        shm_info_.readOnly = False;
        x_failed = false;
        XShmAttach(dpy_, &shm_info_);
        XSync(dpy_, False);
        shmctl(shm_info_.shmid, IPC_RMID, nullptr);  // freed once both sides let go
        if (x_failed) {                              // a server on another machine: plain reads
            XDestroyImage(image_);
            image_ = nullptr;
            shm_ = false;
            return;
        }
        image_bytes_ = needed;
        image_depth_ = depth_;
    }

    // Takes the damage region and reads its bounds back.
    std::optional<Update> read_damage() {
        behind_ = false;
        if (!window_) return std::nullopt;
        XDamageSubtract(dpy_, damage_, None, parts_);
        int count = 0;
        XRectangle bounds{};
        if (XRectangle* rects = XFixesFetchRegionAndBounds(dpy_, parts_, &count, &bounds))
            XFree(rects);
        Rect r{std::max(0, int(bounds.x)), std::max(0, int(bounds.y)), 0, 0};
        r.w = std::min(int(bounds.x) + int(bounds.width), mirror_.width) - r.x;
        r.h = std::min(int(bounds.y) + int(bounds.height), mirror_.height) - r.y;
        if (count == 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
        return read_back(r);
    }

    std::optional<Update> read_back(Rect r) {
        x_failed = false;
        XImage* plain = nullptr;
        const uint32_t* src = nullptr;
        size_t stride = 0;
        if (image_) {
            image_->width = r.w;
            image_->height = r.h;
            image_->bytes_per_line = r.w * 4;
            if (!XShmGetImage(dpy_, window_, image_, r.x, r.y, AllPlanes) || x_failed)
                return std::nullopt;
            src = reinterpret_cast<const uint32_t*>(image_->data);
            stride = size_t(r.w);
        } else {
            plain = XGetImage(dpy_, window_, r.x, r.y, unsigned(r.w), unsigned(r.h), AllPlanes,
                              ZPixmap);
            if (!plain || x_failed) return std::nullopt;
            if (plain->bits_per_pixel != 32) fail("the window's pixels are not 32-bit");
            src = reinterpret_cast<const uint32_t*>(plain->data);
            stride = size_t(plain->bytes_per_line) / 4;
        }
        bool changed = false;
        for (int y = 0; y < r.h; ++y) {
            uint32_t* row = &mirror_.pixels[size_t(r.y + y) * size_t(mirror_.width) + size_t(r.x)];
            const uint32_t* from = src + size_t(y) * stride;
            for (int x = 0; x < r.w; ++x) {
                const uint32_t v = from[x] & 0xFFFFFF;
                changed |= row[x] != v;
                row[x] = v;
            }
        }
        if (plain) XDestroyImage(plain);
        return Update{Clock::now(), r, changed};
    }

    const Picture& enlarged(const Picture& reference) {
        auto& cached = enlarged_[&reference];
        if (cached.width != mirror_.width || cached.height != mirror_.height)
            cached = scaled(reference, mirror_.width, mirror_.height);
        return cached;
    }

  public:
    long child_pid_ = -1;
    std::optional<Clock::time_point> first_drawing_;

  private:
    Display* dpy_;
    Window root_;
    int damage_event_base_ = 0;
    Atom net_wm_pid_ = None;
    XserverRegion parts_ = 0;
    bool shm_ = false;
    XShmSegmentInfo shm_info_{};
    XImage* image_ = nullptr;
    size_t image_bytes_ = 0;
    int image_depth_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;

    Window window_ = 0;
    Damage damage_ = 0;
    bool behind_ = false;  // damage reported while not following
    Picture mirror_;
    std::set<Window> mapped_;
    std::map<Window, Damage> created_;  // the top-level windows made since the probe began
    std::map<const Picture*, Picture> enlarged_;
    std::optional<int> exit_status_;
};

pid_t start(const std::vector<char*>& argv) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);  // standard output is the benchmark's
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "tavik-window-probe: cannot run %s: %s\n", argv[0],
                     std::strerror(errno));
        _exit(127);
    }
    return pid;
}

// Standard input, a line at a time, while the window's events are kept up with.
class Commands {
  public:
    // Blocks for the next line; an empty optional at the end of the input.
    std::optional<std::string> next(Probe& probe) {
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            if (ended_) return std::nullopt;
            pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {probe.fd(), POLLIN, 0}};
            probe.drain_quietly();
            poll(p, 2, 100);
            if (p[0].revents) {
                char chunk[512];
                const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
                if (n <= 0)
                    ended_ = true;
                else
                    buffer_.append(chunk, size_t(n));
            }
            probe.check_program(true);
        }
    }

  private:
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace

void start_and_follow(Probe& probe, std::vector<char*>& program, const Picture& first_picture,
                      const std::string& expect_path, long timeout_ms);
void run_commands(Probe& probe, std::map<std::string, Picture>& references);

// The X server kept busy until the process is killed.
int load() {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 1;
    const int screen = DefaultScreen(dpy);
    const unsigned w = unsigned(DisplayWidth(dpy, screen)),
                   h = unsigned(DisplayHeight(dpy, screen));
    const Pixmap pixmap =
        XCreatePixmap(dpy, RootWindow(dpy, screen), w, h, unsigned(DefaultDepth(dpy, screen)));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    for (unsigned long i = 0;; ++i) {
        XSetForeground(dpy, gc, i * 2654435761u);
        XFillRectangle(dpy, pixmap, gc, 0, 0, w, h);
        if (i % 4 == 0) XSync(dpy, False);
    }
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--load") return load();
    long attach_pid = 0;
    if (argc == 3 && std::string(argv[1]) == "--attach") attach_pid = std::atol(argv[2]);
    std::string expect_path;
    long timeout_ms = 20000;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--expect" && i + 1 < argc) {
            expect_path = argv[++i];
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--timeout-ms" && i + 1 < argc) {
            timeout_ms = std::atol(argv[++i]);
        } else if (arg == "--") {
            ++i;
            break;
        } else {
            break;
        }
    }
    if (attach_pid <= 0 && (expect_path.empty() || i >= argc)) {
        std::fprintf(
            stderr,
            "usage: tavik-window-probe --expect FIRST.ppm [--timeout-ms N] [--trace] -- PROGRAM "
            "[ARGS...]\n       tavik-window-probe --attach PID\n");
        return 2;
    }

    // Ends with the benchmark that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    signal(SIGPIPE, SIG_IGN);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) fail(std::string("cannot open the X display ") + XDisplayName(nullptr));
    XSetErrorHandler(note_x_error);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    Probe probe{dpy};
    std::map<std::string, Picture> references;

    if (attach_pid > 0) {
        started = Clock::now();
        if (!probe.attach(attach_pid))
            fail("process " + std::to_string(attach_pid) + " shows no window");
        say("attached " + std::to_string(probe.width()) + " " + std::to_string(probe.height()));
    } else {
        std::vector<char*> program(argv + i, argv + argc);
        program.push_back(nullptr);
        start_and_follow(probe, program, read_ppm(expect_path), expect_path, timeout_ms);
    }
    run_commands(probe, references);
    kill_child();
    XCloseDisplay(dpy);
    return 0;
}

// Starts the program and waits until its window first shows `first_picture`.
void start_and_follow(Probe& probe, std::vector<char*>& program, const Picture& first_picture,
                      const std::string& expect_path, long timeout_ms) {
    started = Clock::now();
    child = start(program);
    probe.child_pid_ = child;
    say("pid " + std::to_string(child));

    const auto first_deadline = started + std::chrono::milliseconds(timeout_ms);
    std::optional<Clock::time_point> complete;
    while (!complete) {
        if (probe.shows(first_picture)) {
            complete = Clock::now();
            break;
        }
        const auto update = probe.next_update(first_deadline);
        if (!update)
            fail("the window did not show " + expect_path + " within " +
                 std::to_string(timeout_ms) + " ms" +
                 (probe.has_window()
                      ? " (" + std::to_string(probe.differing(first_picture)) + " pixels differ)"
                      : " (no window)"));
        if (probe.shows(first_picture)) complete = update->at;
    }
    say("first " + std::to_string(micros(started, probe.first_drawing_.value_or(*complete))) + " " +
        std::to_string(micros(started, *complete)) + " " + std::to_string(probe.windows_mapped()) +
        " " + std::to_string(probe.width()) + " " + std::to_string(probe.height()));
}

// The commands on standard input, until quit or its end.
void run_commands(Probe& probe, std::map<std::string, Picture>& references) {
    Commands commands;
    while (const auto line = commands.next(probe)) {
        std::istringstream in(*line);
        std::string command, arg;
        long ms = 0;
        in >> command;
        if (command == "quit") break;
        if (command == "wait" && in >> arg >> ms) {
            auto [it, added] = references.try_emplace(arg);
            if (added) it->second = read_ppm(arg);
            const Picture& reference = it->second;
            probe.catch_up();
            const auto from = Clock::now();
            const auto deadline = from + std::chrono::milliseconds(ms);
            std::optional<Clock::time_point> shown;
            if (probe.shows(reference)) shown = from;
            while (!shown) {
                const auto update = probe.next_update(deadline);
                if (!update) break;
                if (probe.shows(reference)) shown = update->at;
            }
            if (shown)
                say("ok " + std::to_string(micros(from, *shown)));
            else
                say("timeout " +
                    std::to_string(probe.has_window() ? probe.differing(reference) : -1));
        } else if (command == "key" && in >> arg >> ms) {
            const KeyCode code = probe.key_code(arg);
            probe.catch_up();
            const Picture before = probe.mirror();
            const auto sent = Clock::now();
            probe.send_key(code);
            const auto deadline = sent + std::chrono::milliseconds(ms);
            std::optional<Update> change;
            while (!change) {
                const auto update = probe.next_update(deadline);
                if (!update) break;
                if (update->changed && probe.mirror().pixels != before.pixels) change = update;
            }
            if (change)
                say("changed " + std::to_string(micros(sent, change->at)) + " " +
                    std::to_string(long(change->rect.w) * change->rect.h));
            else
                say("unchanged");
        } else if (command == "press" && in >> arg) {
            probe.send_key(probe.key_code(arg));
            say("sent");
        } else if (command == "exit" && in >> ms) {
            const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
            std::optional<int> status;
            while (!(status = probe.check_program(true)) && Clock::now() < deadline) {
                probe.drain_quietly();
                usleep(5000);
            }
            say(status ? "exited " + std::to_string(*status) : "timeout");
        } else {
            fail("unknown command: " + *line);
        }
    }
}
