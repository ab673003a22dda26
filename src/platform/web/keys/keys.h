#pragma once
// A browser's keydown as the physical key press the keyboard layer takes.
// Printable characters come as the layout produces them (the event's `key`),
// the cursor block and function keys as their PC scan codes, and the keypad
// by its place (the event's `code`), so that the game's own Num Lock decides
// what it gives. Kept apart from the browser itself so that the table can be
// read and tested anywhere.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "input/keyboard.h"
#include "input/replay_tokens.h"

namespace tavik {

// The modifier state of a keydown, as bits.
namespace key_modifier {
inline constexpr unsigned shift = 1, ctrl = 2, alt = 4, meta = 8;
inline constexpr unsigned alt_graph = 16;  // AltGr held: the layout's third level
inline constexpr unsigned repeat = 32;     // the key is held and repeating
}  // namespace key_modifier

// The press a keydown stands for. `character` is the code point of `key`
// when it is a single character, 0 otherwise. None for a key the game never
// sees: a modifier alone, a dead key or a composition, F11 (the browser's
// fullscreen), and every Ctrl, Alt or Meta combination, which stays the
// browser's.
std::optional<KeyPress> key_press_of(std::string_view key, std::string_view code,
                                     char32_t character, unsigned modifiers);

// The journal keeps the game's input as replay tokens (replay_token_of,
// input/replay_tokens.h), so that the replay driver given them plays the
// same game. A press or a click read back from its token, as the replay
// driver reads it (shots aside); none for anything else.
std::optional<std::variant<KeyPress, Click>> press_of_token(std::string_view token);

}  // namespace tavik
