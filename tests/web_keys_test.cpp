#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/web/keys/keys.h"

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

// The one step the replay driver makes of a token, or none when it refuses
// the token or makes more or less of it.
std::optional<ScriptStep> step_of(const std::string& token) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parse_script(token, steps, error) || steps.size() != 1) return std::nullopt;
    return steps.front();
}

// Every press the page delivers, written as the journal keeps it, is the
// same press again when the replay driver reads the token back.
TEST(WebKeys, EveryPressOfThePageIsATokenTheReplayDriverReadsBack) {
    std::vector<KeyPress> presses;
    for (int c = 'a'; c <= 'z'; ++c) {
        presses.push_back({K::letter, c, false});
        presses.push_back({K::letter, c, true});
    }
    // Letters come as letters, every other printable character as itself.
    for (int c = ' '; c < 127; ++c)
        if (!std::isalpha(c)) presses.push_back({K::character, c});
    for (const int c : {27, 13, 9, 8}) presses.push_back({K::control, c});
    for (const int c : {'0', '1', '5', '9', '.'}) presses.push_back({K::keypad, c});
    for (const int c : {72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59, 60, 67, 68, 133, 134})
        presses.push_back({K::extended, c});
    presses.push_back({K::caps_lock});
    presses.push_back({K::num_lock});
    for (const KeyPress& press : presses) {
        const std::string token = replay_token_of(press);
        SCOPED_TRACE(token);
        const std::optional<ScriptStep> step = step_of(token);
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(int(step->kind), int(ScriptStep::Kind::press));
        EXPECT_EQ(int(step->key.kind), int(press.kind));
        EXPECT_EQ(step->key.code, press.code);
        EXPECT_EQ(step->key.shift, press.shift);
        // The page reads its journal back to the same press.
        const auto read = press_of_token(token);
        ASSERT_TRUE(read && std::holds_alternative<KeyPress>(*read));
        EXPECT_EQ(int(std::get<KeyPress>(*read).kind), int(press.kind));
        EXPECT_EQ(std::get<KeyPress>(*read).code, press.code);
        EXPECT_EQ(std::get<KeyPress>(*read).shift, press.shift);
    }
    // A few by their spelling, for the seam's readers.
    EXPECT_EQ(replay_token_of(KeyPress{K::letter, 'q', true}), "Q");
    EXPECT_EQ(replay_token_of(KeyPress{K::character, '\\'}), "\\");
    EXPECT_EQ(replay_token_of(KeyPress{K::extended, 72}), "<Up>");
    EXPECT_EQ(replay_token_of(KeyPress{K::keypad, '2'}), "<KP2>");

    // A character outside printable ASCII, which no token types, is kept as
    // a key the game passes over as it passes over that character.
    for (const int c : {128, 130, 225, 255}) {
        const std::optional<ScriptStep> step = step_of(replay_token_of(KeyPress{K::character, c}));
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(int(step->key.kind), int(K::character));
        EXPECT_EQ(step->key.code, '~');
    }
}

TEST(WebKeys, ClicksAreTokensTheReplayDriverReadsBack) {
    for (const Click click : {Click{0, 0}, Click{639, 479}, Click{130, 282}, Click{7, 400}}) {
        const std::string token = replay_token_of(click);
        SCOPED_TRACE(token);
        const std::optional<ScriptStep> step = step_of(token);
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(int(step->kind), int(ScriptStep::Kind::click));
        EXPECT_EQ(step->click, click);
        const auto read = press_of_token(token);
        ASSERT_TRUE(read && std::holds_alternative<Click>(*read));
        EXPECT_EQ(std::get<Click>(*read), click);
    }
}

// What the page does not write is no press, as the replay driver refuses
// it or makes something else of it; the page then plays no journal at all.
TEST(WebKeys, TokensTheJournalNeverHoldsAreRefused) {
    for (const char* token : {"",
                              " ",
                              "<",
                              "<>",
                              "ab",
                              "<Nope>",
                              "<up>",
                              "<F0>",
                              "<F13>",
                              "<F1x>",
                              "<KP>",
                              "<KP10>",
                              "<KPx>",
                              "<click:640,0>",
                              "<click:0,480>",
                              "<click:1>",
                              "<click:,1>",
                              "<click:1,>",
                              "<click:-1,2>",
                              "<click:0001,2>",
                              "<shot:a>",
                              "\xC3\xA9",
                              "\x7F"}) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(press_of_token(token).has_value());
        // The replay driver reads none of them as one press or click either.
        const std::optional<ScriptStep> step = step_of(token);
        EXPECT_TRUE(!step || step->kind == ScriptStep::Kind::shot);
    }
}

}  // namespace
}  // namespace tavik
