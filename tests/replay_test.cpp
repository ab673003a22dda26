// The replay driver's contract: script tokens, options, output files and
// the last two lines of its standard output.
#include "app/replay/replay.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/headless/headless.h"

namespace tavik {
namespace {

using K = KeyPress::Kind;
namespace fs = std::filesystem;

TEST(ScriptTokens, EachTokenGivesItsPress) {
    struct Case {
        const char* token;
        K kind;
        int code;
        bool shift;
    } const cases[] = {
        {"<Up>", K::extended, 72, false},     {"<Down>", K::extended, 80, false},
        {"<Left>", K::extended, 75, false},   {"<Right>", K::extended, 77, false},
        {"<Home>", K::extended, 71, false},   {"<End>", K::extended, 79, false},
        {"<PgUp>", K::extended, 73, false},   {"<PgDn>", K::extended, 81, false},
        {"<Ins>", K::extended, 82, false},    {"<Del>", K::extended, 83, false},
        {"<F1>", K::extended, 59, false},     {"<F10>", K::extended, 68, false},
        {"<F11>", K::extended, 133, false},   {"<F12>", K::extended, 134, false},
        {"<Esc>", K::control, 27, false},     {"<Enter>", K::control, 13, false},
        {"<Tab>", K::control, 9, false},      {"<Backspace>", K::control, 8, false},
        {"<Space>", K::character, 32, false}, {"<lt>", K::character, '<', false},
        {"<KP0>", K::keypad, '0', false},     {"<KP9>", K::keypad, '9', false},
        {"<KP.>", K::keypad, '.', false},     {"<CapsLock>", K::caps_lock, 0, false},
        {"<NumLock>", K::num_lock, 0, false}, {"a", K::letter, 'a', false},
        {"A", K::letter, 'a', true},          {"\\", K::character, '\\', false},
        {"/", K::character, '/', false},      {">", K::character, '>', false},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(parse_script(c.token, steps, error)) << c.token << ": " << error;
        ASSERT_EQ(steps.size(), 1u) << c.token;
        EXPECT_EQ(steps[0].kind, ScriptStep::Kind::press) << c.token;
        EXPECT_EQ(steps[0].key.kind, c.kind) << c.token;
        EXPECT_EQ(steps[0].key.code, c.code) << c.token;
        EXPECT_EQ(steps[0].key.shift, c.shift) << c.token;
    }
}

TEST(ScriptTokens, TypedTokensShotsAndWhiteSpace) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parse_script("  Hi!\t<shot:a-B_9>\n 7 ", steps, error)) << error;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].key.code, 'h');
    EXPECT_TRUE(steps[0].key.shift);
    EXPECT_EQ(steps[1].key.code, 'i');
    EXPECT_FALSE(steps[1].key.shift);
    EXPECT_EQ(steps[2].key.kind, K::character);
    EXPECT_EQ(steps[2].key.code, '!');
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::shot);
    EXPECT_EQ(steps[3].shot_name, "a-B_9");
    EXPECT_EQ(steps[4].key.code, '7');
}

TEST(ScriptTokens, MalformedTokensAreRefusedWholly) {
    for (const char* script :
         {"<Up", "<Foo>", "<F13>", "<F0>", "<KP10>", "<shot:>", "<shot:a.b>", "<shot:a/b>", "<",
          "a<b", "<Up><Down>", "caf\xc3\xa9", "<up>", "<ESC>", "<kp5>", "<f1>", "<LT>", "<Shot:x>",
          // Clicks: two decimal numbers on the screen.
          "<click:>", "<click:5>", "<click:640,0>", "<click:0,480>", "<click:-1,5>", "<click:+1,5>",
          "<click:1,2,3>", "<click:1,>", "<click:,1>", "<click:0x1,2>", "<click:1000,1>",
          "<Click:1,2>",
          // the driver's own name for the last screen
          "<shot:final>"}) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(parse_script(std::string("x ") + script, steps, error)) << script;
        EXPECT_FALSE(error.empty()) << script;
        EXPECT_TRUE(steps.empty()) << script;
    }
}

// NAME.png and NAME.txt must fit a file name of 255 bytes.
TEST(ScriptTokens, AShotNameMustFitAFileName) {
    for (const size_t size : {size_t(1), max_shot_name, max_shot_name + 1, size_t(5000)}) {
        std::vector<ScriptStep> steps;
        std::string error;
        const bool parsed = parse_script("x <shot:" + std::string(size, 'n') + "> y", steps, error);
        EXPECT_EQ(parsed, size <= 251) << size;
        EXPECT_EQ(steps.size(), parsed ? 3u : 0u) << size;
        // The message stays short whatever the name's length.
        EXPECT_LT(error.size(), 120u) << error;
    }
}

TEST(ScriptTokens, ClickTokensGiveTheirPixel) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parse_script("<click:0,0> <click:639,479> <click:007,42>", steps, error)) << error;
    ASSERT_EQ(steps.size(), 3u);
    const Click expected[] = {{0, 0}, {639, 479}, {7, 42}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].kind, ScriptStep::Kind::click) << i;
        EXPECT_EQ(steps[i].click, expected[i]) << i;
    }
}

struct Driver : ::testing::Test {
    testing::ScopedTempDir dir;
    std::ostringstream out, err;
    int run(std::vector<std::string> args) { return replay::main(args, out, err); }
    std::vector<std::string> out_lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(Driver, ArgumentErrorsExitTwoWithOneLineAndRunNothing) {
    std::ofstream("a-file") << "x";
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", "<Esc>"},
        {"--num-lock", "maybe", "<Esc>"},
        {"--caps-lock"},
        {"--out"},
        {"<Esc>", "<NoSuchKey>"},
        {"x", "<click:320,480>"},
        {"--out", "a-file/inside", "<Esc>"},
        // Quoted arguments cannot break the message over two lines.
        {"--num-lock", "o\nn", "<Esc>"},
        {"--bo\ngus"},
        {"--out", "a-file/\n", "<Esc>"},
        // A word starting with "-" before the script is an option or an error,
        // never keys.
        {"-x", "<Esc>"},
        {"--num-lock", "on", "-", "<Esc>"},
        {"-num-lock=off", "<Esc>"},
        {"--help=yes"},
        {"--save-dir"},
        {"--save-dir=", "<Esc>"},
        {"--save-dir", "a-file/inside", "<Esc>"},
        {"<shot:final>"},
        {"x", "<shot:" + std::string(5000, 'a') + ">"},
    };
    for (const auto& args : cases) {
        out.str("");
        err.str("");
        EXPECT_EQ(run(args), 2) << args[0];
        EXPECT_EQ(out.str(), "") << args[0];
        const std::string message = err.str();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    EXPECT_FALSE(fs::exists("final.png"));
    EXPECT_FALSE(fs::exists("a-file/inside"));
}

TEST_F(Driver, HelpPrintsTheUsageAndRunsNothing) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--num-lock", "off", "--help", "x", "<Esc>"}}) {
        out.str("");
        err.str("");
        EXPECT_EQ(run(args), 0) << args[0];
        EXPECT_EQ(out.str().rfind("usage: tavik-replay [--num-lock on|off]", 0), 0u) << out.str();
        for (const char* option : {"--caps-lock", "--out DIR", "--save-dir DIR", "<shot:NAME>"})
            EXPECT_NE(out.str().find(option), std::string::npos) << option;
        EXPECT_EQ(err.str(), "");
    }
    EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(Driver, AfterTheDoubleDashWordsStartingWithADashAreKeys) {
    // "-" leaves the title and "x" is typed in play, as "- x" would be.
    ASSERT_EQ(run({"--out", "dashed", "--", "-x", "<shot:typed>"}), 0) << err.str();
    EXPECT_EQ(out_lines().back(), "ended: script");
    ASSERT_EQ(run({"--out", "plain", "-", "x", "<shot:typed>"}), 2);
    ASSERT_EQ(run({"--out", "plain", "--", "-", "x", "<shot:typed>"}), 0) << err.str();
    std::ifstream dashed("dashed/typed.png", std::ios::binary),
        plain("plain/typed.png", std::ios::binary);
    const std::string a((std::istreambuf_iterator<char>(dashed)), std::istreambuf_iterator<char>());
    const std::string b((std::istreambuf_iterator<char>(plain)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Driver, SaveDirHoldsTheSaveFileReadAndWritten) {
    // Saved in the directory (created for it), never in the current one.
    ASSERT_EQ(run({"--save-dir", "saves/here", "x", "a", "<Right>", "<Esc>", "y"}), 0) << err.str();
    EXPECT_FALSE(fs::exists("tavik9.sav"));
    EXPECT_EQ(file_bytes("saves/here/tavik9.sav").substr(0, 2), "A\xff");
    // Read from there at the next start: "c" continues on cell 2 rather than
    // being typed into cell 1 of an empty board.
    ASSERT_EQ(run({"--save-dir=saves/here", "x", "c", "<Right>", "b", "<Esc>", "y"}), 0)
        << err.str();
    const std::string saved = file_bytes("saves/here/tavik9.sav");
    EXPECT_EQ(saved.substr(0, 3),
              "A\xff"
              "B")
        << saved;
    EXPECT_EQ(saved.substr(125), "\r\n 3 \r\n");
    EXPECT_FALSE(fs::exists("tavik9.sav"));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("saves/here"), fs::directory_iterator()), 1);

    // A save that cannot be written there is named by its path.
    fs::create_directories("blocked/tavik9.sav");
    err.str("");
    EXPECT_EQ(run({"--save-dir", "blocked", "x", "<Esc>", "y"}), 1);
    EXPECT_NE(err.str().find("could not save blocked/tavik9.sav: "), std::string::npos)
        << err.str();
}

TEST_F(Driver, EscOnTheTitleEndsByTheProgramWithTheStartLocks) {
    struct Case {
        std::vector<std::string> args;
        const char* locks;
    } const cases[] = {
        {{"<Esc>"}, "locks: num=on caps=off"},
        {{"--num-lock", "off", "--caps-lock", "on", "<Esc>"}, "locks: num=off caps=on"},
        {{"--num-lock=off", "--", "<Esc>"}, "locks: num=off caps=off"},
    };
    for (const Case& c : cases) {
        out.str("");
        ASSERT_EQ(run(c.args), 0) << err.str();
        const auto lines = out_lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.locks);
        EXPECT_EQ(lines.back(), "ended: program");
    }
}

TEST_F(Driver, ScriptRunningOutAndTheShotsWritten) {
    // The first script word ends the options: what follows is typed as keys.
    ASSERT_EQ(run({"--out", "shots/deep", "x", "<shot:play>", "--caps-lock", "off"}), 0)
        << err.str();
    const auto lines = out_lines();
    ASSERT_GE(lines.size(), 2u);
    // "--caps-lock off" after the script began was typed as keys; play is still on.
    EXPECT_EQ(lines[lines.size() - 2], "locks: num=off caps=on");
    EXPECT_EQ(lines.back(), "ended: script");
    EXPECT_TRUE(fs::exists("shots/deep/play.png"));
    EXPECT_TRUE(fs::exists("shots/deep/final.png"));
    EXPECT_FALSE(fs::exists("shots/deep/play.txt"));  // graphics mode: no text rows
    EXPECT_FALSE(fs::exists("tavik9.sav"));
}

TEST_F(Driver, TextScreenIsAlsoWrittenAsTwentyFiveRowsOfUtf8) {
    ASSERT_EQ(run({"--out", "o", "x", "<Esc>", "n"}), 0) << err.str();
    EXPECT_EQ(out_lines().back(), "ended: program");
    EXPECT_EQ(out_lines()[out_lines().size() - 2], "locks: num=on caps=off");
    std::ifstream in("o/final.txt", std::ios::binary);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 25u);
    for (const std::string& row : rows) {
        // 80 code points: count the bytes that start one.
        EXPECT_EQ(
            std::count_if(row.begin(), row.end(),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
            80);
    }
    // The patterned background (code 178, U+2593) on row 1; row 25 blank.
    EXPECT_EQ(rows[0].substr(0, 3), "\xe2\x96\x93");
    EXPECT_EQ(rows[24], std::string(80, ' '));
}

// The program itself, as a shell starts it (the Windows build's is run
// under Wine by tests/windows/run.sh).
#ifndef _WIN32
TEST(DriverExecutable, RunsAndRefusesLikeTheLibrary) {
    testing::ScopedTempDir dir;
    const std::string exe = TAVIK_REPLAY_EXE;
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " --nope >out.txt 2>err.txt").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " '<Esc>' >out.txt 2>err.txt").c_str())), 0);
    std::ifstream in("out.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("locks: num=on caps=off\nended: program\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists("final.png"));
}
#endif

}  // namespace
}  // namespace tavik
