#include "platform/web/keys/keys.h"

#include "screen/cp437.h"
#include "screen/screen.h"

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

// The named tokens, as the replay driver spells them.
struct Token {
    K kind;
    int code;
    std::string_view token;
};
constexpr Token tokens[] = {
    {K::extended, scan_code::up, "<Up>"},
    {K::extended, scan_code::down, "<Down>"},
    {K::extended, scan_code::left, "<Left>"},
    {K::extended, scan_code::right, "<Right>"},
    {K::extended, scan_code::home, "<Home>"},
    {K::extended, scan_code::end, "<End>"},
    {K::extended, scan_code::page_up, "<PgUp>"},
    {K::extended, scan_code::page_down, "<PgDn>"},
    {K::extended, scan_code::insert, "<Ins>"},
    {K::extended, scan_code::del, "<Del>"},
    {K::extended, scan_code::f11, "<F11>"},
    {K::extended, scan_code::f12, "<F12>"},
    {K::control, 27, "<Esc>"},
    {K::control, 13, "<Enter>"},
    {K::control, 9, "<Tab>"},
    {K::control, 8, "<Backspace>"},
    {K::character, ' ', "<Space>"},
    {K::character, '<', "<lt>"},
    {K::keypad, '.', "<KP.>"},
    {K::caps_lock, 0, "<CapsLock>"},
    {K::num_lock, 0, "<NumLock>"},
};

}  // namespace

std::string replay_token_of(const KeyPress& press) {
    for (const Token& t : tokens)
        if (t.kind == press.kind &&
            (t.code == press.code || t.kind == K::caps_lock || t.kind == K::num_lock))
            return std::string(t.token);
    switch (press.kind) {
        case K::letter:
            return std::string(1, char(press.shift ? press.code - 'a' + 'A' : press.code));
        case K::keypad:
            return std::string("<KP") + char(press.code) + ">";
        case K::extended:
            if (press.code >= scan_code::f1 && press.code < scan_code::f1 + 10)
                return "<F" + std::to_string(press.code - scan_code::f1 + 1) + ">";
            break;
        case K::character:
            if (press.code > ' ' && press.code < 127) return std::string(1, char(press.code));
            return "~";
        default:
            break;
    }
    // No other press comes from the page; one that did would be a key the
    // game passes over.
    return "~";
}

std::string replay_token_of(const Click& click) {
    return "<click:" + std::to_string(click.x) + "," + std::to_string(click.y) + ">";
}

std::optional<std::variant<KeyPress, Click>> press_of_token(std::string_view token) {
    const auto number = [](std::string_view digits, int limit) -> std::optional<int> {
        if (digits.empty() || digits.size() > 3) return std::nullopt;
        int value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > limit) return std::nullopt;
        return value;
    };
    if (token.size() == 1) {
        const char c = token[0];
        if (c >= 'a' && c <= 'z') return KeyPress{K::letter, c};
        if (c >= 'A' && c <= 'Z') return KeyPress{K::letter, c - 'A' + 'a', true};
        if (c > ' ' && c < 127 && c != '<') return KeyPress{K::character, c};
        return std::nullopt;
    }
    for (const Token& t : tokens)
        if (t.token == token) return KeyPress{t.kind, t.code};
    if (token.size() < 3 || token.front() != '<' || token.back() != '>') return std::nullopt;
    const std::string_view inner = token.substr(1, token.size() - 2);
    if (inner.substr(0, 6) == "click:") {
        const size_t comma = inner.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        const auto x = number(inner.substr(6, comma - 6), screen_width - 1);
        const auto y = number(inner.substr(comma + 1), screen_height - 1);
        if (!x || !y) return std::nullopt;
        return Click{*x, *y};
    }
    if (inner.size() == 3 && inner.substr(0, 2) == "KP" && inner[2] >= '0' && inner[2] <= '9')
        return KeyPress{K::keypad, inner[2]};
    if (inner.size() >= 2 && inner[0] == 'F' && inner[1] != '0')
        if (const auto n = number(inner.substr(1), 10); n && *n >= 1)
            return KeyPress{K::extended, scan_code::f1 + *n - 1};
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
