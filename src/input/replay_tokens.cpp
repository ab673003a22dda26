#include "input/replay_tokens.h"

#include <algorithm>

namespace tavik {

namespace {

using K = KeyPress::Kind;

// The named keys, as the tokens write them (each matched exactly).
struct Named {
    K kind;
    int code;
    std::string_view token;
};
constexpr Named named[] = {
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

ReplayToken press_token(K kind, int code, bool shift = false) {
    ReplayToken token;
    token.press = KeyPress{kind, code, shift};
    return token;
}

void fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}

// A decimal number of one to three digits, at most `limit`.
std::optional<int> number_of(std::string_view digits, int limit) {
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > limit) return std::nullopt;
    return value;
}

std::optional<ReplayToken> read_shot(std::string_view token, std::string_view name,
                                     std::string* error) {
    const bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
    if (!valid) {
        fail(error,
             "bad shot name in " + std::string(token) + " (use letters, digits, '-' and '_')");
        return std::nullopt;
    }
    // The shot's files, NAME.png and NAME.txt, must fit a file name of 255
    // bytes; a longer name would fail only when the run is half done.
    if (name.size() > max_shot_name) {
        static_assert(max_shot_name == 251);
        fail(error, "the shot name in " + std::string(token.substr(0, 20)) + "... has " +
                        std::to_string(name.size()) +
                        " characters: NAME.png must fit a file name, at most 251 in NAME");
        return std::nullopt;
    }
    // "final" is the shot written when the run ends; a shot of that name
    // would be overwritten by it, or overwrite it.
    if (name == final_shot_name) {
        fail(error, "the shot name in " + std::string(token) +
                        " is taken: that shot is written when the run ends");
        return std::nullopt;
    }
    ReplayToken shot;
    shot.kind = ReplayToken::Kind::shot;
    shot.shot_name = std::string(name);
    return shot;
}

// "X,Y": two decimal numbers, a pixel of the screen.
std::optional<ReplayToken> read_click(std::string_view token, std::string_view at,
                                      std::string* error) {
    const size_t comma = at.find(',');
    const std::optional<int> x = comma == std::string_view::npos
                                     ? std::nullopt
                                     : number_of(at.substr(0, comma), click_width - 1);
    const std::optional<int> y = comma == std::string_view::npos
                                     ? std::nullopt
                                     : number_of(at.substr(comma + 1), click_height - 1);
    if (!x || !y) {
        fail(error, "bad click token " + std::string(token) +
                        " (use <click:X,Y> with X 0..639 and Y 0..479)");
        return std::nullopt;
    }
    ReplayToken click;
    click.kind = ReplayToken::Kind::click;
    click.click = Click{*x, *y};
    return click;
}

std::optional<ReplayToken> read_named(std::string_view token, std::string* error) {
    const std::string_view inner = token.substr(1, token.size() - 2);
    if (inner.substr(0, 5) == "shot:") return read_shot(token, inner.substr(5), error);
    if (inner.substr(0, 6) == "click:") return read_click(token, inner.substr(6), error);
    for (const Named& n : named)
        if (token == n.token) return press_token(n.kind, n.code);
    // <F1> .. <F10>
    if (inner.size() >= 2 && inner[0] == 'F' && inner[1] != '0')
        if (const std::optional<int> n = number_of(inner.substr(1), 10); n && *n >= 1)
            return press_token(K::extended, scan_code::f1 + *n - 1);
    // <KP0> .. <KP9>
    if (inner.size() == 3 && inner.substr(0, 2) == "KP" && inner[2] >= '0' && inner[2] <= '9')
        return press_token(K::keypad, inner[2]);
    fail(error, "unknown key token " + std::string(token));
    return std::nullopt;
}

// A character as typed, one press; nothing for "<" (the key is <lt>) and
// anything outside printable ASCII.
std::optional<ReplayToken> read_character(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '<' || u < 33 || u > 126) return std::nullopt;
    if (c >= 'a' && c <= 'z') return press_token(K::letter, c);
    if (c >= 'A' && c <= 'Z') return press_token(K::letter, c - 'A' + 'a', true);
    return press_token(K::character, c);
}

std::string why_not(char c, std::string_view word) {
    if (c == '<') return "stray '<' in " + std::string(word) + " (the '<' key is <lt>)";
    return "unsupported character in " + std::string(word) + " (plain tokens are printable ASCII)";
}

bool named_form(std::string_view word) {
    return word.size() > 2 && word.front() == '<' && word.back() == '>';
}

}  // namespace

std::optional<ReplayToken> read_replay_token(std::string_view token, std::string* error) {
    if (named_form(token)) return read_named(token, error);
    if (token.size() == 1) {
        if (std::optional<ReplayToken> typed = read_character(token[0])) return typed;
        fail(error, why_not(token[0], token));
        return std::nullopt;
    }
    fail(error, "not one token: " + std::string(token));
    return std::nullopt;
}

bool read_replay_word(std::string_view word, std::vector<ReplayToken>& tokens, std::string* error) {
    if (named_form(word)) {
        std::optional<ReplayToken> token = read_named(word, error);
        if (!token) return false;
        tokens.push_back(std::move(*token));
        return true;
    }
    std::vector<ReplayToken> typed;
    for (const char c : word) {
        std::optional<ReplayToken> token = read_character(c);
        if (!token) {
            fail(error, why_not(c, word));
            return false;
        }
        typed.push_back(std::move(*token));
    }
    tokens.insert(tokens.end(), typed.begin(), typed.end());
    return true;
}

std::string replay_token_of(const KeyPress& press) {
    for (const Named& n : named)
        if (n.kind == press.kind &&
            (n.code == press.code || n.kind == K::caps_lock || n.kind == K::num_lock))
            return std::string(n.token);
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
    // No other press is made by a backend; one that was would be a key the
    // game passes over.
    return "~";
}

std::string replay_token_of(const Click& click) {
    return "<click:" + std::to_string(click.x) + "," + std::to_string(click.y) + ">";
}

std::vector<std::string> named_key_tokens() {
    std::vector<std::string> all;
    for (const Named& n : named) all.emplace_back(n.token);
    for (int f = 1; f <= 10; ++f) all.push_back("<F" + std::to_string(f) + ">");
    for (char d = '0'; d <= '9'; ++d) all.push_back(std::string("<KP") + d + ">");
    return all;
}

}  // namespace tavik
