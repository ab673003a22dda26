// Where saves are kept: a puzzle file's in the user's data folder unless
// --save-dir names another, tavik9.sav where it always was, and a puzzle's
// save found where earlier versions kept it read, then moved by the next save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "file_helpers.h"
#include "game/save_place.h"
#include "harness.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"
#include "puzzle_fixtures.h"
#include "replay_run.h"
#include "system_files.h"

namespace tavik::testing {
namespace {

const std::string ff(1, '\xFF');

// A name in UTF-8 as every system takes it (Windows would read a narrow
// one in its ANSI code page).
bool exists(const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(std::u8string(name.begin(), name.end())));
}

TEST(SaveFolders, EachSaveGoesWhereItsKindIsKept) {
    const puzzle::PuzzleFile cat =
        puzzle::read_puzzle_file(testing::system_files(), fixture("cat-3x3.puz"));
    ASSERT_TRUE(cat.ok()) << cat.error;
    const std::string name = puzzle::save_name(cat.puzzle);
    struct Case {
        std::vector<std::string> options;
        std::string builtin_at, puzzle_at;  // "" the current directory, "data" the data folder
    };
    const Case cases[] = {
        {{}, "", "data"},
        {{"--save-dir", "kept/here"}, "kept/here", "kept/here"},
        {{"--save-dir=kept ✓"}, "kept ✓", "kept ✓"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle_at);
        ScopedTempDir dir;
        const auto at = [&](const std::string& folder, const std::string& file) {
            return folder.empty() ? file : (folder == "data" ? dir.data() : folder) + "/" + file;
        };
        std::vector<std::string> args = c.options;
        for (const char* token : {"--out", "shots", "x", "a", "<Esc>", "y"}) args.push_back(token);
        ASSERT_EQ(replay_with(args).status, 0);
        args.insert(args.begin(), {"--puzzle", fixture("cat-3x3.puz")});
        const Replayed r = replay_with(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(exists(at(c.builtin_at, "tavik9.sav")));
        EXPECT_TRUE(exists(at(c.puzzle_at, name)));
        if (!c.puzzle_at.empty()) {
            EXPECT_FALSE(exists(name));
        }
        if (c.options.empty()) {
            EXPECT_EQ(directory_entries(),
                      (std::vector<std::string>{"data", "shots", "tavik9.sav"}));
        }
    }
}

// A save in the current directory, where earlier versions kept it: read,
// continued, and moved at the next save; declining to save leaves it where
// it is. With --save-dir the current directory is not looked at.
TEST(SaveFolders, AnEarlierSaveInTheCurrentDirectoryIsReadThenMoved) {
    const puzzle::PuzzleFile cat =
        puzzle::read_puzzle_file(testing::system_files(), fixture("cat-3x3.puz"));
    ASSERT_TRUE(cat.ok()) << cat.error;
    const std::string name = puzzle::save_name(cat.puzzle);
    const std::vector<std::string> puzzle_args{"--puzzle", fixture("cat-3x3.puz"), "--out",
                                               "shots"};
    const auto run = [&](std::vector<std::string> script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = puzzle_args;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), script.begin(), script.end());
        return replay_with(args);
    };
    int squares = 0;
    for (const puzzle::GridSquare& square : cat.puzzle.squares) squares += square.block ? 0 : 1;
    std::string earlier = "Q" + std::string(size_t(squares - 1), '\xFF') + "\r\n 1 \r\n";

    ScopedTempDir dir;
    write_file(name, earlier);
    ASSERT_EQ(run({"x", "<shot:asked>", "c", "<Esc>", "n"}).status, 0);
    EXPECT_EQ(read_file(name), earlier) << "declined: left where it was";
    EXPECT_FALSE(exists(dir.data()));

    // --save-dir: another place, where there is no save of it.
    const Replayed elsewhere = run({"x", "<Esc>", "y"}, {"--save-dir", "other"});
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
    const std::optional<std::string> other = read_file("other/" + name);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->substr(0, 1), ff) << "the earlier save was taken up";
    EXPECT_EQ(read_file(name), earlier);

    const Replayed moved = run({"x", "c", "<Esc>", "y"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_FALSE(exists(name)) << "not moved";
    const std::optional<std::string> kept = read_file(dir.data() + "/" + name);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->substr(0, earlier.size()), earlier);
    EXPECT_NE(kept->find("\r\npuzzle " + saves::identity_hash(cat.puzzle) + "\r\n"),
              std::string::npos);
#ifndef _WIN32
    // Only the owner may look into the folder made for it.
    const auto permissions = std::filesystem::status(dir.data()).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
#endif

    // The next start finds it in its folder: the current directory has none.
    const Replayed again = run({"x", "<Esc>", "n"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_file(dir.data() + "/" + name), kept);
}

// The move removes the earlier file only while it holds what the start read.
TEST(SaveFolders, AnEarlierSaveChangedSinceTheStartStays) {
    const puzzle::Puzzle p = sized_puzzle(3, 3);
    const std::string name = puzzle::save_name(p);
    const std::string earlier = "K" + std::string(7, '\xFF') + "\r\n 1 \r\n";
    const std::string meanwhile = "Z" + std::string(7, '\xFF') + "\r\n 1 \r\n";
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed meanwhile" : "as it was read");
        FakeFileSystem files;
        files.files[name] = earlier;
        GameHarness h{files, p};
        h.game.save_folders = saves::folders_for("", "data");
        const auto shot = h.platform.on_shot;
        h.platform.on_shot = [&](const std::string& taken, const Screen& screen) {
            if (taken == "playing" && changed) files.files[name] = meanwhile;
            shot(taken, screen);
        };
        h.keys("x c <shot:playing> <Right> A <Esc> y");
        ASSERT_EQ(h.run(), GameHarness::Ended::program);
        EXPECT_EQ(files.folders_made, std::vector<std::string>{"data"});
        ASSERT_EQ(files.files.count("data/" + name), 1u);
        EXPECT_EQ(files.files.at("data/" + name).substr(0, 2), "KA");
        if (changed) {
            EXPECT_EQ(files.files.at(name), meanwhile);
        } else {
            EXPECT_EQ(files.files.count(name), 0u);
        }
    }
}

// A folder that cannot be made is a save that failed, said as any other.
TEST(SaveFolders, AFolderThatCannotBeMadeFailsTheSave) {
    const puzzle::Puzzle p = sized_puzzle(3, 3);
    FakeFileSystem files;
    files.folder_error = EACCES;
    GameHarness h{files, p};
    h.game.save_folders = saves::folders_for("", "/nowhere/tavik");
    h.keys("x A <Esc> y");
    ASSERT_EQ(h.run(), GameHarness::Ended::program);
    EXPECT_EQ(h.exit_status, 1);
    EXPECT_EQ(files.replaces, 0);
    EXPECT_EQ(h.game.save_failure_line(Game::Words::own),
              "could not save /nowhere/tavik/" + puzzle::save_name(p) + ": permission denied");
}

TEST(SaveFolders, FoldersForARun) {
    const saves::Folders chosen = saves::folders_for("mine", "/home/u/.local/share/tavik");
    EXPECT_EQ(chosen.builtin, "mine");
    EXPECT_EQ(chosen.puzzles, "mine");
    EXPECT_FALSE(chosen.earlier);
    const saves::Folders usual = saves::folders_for("", "/home/u/.local/share/tavik");
    EXPECT_EQ(usual.builtin, "");
    EXPECT_EQ(usual.puzzles, "/home/u/.local/share/tavik");
    EXPECT_EQ(usual.earlier, "");
    const saves::Folders homeless = saves::folders_for("", "");
    EXPECT_EQ(homeless.puzzles, "");
    EXPECT_FALSE(homeless.earlier);
}

}  // namespace
}  // namespace tavik::testing
