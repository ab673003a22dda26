#pragma once
// An X key press as the physical key press the keyboard layer takes: the
// keypad by its place (the game's own Num Lock decides what it gives), the
// cursor block and function keys as their PC scan codes, the letters by the
// key the layout puts there. Printable characters other than letters come
// from the text the layout (and its input method) makes of the key instead.
// Kept apart from the window so that the tables build and are tested
// without a display.
//
// Keys are named by their key symbol on the key's first level in the
// current group: the symbol the key shows without Shift, whatever the host's
// own Num Lock or Caps Lock.

#include <optional>

#include "input/keyboard.h"

namespace tavik::x11 {

// The modifiers held with a key that matter to it.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altgr = false;  // the third level's shift, or the group switch
};

// Alt+Enter and F11 switch the window to fullscreen and back; the game
// never sees them.
bool is_fullscreen_key(unsigned long keysym, Modifiers held);

// A modifier or lock key, which alone does not dismiss the closing screen.
bool is_modifier(unsigned long keysym);

// The press a key stands for; none for a key whose character (if any) comes
// as text, for the fullscreen keys, and for a lock key held down and
// repeating.
std::optional<KeyPress> key_press_of(unsigned long keysym, Modifiers held, bool repeat);

// The character a key symbol types, for a display without an input method:
// Latin-1 symbols and those that name a Unicode code point; 0 for the rest
// (dead keys, function keys).
char32_t character_of(unsigned long keysym);

}  // namespace tavik::x11
