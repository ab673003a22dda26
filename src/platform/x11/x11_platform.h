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

#include "platform/window_options.h"
#include "platform/window_platform.h"

namespace tavik {

class X11Platform final : public WindowPlatform {
  public:
    explicit X11Platform(const WindowOptions& options = {});
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    bool ok() const override;
    const std::string& error() const override;
    const std::string& notice() const override;
    LockState initial_locks() const override;
    void on_display_lost(std::function<int()> exit_status) override;
    void take_close_signals(std::function<int()> count) override;
    // Shown in the window's title.
    void set_status(std::string_view status) override;
    void finish(Screen& screen) override;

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
