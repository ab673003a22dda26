// Saved progress: what the game makes of the file system's outcomes, the
// file's bytes end to end, the reader on damaged files, and continue and renew.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "fault_calls.h"
#include "file_helpers.h"
#include "grid_pattern.h"
#include "harness.h"
#include "pixels.h"
#include "screen_reading.h"

namespace tavik::testing {
namespace {

using Step = FaultCalls::Step;
const std::string ff = "\xFF";

std::string repeat(size_t n, const std::string& piece) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// A save line with the given letters at the given cells, 0xFF elsewhere.
std::string save_line(std::initializer_list<std::pair<int, char>> cells) {
    std::string line = repeat(125, ff);
    for (auto [cell, letter] : cells) line[size_t(cell - 1)] = letter;
    return line;
}

const std::string old_save = save_line({{3, 'M'}, {4, 'O'}}) + "\r\n 3 \r\n";

// Whether a prompt stands as a black box of text cells, rows r1..r2 and
// columns c1..c2, holding only black and the given text colours, with the
// green panel all round it.
template <typename PixelAt>
::testing::AssertionResult prompt_box(PixelAt at, int r1, int r2, int c1, int c2,
                                      std::initializer_list<int> text_colours) {
    for (int y = 16 * (r1 - 2); y < 16 * (r2 + 1); ++y) {
        for (int x = 8 * (c1 - 2); x < 8 * (c2 + 1); ++x) {
            const bool inside =
                y >= 16 * (r1 - 1) && y < 16 * r2 && x >= 8 * (c1 - 1) && x < 8 * c2;
            const int colour = at(x, y);
            const bool fits =
                inside ? colour == 0 || std::find(text_colours.begin(), text_colours.end(),
                                                  colour) != text_colours.end()
                       : colour == 2;
            if (!fits) {
                return ::testing::AssertionFailure()
                       << "colour " << colour << " at " << x << "," << y
                       << (inside ? " inside" : " around") << " the box";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The characters of a text-screen row.
std::string text_row(const std::vector<TextCell>& cells, int row) {
    std::string text;
    for (int column = 1; column <= 80; ++column)
        text += char(cells.at(size_t((row - 1) * 80 + column - 1)).character);
    return text;
}

// ---- writing ------------------------------------------------------------

// A game holding letters, ready to save; the trap is installed as in play.
struct Saver {
    explicit Saver(FileSystem& files = posix_file_system()) : h(files) {
        h.game.errors.install();
        h.game.apply(board::Edit::set(1, "A"));
        h.game.apply(board::Edit::set(125, "B"));
        h.game.apply(board::Edit::cursor_to(57, board::Direction::across));
    }
    GameHarness h;
};

TEST(SaveFile, LettersInTheFirstAndLastCellsOnly) {
    ScopedTempDir dir;
    Saver saver;
    saver.h.game.write_save_file();
    EXPECT_EQ(read_file("tavik9.sav"), "A" + repeat(123, ff) + "B" + "\r\n" + " 57 \r\n");
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
    EXPECT_EQ(saver.h.game.exit_status(), 0);
    EXPECT_EQ(saver.h.game.save_failure_line(Game::Words::system), "");
}

struct SaveFailure {
    const char* step;
    int error;
    int code;  // what the trap records
};

// Whatever step the file system reports as failed, the failure reaches the
// trap's code, the reason for standard error and the exit status, and the
// old file is left to the file system (which keeps it).
TEST(SaveFile, AFailureIsRecordedWithItsStepCodeAndStatus) {
    const SaveFailure failures[] = {{"create", EACCES, 75}, {"create", ENOSPC, 61},
                                    {"write", ENOSPC, 61},  {"write", EIO, 57},
                                    {"flush", EIO, 57},     {"close", EIO, 57},
                                    {"rename", EROFS, 75},  {"write", EDQUOT, 61}};
    for (const SaveFailure& failure : failures) {
        FakeFileSystem files;
        files.files["tavik9.sav"] = old_save;
        files.replace_failure = {failure.error, failure.step};
        Saver saver(files);
        saver.h.game.write_save_file();
        const std::string reason = std::string(failure.step) + ": " + std::strerror(failure.error);
        EXPECT_EQ(files.replaces, 1) << reason;
        EXPECT_EQ(saver.h.game.exit_status(), 1) << reason;
        EXPECT_EQ(saver.h.game.save_failure_line(Game::Words::system),
                  "could not save tavik9.sav: " + reason);
        EXPECT_EQ(saver.h.game.errors.last_error(), float(failure.code)) << reason;
        EXPECT_EQ(files.files.at("tavik9.sav"), old_save) << reason;
    }
}

// The whole Esc path: "Y" with a save that fails still reaches the closing
// screen, and the program ends with status 1.
TEST(SavePrompt, AFailedSaveStillClosesAndEndsWithStatusOne) {
    ScopedTempDir dir;
    write_file("tavik9.sav", old_save);
    FaultCalls calls;
    calls.fail(Step::write, ENOSPC);
    PosixFileSystem files(calls);
    GameHarness h(files);
    h.keys("x c q <Esc> y");
    EXPECT_EQ(h.run(), GameHarness::Ended::program);
    EXPECT_EQ(h.exit_status, 1);
    EXPECT_EQ(h.shot_modes.at("final"), Mode::text);
    EXPECT_EQ(read_file("tavik9.sav"), old_save);
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
    EXPECT_EQ(text_row(h.text_shots.at("final"), 25).substr(0, 52),
              "Could not save tavik9.sav: no space left on device  ");
}

TEST(SavePrompt, OtherKeysWaitThenYSavesAndNLeavesTheFile) {
    {
        ScopedTempDir dir;
        write_file("tavik9.sav", old_save);
        GameHarness h;
        // Continue on cell 3, type over its letter, and decline to save.
        h.keys("x c q <Esc> <shot:prompt> z 1 <Enter> n");
        EXPECT_EQ(h.run(), GameHarness::Ended::program);
        EXPECT_EQ(h.exit_status, 0);
        EXPECT_EQ(read_file("tavik9.sav"), old_save);
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
        // The prompt: yellow on black at column 54.
        const auto at = reader(h.shots.at("prompt"));
        EXPECT_EQ(read_text(at, 12, 54, 9, 14), " Want To ");
        EXPECT_EQ(read_text(at, 13, 54, 9, 14), "  Save?  ");
        EXPECT_EQ(read_text(at, 15, 54, 9, 14), "   Y/N   ");
        EXPECT_TRUE(prompt_box(at, 11, 16, 54, 62, {14}));
    }
    {
        ScopedTempDir dir;
        write_file("tavik9.sav", old_save);
        GameHarness h;
        h.keys("x c q <Right> k <Esc> z Y");
        EXPECT_EQ(h.run(), GameHarness::Ended::program);
        EXPECT_EQ(h.exit_status, 0);
        EXPECT_EQ(read_file("tavik9.sav"), save_line({{3, 'Q'}, {4, 'K'}}) + "\r\n 4 \r\n");
        EXPECT_EQ(directory_entries(), std::vector<std::string>{"tavik9.sav"});
    }
}

// The closing screen's text rows of a run that ends with "Y".
std::vector<TextCell> closing_screen(FileSystem& files, GameHarness::Ended* ended = nullptr,
                                     float* last_error = nullptr) {
    GameHarness h(files);
    h.keys("x a <Esc> y");
    const GameHarness::Ended how = h.run();
    if (ended) *ended = how;
    if (last_error) *last_error = h.errors.last_error();
    return h.text_shots["final"];
}

// A save that could not be written says so on the closing screen's bottom
// row, which is blank otherwise; the rest of the screen is as after a save
// that worked, and nothing else (no refused operation) reaches the trap.
TEST(SaveFailureLine, AFailedSaveIsShownOnTheClosingScreensBottomRow) {
    FakeFileSystem working;
    const std::vector<TextCell> saved = closing_screen(working);
    ASSERT_EQ(saved.size(), 25u * 80u);
    ASSERT_EQ(working.files.count("tavik9.sav"), 1u);
    EXPECT_EQ(text_row(saved, 25), std::string(80, ' ')) << "row 25 after a save";

    struct Case {
        const char* step;
        int error;
        int code;
        std::string line;
    };
    const Case cases[] = {
        {"create", EACCES, 75, "Could not save tavik9.sav: permission denied"},
        {"write", ENOSPC, 61, "Could not save tavik9.sav: no space left on device"},
        {"write", EFBIG, 75, "Could not save tavik9.sav: file too large"},
        {"write", EDQUOT, 61, "Could not save tavik9.sav: disk quota exceeded"},
        {"rename", EROFS, 75, "Could not save tavik9.sav: read-only file system"},
        {"flush", EIO, 57, "Could not save tavik9.sav: input/output error"},
    };
    for (const Case& c : cases) {
        FakeFileSystem files;
        files.replace_failure = {c.error, c.step};
        GameHarness::Ended ended{};
        float last_error = 0;
        const std::vector<TextCell> failed = closing_screen(files, &ended, &last_error);
        ASSERT_EQ(failed.size(), 25u * 80u) << c.line;
        EXPECT_EQ(ended, GameHarness::Ended::program);
        EXPECT_EQ(last_error, float(c.code)) << c.line;
        const std::string row = text_row(failed, 25);
        EXPECT_EQ(row, c.line + std::string(80 - c.line.size(), ' '));
        for (size_t column = 0; column < c.line.size(); ++column)
            EXPECT_EQ(failed[24 * 80 + column].attribute, 0x0E) << "yellow on black";
        EXPECT_TRUE(std::equal(failed.begin(), failed.begin() + 24 * 80, saved.begin()))
            << c.line << ": rows 1 to 24 changed";
    }
}

// The end every entry point gives a run: what it shows of the end first,
// then a failed save in one line, worded for where the line goes, and the
// status; a run stopped by its script says nothing of an end.
TEST(EndOfRun, AFailedSaveIsSaidOnceAfterTheEndAndGivesStatusOne) {
    ScopedTempDir dir;
    struct Case {
        bool fail;
        Game::Words words;
        std::vector<std::string> said;
        int status;
    };
    const Case cases[] = {
        {false, Game::Words::system, {"ended"}, 0},
        {true,
         Game::Words::system,
         {"ended", "could not save tavik9.sav: write: " + std::string(std::strerror(ENOSPC))},
         1},
        {true,
         Game::Words::own,
         {"ended", "could not save tavik9.sav: no space left on device"},
         1},
    };
    for (const Case& c : cases) {
        FakeFileSystem files;
        if (c.fail) files.replace_failure = {ENOSPC, "write"};
        GameHarness h(files);
        h.keys("x a <Esc> y");
        std::vector<std::string> said;
        h.game.notify = [&](const std::string& line) { said.push_back(line); };
        EXPECT_EQ(h.game.run_to_end(c.words, [&] { said.push_back("ended"); }), c.status);
        EXPECT_EQ(said, c.said);
    }
    GameHarness stopped;
    stopped.keys("x");
    bool ended = false;
    EXPECT_THROW(stopped.game.run_to_end(Game::Words::system, [&] { ended = true; }),
                 HeadlessPlatform::ScriptEnded);
    EXPECT_FALSE(ended);
}

// A successful save's closing screen is the one that declining to save shows.
TEST(SaveFailureLine, ASuccessfulSaveLeavesTheClosingScreenAsItIs) {
    FakeFileSystem files, other_files;
    GameHarness saved(files), declined(other_files);
    saved.keys("x a <Esc> y");
    declined.keys("x a <Esc> n");
    ASSERT_EQ(saved.run(), GameHarness::Ended::program);
    ASSERT_EQ(declined.run(), GameHarness::Ended::program);
    EXPECT_EQ(saved.text_shots.at("final"), declined.text_shots.at("final"));
    EXPECT_EQ(saved.shots.at("final"), declined.shots.at("final"));
}

// ---- reading ------------------------------------------------------------

struct Restored {
    bool prompted;            // the continue-or-renew prompt took the "c"
    int16_t cell;             // where play starts after "c"
    std::string first_cells;  // letters 1..3 joined, "" shown as "."
};

// Starts a game on `bytes` as the save file (none when nullopt) and answers
// "c" if asked.
struct ReadCase {
    const char* name;
    std::optional<std::string> bytes;
    Restored expected;
};

Restored restore(const std::optional<std::string>& bytes, GameHarness& h) {
    if (bytes) write_file("tavik9.sav", *bytes);
    h.keys("x c");
    h.game.start_up();
    Restored got{h.platform.remaining() == 0, h.game.current_cell(), ""};
    for (int i = 1; i <= 3; ++i)
        got.first_cells += h.game.board().entry(i).empty() ? "." : h.game.board().entry(i);
    return got;
}

const ReadCase read_cases[] = {
    {"missing", std::nullopt, {false, 1, "..."}},
    {"empty", "", {false, 1, "..."}},
    {"all empty cells", repeat(125, ff) + "\r\n 57 \r\n", {false, 1, "..."}},
    {"letters", save_line({{1, 'A'}, {3, 'C'}}) + "\r\n 57 \r\n", {true, 57, "A.C"}},
    {"line ends by LF alone", save_line({{2, 'B'}}) + "\n 9 \n", {true, 9, ".B."}},
    {"no line end", save_line({{1, 'A'}}), {true, 1, "A.."}},
    {"no second line", save_line({{1, 'A'}}) + "\r\n", {true, 1, "A.."}},
    {"cell 0", save_line({{1, 'A'}}) + "\r\n 0 \r\n", {true, 1, "A.."}},
    {"cell 126", save_line({{1, 'A'}}) + "\r\n 126 \r\n", {true, 1, "A.."}},
    {"negative cell", save_line({{1, 'A'}}) + "\r\n-5 \r\n", {true, 1, "A.."}},
    {"cell beyond 16 bits", save_line({{1, 'A'}}) + "\r\n 99999 \r\n", {true, 1, "A.."}},
    {"not a number", save_line({{1, 'A'}}) + "\r\n abc \r\n", {true, 1, "A.."}},
    {"number with junk", save_line({{1, 'A'}}) + "\r\n 12x \r\n", {true, 1, "A.."}},
    // A short line restores its missing cells empty and still counts as progress.
    {"short line", std::string("AB\r\n 3 \r\n"), {true, 3, "AB."}},
    {"empty first line", std::string("\r\n 3 \r\n"), {true, 3, "..."}},
    // Only the first 125 characters of a long line count.
    {"long line", std::string(200, 'C') + "\r\n 5 \r\n", {true, 5, "CCC"}},
    // A first line with no end within the bound: its number is never reached.
    {"huge line", std::string(100000, 'D') + "\r\n 5 \r\n", {true, 1, "DDD"}},
    // A number that the bound cuts short ("5" of "57") is no number.
    {"number cut by the bound", std::string(4092, 'E') + "\r\n 57 \r\n", {true, 1, "EEE"}},
    {"number just within the bound", std::string(4089, 'E') + "\r\n 57 \r\n", {true, 57, "EEE"}},
    // Bytes other than letters and 0xFF stay in the store as they are.
    {"foreign bytes",
     "a" + std::string(1, '\0') + "?" + repeat(122, ff) + "\r\n 2 \r\n",
     {true, 2, std::string("a\0?", 3)}},
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFile, RestoresWhatTheFileHolds) {
    const ReadCase& c = GetParam();
    ScopedTempDir dir;
    GameHarness h;
    const Restored got = restore(c.bytes, h);
    EXPECT_EQ(got.prompted, c.expected.prompted);
    EXPECT_EQ(got.cell, c.expected.cell);
    EXPECT_EQ(got.first_cells, c.expected.first_cells);
    EXPECT_EQ(h.game.has_progress, c.expected.prompted ? 1 : 0);
    for (int i = 1; i <= 125; ++i) EXPECT_LE(h.game.board().entry(i).size(), 1u) << i;
    EXPECT_TRUE(cursor_shown(h.screen, h.game.view.cursor_x, h.game.view.cursor_y));
    // The file is read, never changed.
    if (c.bytes) {
        EXPECT_EQ(read_file("tavik9.sav"), *c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFile, ::testing::ValuesIn(read_cases),
                         [](const auto& test_case) {
                             std::string name = test_case.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(ReadFileFailures, RecordTheirCodesAndRestoreNothing) {
    {
        ScopedTempDir dir;
        GameHarness h;
        EXPECT_FALSE(restore(std::nullopt, h).prompted);
        EXPECT_EQ(h.errors.last_error(), 53.0f);
    }
    {
        ScopedTempDir dir;
        GameHarness h;
        EXPECT_FALSE(restore("", h).prompted);
        EXPECT_EQ(h.errors.last_error(), 62.0f);
    }
    // A directory or a pipe in the file's place is not read; the pipe, which
    // has no writer, must not keep the start waiting.
    for (const bool pipe : {false, true}) {
        ScopedTempDir dir;
        if (pipe) {
            ASSERT_EQ(mkfifo("tavik9.sav", 0600), 0);
        } else {
            std::filesystem::create_directory("tavik9.sav");
        }
        GameHarness h;
        EXPECT_FALSE(restore(std::nullopt, h).prompted) << pipe;
        EXPECT_EQ(h.errors.last_error(), 75.0f) << pipe;
    }
    // Failures the file system reports: the open's or the read's restore
    // nothing; a failed close after a whole read still restores.
    struct ReadFault {
        int open_error, read_error, close_error;
        int code;
        bool restored;
    };
    const ReadFault faults[] = {{EACCES, 0, 0, 75, false},       {ENOTDIR, 0, 0, 76, false},
                                {ENAMETOOLONG, 0, 0, 64, false}, {EISDIR, 0, 0, 75, false},
                                {0, EIO, 0, 57, false},          {0, 0, EIO, 57, true}};
    for (const ReadFault& fault : faults) {
        const std::string context = "open " + std::to_string(fault.open_error) + " read " +
                                    std::to_string(fault.read_error) + " close " +
                                    std::to_string(fault.close_error);
        FakeFileSystem files;
        files.files["tavik9.sav"] = save_line({{1, 'A'}}) + "\r\n 9 \r\n";
        files.open_error = fault.open_error;
        files.read_error = fault.read_error;
        files.close_error = fault.close_error;
        GameHarness h(files);
        const Restored got = restore(std::nullopt, h);
        EXPECT_EQ(got.prompted, fault.restored) << context;
        EXPECT_EQ(got.cell, fault.restored ? 9 : 1) << context;
        EXPECT_EQ(got.first_cells, fault.restored ? "A.." : "...") << context;
        EXPECT_EQ(h.errors.last_error(), float(fault.code)) << context;
    }
}

// A save file that is there but cannot be read is named before play starts,
// since the save at the end would replace it; a missing or empty one, or
// one read whole, says nothing.
TEST(ReadFileFailures, AFileThatCannotBeReadIsNamedBeforePlay) {
    struct Case {
        std::optional<std::string> bytes;
        int open_error, read_error, close_error;
        std::string line;  // "" for none
    };
    const std::string save = save_line({{1, 'A'}}) + "\r\n 9 \r\n";
    const Case cases[] = {
        {std::nullopt, 0, 0, 0, ""},
        {"", 0, 0, 0, ""},
        {save, 0, 0, EIO, ""},
        {save, EACCES, 0, 0, "could not read tavik9.sav: permission denied"},
        {save, EISDIR, 0, 0, "could not read tavik9.sav: is a directory"},
        {save, ENXIO, 0, 0, "could not read tavik9.sav: not a regular file"},
        {save, ELOOP, 0, 0, "could not read tavik9.sav: too many levels of symbolic links"},
        {save, 0, EIO, 0, "could not read tavik9.sav: input/output error"},
    };
    for (const Case& c : cases) {
        FakeFileSystem files;
        if (c.bytes) files.files["tavik9.sav"] = *c.bytes;
        files.open_error = c.open_error;
        files.read_error = c.read_error;
        files.close_error = c.close_error;
        GameHarness h(files);
        size_t keys_left = 0;
        h.game.notify = [&](const std::string& line) {
            h.notices.push_back(line);
            keys_left = h.platform.remaining();
        };
        h.keys("x c q <Esc> n");
        EXPECT_EQ(h.run(), GameHarness::Ended::program) << c.line;
        if (c.line.empty()) {
            EXPECT_EQ(h.notices, std::vector<std::string>{})
                << c.open_error << " " << c.close_error;
        } else {
            EXPECT_EQ(h.notices, std::vector<std::string>{c.line});
            EXPECT_EQ(keys_left, 4u) << c.line << ": not named before play";
        }
    }
}

TEST(ReadFile, ForeignBytesDrawNothingAndComeBackOnTheNextSave) {
    ScopedTempDir dir;
    const std::string line = "a" + std::string(1, '\0') + "?" + "\x80" + repeat(121, ff);
    GameHarness h;
    restore(line + "\r\n 5 \r\n", h);
    // No letter colour anywhere in the grid.
    EXPECT_EQ(count_colour(h.screen, {11, board_y(15), 324, board_y(328)}, 1), 0);
    h.game.write_save_file();
    EXPECT_EQ(read_file("tavik9.sav"), line + "\r\n 5 \r\n");
}

// ---- continue and renew ---------------------------------------------------

using Pixels = std::vector<uint8_t>;

const PixelBox clue_panels{8, 16 * 22, 8 * 41 - 1, 16 * 29 - 1};  // rows 23..29, columns 2..41
const PixelBox side_panel{340, 59, 639, board_y(335)};

struct WholeRun {
    ScopedTempDir dir;
    GameHarness h;
    WholeRun(const std::optional<std::string>& save, const std::string& script) {
        if (save) write_file("tavik9.sav", *save);
        h.keys(script);
        EXPECT_EQ(h.run(), GameHarness::Ended::script);
    }
    const Pixels& final() const { return h.shots.at("final"); }
};

TEST(ContinueOrRenew, ContinuePutsTheCursorAndCluesOnTheSavedCell) {
    const std::string save = save_line({{5, 'K'}, {6, 'E'}}) + "\r\n 5 \r\n";
    WholeRun resumed(save, "x <shot:prompt> b c <shot:play>");
    // The same cell reached from a fresh start by keys.
    WholeRun walked(std::nullopt, "x <Right> <Right> <Right> <Right> <shot:play>");
    ASSERT_EQ(walked.h.game.current_cell(), 5);

    Game& game = resumed.h.game;
    EXPECT_EQ(game.current_cell(), 5);
    EXPECT_EQ(game.resumed, 1);
    EXPECT_EQ(game.board().entry(5), "K");
    EXPECT_EQ(game.board().entry(6), "E");
    EXPECT_TRUE(cursor_shown(resumed.h.screen, game.view.cursor_x, game.view.cursor_y));
    EXPECT_EQ(game.across_index, walked.h.game.across_index);
    EXPECT_EQ(game.down_index, walked.h.game.down_index);
    const Pixels& play = resumed.h.shots.at("play");
    EXPECT_EQ(differing(play, walked.h.shots.at("play"), clue_panels), 0);
    EXPECT_EQ(differing(play, walked.h.shots.at("play"), side_panel), 0)
        << "the advert is not back";

    // The prompt stood there meanwhile, its initials in red.
    const auto at = reader(resumed.h.shots.at("prompt"));
    EXPECT_EQ(read_text(at, 12, 54, 11, 14), "  Want To  ");
    EXPECT_EQ(read_text(at, 13, 56, 1, 4), "C");
    EXPECT_EQ(read_text(at, 13, 57, 8, 14), "ontinue ");
    EXPECT_EQ(read_text(at, 15, 58, 1, 4), "R");
    EXPECT_EQ(read_text(at, 15, 59, 6, 14), "enew  ");
    EXPECT_EQ(read_text(at, 17, 58, 1, 4), "C");
    EXPECT_EQ(read_text(at, 17, 59, 1, 14), "/");
    EXPECT_EQ(read_text(at, 17, 60, 1, 4), "R");
    EXPECT_EQ(read_text(at, 14, 54, 11, 14), "     OR    ");
    EXPECT_TRUE(prompt_box(at, 11, 18, 54, 64, {4, 14}));
}

TEST(ContinueOrRenew, RenewClearsBoardAndStoreAndKeepsTheFile) {
    // A few letters, and a G in every numbered cell: where a G lies on part
    // of the number, the number is drawn whole again after the renew.
    std::string every_g = repeat(125, ff);
    const std::vector<int> numbered = pattern_numbered_cells();
    for (int number = 1; number <= 50; ++number)
        every_g[size_t(numbered[size_t(number)] - 1)] = 'G';
    for (const std::string& line : {save_line({{1, 'S'}, {20, 'K'}, {125, 'Y'}}), every_g}) {
        const std::string save = line + "\r\n 20 \r\n";
        WholeRun renewed(save, "x r");
        WholeRun fresh(std::nullopt, "x");

        Game& game = renewed.h.game;
        EXPECT_EQ(game.current_cell(), 1);
        EXPECT_EQ(game.resumed, 0);
        for (int i = 1; i <= 125; ++i) EXPECT_EQ(game.board().entry(i), "") << i;
        EXPECT_EQ(game.across_index, fresh.h.game.across_index);
        EXPECT_EQ(game.down_index, fresh.h.game.down_index);
        // The board looks exactly like a fresh start's.
        EXPECT_EQ(differing(renewed.final(), fresh.final(), whole_screen), 0);
        EXPECT_EQ(read_file(renewed.dir.path + "/tavik9.sav"), save);
    }
}

}  // namespace
}  // namespace tavik::testing
