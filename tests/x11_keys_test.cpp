#include <SDL_keyboard.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/sdl/keys/keys.h"
#include "platform/x11/keys/keys.h"
#include "sdl_keysym.h"

namespace tavik {
namespace {

using K = KeyPress::Kind;
using x11::Modifiers;

using testing::sdl_keysym;

constexpr Modifiers none{};
constexpr Modifiers shift{true, false, false, false};
constexpr Modifiers ctrl{false, true, false, false};
constexpr Modifiers alt{false, false, true, false};
constexpr Modifiers altgr{false, false, false, true};

void expect_same(const std::optional<KeyPress>& got, const std::optional<KeyPress>& expected) {
    ASSERT_EQ(got.has_value(), expected.has_value());
    if (!got) return;
    EXPECT_EQ(int(got->kind), int(expected->kind));
    EXPECT_EQ(got->code, expected->code);
    EXPECT_EQ(got->shift, expected->shift);
}

// The X window gives the game the presses the SDL window gives for the same
// physical key: one table for both backends' keys.
TEST(X11Keys, SameKeyPressesAsTheSdlWindow) {
    struct Case {
        const char* what;
        unsigned long keysym;
        Modifiers held;
        SDL_Keysym sdl;
        bool repeat;
    };
    const Case cases[] = {
        {"letter", XK_a, none, sdl_keysym(SDL_SCANCODE_A, SDLK_a), false},
        {"shifted letter", XK_a, shift, sdl_keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), false},
        {"letter of another layout", XK_z, none, sdl_keysym(SDL_SCANCODE_Y, SDLK_z), false},
        {"held letter repeats", XK_q, none, sdl_keysym(SDL_SCANCODE_Q, SDLK_q), true},
        {"Ctrl+letter", XK_r, ctrl, sdl_keysym(SDL_SCANCODE_R, SDLK_r, KMOD_LCTRL), false},
        {"Alt+letter", XK_f, alt, sdl_keysym(SDL_SCANCODE_F, SDLK_f, KMOD_LALT), false},
        {"AltGr+letter", XK_q, altgr, sdl_keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_MODE), false},
        {"digit", XK_1, none, sdl_keysym(SDL_SCANCODE_1, SDLK_1), false},
        {"space", XK_space, none, sdl_keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), false},
        {"up", XK_Up, none, sdl_keysym(SDL_SCANCODE_UP, SDLK_UP), false},
        {"down", XK_Down, none, sdl_keysym(SDL_SCANCODE_DOWN, SDLK_DOWN), false},
        {"left", XK_Left, none, sdl_keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), false},
        {"right, held", XK_Right, none, sdl_keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT), true},
        {"home", XK_Home, none, sdl_keysym(SDL_SCANCODE_HOME, SDLK_HOME), false},
        {"end", XK_End, none, sdl_keysym(SDL_SCANCODE_END, SDLK_END), false},
        {"page up", XK_Page_Up, none, sdl_keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), false},
        {"page down", XK_Page_Down, none, sdl_keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), false},
        {"insert", XK_Insert, none, sdl_keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), false},
        {"delete", XK_Delete, none, sdl_keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), false},
        {"F1", XK_F1, none, sdl_keysym(SDL_SCANCODE_F1, SDLK_F1), false},
        {"F5", XK_F5, none, sdl_keysym(SDL_SCANCODE_F5, SDLK_F5), false},
        {"F10", XK_F10, none, sdl_keysym(SDL_SCANCODE_F10, SDLK_F10), false},
        {"F12", XK_F12, none, sdl_keysym(SDL_SCANCODE_F12, SDLK_F12), false},
        {"escape", XK_Escape, none, sdl_keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), false},
        {"enter", XK_Return, none, sdl_keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), false},
        {"keypad enter", XK_KP_Enter, none, sdl_keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER),
         false},
        {"tab", XK_Tab, none, sdl_keysym(SDL_SCANCODE_TAB, SDLK_TAB), false},
        {"backspace", XK_BackSpace, none, sdl_keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
         false},
        // The keypad by place: either symbol of a keypad key is that key.
        {"keypad 8 as a digit", XK_KP_8, none, sdl_keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), false},
        {"keypad 8 as up", XK_KP_Up, none, sdl_keysym(SDL_SCANCODE_KP_8, SDLK_UP), false},
        {"keypad 6 as right", XK_KP_Right, none, sdl_keysym(SDL_SCANCODE_KP_6, SDLK_KP_6), false},
        {"keypad 5 as begin", XK_KP_Begin, none, sdl_keysym(SDL_SCANCODE_KP_5, SDLK_KP_5), false},
        {"keypad 0 as insert", XK_KP_Insert, none, sdl_keysym(SDL_SCANCODE_KP_0, SDLK_KP_0), false},
        {"keypad 9 as page up", XK_KP_Page_Up, none, sdl_keysym(SDL_SCANCODE_KP_9, SDLK_KP_9),
         false},
        {"keypad 3 as page down", XK_KP_Page_Down, none, sdl_keysym(SDL_SCANCODE_KP_3, SDLK_KP_3),
         false},
        {"keypad 1 as end", XK_KP_End, none, sdl_keysym(SDL_SCANCODE_KP_1, SDLK_KP_1), false},
        {"keypad 7 as home", XK_KP_Home, none, sdl_keysym(SDL_SCANCODE_KP_7, SDLK_KP_7), false},
        {"keypad point", XK_KP_Decimal, none, sdl_keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD),
         false},
        {"keypad point as delete", XK_KP_Delete, none,
         sdl_keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), false},
        {"keypad divide comes as text", XK_KP_Divide, none,
         sdl_keysym(SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), false},
        {"caps lock", XK_Caps_Lock, none, sdl_keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), false},
        {"num lock", XK_Num_Lock, none, sdl_keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR),
         false},
        {"caps lock held", XK_Caps_Lock, none, sdl_keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK),
         true},
        {"num lock held", XK_Num_Lock, none,
         sdl_keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), true},
        {"F11", XK_F11, none, sdl_keysym(SDL_SCANCODE_F11, SDLK_F11), false},
        {"Alt+Enter", XK_Return, alt, sdl_keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
         false},
        {"Alt+keypad enter", XK_KP_Enter, alt,
         sdl_keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT), false},
        {"shift alone", XK_Shift_L, shift,
         sdl_keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<KeyPress> sdl = key_press_of(c.sdl, c.repeat);
        expect_same(x11::key_press_of(c.keysym, c.held, c.repeat), sdl);
        EXPECT_EQ(x11::is_fullscreen_key(c.keysym, c.held), is_fullscreen_key(c.sdl));
        EXPECT_EQ(x11::is_modifier(c.keysym), is_modifier(c.sdl.scancode));
    }
}

// Keys with no place in the SDL table: the back tab Shift+Tab makes, and
// the modifiers the X keyboard maps have besides.
TEST(X11Keys, KeysOfTheXKeyboardMaps) {
    expect_same(x11::key_press_of(XK_ISO_Left_Tab, shift, false), KeyPress{K::control, 9});
    for (const unsigned long sym : {XK_ISO_Level3_Shift, XK_Mode_switch, XK_ISO_Level5_Shift,
                                    XK_ISO_Next_Group, XK_Super_L, XK_Scroll_Lock})
        EXPECT_TRUE(x11::is_modifier(sym)) << sym;
    for (const unsigned long sym : {XK_dead_acute, XK_Multi_key, XK_eacute, XK_Menu})
        EXPECT_FALSE(x11::is_modifier(sym)) << sym;
    // A dead key or a composed character is no press: it comes as text.
    EXPECT_FALSE(x11::key_press_of(XK_dead_acute, none, false));
    EXPECT_FALSE(x11::key_press_of(XK_eacute, none, false));
}

// The characters a key symbol types where there is no input method.
TEST(X11Keys, CharactersOfKeySymbols) {
    struct Case {
        unsigned long keysym;
        char32_t expected;
    };
    const Case cases[] = {
        {XK_space, U' '},
        {XK_asciitilde, U'~'},
        {XK_nobreakspace, 0xA0},
        {XK_eacute, U'é'},
        {XK_ydiaeresis, U'ÿ'},
        {0x010020AC, U'€'},
        {0x01000041, U'A'},
        {XK_dead_acute, 0},
        {XK_F1, 0},
        {XK_BackSpace, 0},
        {0x7F, 0},
        {0x0100009B, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(x11::character_of(c.keysym), c.expected) << std::hex << c.keysym;
}

}  // namespace
}  // namespace tavik
