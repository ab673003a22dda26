#pragma once
// The browser backend: the screen in the page's canvas, key presses from its
// keydown events, clicks from its mouse and touch events, time from the
// browser's timers. Every wait suspends the program and hands the tab back
// to the browser until a key, a click or a timer wakes it again, so a
// waiting game costs the tab nothing. Only this directory knows the browser.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/fifo.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace tavik {

class WebPlatform final : public Platform {
  public:
    // Takes the page's key events from now on.
    WebPlatform();
    ~WebPlatform() override;
    // Before the game starts: the keys and clicks the page's journal kept of
    // a game of `puzzle` in progress (a reload, a tab closed) are delivered
    // first, each once the game has taken the one before, as the replay
    // driver delivers its script, with no time passing and nothing drawn
    // until the last; the game is back on the screen it was left on. Every
    // press after them goes into the journal as it is delivered.
    void resume(std::string_view puzzle);
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // A page cannot read the keyboard's locks: Num Lock on, Caps Lock off.
    LockState initial_locks() const override { return {true, false}; }

    // Leaves the last screen on the canvas and tells the page the program
    // has ended; the page offers a new start.
    void finish(Screen& screen) override;
    // On the page's status line.
    void set_status(std::string_view status) override;
    // To the page, which offers the keys that screen takes and says it in
    // text for screen readers; each change once.
    void describe_screen(const ScreenSummary& summary) override;

    // A keydown from the page. True when it is a key for the game, which the
    // page then keeps from the browser (no scrolling, no shortcut).
    bool key_down(std::string_view key, std::string_view code, char32_t character,
                  unsigned modifiers);
    // A press of the primary button or a tap at pixel (x, y) of the canvas's
    // backing store. True when it lands on the graphics screen, which takes
    // it as a click; the text screen has nothing to click.
    bool pointer_down(int x, int y);
    // A key of the page's own (an on-screen key), as the replay driver's
    // token for it. True when it is a key: a click or no token is none.
    bool token_down(std::string_view token);

  protected:
    // Puts on the canvas what changed since the last time: all of it when
    // the picture's size changed (the first time, a change of mode).
    void present(Screen& screen) override;
    void take_events(Keyboard& keyboard, Screen& screen) override;
    // Hands the tab back until a key or a click comes (with a limit: until a
    // key comes or the time is up).
    void sleep(Keyboard& keyboard, Screen& screen,
               std::optional<std::chrono::milliseconds> limit) override;

  private:
    // Moves the presses that came since the last call into the keyboard,
    // writing each in the journal; while the journal is played again, its
    // next press instead.
    void deliver(Keyboard& keyboard);
    // Whether the journal is being played again.
    bool replaying() const { return !replaying_.empty(); }

    // Presses from the page not yet delivered, keys and clicks in turn.
    Fifo<std::variant<KeyPress, Click>> presses_;
    // The journal's presses not yet played again.
    Fifo<std::variant<KeyPress, Click>> replaying_;
    // The size of the picture the 1:1 canvas shows (none yet: 0 x 0).
    int presented_width_ = 0, presented_height_ = 0;
    Mode presented_mode_ = Mode::graphics;
    std::vector<uint8_t> text_pixels_;
    // The rectangles of one present, each as it changed.
    std::vector<Rect> changed_;
    // What the page was last told of the screen.
    std::optional<ScreenSummary> described_;
};

}  // namespace tavik
