#pragma once
// Replay scripts: the tokens a script is written in ("abc <Up> <Esc>
// <shot:x> <KP8> <CapsLock> <lt>" ...) and the steps they stand for.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input/keyboard.h"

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
// The longest shot name: NAME.png must fit a file name of 255 bytes.
inline constexpr size_t max_shot_name = 251;

// Parses replay-script tokens ("abc <Up> <Esc> <shot:x> <KP8> <CapsLock> <lt>"
// ...); returns false and sets `error` on a malformed token.
bool parse_script(std::string_view script, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace tavik
