#pragma once
// An SDL key-down as the physical key press the keyboard layer takes: the
// keypad by its place (the game's own Num Lock decides what it gives), the
// cursor block and function keys as their PC scan codes, the letters by the
// key the layout puts there. Printable characters other than letters come
// from SDL's text input instead. Kept apart from the window so that the
// tables build and are tested without one.

#include <SDL_keyboard.h>

#include <optional>

#include "input/keyboard.h"

namespace tavik {

// Alt+Enter and F11 switch the window to fullscreen and back; the game
// never sees them.
bool is_fullscreen_key(const SDL_Keysym& key);

// A modifier or lock key, which alone does not dismiss the closing screen.
bool is_modifier(SDL_Scancode scancode);

// The press a key-down stands for; none for a key whose character (if any)
// comes as text input, for the fullscreen keys, and for a lock key held
// down and repeating.
std::optional<KeyPress> key_press_of(const SDL_Keysym& key, bool repeat);

}  // namespace tavik
