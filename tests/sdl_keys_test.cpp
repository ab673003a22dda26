#include <gtest/gtest.h>

#include <optional>

#include "platform/sdl/keys/keys.h"
#include "sdl_keysym.h"

namespace tavik {
namespace {

using K = KeyPress::Kind;

std::optional<KeyPress> press(K kind, int code = 0, bool shift = false) {
    return KeyPress{kind, code, shift};
}

using testing::sdl_keysym;

// What a key-down in the window becomes; none is a key whose character comes
// as text input, or one the game never sees.
TEST(SdlKeys, KeyDownsAsThePressesTheGameTakes) {
    struct Case {
        const char* what;
        SDL_Keysym key;
        bool repeat;
        std::optional<KeyPress> expected;
    };
    const Case cases[] = {
        // Letters by the key the layout puts there, for the game's own Caps Lock.
        {"letter", sdl_keysym(SDL_SCANCODE_A, SDLK_a), false, press(K::letter, 'a')},
        {"shifted letter", sdl_keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), false,
         press(K::letter, 'a', true)},
        {"letter, host Caps Lock on", sdl_keysym(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS), false,
         press(K::letter, 'a')},
        {"letter of another layout", sdl_keysym(SDL_SCANCODE_Y, SDLK_z), false,
         press(K::letter, 'z')},
        {"held letter repeats", sdl_keysym(SDL_SCANCODE_Q, SDLK_q), true, press(K::letter, 'q')},
        // With Ctrl, Alt or AltGr the layout's text counts, not the letter key.
        {"Ctrl+letter", sdl_keysym(SDL_SCANCODE_R, SDLK_r, KMOD_LCTRL), false, std::nullopt},
        {"Alt+letter", sdl_keysym(SDL_SCANCODE_F, SDLK_f, KMOD_LALT), false, std::nullopt},
        {"AltGr+letter", sdl_keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_MODE), false, std::nullopt},
        // Characters other than letters come as text.
        {"digit", sdl_keysym(SDL_SCANCODE_1, SDLK_1), false, std::nullopt},
        {"space", sdl_keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), false, std::nullopt},
        // The cursor block and function keys as PC scan codes.
        {"up", sdl_keysym(SDL_SCANCODE_UP, SDLK_UP), false, press(K::extended, 72)},
        {"down", sdl_keysym(SDL_SCANCODE_DOWN, SDLK_DOWN), false, press(K::extended, 80)},
        {"left", sdl_keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), false, press(K::extended, 75)},
        {"right, held", sdl_keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT), true, press(K::extended, 77)},
        {"home", sdl_keysym(SDL_SCANCODE_HOME, SDLK_HOME), false, press(K::extended, 71)},
        {"end", sdl_keysym(SDL_SCANCODE_END, SDLK_END), false, press(K::extended, 79)},
        {"page up", sdl_keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), false, press(K::extended, 73)},
        {"page down", sdl_keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), false,
         press(K::extended, 81)},
        {"insert", sdl_keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), false, press(K::extended, 82)},
        {"delete", sdl_keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), false, press(K::extended, 83)},
        {"F1", sdl_keysym(SDL_SCANCODE_F1, SDLK_F1), false, press(K::extended, 59)},
        {"F5", sdl_keysym(SDL_SCANCODE_F5, SDLK_F5), false, press(K::extended, 63)},
        {"F10", sdl_keysym(SDL_SCANCODE_F10, SDLK_F10), false, press(K::extended, 68)},
        {"F12", sdl_keysym(SDL_SCANCODE_F12, SDLK_F12), false, press(K::extended, 134)},
        // Control codes.
        {"escape", sdl_keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), false, press(K::control, 27)},
        {"enter", sdl_keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), false, press(K::control, 13)},
        {"keypad enter", sdl_keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), false,
         press(K::control, 13)},
        {"tab", sdl_keysym(SDL_SCANCODE_TAB, SDLK_TAB), false, press(K::control, 9)},
        {"backspace", sdl_keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), false,
         press(K::control, 8)},
        // The keypad by place, whatever the host's Num Lock made of it.
        {"keypad 8, host Num Lock on", sdl_keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), false,
         press(K::keypad, '8')},
        {"keypad 8, host Num Lock off", sdl_keysym(SDL_SCANCODE_KP_8, SDLK_UP), false,
         press(K::keypad, '8')},
        {"keypad 0", sdl_keysym(SDL_SCANCODE_KP_0, SDLK_KP_0), false, press(K::keypad, '0')},
        {"keypad point", sdl_keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), false,
         press(K::keypad, '.')},
        {"keypad divide comes as text", sdl_keysym(SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), false,
         std::nullopt},
        // The locks toggle once per press.
        {"caps lock", sdl_keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), false, press(K::caps_lock)},
        {"num lock", sdl_keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), false,
         press(K::num_lock)},
        {"caps lock held", sdl_keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), true, std::nullopt},
        {"num lock held", sdl_keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), true,
         std::nullopt},
        // The window's own keys and modifiers alone.
        {"F11", sdl_keysym(SDL_SCANCODE_F11, SDLK_F11), false, std::nullopt},
        {"Alt+Enter", sdl_keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), false, std::nullopt},
        {"Alt+keypad enter", sdl_keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT), false,
         std::nullopt},
        {"shift alone", sdl_keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<KeyPress> got = key_press_of(c.key, c.repeat);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(int(got->kind), int(c.expected->kind));
        EXPECT_EQ(got->code, c.expected->code);
        EXPECT_EQ(got->shift, c.expected->shift);
    }
}

// Which keys the window keeps: the fullscreen keys switch it, modifiers and
// locks alone leave the closing screen up.
TEST(SdlKeys, WindowKeysAndModifiers) {
    EXPECT_TRUE(is_fullscreen_key(sdl_keysym(SDL_SCANCODE_F11, SDLK_F11)));
    EXPECT_TRUE(is_fullscreen_key(sdl_keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT)));
    EXPECT_TRUE(is_fullscreen_key(sdl_keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT)));
    EXPECT_FALSE(is_fullscreen_key(sdl_keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL)));
    EXPECT_FALSE(is_fullscreen_key(sdl_keysym(SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT)));

    for (const SDL_Scancode sc : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LALT,
                                  SDL_SCANCODE_RGUI, SDL_SCANCODE_MODE, SDL_SCANCODE_CAPSLOCK,
                                  SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK})
        EXPECT_TRUE(is_modifier(sc)) << sc;
    for (const SDL_Scancode sc :
         {SDL_SCANCODE_A, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_SPACE, SDL_SCANCODE_KP_0})
        EXPECT_FALSE(is_modifier(sc)) << sc;
}

}  // namespace
}  // namespace tavik
