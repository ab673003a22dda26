#pragma once
// The window backend: the screen in an SDL2 window, the keyboard's physical
// presses from SDL events. Only this directory knows SDL.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_options.h"
#include "platform/window_platform.h"

namespace tavik {

class SdlPlatform final : public WindowPlatform {
  public:
    explicit SdlPlatform(const WindowOptions& options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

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
