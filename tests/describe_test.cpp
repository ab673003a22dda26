// tavik-replay --describe FILE: the puzzle as one JSON line and exit 0, or
// one line naming the file and what is wrong and exit 2, writing nothing.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "harness.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"
#include "system_files.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

std::string fixture_path(const std::string& name) {
    return std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/" + name;
}

struct Describe : ::testing::Test {
    testing::ScopedTempDir dir;
    std::ostringstream out, err;
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return replay::main(args, out, err);
    }
};

TEST_F(Describe, PrintsTheWholePuzzleAsOneJsonLine) {
    for (const char* name :
         {"cat-3x3.ipuz", "grid-15x15.puz", "rect-11x7.ipuz", "locked-5x5.puz"}) {
        const std::string path = fixture_path(name);
        ASSERT_EQ(run({"--describe", path}), 0) << name << ": " << err.str();
        EXPECT_EQ(err.str(), "") << name;
        const std::string text = out.str();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << name;
        EXPECT_EQ(text, puzzle::describe_json(
                            puzzle::read_puzzle_file(testing::system_files(), path).puzzle) +
                            "\n");
        const nlohmann::json d = nlohmann::json::parse(text);
        EXPECT_EQ(d["save"].get<std::string>().substr(0, 6), "tavik-") << name;
    }
    // The option's value may also follow "=".
    EXPECT_EQ(run({"--describe=" + fixture_path("cat-3x3.puz")}), 0) << err.str();
    EXPECT_TRUE(fs::is_empty(".")) << "nothing is written";
}

TEST_F(Describe, ANoticeGoesToStandardErrorAndThePuzzleIsStillDescribed) {
    const std::string path = fixture_path("checksums-3x3.puz");
    ASSERT_EQ(run({"--describe", path}), 0);
    const std::string message = err.str();
    EXPECT_EQ(message.rfind("tavik-replay: " + path + ": checksums disagree", 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(nlohmann::json::parse(out.str())["width"], 3);
}

TEST_F(Describe, AFileThatIsNoPlayablePuzzleGivesOneLineAndExitTwo) {
    std::ofstream("text.puz") << "no crossword\n";
    std::ofstream("odd\nname.ipuz") << "{\"kind\": [\"http://ipuz.org/sudoku#1\"]}";
    std::string truncated;
    {
        std::ifstream in(fixture_path("grid-21x21.puz"), std::ios::binary);
        truncated.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream("cut.puz", std::ios::binary) << truncated.substr(0, truncated.size() / 2);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"text.puz", "not a crossword"},
#ifndef _WIN32  // where a file's name can hold a line end
        {"odd\nname.ipuz", "of another kind"},
#endif
        {"cut.puz", "truncated"},
        {"missing.ipuz", "cannot open it"},
#ifndef _WIN32
        // Neither a FIFO nor a device is waited for or read without end.
        {"pipe.puz", "not a regular file"},
        {"/dev/zero", "not a regular file"},
#endif
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo("pipe.puz", 0600), 0);
#endif
    for (const auto& [path, words] : cases) {
        EXPECT_EQ(run({"--describe", path}), 2) << path;
        EXPECT_EQ(out.str(), "") << path;
        const std::string message = err.str();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        std::string shown = path;
        std::replace(shown.begin(), shown.end(), '\n', '?');
        EXPECT_EQ(message.rfind("tavik-replay: " + shown + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(words), std::string::npos) << message;
    }
    // A script with --describe, or no file, is a usage error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--describe", fixture_path("cat-3x3.puz"), "<Esc>"},
          {"--describe"},
          {"--describe="}}) {
        EXPECT_EQ(run(args), 2) << args.size();
        EXPECT_EQ(out.str(), "");
        const std::string message = err.str();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    EXPECT_FALSE(fs::exists("final.png"));
}

TEST_F(Describe, HelpNamesTheOption) {
    ASSERT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("--describe FILE"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace tavik
