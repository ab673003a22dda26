#pragma once
// The browser backend: the screen in the page's canvas, key presses from its
// keydown events, time from the browser's timers. Every wait suspends the
// program and hands the tab back to the browser until a key or a timer wakes
// it again, so a waiting game costs the tab nothing. Only this directory
// knows the browser.

#include <chrono>
#include <cstdint>
#include <deque>
#include <limits>
#include <string_view>
#include <vector>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace tavik {

class WebPlatform final : public Platform {
  public:
    // Takes the page's key events from now on.
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // A page cannot read the keyboard's locks: Num Lock on, Caps Lock off.
    LockState initial_locks() const override { return {true, false}; }

    void pump(Keyboard& keyboard, const Screen& screen) override;
    void wait_for_key(Keyboard& keyboard, const Screen& screen) override;
    void pause(std::chrono::milliseconds duration, Keyboard& keyboard,
               const Screen& screen) override;
    // Leaves the last screen on the canvas and tells the page the program
    // has ended; the page offers a new start.
    void finish(const Screen& screen) override;

    // A keydown from the page. True when it is a key for the game, which the
    // page then keeps from the browser (no scrolling, no shortcut).
    bool key_down(std::string_view key, std::string_view code, char32_t character,
                  unsigned modifiers);

  private:
    void present(const Screen& screen);
    void present_if_changed(const Screen& screen);
    // Moves the presses that came since the last call into the keyboard.
    void deliver(Keyboard& keyboard);
    // Hands the tab back until a key comes.
    void wait_for_input(Keyboard& keyboard, const Screen& screen);

    // Presses from the page not yet delivered. Pointer presses will join
    // them here.
    std::deque<KeyPress> presses_;
    uint64_t presented_generation_ = std::numeric_limits<uint64_t>::max();
    Mode presented_mode_ = Mode::graphics;
    std::vector<uint32_t> rgba_;  // the picture as the canvas takes it
    std::vector<uint8_t> text_pixels_;
    // Empty polls in a row with nothing else done between them: from the
    // second on, the game is idle in its key loop and may be suspended.
    int idle_polls_ = 0;
};

}  // namespace tavik
