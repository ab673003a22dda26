#pragma once
// The headless backend: keys come from a script (script.h), screens go to a
// callback, and no time passes. Used by the replay driver and the tests.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "input/keyboard.h"
#include "platform/frame.h"
#include "platform/headless/script.h"
#include "platform/platform.h"
#include "platform/presenter.h"

namespace tavik {

class HeadlessPlatform final : public Platform {
  public:
    HeadlessPlatform();
    explicit HeadlessPlatform(std::vector<ScriptStep> steps);
    void append(std::vector<ScriptStep> steps);

    // The lock states the run starts with; the replay driver's defaults.
    LockState locks;
    LockState initial_locks() const override { return locks; }
    // What the game last said about the board (set_status), and every
    // change it told, in order.
    std::string status;
    std::vector<std::string> statuses;
    void set_status(std::string_view said) override {
        status = std::string(said);
        statuses.push_back(status);
    }
    // What the game said its screen is, each change once, in order.
    std::vector<ScreenSummary> summaries;
    void describe_screen(const ScreenSummary& summary) override {
        if (summaries.empty() || !(summaries.back() == summary)) summaries.push_back(summary);
    }
    // Called for <shot:NAME> and for "final".
    std::function<void(const std::string& name, const Screen& screen)> on_shot;
    // Thrown when the game reads the keyboard after the script is used up.
    struct ScriptEnded {};

    void finish(Screen& screen) override;

    // Steps not yet taken.
    size_t remaining() const { return steps_.size() - next_; }
    // Whether finish() ran (the program reached its last screen).
    bool finished() const { return finished_; }

    // From now on the screen is presented into a window of this size as the
    // window backend presents it, at the moments it would: before every
    // wait for a key or for time to pass (the first time complete), with
    // only what changed since the previous present. Each present is kept.
    // As in the window, a poll before the first frame finds no key.
    void show_in_window(int width, int height, ScaleMode mode = ScaleMode::sharp);
    struct Present {
        bool whole = false;
        std::vector<Rect> changed;  // picture rectangles, as the screen recorded them
        std::vector<Rect> sent;     // window rectangles drawn and sent
    };
    const std::vector<Present>& presents() const { return presents_; }
    // Called after each present, with the window as it then is.
    std::function<void(const Present&)> on_present;
    // The window's pixels, 0xFFRRGGBB, row by row.
    const std::vector<uint32_t>& window_pixels() const { return window_; }
    const Frame& frame() const { return presenter_.frame(); }

  protected:
    void present(Screen& screen) override;
    // The next scripted key, as if typed once the screen was shown.
    void take_events(Keyboard& keyboard, Screen& screen) override;
    void sleep(Keyboard& keyboard, Screen& screen,
               std::optional<std::chrono::milliseconds> limit) override;

  private:
    // Takes script steps until a key is queued or a close requested;
    // throws ScriptEnded when the script is used up.
    void feed(Keyboard& keyboard, Screen& screen);

    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    bool finished_ = false;

    bool windowed_ = false;
    int window_width_ = 0, window_height_ = 0;
    Presenter presenter_;
    std::vector<uint32_t> window_;
    std::vector<uint8_t> text_pixels_;
    std::vector<Present> presents_;
};

}  // namespace tavik
