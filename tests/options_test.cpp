// The window game's command line: what each option sets, what only prints,
// and the one-line refusals.
#include "app/options/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace tavik {
namespace {

struct Read {
    std::optional<int> status;
    WindowOptions window;
    std::string out, err;
};

Read read(const std::vector<std::string>& args) {
    Read r;
    std::ostringstream out, err;
    r.status = options::read(args, r.window, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += "[" + a + "]";
    return s;
}

TEST(GameOptions, NoArgumentsStartTheWindowAsItAlwaysStarted) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--"}}) {
        const Read r = read(args);
        EXPECT_FALSE(r.status) << joined(args);
        const WindowOptions defaults;
        EXPECT_EQ(r.window.fullscreen, defaults.fullscreen);
        EXPECT_EQ(r.window.scale, defaults.scale);
        EXPECT_EQ(r.window.scale_mode, defaults.scale_mode);
        EXPECT_EQ(r.out + r.err, "");
    }
}

TEST(GameOptions, WindowOptionsInEitherForm) {
    struct Case {
        std::vector<std::string> args;
        bool fullscreen;
        int scale;
        ScaleMode mode;
    } const cases[] = {
        {{"--fullscreen"}, true, 0, ScaleMode::sharp},
        {{"--scale", "3"}, false, 3, ScaleMode::sharp},
        {{"--scale=1"}, false, 1, ScaleMode::sharp},
        {{"--scale", "16"}, false, 16, ScaleMode::sharp},
        {{"--scale-mode", "integer"}, false, 0, ScaleMode::integer},
        {{"--scale-mode=integer", "--scale-mode", "sharp"}, false, 0, ScaleMode::sharp},
        {{"--scale", "2", "--fullscreen", "--scale-mode=integer"}, true, 2, ScaleMode::integer},
        {{"--scale=5", "--scale", "4"}, false, 4, ScaleMode::sharp},
    };
    for (const Case& c : cases) {
        const Read r = read(c.args);
        EXPECT_FALSE(r.status) << joined(c.args) << r.err;
        EXPECT_EQ(r.window.fullscreen, c.fullscreen) << joined(c.args);
        EXPECT_EQ(r.window.scale, c.scale) << joined(c.args);
        EXPECT_EQ(r.window.scale_mode, c.mode) << joined(c.args);
        EXPECT_EQ(r.out + r.err, "") << joined(c.args);
    }
}

TEST(GameOptions, HelpAndVersionPrintAndEndWithoutAWindow) {
    // Whatever follows them is not looked at.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--scale", "2", "--help", "--bogus"}}) {
        const Read r = read(args);
        EXPECT_EQ(r.status, 0) << joined(args);
        EXPECT_EQ(
            r.out.rfind("usage: tavik [--fullscreen] [--scale N] [--scale-mode integer|sharp]\n"
                        "             [--save-dir DIR] [FILE]\n",
                        0),
            0u)
            << r.out;
        for (const char* mentioned :
             {"--version", "tavik9.sav", "Esc", "F11", "--save-dir", "XDG_DATA_HOME"})
            EXPECT_NE(r.out.find(mentioned), std::string::npos) << mentioned;
        EXPECT_EQ(r.err, "");
    }
    const Read version = read({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavik " TAVIK_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST(GameOptions, RefusalsAreOneLineThenTheUsageAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"-x"},
        {"-"},
        {"--Fullscreen"},
        {"--fullscreen=yes"},
        {"--help=1"},
        {"--scale"},
        {"--scale", "0"},
        {"--scale", "17"},
        {"--scale", "2x"},
        {"--scale", "-1"},
        {"--scale="},
        {"--scale-mode", "smooth"},
        {"--scale-mode"},
        {"save.sav"},
        {"--", "--fullscreen"},
        {"--fullscreen", "--scale", "3", "--nope"},
        // A quoted argument cannot break the message over two lines.
        {"--sc\nale"},
        {"--scale", "1\n2"},
    };
    for (const auto& args : cases) {
        const Read r = read(args);
        EXPECT_EQ(r.status, 2) << joined(args);
        EXPECT_EQ(r.out, "") << joined(args);
        const size_t first_end = r.err.find('\n');
        ASSERT_NE(first_end, std::string::npos) << joined(args);
        EXPECT_EQ(r.err.rfind("tavik: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.substr(first_end + 1).rfind("usage: tavik ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 4) << r.err;
    }
    // A refused command line changes nothing of the window's options.
    WindowOptions window;
    window.scale = 5;
    std::ostringstream out, err;
    EXPECT_EQ(options::read({"--fullscreen", "--bogus"}, window, out, err), 2);
    EXPECT_FALSE(window.fullscreen);
    EXPECT_EQ(window.scale, 5);
}

// --save-dir names the folder of every save; the command line that reads
// no puzzle file has no such option.
TEST(GameOptions, SaveDirNamesTheFolderOfTheSaves) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> status;
        std::string save_dir, file;
    };
    const Case cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--save-dir", "saves"}, std::nullopt, "saves", ""},
        {{"--save-dir=my saves", "daily.puz"}, std::nullopt, "my saves", "daily.puz"},
        {{"daily.puz", "--save-dir", "a"}, std::nullopt, "a", "daily.puz"},
        {{"--save-dir"}, 2, "", ""},
        {{"--save-dir="}, 2, "", ""},
    };
    for (const Case& c : cases) {
        WindowOptions window;
        std::string file, save_dir;
        std::ostringstream out, err;
        EXPECT_EQ(options::read(c.args, window, file, save_dir, out, err), c.status)
            << joined(c.args) << err.str();
        EXPECT_EQ(save_dir, c.save_dir) << joined(c.args);
        EXPECT_EQ(file, c.file) << joined(c.args);
    }
    EXPECT_EQ(read({"--save-dir", "saves"}).status, 2);
}

}  // namespace
}  // namespace tavik
