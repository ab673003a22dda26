#include "platform/x11/keys/keys.h"

#include <X11/keysym.h>

namespace tavik::x11 {

namespace {

using K = KeyPress::Kind;

struct Named {
    unsigned long keysym;
    K kind;
    int code;
};

// Keys by what their first level shows; a keypad key is found by either of
// its symbols, as keyboard maps put one or the other first.
constexpr Named named[] = {
    // The keypad, whatever the host's own Num Lock made of it.
    {XK_KP_0, K::keypad, '0'},
    {XK_KP_Insert, K::keypad, '0'},
    {XK_KP_1, K::keypad, '1'},
    {XK_KP_End, K::keypad, '1'},
    {XK_KP_2, K::keypad, '2'},
    {XK_KP_Down, K::keypad, '2'},
    {XK_KP_3, K::keypad, '3'},
    {XK_KP_Page_Down, K::keypad, '3'},
    {XK_KP_4, K::keypad, '4'},
    {XK_KP_Left, K::keypad, '4'},
    {XK_KP_5, K::keypad, '5'},
    {XK_KP_Begin, K::keypad, '5'},
    {XK_KP_6, K::keypad, '6'},
    {XK_KP_Right, K::keypad, '6'},
    {XK_KP_7, K::keypad, '7'},
    {XK_KP_Home, K::keypad, '7'},
    {XK_KP_8, K::keypad, '8'},
    {XK_KP_Up, K::keypad, '8'},
    {XK_KP_9, K::keypad, '9'},
    {XK_KP_Page_Up, K::keypad, '9'},
    {XK_KP_Decimal, K::keypad, '.'},
    {XK_KP_Delete, K::keypad, '.'},
    {XK_KP_Separator, K::keypad, '.'},
    // Keys with a control code.
    {XK_Escape, K::control, 27},
    {XK_Return, K::control, 13},
    {XK_KP_Enter, K::control, 13},
    {XK_Tab, K::control, 9},
    {XK_ISO_Left_Tab, K::control, 9},
    {XK_BackSpace, K::control, 8},
    // Keys without a character code.
    {XK_Up, K::extended, scan_code::up},
    {XK_Down, K::extended, scan_code::down},
    {XK_Left, K::extended, scan_code::left},
    {XK_Right, K::extended, scan_code::right},
    {XK_Home, K::extended, scan_code::home},
    {XK_End, K::extended, scan_code::end},
    {XK_Page_Up, K::extended, scan_code::page_up},
    {XK_Page_Down, K::extended, scan_code::page_down},
    {XK_Insert, K::extended, scan_code::insert},
    {XK_Delete, K::extended, scan_code::del},
    {XK_F1, K::extended, scan_code::f1},
    {XK_F2, K::extended, scan_code::f1 + 1},
    {XK_F3, K::extended, scan_code::f1 + 2},
    {XK_F4, K::extended, scan_code::f1 + 3},
    {XK_F5, K::extended, scan_code::f1 + 4},
    {XK_F6, K::extended, scan_code::f1 + 5},
    {XK_F7, K::extended, scan_code::f1 + 6},
    {XK_F8, K::extended, scan_code::f1 + 7},
    {XK_F9, K::extended, scan_code::f1 + 8},
    {XK_F10, K::extended, scan_code::f1 + 9},
    {XK_F12, K::extended, scan_code::f12},
    // The lock keys the game keeps its own state of.
    {XK_Caps_Lock, K::caps_lock, 0},
    {XK_Num_Lock, K::num_lock, 0},
};

}  // namespace

bool is_fullscreen_key(unsigned long keysym, Modifiers held) {
    return keysym == XK_F11 || ((keysym == XK_Return || keysym == XK_KP_Enter) && held.alt);
}

bool is_modifier(unsigned long keysym) {
    return (keysym >= XK_Shift_L && keysym <= XK_Hyper_R) || keysym == XK_Mode_switch ||
           (keysym >= XK_ISO_Lock && keysym <= XK_ISO_Last_Group_Lock) ||
           (keysym >= XK_ISO_Level5_Shift && keysym <= XK_ISO_Level5_Lock) ||
           keysym == XK_Num_Lock || keysym == XK_Scroll_Lock;
}

std::optional<KeyPress> key_press_of(unsigned long keysym, Modifiers held, bool repeat) {
    if (is_fullscreen_key(keysym, held)) return std::nullopt;
    for (const Named& n : named) {
        if (n.keysym != keysym) continue;
        // A lock key toggles once however long it is held.
        if ((n.kind == K::caps_lock || n.kind == K::num_lock) && repeat) return std::nullopt;
        return KeyPress{n.kind, n.code};
    }
    // Letters go through the keyboard layer's own Caps Lock; with Ctrl, Alt
    // or AltGr held the layout's text (if any) is what counts.
    if (keysym >= XK_a && keysym <= XK_z && !(held.ctrl || held.alt || held.altgr))
        return KeyPress{K::letter, int(keysym), held.shift};
    return std::nullopt;
}

char32_t character_of(unsigned long keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return char32_t(keysym);
    // A symbol made of a code point: 0x01000000 above it; no control codes.
    if (keysym < 0x01000020 || keysym > 0x0110FFFF) return 0;
    const auto cp = char32_t(keysym - 0x01000000);
    return cp >= 0x7F && cp < 0xA0 ? 0 : cp;
}

}  // namespace tavik::x11
