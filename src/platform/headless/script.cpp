#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "screen/screen.h"

namespace tavik {

namespace {

ScriptStep press_of(KeyPress::Kind kind, int code, bool shift = false) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::press;
    step.key = KeyPress{kind, code, shift};
    return step;
}

// "X,Y": two decimal numbers, a pixel of the screen.
bool parse_click(std::string_view text, Click& at) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const auto number = [](std::string_view digits, int limit, int& value) {
        if (digits.empty() || digits.size() > 3) return false;
        value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return value <= limit;
    };
    return number(text.substr(0, comma), screen_width - 1, at.x) &&
           number(text.substr(comma + 1), screen_height - 1, at.y);
}

// A named token "<...>"; false if the name is unknown or malformed.
bool parse_named(std::string_view token, std::vector<ScriptStep>& steps, std::string& error) {
    const std::string_view inner = token.substr(1, token.size() - 2);
    if (inner.substr(0, 5) == "shot:") {
        const std::string_view name = inner.substr(5);
        const bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_';
        });
        if (!valid) {
            error =
                "bad shot name in " + std::string(token) + " (use letters, digits, '-' and '_')";
            return false;
        }
        // The shot's files, NAME.png and NAME.txt, must fit a file name of
        // 255 bytes; a longer name would fail only when the run is half done.
        if (name.size() > max_shot_name) {
            static_assert(max_shot_name == 251);
            static constexpr std::string_view limit =
                " characters: NAME.png must fit a file name, at most 251 in NAME";
            error = "the shot name in " + std::string(token.substr(0, 20)) + "... has " +
                    std::to_string(name.size());
            error += limit;
            return false;
        }
        // "final" is the shot written when the run ends; a shot of that name
        // would be overwritten by it, or overwrite it.
        if (name == final_shot_name) {
            error = "the shot name in " + std::string(token) +
                    " is taken: that shot is written when the run ends";
            return false;
        }
        ScriptStep step;
        step.kind = ScriptStep::Kind::shot;
        step.shot_name = std::string(name);
        steps.push_back(std::move(step));
        return true;
    }
    if (inner.substr(0, 6) == "click:") {
        ScriptStep step;
        step.kind = ScriptStep::Kind::click;
        if (!parse_click(inner.substr(6), step.click)) {
            error = "bad click token " + std::string(token) +
                    " (use <click:X,Y> with X 0..639 and Y 0..479)";
            return false;
        }
        steps.push_back(std::move(step));
        return true;
    }
    struct Named {
        const char* name;
        KeyPress::Kind kind;
        int code;
    };
    using K = KeyPress::Kind;
    static const Named named[] = {
        {"Up", K::extended, scan_code::up},
        {"Down", K::extended, scan_code::down},
        {"Left", K::extended, scan_code::left},
        {"Right", K::extended, scan_code::right},
        {"Home", K::extended, scan_code::home},
        {"End", K::extended, scan_code::end},
        {"PgUp", K::extended, scan_code::page_up},
        {"PgDn", K::extended, scan_code::page_down},
        {"Ins", K::extended, scan_code::insert},
        {"Del", K::extended, scan_code::del},
        {"F11", K::extended, scan_code::f11},
        {"F12", K::extended, scan_code::f12},
        {"Esc", K::control, 27},
        {"Enter", K::control, 13},
        {"Tab", K::control, 9},
        {"Backspace", K::control, 8},
        {"Space", K::character, ' '},
        {"lt", K::character, '<'},
        {"KP.", K::keypad, '.'},
        {"CapsLock", K::caps_lock, 0},
        {"NumLock", K::num_lock, 0},
    };
    // Names are matched exactly as the token table writes them.
    const std::string_view name = inner;
    for (const Named& n : named) {
        if (name == n.name) {
            steps.push_back(press_of(n.kind, n.code));
            return true;
        }
    }
    // <F1> .. <F10>
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
        std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int n = std::stoi(std::string(name.substr(1)));
        if (n >= 1 && n <= 10 && name[1] != '0') {
            steps.push_back(press_of(K::extended, scan_code::f1 + n - 1));
            return true;
        }
    }
    // <KP0> .. <KP9>
    if (name.size() == 3 && name.substr(0, 2) == "KP" && name[2] >= '0' && name[2] <= '9') {
        steps.push_back(press_of(K::keypad, name[2]));
        return true;
    }
    error = "unknown key token " + std::string(token);
    return false;
}

}  // namespace

bool parse_script(std::string_view script, std::vector<ScriptStep>& steps, std::string& error) {
    std::vector<ScriptStep> parsed;
    size_t i = 0;
    while (i < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < script.size() && !std::isspace(static_cast<unsigned char>(script[end]))) ++end;
        const std::string_view token = script.substr(i, end - i);
        i = end;
        if (token.size() > 2 && token.front() == '<' && token.back() == '>') {
            if (!parse_named(token, parsed, error)) return false;
            continue;
        }
        // Typed characters, one press each. "<" only stands inside a named
        // token; the key itself is <lt>.
        for (const char c : token) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '<') {
                error = "stray '<' in " + std::string(token) + " (the '<' key is <lt>)";
                return false;
            }
            if (u < 33 || u > 126) {
                error = "unsupported character in " + std::string(token) +
                        " (plain tokens are printable ASCII)";
                return false;
            }
            if (c >= 'a' && c <= 'z') {
                parsed.push_back(press_of(KeyPress::Kind::letter, c));
            } else if (c >= 'A' && c <= 'Z') {
                parsed.push_back(press_of(KeyPress::Kind::letter, c - 'A' + 'a', true));
            } else {
                parsed.push_back(press_of(KeyPress::Kind::character, c));
            }
        }
    }
    steps.insert(steps.end(), std::make_move_iterator(parsed.begin()),
                 std::make_move_iterator(parsed.end()));
    return true;
}

}  // namespace tavik
