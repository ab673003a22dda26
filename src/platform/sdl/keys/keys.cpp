#include "platform/sdl/keys/keys.h"

namespace tavik {

namespace {

using K = KeyPress::Kind;

struct Named {
    SDL_Scancode scancode;
    K kind;
    int code;
};

// Keys by place; each scan code stands once.
constexpr Named named[] = {
    // The keypad, whatever the host's own Num Lock made of it.
    {SDL_SCANCODE_KP_0, K::keypad, '0'},
    {SDL_SCANCODE_KP_1, K::keypad, '1'},
    {SDL_SCANCODE_KP_2, K::keypad, '2'},
    {SDL_SCANCODE_KP_3, K::keypad, '3'},
    {SDL_SCANCODE_KP_4, K::keypad, '4'},
    {SDL_SCANCODE_KP_5, K::keypad, '5'},
    {SDL_SCANCODE_KP_6, K::keypad, '6'},
    {SDL_SCANCODE_KP_7, K::keypad, '7'},
    {SDL_SCANCODE_KP_8, K::keypad, '8'},
    {SDL_SCANCODE_KP_9, K::keypad, '9'},
    {SDL_SCANCODE_KP_PERIOD, K::keypad, '.'},
    // Keys with a control code.
    {SDL_SCANCODE_ESCAPE, K::control, 27},
    {SDL_SCANCODE_RETURN, K::control, 13},
    {SDL_SCANCODE_KP_ENTER, K::control, 13},
    {SDL_SCANCODE_TAB, K::control, 9},
    {SDL_SCANCODE_BACKSPACE, K::control, 8},
    // Keys without a character code.
    {SDL_SCANCODE_UP, K::extended, scan_code::up},
    {SDL_SCANCODE_DOWN, K::extended, scan_code::down},
    {SDL_SCANCODE_LEFT, K::extended, scan_code::left},
    {SDL_SCANCODE_RIGHT, K::extended, scan_code::right},
    {SDL_SCANCODE_HOME, K::extended, scan_code::home},
    {SDL_SCANCODE_END, K::extended, scan_code::end},
    {SDL_SCANCODE_PAGEUP, K::extended, scan_code::page_up},
    {SDL_SCANCODE_PAGEDOWN, K::extended, scan_code::page_down},
    {SDL_SCANCODE_INSERT, K::extended, scan_code::insert},
    {SDL_SCANCODE_DELETE, K::extended, scan_code::del},
    {SDL_SCANCODE_F1, K::extended, scan_code::f1},
    {SDL_SCANCODE_F2, K::extended, scan_code::f1 + 1},
    {SDL_SCANCODE_F3, K::extended, scan_code::f1 + 2},
    {SDL_SCANCODE_F4, K::extended, scan_code::f1 + 3},
    {SDL_SCANCODE_F5, K::extended, scan_code::f1 + 4},
    {SDL_SCANCODE_F6, K::extended, scan_code::f1 + 5},
    {SDL_SCANCODE_F7, K::extended, scan_code::f1 + 6},
    {SDL_SCANCODE_F8, K::extended, scan_code::f1 + 7},
    {SDL_SCANCODE_F9, K::extended, scan_code::f1 + 8},
    {SDL_SCANCODE_F10, K::extended, scan_code::f1 + 9},
    {SDL_SCANCODE_F12, K::extended, scan_code::f12},
    // The lock keys the game keeps its own state of.
    {SDL_SCANCODE_CAPSLOCK, K::caps_lock, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, K::num_lock, 0},
};

}  // namespace

bool is_fullscreen_key(const SDL_Keysym& key) {
    const SDL_Scancode sc = key.scancode;
    return sc == SDL_SCANCODE_F11 ||
           ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT));
}

bool is_modifier(SDL_Scancode sc) {
    return (sc >= SDL_SCANCODE_LCTRL && sc <= SDL_SCANCODE_RGUI) || sc == SDL_SCANCODE_MODE ||
           sc == SDL_SCANCODE_CAPSLOCK || sc == SDL_SCANCODE_NUMLOCKCLEAR ||
           sc == SDL_SCANCODE_SCROLLLOCK;
}

std::optional<KeyPress> key_press_of(const SDL_Keysym& key, bool repeat) {
    if (is_fullscreen_key(key)) return std::nullopt;
    for (const Named& n : named) {
        if (n.scancode != key.scancode) continue;
        // A lock key toggles once however long it is held.
        if ((n.kind == K::caps_lock || n.kind == K::num_lock) && repeat) return std::nullopt;
        return KeyPress{n.kind, n.code};
    }
    // Letters go through the keyboard layer's own Caps Lock; with Ctrl, Alt
    // or AltGr held the layout's text (if any) is what counts.
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z && !(key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_MODE)))
        return KeyPress{K::letter, int(sym), (key.mod & KMOD_SHIFT) != 0};
    return std::nullopt;
}

}  // namespace tavik
