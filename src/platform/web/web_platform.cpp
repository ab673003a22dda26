#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/presenter.h"
#include "platform/web/browser.h"
#include "platform/web/keys/keys.h"
#include "screen/picture.h"

namespace tavik {

namespace {

// The backend the page's key events go to; there is one at a time.
WebPlatform* active = nullptr;

constexpr int until_input = -1;

// The first `count` indices of `in` as their colours, in `out`. Most of a
// screen is runs of one colour: eight pixels alike take one comparison and
// four stores (the page runs this code as first compiled, where each
// operation counts), the others a look-up each.
void to_colours(const uint8_t* in, uint32_t* out, size_t count, const uint32_t* colours) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, in + i, sizeof eight);
        if (eight == (eight & 0xFF) * 0x0101010101010101u) {
            const uint64_t two = uint64_t(colours[eight & 0x0F]) * 0x100000001u;
            for (size_t k = 0; k < 8; k += 2) std::memcpy(out + i + k, &two, sizeof two);
        } else {
            for (size_t k = i; k < i + 8; ++k) out[k] = colours[in[k] & 0x0F];
        }
    }
    for (; i < count; ++i) out[i] = colours[in[i] & 0x0F];
}

void give(Keyboard& keyboard, const std::variant<KeyPress, Click>& press) {
    if (const auto* key = std::get_if<KeyPress>(&press))
        keyboard.press(*key);
    else
        keyboard.click(std::get<Click>(press));
}

// The rectangles as the page puts them, as left, top, right, bottom: one
// put costs about what a few hundred pixels do, so a rectangle near
// another (the two ends of a moved underline, a clue's number and its
// words) goes out with it as one, where the two together cover little more
// than each alone (a quarter more, and a few hundred pixels). The pixels between are in the image
// as they are shown.
void put_rects(std::span<const Rect> rects, std::vector<Rect>& merged, std::vector<int32_t>& out) {
    constexpr long slack = 512;
    const auto area = [](const Rect& a) { return long(a.width()) * long(a.height()); };
    merged.clear();
    for (Rect r : rects) {
        for (size_t i = 0; i < merged.size();) {
            const Rect& p = merged[i];
            const Rect both{std::min(p.left, r.left), std::min(p.top, r.top),
                            std::max(p.right, r.right), std::max(p.bottom, r.bottom)};
            if (area(both) <= (area(p) + area(r)) * 5 / 4 + slack) {
                r = both;
                merged.erase(merged.begin() + long(i));
                i = 0;  // the larger one may now reach another
            } else {
                ++i;
            }
        }
        merged.push_back(r);
    }
    out.clear();
    for (const Rect& r : merged) out.insert(out.end(), {r.left, r.top, r.right, r.bottom});
}

// What the player sees: the picture scaled sharply into the frame the page
// measured for it, in device pixels. It keeps the picture as the canvases
// show it, so that a new frame size is drawn at once, after the end too;
// the backend narrows each change against that copy, which brings it up to
// date.
class View {
  public:
    // The picture's colour indices as last shown (none before the first
    // picture), for the backend to narrow the next changes against.
    uint8_t* shown() { return picture_.data(); }

    // Takes a new picture whole (its size has changed) and draws all of it.
    void take(const IndexedPicture& picture) {
        width_ = picture.width;
        height_ = picture.height;
        picture_.assign(picture.pixels, picture.pixels + size_t(width_) * size_t(height_));
        draw({}, true);
    }

    // Puts the changed pixels on the view: the rectangles the backend
    // narrowed, which its narrowing has already copied into the picture.
    void update(std::span<const Rect> changed) { draw(changed, false); }

    // The frame's size in device pixels; a change draws it all.
    void resize(int width, int height) {
        if (width == frame_width_ && height == frame_height_) return;
        frame_width_ = std::max(width, 0);
        frame_height_ = std::max(height, 0);
        // Not filled: a new size draws every pixel before any is put.
        pixels_.reset(new uint32_t[size_t(frame_width_) * size_t(frame_height_)]);
        if (!picture_.empty()) draw({}, true);
    }

  private:
    void draw(std::span<const Rect> changed, bool whole) {
        if (frame_width_ == 0 || frame_height_ == 0 || picture_.empty()) return;
        const std::vector<Rect> sent =
            presenter_.present({picture_.data(), width_, height_}, changed, whole,
                               {pixels_.get(), frame_width_, frame_width_, frame_height_});
        put_rects(sent, merged_, rects_);
        tavik_web_present_view(reinterpret_cast<const uint8_t*>(pixels_.get()), frame_width_,
                               frame_height_, rects_.data(), int(rects_.size() / 4));
    }

    Presenter presenter_{ScaleMode::whole_window, PixelOrder::rgba_bytes, Narrowing::by_caller};
    std::vector<uint8_t> picture_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<uint32_t[]> pixels_;
    int frame_width_ = 0, frame_height_ = 0;
    std::vector<Rect> merged_;
    std::vector<int32_t> rects_;
};

View& view() {
    static View the_view;
    return the_view;
}

}  // namespace

WebPlatform::WebPlatform() {
    active = this;
    tavik_web_start();
}

WebPlatform::~WebPlatform() {
    if (active == this) active = nullptr;
}

void WebPlatform::resume(std::string_view puzzle) {
    char* text = nullptr;
    const int size = tavik_web_journal_begin(std::string(puzzle).c_str(), &text);
    const std::string tokens(text ? text : "", size_t(std::max(size, 0)));
    std::free(text);
    // The page writes only tokens the replay driver reads; a journal that
    // holds anything else is not played at all, rather than a part of it.
    std::deque<std::variant<KeyPress, Click>> presses;
    for (size_t at = 0; at < tokens.size();) {
        const size_t end = std::min(tokens.find(' ', at), tokens.size());
        const auto press = press_of_token(std::string_view(tokens).substr(at, end - at));
        if (!press) {
            tavik_web_journal_end();
            return;
        }
        presses.push_back(*press);
        at = end + 1;
    }
    replaying_ = std::move(presses);
}

bool WebPlatform::key_down(std::string_view key, std::string_view code, char32_t character,
                           unsigned modifiers) {
    const std::optional<KeyPress> press = key_press_of(key, code, character, modifiers);
    if (!press) return false;
    presses_.push_back(*press);
    return true;
}

bool WebPlatform::token_down(std::string_view token) {
    const auto press = press_of_token(token);
    if (!press || !std::holds_alternative<KeyPress>(*press)) return false;
    presses_.push_back(*press);
    return true;
}

bool WebPlatform::pointer_down(int x, int y) {
    if (presented_mode_ != Mode::graphics || x < 0 || x >= screen_width || y < 0 ||
        y >= screen_height)
        return false;
    presses_.emplace_back(Click{x, y});
    return true;
}

void WebPlatform::present(Screen& screen) {
    // The journal plays on to the screen it was left on: that is the first
    // one shown.
    if (replaying()) return;
    // Each index's colour as the canvas stores it: R, G, B, A in memory order
    // (WebAssembly memory is little-endian).
    static const std::array<uint32_t, 16> rgba_of = [] {
        std::array<uint32_t, 16> colours{};
        for (size_t i = 0; i < colours.size(); ++i) {
            const Rgb c = vga_palette[i];
            colours[i] = 0xFF000000u | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r;
        }
        return colours;
    }();
    const uint32_t* colours = rgba_of.data();
    const ChangeRecord changes = screen.take_changes();
    // A change of mode marks the whole new picture, so an empty record means
    // the picture's size is as it was.
    if (changes.empty() && presented_width_ > 0) return;
    const IndexedPicture picture = picture_of(screen, text_pixels_);
    const Rect all{0, 0, picture.width, picture.height};
    const bool resized = picture.width != presented_width_ || picture.height != presented_height_;
    const size_t width = size_t(picture.width);
    changed_.clear();
    if (resized) {
        rgba_.reset(new uint32_t[width * size_t(picture.height)]);
        presented_width_ = picture.width;
        presented_height_ = picture.height;
        changed_.push_back(all);
    } else {
        // Each changed rectangle is narrowed to the pixels that differ from
        // what the canvases hold, the view's copy of the picture (text
        // printed again as it was puts nothing), so that fewer and smaller
        // puts reach them (the view's presenter takes them as they are).
        for (const Rect& changed : changes.rects()) {
            const Rect differs = narrow_to_differences(picture, view().shown(), changed);
            if (!differs.empty()) changed_.push_back(differs);
        }
    }
    presented_mode_ = screen.state().mode;
    // What the player sees goes first, the view (its changes are the same
    // rectangles, each as it is: it scales no pixel between them); the 1:1
    // canvas, which no one sees, after it, with only the changed pixels
    // converted to its colours.
    if (resized)
        view().take(picture);
    else
        view().update(changed_);
    for (const Rect& r : changed_)
        for (int y = r.top; y < r.bottom; ++y) {
            const size_t at = size_t(y) * width + size_t(r.left);
            to_colours(picture.pixels + at, rgba_.get() + at, size_t(r.width()), colours);
        }
    put_rects(changed_, merged_, sent_);
    tavik_web_present(reinterpret_cast<const uint8_t*>(rgba_.get()), picture.width, picture.height,
                      sent_.data(), int(sent_.size() / 4), presented_mode_ == Mode::text ? 1 : 0);
}

void WebPlatform::deliver(Keyboard& keyboard) {
    // The journal's presses go in one at a time, as the replay driver gives
    // its script (a lock key delivers nothing: the next one follows). No
    // press of the page can come meanwhile: nothing waits until the last.
    while (replaying() && !keyboard.has_pending()) {
        give(keyboard, replaying_.front());
        replaying_.pop_front();
    }
    if (replaying()) return;
    for (; !presses_.empty(); presses_.pop_front()) {
        const auto& press = presses_.front();
        const std::string token =
            std::visit([](const auto& p) { return replay_token_of(p); }, press);
        tavik_web_journal_add(token.c_str());
        give(keyboard, press);
    }
}

void WebPlatform::take_events(Keyboard& keyboard, Screen&) {
    deliver(keyboard);
}

// Each wait hands the tab back. A program the page has stopped meanwhile
// ends at the wait, unwinding to main, with nothing written and its last
// screen left as it is. (Only the functions Asyncify is told of may wait:
// the waits are here, not in a helper.)
void WebPlatform::sleep(Keyboard& keyboard, Screen& screen,
                        std::optional<std::chrono::milliseconds> limit) {
    if (limit) {
        // No time passes while the journal plays again, as none does in the
        // replay driver, and no key of it ends the pause.
        if (replaying()) return;
        // A key that is already there, or one that comes meanwhile, ends the
        // pause at once; a click does not (the page wakes no pause for one).
        deliver(keyboard);
        if (keyboard.has_pending_key() || close_pending()) return;
        if (tavik_web_sleep(int(limit->count())) != 0) throw ProgramEnd{0};
        deliver(keyboard);
        return;
    }
    deliver(keyboard);
    while (!keyboard.has_pending() && !close_pending()) {
        if (replaying()) {
            deliver(keyboard);
            continue;
        }
        present(screen);
        if (tavik_web_sleep(until_input) != 0) throw ProgramEnd{0};
        deliver(keyboard);
    }
}

void WebPlatform::set_status(std::string_view status) {
    tavik_web_status(std::string(status).c_str());
}

void WebPlatform::describe_screen(const ScreenSummary& summary) {
    if (described_ == summary) return;
    described_ = summary;
    // The page reads the words only once the browser is idle, from these
    // strings: they stay as they are until the next description, which
    // hands over strings of its own.
    const ScreenSummary& kept = *described_;
    tavik_web_screen(int(kept.kind), kept.row, kept.column, kept.letter.c_str(), kept.across_number,
                     kept.across.c_str(), kept.down_number, kept.down.c_str(), kept.text.c_str());
}

void WebPlatform::finish(Screen& screen) {
    // A game that has ended leaves no journal, and its last screen is shown
    // even if the journal went on past it.
    replaying_.clear();
    tavik_web_journal_end();
    present(screen);
    tavik_web_finished();
}

}  // namespace tavik

// Called by the page for every keydown on the canvas; 1 when the game took it.
extern "C" EMSCRIPTEN_KEEPALIVE int tavik_web_key(const char* key, const char* code, int character,
                                                  int modifiers) {
    if (!tavik::active) return 0;
    return tavik::active->key_down(key, code, char32_t(character), unsigned(modifiers)) ? 1 : 0;
}

// Called by the page for a press of the primary mouse button or a tap on the
// canvas, at a pixel of its backing store; 1 when the game took it.
extern "C" EMSCRIPTEN_KEEPALIVE int tavik_web_click(int x, int y) {
    if (!tavik::active) return 0;
    return tavik::active->pointer_down(x, y) ? 1 : 0;
}

// Called by the page for a tap on one of its own keys, with the replay
// driver's token for the key; 1 when the game took it.
extern "C" EMSCRIPTEN_KEEPALIVE int tavik_web_token(const char* token) {
    if (!tavik::active) return 0;
    return tavik::active->token_down(token) ? 1 : 0;
}

// Called by the page whenever the frame it shows the picture in changes
// size: its width and height in device pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void tavik_web_view(int width, int height) {
    tavik::view().resize(width, height);
}
