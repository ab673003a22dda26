#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/web/keys.h"

namespace tavik {
namespace {

using K = KeyPress::Kind;
namespace m = key_modifier;

struct Case {
    const char* what;
    std::string key, code;
    char32_t character;
    unsigned modifiers;
    std::optional<KeyPress> expected;
};

std::optional<KeyPress> press(K kind, int code = 0, bool shift = false) {
    return KeyPress{kind, code, shift};
}

// What a keydown's key, code and modifiers become; none is a key left to the browser.
TEST(WebKeys, KeydownsAsThePressesTheWindowDelivers) {
    const Case cases[] = {
        // Letters go to the game's Caps Lock: the host's shows only in the case of `key`.
        {"letter", "a", "KeyA", 'a', 0, press(K::letter, 'a')},
        {"shifted letter", "A", "KeyA", 'A', m::shift, press(K::letter, 'a', true)},
        {"letter, host Caps Lock on", "A", "KeyA", 'A', 0, press(K::letter, 'a')},
        {"shifted letter, host Caps Lock on", "a", "KeyA", 'a', m::shift,
         press(K::letter, 'a', true)},
        {"letter of another layout", "z", "KeyY", 'z', 0, press(K::letter, 'z')},
        // Characters as the layout produces them, in code page 437.
        {"space", " ", "Space", ' ', 0, press(K::character, ' ')},
        {"backslash", "\\", "Backslash", '\\', 0, press(K::character, '\\')},
        {"slash", "/", "Slash", '/', 0, press(K::character, '/')},
        {"shifted digit", "!", "Digit1", '!', m::shift, press(K::character, '!')},
        {"accented letter", "\xC3\xA9", "KeyE", 0xE9, 0, press(K::character, 130)},
        {"no code page 437 form", "\xE2\x82\xAC", "KeyE", 0x20AC, 0, std::nullopt},
        {"AltGr character", "@", "KeyQ", '@', m::ctrl | m::alt | m::alt_graph,
         press(K::character, '@')},
        // The cursor block and function keys as PC scan codes; held keys repeat.
        {"up", "ArrowUp", "ArrowUp", 0, 0, press(K::extended, 72)},
        {"down", "ArrowDown", "ArrowDown", 0, 0, press(K::extended, 80)},
        {"left", "ArrowLeft", "ArrowLeft", 0, 0, press(K::extended, 75)},
        {"right, held", "ArrowRight", "ArrowRight", 0, m::repeat, press(K::extended, 77)},
        {"shifted right", "ArrowRight", "ArrowRight", 0, m::shift, press(K::extended, 77)},
        {"home", "Home", "Home", 0, 0, press(K::extended, 71)},
        {"end", "End", "End", 0, 0, press(K::extended, 79)},
        {"page up", "PageUp", "PageUp", 0, 0, press(K::extended, 73)},
        {"page down", "PageDown", "PageDown", 0, 0, press(K::extended, 81)},
        {"insert", "Insert", "Insert", 0, 0, press(K::extended, 82)},
        {"delete", "Delete", "Delete", 0, 0, press(K::extended, 83)},
        {"F1", "F1", "F1", 0, 0, press(K::extended, 59)},
        {"F10", "F10", "F10", 0, 0, press(K::extended, 68)},
        {"F12", "F12", "F12", 0, 0, press(K::extended, 134)},
        {"F11 is the browser's fullscreen", "F11", "F11", 0, 0, std::nullopt},
        {"escape", "Escape", "Escape", 0, 0, press(K::control, 27)},
        {"enter", "Enter", "Enter", 0, 0, press(K::control, 13)},
        {"tab", "Tab", "Tab", 0, 0, press(K::control, 9)},
        {"backspace", "Backspace", "Backspace", 0, 0, press(K::control, 8)},
        // The keypad by place, for the game's own Num Lock, whatever the host's made of it.
        {"keypad 8, host Num Lock on", "8", "Numpad8", '8', 0, press(K::keypad, '8')},
        {"keypad 8, host Num Lock off", "ArrowUp", "Numpad8", 0, 0, press(K::keypad, '8')},
        {"keypad 0", "Insert", "Numpad0", 0, 0, press(K::keypad, '0')},
        {"keypad point", "Delete", "NumpadDecimal", 0, 0, press(K::keypad, '.')},
        {"keypad enter", "Enter", "NumpadEnter", 0, 0, press(K::control, 13)},
        {"keypad divide", "/", "NumpadDivide", '/', 0, press(K::character, '/')},
        // The locks toggle once per press.
        {"caps lock", "CapsLock", "CapsLock", 0, 0, press(K::caps_lock)},
        {"num lock", "NumLock", "NumLock", 0, 0, press(K::num_lock)},
        {"caps lock held", "CapsLock", "CapsLock", 0, m::repeat, std::nullopt},
        // Browser shortcuts stay the browser's; modifiers and dead keys alone are nothing.
        {"Ctrl+letter", "r", "KeyR", 'r', m::ctrl, std::nullopt},
        {"Alt+letter", "f", "KeyF", 'f', m::alt, std::nullopt},
        {"Meta+letter", "l", "KeyL", 'l', m::meta, std::nullopt},
        {"Alt+arrow", "ArrowLeft", "ArrowLeft", 0, m::alt, std::nullopt},
        {"Ctrl+keypad", "8", "Numpad8", '8', m::ctrl, std::nullopt},
        {"Ctrl+escape", "Escape", "Escape", 0, m::ctrl, std::nullopt},
        {"shift alone", "Shift", "ShiftLeft", 0, m::shift, std::nullopt},
        {"dead key", "Dead", "Quote", 0, 0, std::nullopt},
        {"unknown key", "Unidentified", "", 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<KeyPress> got = key_press_of(c.key, c.code, c.character, c.modifiers);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(int(got->kind), int(c.expected->kind));
        EXPECT_EQ(got->code, c.expected->code);
        EXPECT_EQ(got->shift, c.expected->shift);
    }
}

}  // namespace
}  // namespace tavik
