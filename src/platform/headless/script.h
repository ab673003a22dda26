#pragma once
// Replay scripts: the tokens a script is written in ("abc <Up> <Esc>
// <shot:x> <KP8> <CapsLock> <lt>" ...) and the steps they stand for.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input/keyboard.h"
#include "input/replay_tokens.h"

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

// Parses replay-script tokens ("abc <Up> <Esc> <shot:x> <KP8> <CapsLock> <lt>"
// ..., input/replay_tokens.h reads each); returns false and sets `error` on
// a malformed token, taking no step of the script.
bool parse_script(std::string_view script, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace tavik
