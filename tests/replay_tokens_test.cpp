// The replay tokens' one table, and the lists of tokens written in the
// page's JavaScript held against it: the page's on-screen keys send tokens
// the game reads, and the browser tests press, for each token, the key that
// gives the press the token stands for.
#include "input/replay_tokens.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "platform/web/keys/keys.h"

namespace tavik {
namespace {

using K = KeyPress::Kind;

std::string source_file(const std::string& path) {
    const std::optional<std::string> text =
        testing::read_file(std::string(TAVIK_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(text.has_value()) << path << " is not there to be checked";
    return text.value_or("");
}

bool same_press(const KeyPress& a, const KeyPress& b) {
    return a.kind == b.kind && a.code == b.code && a.shift == b.shift;
}

TEST(ReplayTokens, EveryNamedKeyIsReadAndWrittenTheSameWay) {
    const std::vector<std::string> named = named_key_tokens();
    EXPECT_EQ(named.size(), 21u + 10u + 10u);
    EXPECT_EQ(std::set<std::string>(named.begin(), named.end()).size(), named.size());
    std::set<std::pair<int, int>> presses;
    for (const std::string& token : named) {
        const std::optional<ReplayToken> read = read_replay_token(token);
        ASSERT_TRUE(read.has_value()) << token;
        ASSERT_EQ(int(read->kind), int(ReplayToken::Kind::press)) << token;
        EXPECT_EQ(replay_token_of(read->press), token);
        presses.insert({int(read->press.kind), read->press.code});
    }
    EXPECT_EQ(presses.size(), named.size()) << "two tokens for one key";
    // A shot and a click are tokens too, but no key.
    std::string error;
    const std::optional<ReplayToken> shot = read_replay_token("<shot:a-1>", &error);
    ASSERT_TRUE(shot.has_value()) << error;
    EXPECT_EQ(shot->shot_name, "a-1");
    EXPECT_FALSE(read_replay_token("<shot:final>", &error).has_value());
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    const std::optional<ReplayToken> click = read_replay_token("<click:639,0>");
    ASSERT_TRUE(click.has_value());
    EXPECT_EQ(click->click, (Click{639, 0}));
}

TEST(ReplayTokens, AWordIsANamedTokenOrEachOfItsCharacters) {
    std::vector<ReplayToken> tokens;
    ASSERT_TRUE(read_replay_word("aZ7", tokens));
    ASSERT_TRUE(read_replay_word("<Up>", tokens));
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_TRUE(same_press(tokens[0].press, {K::letter, 'a', false}));
    EXPECT_TRUE(same_press(tokens[1].press, {K::letter, 'z', true}));
    EXPECT_TRUE(same_press(tokens[2].press, {K::character, '7', false}));
    EXPECT_TRUE(same_press(tokens[3].press, {K::extended, scan_code::up, false}));
    // A word with anything malformed adds nothing.
    for (const char* word : {"ab<", "a\x7F", "<Up><Down>", "<up>"}) {
        std::string error;
        EXPECT_FALSE(read_replay_word(word, tokens, &error)) << word;
        EXPECT_NE(error.find(word), std::string::npos) << error;
    }
    EXPECT_EQ(tokens.size(), 4u);
}

// The first string of each [token, label, words] of the page's keys, and
// the letters it makes keys of, as JavaScript writes them.
std::vector<std::string> touch_key_tokens(const std::string& script) {
    std::vector<std::string> tokens;
    const std::regex letters(R"re("([a-z]+)"\.split\(""\))re");
    for (std::sregex_iterator m(script.begin(), script.end(), letters), end; m != end; ++m)
        for (const char c : (*m)[1].str()) tokens.emplace_back(1, c);
    const std::regex key(R"re(\[\s*"((?:[^"\\]|\\.)*)"\s*,\s*")re");
    for (std::sregex_iterator m(script.begin(), script.end(), key), end; m != end; ++m) {
        std::string token;
        const std::string written = (*m)[1].str();
        for (size_t i = 0; i < written.size(); ++i)
            token += written[i] == '\\' ? written[++i] : written[i];
        tokens.push_back(token);
    }
    return tokens;
}

TEST(ReplayTokens, ThePagesOwnKeysSendTokensTheGameReads) {
    const std::vector<std::string> tokens = touch_key_tokens(source_file("web/touch-keys.js"));
    ASSERT_GE(tokens.size(), 26u + 7u) << "the page's keys were not found";
    std::set<std::string> sent(tokens.begin(), tokens.end());
    for (const char* key : {"a", "z", "<Space>", "\\", "<Up>", "<Esc>", "<Enter>", "y", "n", "c"})
        EXPECT_EQ(sent.count(key), 1u) << key;
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        const auto press = press_of_token(token);
        ASSERT_TRUE(press && std::holds_alternative<KeyPress>(*press));
        // Written as the journal writes it, so that a key sent and a key
        // pressed are one token.
        EXPECT_EQ(replay_token_of(std::get<KeyPress>(*press)), token);
    }
}

// The key the browser tests press for each token: their table, and the
// tokens they fill in by number.
std::map<std::string, std::string> keys_of_tokens(const std::string& script) {
    std::map<std::string, std::string> keys;
    const std::regex pair(R"re("(<[^"]+>)":\s*"([^"]+)")re");
    for (std::sregex_iterator m(script.begin(), script.end(), pair), end; m != end; ++m)
        keys[(*m)[1].str()] = (*m)[2].str();
    const std::regex numbered(
        R"re(for \(let n = (\d+); n <= (\d+); \+\+n\) keyOfToken\[`<(\w+)\$\{n\}>`\] = `(\w+)\$\{n\}`)re");
    for (std::sregex_iterator m(script.begin(), script.end(), numbered), end; m != end; ++m)
        for (int n = std::stoi((*m)[1].str()); n <= std::stoi((*m)[2].str()); ++n)
            keys["<" + (*m)[3].str() + std::to_string(n) + ">"] = (*m)[4].str() + std::to_string(n);
    return keys;
}

// What a keydown says for a key the browser tests press by its name.
struct Keydown {
    std::string key, code;
    char32_t character = 0;
};
Keydown keydown_of(const std::string& name) {
    if (name == "Space") return {" ", "Space", U' '};
    if (name == "NumpadDecimal") return {".", name, U'.'};
    if (name.rfind("Numpad", 0) == 0) return {name.substr(6), name, char32_t(name[6])};
    if (name.size() == 1) return {name, "", char32_t(name[0])};
    return {name, name, 0};
}

TEST(ReplayTokens, TheBrowserTestsPressTheKeyOfEveryToken) {
    const std::map<std::string, std::string> keys =
        keys_of_tokens(source_file("tests/web/lib/page.mjs"));
    for (const std::string& token : named_key_tokens()) {
        SCOPED_TRACE(token);
        const auto found = keys.find(token);
        ASSERT_NE(found, keys.end()) << "no key for the token";
        const Keydown down = keydown_of(found->second);
        const std::optional<KeyPress> pressed =
            key_press_of(down.key, down.code, down.character, 0);
        // F11 stays the browser's (fullscreen): no keydown gives it the game.
        if (token == "<F11>") {
            EXPECT_FALSE(pressed.has_value());
            continue;
        }
        ASSERT_TRUE(pressed.has_value()) << found->second;
        EXPECT_TRUE(same_press(*pressed, read_replay_token(token)->press)) << found->second;
    }
    EXPECT_EQ(keys.size(), named_key_tokens().size()) << "a key for a token the game has not";
}

}  // namespace
}  // namespace tavik
