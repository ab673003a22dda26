#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <array>

#include "platform/web/browser.h"
#include "platform/web/keys.h"
#include "screen/picture.h"

namespace tavik {

namespace {

// The backend the page's key events go to; there is one at a time.
WebPlatform* active = nullptr;

constexpr int until_input = -1;

}  // namespace

WebPlatform::WebPlatform() {
    active = this;
    tavik_web_start();
}

WebPlatform::~WebPlatform() {
    if (active == this) active = nullptr;
}

bool WebPlatform::key_down(std::string_view key, std::string_view code, char32_t character,
                           unsigned modifiers) {
    const std::optional<KeyPress> press = key_press_of(key, code, character, modifiers);
    if (!press) return false;
    presses_.push_back(*press);
    return true;
}

void WebPlatform::present(const Screen& screen) {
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
    const IndexedPicture picture = picture_of(screen, text_pixels_);
    rgba_.resize(size_t(picture.width) * size_t(picture.height));
    for (size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = rgba_of[picture.pixels[i] & 0x0F];
    presented_mode_ = screen.state().mode;
    presented_generation_ = screen.generation();
    tavik_web_present(reinterpret_cast<const uint8_t*>(rgba_.data()), picture.width, picture.height,
                      presented_mode_ == Mode::text ? 1 : 0);
}

void WebPlatform::present_if_changed(const Screen& screen) {
    if (screen.generation() != presented_generation_ || screen.state().mode != presented_mode_)
        present(screen);
}

void WebPlatform::deliver(Keyboard& keyboard) {
    for (; !presses_.empty(); presses_.pop_front()) keyboard.press(presses_.front());
}

void WebPlatform::wait_for_input(Keyboard& keyboard, const Screen& screen) {
    while (!keyboard.has_pending() && !close_requested()) {
        present_if_changed(screen);
        tavik_web_sleep(until_input);
        deliver(keyboard);
    }
    honour_close(keyboard);
}

void WebPlatform::pump(Keyboard& keyboard, const Screen& screen) {
    present_if_changed(screen);
    deliver(keyboard);
    honour_close(keyboard);
    if (keyboard.has_pending()) {
        idle_polls_ = 0;
        return;
    }
    // The key loop polls without end and has nothing else to do: the second
    // empty poll in a row gives the tab back until a key comes.
    if (++idle_polls_ < 2) return;
    wait_for_input(keyboard, screen);
}

void WebPlatform::wait_for_key(Keyboard& keyboard, const Screen& screen) {
    idle_polls_ = 0;
    present_if_changed(screen);
    deliver(keyboard);
    honour_close(keyboard);
    wait_for_input(keyboard, screen);
}

void WebPlatform::pause(std::chrono::milliseconds duration, Keyboard& keyboard,
                        const Screen& screen) {
    idle_polls_ = 0;
    present_if_changed(screen);
    deliver(keyboard);
    // A key that is already there, or one that comes meanwhile, ends the
    // pause at once.
    if (keyboard.has_pending_key() || close_requested()) return;
    tavik_web_sleep(int(duration.count()));
    deliver(keyboard);
}

void WebPlatform::finish(const Screen& screen) {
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
