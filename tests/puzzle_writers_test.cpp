// The .puz and .ipuz writers: what tavik writes, tavik reads back to the
// same description and fill, for every fixture of tests/data/puzzles/ and
// texts that need care (markup-like text, characters outside ISO-8859-1);
// and tavik-replay --export, which writes the board at the end of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "file_helpers.h"
#include "harness.h"
#include "puzzle/puz.h"
#include "puzzle/puzzle.h"
#include "puzzle/writing.h"

namespace tavik::puzzle {
namespace {

std::string fixture_path(const std::string& name) {
    return std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/" + name;
}

// A fill of every third white square: its answer's letter, or a wrong one.
std::string some_letters(const Puzzle& puzzle) {
    std::string fill;
    size_t white = 0;
    for (const GridSquare& square : puzzle.squares) {
        if (square.block) continue;
        const char letter = square.answer.empty() ? 'Q' : square.answer[0];
        fill += white % 3 == 0 ? letter : white % 3 == 1 ? char('A' + white % 26) : ' ';
        ++white;
    }
    return fill;
}

// What the file's play state holds, as a fill.
std::string state_of(const Puzzle& puzzle) {
    std::string fill;
    for (const GridSquare& square : puzzle.squares)
        if (!square.block) fill += square.state ? square.state : ' ';
    return fill;
}

// A given square holds its answer whatever the fill says.
std::string with_givens(const Puzzle& puzzle, std::string fill) {
    size_t white = 0;
    for (const GridSquare& square : puzzle.squares) {
        if (square.block) continue;
        if (square.given) fill[white] = square.answer[0];
        ++white;
    }
    return fill;
}

TEST(PuzzleWriters, EveryFixtureComesBackWithItsDescriptionAndFill) {
    size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture_path(""))) {
        const std::string name = entry.path().filename().string();
        const std::optional<std::string> bytes = testing::read_file(entry.path().string());
        ASSERT_TRUE(bytes) << name;
        const PuzzleFile read = read_puzzle(*bytes);
        if (!read.ok() || read.puzzle.scrambled) continue;
        const std::string fill = some_letters(read.puzzle);
        for (const char* format : {".puz", ".ipuz"}) {
            SCOPED_TRACE(name + " as " + format);
            const Written out = write_puzzle(read.puzzle, fill, format);
            // A file numbered otherwise than its grid (rect-11x7.ipuz) goes
            // to .ipuz only.
            if (!out.ok() && out.error.find("not the grid's own") != std::string::npos &&
                std::string(format) == ".puz" && name.find(".ipuz") != std::string::npos)
                continue;
            ASSERT_TRUE(out.ok()) << out.error;
            const PuzzleFile back = read_puzzle(out.bytes);
            ASSERT_TRUE(back.ok()) << back.error;
            EXPECT_TRUE(back.notices.empty()) << back.notices[0];
            EXPECT_EQ(describe_json(back.puzzle), describe_json(read.puzzle));
            EXPECT_EQ(state_of(back.puzzle), with_givens(read.puzzle, fill));
            for (size_t i = 0; i < read.puzzle.squares.size(); ++i) {
                EXPECT_EQ(back.puzzle.squares[i].answer, read.puzzle.squares[i].answer) << i;
                EXPECT_EQ(back.puzzle.squares[i].given, read.puzzle.squares[i].given) << i;
            }
            ++written;
        }
    }
    EXPECT_GE(written, 20u);
}

TEST(PuzzleWriters, TextsThatNeedCareAndWhatCannotBeWritten) {
    const std::optional<std::string> cat = testing::read_file(fixture_path("cat-3x3.ipuz"));
    ASSERT_TRUE(cat);
    Puzzle puzzle = read_puzzle(*cat).puzzle;
    const struct {
        std::string title, version;  // the .puz version the title asks for
    } cases[] = {
        {"Plain", "1.3"},
        {"Caf\u00e9 \u201cquoted\u201d", "1.3"},  // ISO-8859-1 and Windows' quotes
        {"\u0141\u00f3d\u017a", "2.0"},           // Polish letters need UTF-8
        {"a <b> c &amp; d", "1.3"},               // markup-like text stays text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        puzzle.title = c.title;
        puzzle.across[0].clue = c.title;
        for (const char* format : {".puz", ".ipuz"}) {
            const Written out = write_puzzle(puzzle, "", format);
            ASSERT_TRUE(out.ok()) << out.error;
            const PuzzleFile back = read_puzzle(out.bytes);
            ASSERT_TRUE(back.ok()) << back.error;
            EXPECT_EQ(back.puzzle.title, c.title) << format;
            EXPECT_EQ(back.puzzle.across[0].clue, c.title) << format;
            if (std::string(format) == ".puz") {
                EXPECT_EQ(out.bytes.substr(0x18, 3), c.version);
            }
        }
    }
    // A locked puzzle's answers are unknown; numbers of a file's own are
    // more than a .puz file holds (an .ipuz one keeps them).
    Puzzle locked = puzzle;
    locked.scrambled = true;
    EXPECT_FALSE(write_puz(locked, "").ok());
    EXPECT_FALSE(write_ipuz(locked, "").ok());
    Puzzle numbered = puzzle;
    numbered.squares[0].label = 7;
    number_grid(numbered);
    for (size_t i = 0; i < numbered.across.size(); ++i) numbered.across[i].clue = "a";
    for (size_t i = 0; i < numbered.down.size(); ++i) numbered.down[i].clue = "d";
    EXPECT_NE(write_puz(numbered, "").error.find("not the grid's own"), std::string::npos);
    const Written own = write_ipuz(numbered, "");
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(describe_json(read_puzzle(own.bytes).puzzle), describe_json(numbered));
    EXPECT_FALSE(write_puzzle(puzzle, "", "cat.txt").ok());
}

TEST(PuzzleWriters, TheDriverExportsTheBoardAtTheEndOfItsRun) {
    testing::ScopedTempDir dir;
    const std::string file = fixture_path("heart-5x5.puz");
    std::ostringstream out, err;
    // Start, type two letters in the first square's word, leave without saving.
    ASSERT_EQ(replay::main({"--puzzle", file, "--out", "shots", "--export", "mine.ipuz", "x", "H",
                            "<Right>", "E", "<Esc>", "n"},
                           out, err),
              0)
        << err.str();
    const std::optional<std::string> written = testing::read_file("mine.ipuz");
    ASSERT_TRUE(written);
    const PuzzleFile back = read_puzzle(*written);
    ASSERT_TRUE(back.ok()) << back.error;
    const PuzzleFile original = read_puzzle(*testing::read_file(file));
    EXPECT_EQ(describe_json(back.puzzle), describe_json(original.puzzle));
    const std::string state = state_of(back.puzzle);
    EXPECT_NE(state.find('E'), std::string::npos) << state;
    // A name of no format written is a usage error, and nothing runs.
    std::ostringstream out2, err2;
    EXPECT_EQ(replay::main({"--export", "mine.txt", "x"}, out2, err2), 2);
    EXPECT_NE(err2.str().find("--export writes a .puz or an .ipuz file"), std::string::npos);
    // A file that cannot be replaced is one line and status 1.
    std::filesystem::create_directory("folder.puz");
    std::ostringstream out3, err3;
    EXPECT_EQ(
        replay::main({"--export", "folder.puz", "--out", "shots", "x", "<Esc>", "n"}, out3, err3),
        1);
    EXPECT_NE(err3.str().find("folder.puz: cannot write it"), std::string::npos) << err3.str();
}

}  // namespace
}  // namespace tavik::puzzle
