#pragma once
// The window backend on Linux and the other X11 systems: the screen in an
// X window whose pixels are shared with the X server (MIT-SHM; sent over
// the connection where the server is on another machine), the keyboard's
// physical presses from the X key events and the text the layout and its
// input method make of them. Only this directory knows X11.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/window_options.h"

namespace tavik {

class X11Platform final : public Platform {
  public:
    explicit X11Platform(const WindowOptions& options = {});
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    // False when no window could be opened; `error()` says why: the display
    // that was missing or refused it.
    bool ok() const;
    const std::string& error() const;
    // One line for the player on how the window started (a scale lowered to
    // fit the display), or "".
    const std::string& notice() const;
    LockState initial_locks() const override;
    // Should the connection to the display break, nothing more can be
    // shown or read: the program ends on the spot with the status this
    // returns (it may say on the way what the user must know).
    void on_display_lost(std::function<int()> exit_status);
    // Shown in the window's title.
    void set_status(std::string_view status) override;

    void finish(Screen& screen) override;

    // Close requests from outside the window (signals): `count` says how
    // many came since it was last called. The window asks it whenever it
    // wakes; a signal ends the window's sleep.
    void take_close_signals(std::function<int()> count);

  protected:
    void present(Screen& screen) override;
    void take_events(Keyboard& keyboard, Screen& screen) override;
    void sleep(Keyboard& keyboard, Screen& screen,
               std::optional<std::chrono::milliseconds> limit) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavik
