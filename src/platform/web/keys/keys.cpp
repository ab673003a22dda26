#include "platform/web/keys/keys.h"

#include "screen/cp437.h"

namespace tavik {

namespace {

using K = KeyPress::Kind;

struct Named {
    std::string_view name;
    K kind;
    int code;
};

// The keypad by place, whatever the host's own Num Lock made of it.
constexpr Named keypad[] = {
    {"Numpad0", K::keypad, '0'}, {"Numpad1", K::keypad, '1'},       {"Numpad2", K::keypad, '2'},
    {"Numpad3", K::keypad, '3'}, {"Numpad4", K::keypad, '4'},       {"Numpad5", K::keypad, '5'},
    {"Numpad6", K::keypad, '6'}, {"Numpad7", K::keypad, '7'},       {"Numpad8", K::keypad, '8'},
    {"Numpad9", K::keypad, '9'}, {"NumpadDecimal", K::keypad, '.'}, {"NumpadEnter", K::control, 13},
};

// Keys without a character, by the name the layout gives them.
constexpr Named named[] = {
    {"ArrowUp", K::extended, scan_code::up},
    {"ArrowDown", K::extended, scan_code::down},
    {"ArrowLeft", K::extended, scan_code::left},
    {"ArrowRight", K::extended, scan_code::right},
    {"Home", K::extended, scan_code::home},
    {"End", K::extended, scan_code::end},
    {"PageUp", K::extended, scan_code::page_up},
    {"PageDown", K::extended, scan_code::page_down},
    {"Insert", K::extended, scan_code::insert},
    {"Delete", K::extended, scan_code::del},
    {"F1", K::extended, scan_code::f1},
    {"F2", K::extended, scan_code::f1 + 1},
    {"F3", K::extended, scan_code::f1 + 2},
    {"F4", K::extended, scan_code::f1 + 3},
    {"F5", K::extended, scan_code::f1 + 4},
    {"F6", K::extended, scan_code::f1 + 5},
    {"F7", K::extended, scan_code::f1 + 6},
    {"F8", K::extended, scan_code::f1 + 7},
    {"F9", K::extended, scan_code::f1 + 8},
    {"F10", K::extended, scan_code::f1 + 9},
    // F11 stays the browser's fullscreen, as the window keeps it for its own.
    {"F12", K::extended, scan_code::f12},
    {"Escape", K::control, 27},
    {"Enter", K::control, 13},
    {"Tab", K::control, 9},
    {"Backspace", K::control, 8},
};

std::optional<KeyPress> find(const auto& table, std::string_view name) {
    for (const Named& n : table)
        if (n.name == name) return KeyPress{n.kind, n.code};
    return std::nullopt;
}

}  // namespace

std::optional<std::variant<KeyPress, Click>> press_of_token(std::string_view token) {
    const std::optional<ReplayToken> read = read_replay_token(token);
    if (!read) return std::nullopt;
    switch (read->kind) {
        case ReplayToken::Kind::press:
            return read->press;
        case ReplayToken::Kind::click:
            return read->click;
        case ReplayToken::Kind::shot:
            break;  // the driver's, not a key
    }
    return std::nullopt;
}

std::optional<KeyPress> key_press_of(std::string_view key, std::string_view code,
                                     char32_t character, unsigned modifiers) {
    using namespace key_modifier;
    // The locks toggle once per press, held or not.
    if (key == "CapsLock" || key == "NumLock") {
        if (modifiers & repeat) return std::nullopt;
        return KeyPress{key == "CapsLock" ? K::caps_lock : K::num_lock};
    }
    // AltGr reports itself as Ctrl and Alt on some systems; what it types is
    // a character all the same.
    const bool third_level = (modifiers & alt_graph) && character != 0;
    if ((modifiers & (ctrl | alt | meta)) && !third_level) return std::nullopt;

    if (auto press = find(keypad, code)) return press;
    if (auto press = find(named, key)) return press;
    // Letters go through the keyboard layer's Caps Lock, not the host's.
    if (character >= 'a' && character <= 'z')
        return KeyPress{K::letter, int(character), (modifiers & shift) != 0};
    if (character >= 'A' && character <= 'Z')
        return KeyPress{K::letter, int(character - 'A' + 'a'), (modifiers & shift) != 0};
    if (character >= ' ')
        if (const int cp437 = unicode_to_cp437(character)) return KeyPress{K::character, cp437};
    return std::nullopt;
}

}  // namespace tavik
