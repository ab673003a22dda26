// Where a puzzle file starts: tavik-replay --puzzle FILE plays it, and a
// file that cannot be played is one line and status 2 with nothing written;
// the window game's command line takes one FILE.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options/options.h"
#include "app/replay/replay.h"
#include "harness.h"
#include "play_helpers.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"
#include "replay_run.h"
#include "system_files.h"

namespace tavik {
namespace {

using testing::fixture;
using testing::replay_with;
using Replay = testing::Replayed;

TEST(PuzzleStart, TheReplayPlaysAPuzzleFileAndSavesItUnderItsOwnName) {
    testing::ScopedTempDir dir;
    const std::string file = fixture("grid-15x15.ipuz");
    const puzzle::PuzzleFile read = puzzle::read_puzzle_file(testing::system_files(), file);
    ASSERT_TRUE(read.ok()) << read.error;
    const Replay r =
        replay_with({"--puzzle", file, "--out", "shots", "x", "<Right>", "Q", "<Esc>", "y"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists("shots/final.png"));
    EXPECT_FALSE(std::filesystem::exists("tavik9.sav"));
    // In the user's data folder, not where the driver was started.
    EXPECT_FALSE(std::filesystem::exists(puzzle::save_name(read.puzzle)));
    std::ifstream save(dir.data() + "/" + puzzle::save_name(read.puzzle), std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(save, line));
    // One byte per white square; Q in the second one.
    size_t squares = 0;
    for (const puzzle::GridSquare& square : read.puzzle.squares) squares += square.block ? 0 : 1;
    EXPECT_EQ(line.size(), squares + 1);  // and the CR
    EXPECT_EQ(line[1], 'Q');
}

// Every size of the readers' fixtures, played whole through the driver: it
// says the board is solved, and not with one letter wrong.
TEST(PuzzleStart, EveryFixtureTypedWholeIsSolvedThroughTheDriver) {
    for (const char* name : {"cat-3x3.puz", "heart-5x5.puz", "grid-13x13.puz", "grid-15x15.ipuz",
                             "grid-21x21.puz", "rect-11x7.ipuz", "grid-25x25.puz"}) {
        SCOPED_TRACE(name);
        testing::ScopedTempDir dir;
        const puzzle::PuzzleFile read =
            puzzle::read_puzzle_file(testing::system_files(), fixture(name));
        ASSERT_TRUE(read.ok()) << read.error;
        // The clicks and letters, from a game of the same puzzle.
        testing::GameHarness typist{read.puzzle};
        // The last square a letter can be typed into (a given one keeps its own).
        int last = typist.game.cells.count;
        while (last > 1 && typist.game.board().given(last)) --last;
        for (const int wrong : {0, last}) {
            const Replay r =
                replay_with({"--puzzle", fixture(name), "--save-dir", "saves", "--out", "shots",
                             "x" + testing::type_solution(typist.game, wrong), "<Esc>", "n"});
            EXPECT_EQ(r.status, 0) << r.err;
            const bool solved = r.out.find("\nstatus: Solved\nlocks: ") != std::string::npos ||
                                r.out.rfind("status: Solved\n", 0) == 0;
            EXPECT_EQ(solved, wrong == 0) << r.out;
        }
    }
}

TEST(PuzzleStart, AFileThatCannotBePlayedIsOneLineAndNothingWritten) {
    testing::ScopedTempDir dir;
    std::ofstream("not-a-puzzle.puz") << "just some text\n";
    const struct {
        std::string file;
        std::string says;
    } cases[] = {
        {"not-a-puzzle.puz", "not-a-puzzle.puz: "},
        {"missing.ipuz", "missing.ipuz: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Replay r = replay_with(
            {"--puzzle", c.file, "--out", "shots", "--save-dir", "saves", "x", "<Esc>", "y"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("tavik-replay: " + c.says, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists("shots"));
        EXPECT_FALSE(std::filesystem::exists("saves"));
    }
}

#ifndef _WIN32  // the command line below is a POSIX shell's
TEST(PuzzleStart, TheWindowGameRefusesAFileBeforeItsWindowOpens) {
    testing::ScopedTempDir dir;
    const std::string game =
        (std::filesystem::path(TAVIK_REPLAY_EXE).parent_path() / "tavik").string();
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "no window game built";
    std::ofstream("notes.ipuz") << "{\"not\": \"a crossword\"}";
    ASSERT_EQ(mkfifo("pipe.puz", 0600), 0);
    // No display at all: a file that cannot be played is refused before
    // the window would be missed; a FIFO or a device without waiting for
    // it (the time limit only stops a game that would hang).
    for (const std::string file : {"notes.ipuz", "pipe.puz", "/dev/zero"}) {
        SCOPED_TRACE(file);
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 '" + game + "' " +
                                    file + " 2>said >/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream said("said");
        std::string line, rest;
        ASSERT_TRUE(std::getline(said, line));
        EXPECT_EQ(line.rfind("tavik: " + file + ": ", 0), 0u) << line;
        EXPECT_FALSE(std::getline(said, rest)) << rest;
    }
    // Nothing but the files and what the shell wrote.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 3u);
}
#endif

TEST(PuzzleStart, TheWindowGameTakesOnePuzzleFile) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> status;
        std::string file;
    };
    const Case cases[] = {
        {{}, std::nullopt, ""},
        {{"daily.puz"}, std::nullopt, "daily.puz"},
        {{"--scale", "2", "sunday.ipuz"}, std::nullopt, "sunday.ipuz"},
        {{"--", "-odd-name.puz"}, std::nullopt, "-odd-name.puz"},
        {{"one.puz", "two.puz"}, 2, ""},
    };
    for (const Case& c : cases) {
        WindowOptions window;
        std::string file;
        std::ostringstream out, err;
        EXPECT_EQ(options::read(c.args, window, file, out, err), c.status) << err.str();
        EXPECT_EQ(file, c.file);
    }
}

}  // namespace
}  // namespace tavik
