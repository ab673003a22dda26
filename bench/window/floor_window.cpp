// The floor the window benchmark holds the game against: the same pictures as
// the bare SDL2 program (plain_picture.h), shown with as little as Xlib and
// MIT-SHM allow. The 640 x 480 indexed picture is converted through the
// palette and scaled by the whole multiple the game's window takes straight
// into an image shared with the X server, and only what changed is
// converted and put: the prompt at each blink, the 40-pixel block at each
// key. The window is mapped before anything is drawn, so that the server
// maps it while the first picture is drawn. In between it sleeps in poll()
// on the X connection.
//
//   tavik-floor-window                 opens the window
//   tavik-floor-window --reference DIR writes DIR/title.ppm and DIR/board.ppm,
//                                      the first two pictures it shows
//
// Esc or the close button ends it. Without MIT-SHM (a server on another
// machine) the image is sent with plain XPutImage.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plain_picture.h"

namespace {

using namespace plain;
using Clock = std::chrono::steady_clock;

bool shm_failed = false;
int note_shm_failure(Display*, XErrorEvent*) {
    shm_failed = true;
    return 0;
}

class Floor {
  public:
    bool open() {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) return false;
        const int screen = DefaultScreen(dpy_);
        Visual* visual = DefaultVisual(dpy_, screen);
        const int depth = DefaultDepth(dpy_, screen);
        if (visual->c_class != TrueColor || visual->red_mask != 0xFF0000 ||
            visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF) {
            std::fprintf(stderr, "tavik-floor-window: the display's visual is not 8-bit RGB\n");
            return false;
        }
        scale_ = window_scale(DisplayWidth(dpy_, screen), DisplayHeight(dpy_, screen));
        w_ = width * scale_;
        h_ = height * scale_;
        const int x = (DisplayWidth(dpy_, screen) - w_) / 2;
        const int y = (DisplayHeight(dpy_, screen) - h_) / 2;
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(dpy_, screen);
        attributes.event_mask = KeyPressMask | ExposureMask;
        window_ = XCreateWindow(dpy_, RootWindow(dpy_, screen), x, y, unsigned(w_), unsigned(h_), 0,
                                depth, InputOutput, visual, CWBackPixel | CWEventMask, &attributes);
        XStoreName(dpy_, window_, "tavik-floor");
        XSizeHints hints{};
        hints.flags = PPosition | PMinSize;
        hints.x = x;
        hints.y = y;
        hints.min_width = width;
        hints.min_height = height;
        XSetWMNormalHints(dpy_, window_, &hints);
        const long pid = getpid();
        XChangeProperty(dpy_, window_, XInternAtom(dpy_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        delete_window_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(dpy_, window_, &delete_window_, 1);
        gc_ = XCreateGC(dpy_, window_, 0, nullptr);
        return make_image(visual, depth);
    }

    int run() {
        // Mapped first: the server maps the window while the picture is
        // drawn, and the first put follows the map.
        XMapWindow(dpy_, window_);
        XFlush(dpy_);
        picture_.title();
        convert({0, 0, width, height});
        put({0, 0, w_, h_});
        bool on_title = true, prompt_shown = true;
        auto next_blink = Clock::now() + std::chrono::milliseconds(prompt_shown_ms);
        for (;;) {
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (e.type == shm_completion_) {
                    --pending_;
                } else if (e.type == Expose) {
                    put({e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height});
                } else if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == delete_window_) {
                    return 0;
                } else if (e.type == KeyPress) {
                    if (XLookupKeysym(&e.xkey, 0) == XK_Escape) return 0;
                    if (on_title) {
                        on_title = false;
                        change([this] {
                            picture_.board();
                            return Area{0, 0, width, height};
                        });
                    } else {
                        change([this] { return picture_.key(); });
                    }
                }
            }
            int timeout = -1;
            if (on_title) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(next_blink - Clock::now())
                        .count();
                if (left <= 0) {
                    prompt_shown = !prompt_shown;
                    change([&] { return picture_.prompt(prompt_shown); });
                    next_blink =
                        Clock::now() + std::chrono::milliseconds(prompt_shown ? prompt_shown_ms
                                                                              : prompt_hidden_ms);
                    continue;
                }
                timeout = int(left);
            }
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&p, 1, timeout);
        }
    }

  private:
    bool make_image(Visual* visual, int depth) {
        if (XShmQueryExtension(dpy_)) {
            image_ = XShmCreateImage(dpy_, visual, unsigned(depth), ZPixmap, nullptr, &shm_,
                                     unsigned(w_), unsigned(h_));
            if (image_) {
                shm_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * size_t(h_),
                                    IPC_CREAT | 0600);
                shm_.shmaddr = image_->data =
                    shm_.shmid < 0 ? nullptr : static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
                shm_.readOnly = True;
                if (shm_.shmaddr && shm_.shmaddr != reinterpret_cast<char*>(-1)) {
                    XErrorHandler before = XSetErrorHandler(note_shm_failure);
                    XShmAttach(dpy_, &shm_);
                    XSync(dpy_, False);
                    XSetErrorHandler(before);
                    shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides let go
                    if (!shm_failed) {
                        shm_completion_ = XShmGetEventBase(dpy_) + ShmCompletion;
                        return image_->bits_per_pixel == 32;
                    }
                    shmdt(shm_.shmaddr);
                }
                image_->data = nullptr;
                XDestroyImage(image_);
            }
        }
        image_ = XCreateImage(dpy_, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(w_),
                              unsigned(h_), 32, 0);
        if (!image_ || image_->bits_per_pixel != 32) return false;
        image_->data = static_cast<char*>(std::malloc(size_t(image_->bytes_per_line) * size_t(h_)));
        return image_->data != nullptr;
    }

    // The picture changed by `draw` (which returns the area it changed),
    // once the server has finished reading the image.
    template <typename Draw>
    void change(Draw draw) {
        while (pending_ > 0) {
            XEvent e;
            XIfEvent(
                dpy_, &e,
                [](Display*, XEvent* event, XPointer type) {
                    return Bool(event->type == *reinterpret_cast<int*>(type));
                },
                reinterpret_cast<XPointer>(&shm_completion_));
            --pending_;
        }
        const Area a = draw();
        convert(a);
        put({a.x * scale_, a.y * scale_, a.w * scale_, a.h * scale_});
    }

    // An area of the picture into the image: each pixel repeated `scale_`
    // times along its row, the row then copied below itself.
    void convert(Area a) {
        const size_t pitch = size_t(image_->bytes_per_line) / 4;
        auto* pixels = reinterpret_cast<uint32_t*>(image_->data);
        for (int y = a.y; y < a.y + a.h; ++y) {
            uint32_t* row = pixels + size_t(y * scale_) * pitch + size_t(a.x * scale_);
            uint32_t* out = row;
            const uint8_t* in = &picture_.index[size_t(y) * width + size_t(a.x)];
            for (int x = 0; x < a.w; ++x) {
                const uint32_t c = palette[in[x] & 0x0F];
                for (int k = 0; k < scale_; ++k) *out++ = c;
            }
            for (int k = 1; k < scale_; ++k)
                std::memcpy(row + size_t(k) * pitch, row, size_t(a.w * scale_) * 4);
        }
    }

    void put(Area r) {
        if (shm_completion_) {
            XShmPutImage(dpy_, window_, gc_, image_, r.x, r.y, r.x, r.y, unsigned(r.w),
                         unsigned(r.h), True);
            ++pending_;
        } else {
            XPutImage(dpy_, window_, gc_, image_, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h));
        }
        XFlush(dpy_);
    }

    Display* dpy_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
    Atom delete_window_ = None;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    int shm_completion_ = 0;  // the event type, once the image is shared
    int pending_ = 0;         // puts the server may still be reading
    int scale_ = 1, w_ = width, h_ = height;
    Picture picture_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--reference") == 0) return write_references(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: tavik-floor-window [--reference DIR]\n");
        return 2;
    }
    Floor floor;
    if (!floor.open()) {
        std::fprintf(stderr, "tavik-floor-window: cannot open the window\n");
        return 1;
    }
    return floor.run();
}
