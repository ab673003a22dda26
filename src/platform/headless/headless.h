#pragma once
// The headless backend: keys come from a script, screens go to a callback,
// and no time passes. Used by the replay driver and the tests.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "input/keyboard.h"
#include "platform/platform.h"

namespace tavik {

struct ScriptStep {
    enum class Kind {
        press,  // a physical key press
        click,  // a pointer press at `click`
        shot,   // write the screen as it is now under `shot_name`
        close,  // a close request (window close button, SIGINT); not a script token
    } kind = Kind::press;
    KeyPress key;
    Click click;
    std::string shot_name;
};

// The shot written when the script is used up or the program ends; no
// <shot:NAME> token may take its name.
inline constexpr std::string_view final_shot_name = "final";

// Parses replay-script tokens ("abc <Up> <Esc> <shot:x> <KP8> <CapsLock> <lt>"
// ...); returns false and sets `error` on a malformed token.
bool parse_script(std::string_view script, std::vector<ScriptStep>& steps, std::string& error);

class HeadlessPlatform final : public Platform {
  public:
    HeadlessPlatform();
    explicit HeadlessPlatform(std::vector<ScriptStep> steps);
    void append(std::vector<ScriptStep> steps);

    // The lock states the run starts with; the replay driver's defaults.
    LockState locks;
    LockState initial_locks() const override { return locks; }
    // Called for <shot:NAME> and for "final".
    std::function<void(const std::string& name, const Screen& screen)> on_shot;
    // Thrown when the game reads the keyboard after the script is used up.
    struct ScriptEnded {};

    void pump(Keyboard& keyboard, const Screen& screen) override;
    void wait_for_key(Keyboard& keyboard, const Screen& screen) override;
    void pause(std::chrono::milliseconds duration, Keyboard& keyboard,
               const Screen& screen) override;
    void finish(const Screen& screen) override;

    // Steps not yet taken.
    size_t remaining() const { return steps_.size() - next_; }
    // Whether finish() ran (the program reached its last screen).
    bool finished() const { return finished_; }

  private:
    // Takes script steps until one key is queued; throws ScriptEnded when
    // the script is used up.
    void feed(Keyboard& keyboard, const Screen& screen);

    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    bool finished_ = false;
};

}  // namespace tavik
