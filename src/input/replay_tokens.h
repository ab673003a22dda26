#pragma once
// The replay driver's tokens, both ways: the words a replay script, the
// page's own keys and its journal write key presses and clicks in ("a",
// "B", "<Up>", "<KP5>", "<lt>", "<CapsLock>", "<click:X,Y>"), and the
// <shot:NAME> that asks for the screen. One table and one reader, used by
// the replay script's parser and by the page.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/keyboard.h"

namespace tavik {

// What one token stands for.
struct ReplayToken {
    enum class Kind {
        press,  // a physical key press, `press`
        click,  // a pointer press at `click`
        shot,   // not a key: the screen as it is now, written under `shot_name`
    } kind = Kind::press;
    KeyPress press;
    Click click;
    std::string shot_name;
};

// The shot written when the script is used up or the program ends; no
// <shot:NAME> token may take its name.
inline constexpr std::string_view final_shot_name = "final";
// The longest shot name: NAME.png must fit a file name of 255 bytes.
inline constexpr size_t max_shot_name = 251;

// The screen a click lands on, pixels 0..639 by 0..479.
inline constexpr int click_width = 640, click_height = 480;

// One token: a named one ("<...>"), or a single character as typed (a
// lower-case letter is the letter key alone, an upper-case one Shift with
// it; other printable ASCII but "<" is itself). Nothing, with `error` set
// when given, for anything else.
std::optional<ReplayToken> read_replay_token(std::string_view token, std::string* error = nullptr);
// A word of a script, as white space separates them: a named token, or
// characters each typed as one. Appends what it stands for, or nothing and
// false (with `error` set when given) when any of it is malformed.
bool read_replay_word(std::string_view word, std::vector<ReplayToken>& tokens,
                      std::string* error = nullptr);

// The token of a press or a click, as the reader reads it back. A character
// outside printable ASCII has no token of its own: "~" stands for it, a key
// the game takes only as "a key" (the title, the solution panel) and passes
// over everywhere else, as it does that character.
std::string replay_token_of(const KeyPress& press);
std::string replay_token_of(const Click& click);

// Every named key token the reader knows ("<Up>" ... "<NumLock>", "<F1>"
// ... "<F12>", "<KP0>" ... "<KP9>", "<KP.>"), for the lists that must
// agree with it.
std::vector<std::string> named_key_tokens();

}  // namespace tavik
