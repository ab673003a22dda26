// Golden screens: every screen of the built-in game and the board of every
// puzzle fixture, held to the pixel against the pictures in tests/golden/.
// They pin what the pixel tests, which derive their checks from the rules
// rather than from the code, cannot reach everywhere (a letter one unit
// higher, a grid a pixel off centre); those tests stay beside them.
// scripts/renew-golden writes the pictures anew; docs/golden-screens.md says
// when that is allowed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/save_place.h"
#include "harness.h"
#include "play_helpers.h"
#include "png_file.h"
#include "puzzle/builtin.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"
#include "screen/picture.h"
#include "screen/png/png.h"
#include "system_files.h"

namespace tavik::testing {
namespace {

const std::string golden_dir = std::string(TAVIK_SOURCE_DIR) + "/tests/golden/";
const std::string fixture_dir = std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/";

// Set by scripts/renew-golden: the shots are written, not compared.
bool renewing() {
    const char* renew = std::getenv("TAVIK_RENEW_GOLDEN");
    return renew != nullptr && std::string(renew) == "1";
}

// Every square typed: its answer's first letter, or for a locked puzzle,
// whose answers are not known, letters in turn.
std::string type_every_square(const Game& game) {
    if (!game.puzzle.scrambled) return type_solution(game);
    std::string script;
    for (int cell = 1; cell <= game.cells.count; ++cell)
        script += ' ' + click_on(game, cell) + ' ' + char('A' + cell % 26);
    return script;
}

// Erased again with the space bar: the first square, one in the middle and
// the last, each with whatever number and circle it carries.
std::string erase_some(const Game& game) {
    std::string script;
    for (const int cell : {1, (game.cells.count + 1) / 2, game.cells.count})
        script += ' ' + click_on(game, cell) + " <Space>";
    return script;
}

// One run of the game: the script it is given (made from the game, which
// knows where its squares lie), and the shots it holds to their pictures.
struct GameRun {
    std::function<std::string(const Game&)> script;
    std::vector<std::string> shots;
};

struct Case {
    std::string name;    // the pictures are NAME-SHOT.png
    std::string puzzle;  // a fixture's file name, "" for the built-in puzzle
    // Run one after another in one directory, so that a later one finds the
    // save an earlier one left.
    std::vector<GameRun> runs;
};

// A script that does not depend on the puzzle's squares.
std::function<std::string(const Game&)> keys(const std::string& script) {
    return [script](const Game&) { return script; };
}

std::vector<Case> cases() {
    std::vector<Case> all = {
        {"builtin",
         "",
         {
             {keys("<shot:title> x <shot:board> \\ <shot:solution> x q <Esc> <shot:save-prompt> n"),
              {"title", "board", "solution", "save-prompt", "final"}},
         }},
        {"builtin-resumed",
         "",
         {
             {keys("x q <Right> u <Esc> y"), {}},
             {keys("x <shot:continue-prompt> c <shot:continued> <Esc> n"),
              {"continue-prompt", "continued"}},
             {keys("x r <shot:renewed>"), {"renewed"}},
         }},
        {"builtin-solved",
         "",
         {
             {[](const Game& game) {
                  return "x" + type_every_square(game) + " <shot:typed>" + erase_some(game) +
                         " <shot:erased> <Esc> n";
              },
              {"typed", "erased", "final"}},
         }},
    };
    // One board of every fixture but a twin in the other format.
    for (const char* file : {"cat-3x3.puz", "forms-5x5.ipuz", "heart-5x5.puz", "locked-5x5.puz",
                             "rect-7x11.puz", "rect-11x7.ipuz", "grid-13x13.puz", "grid-15x15.puz",
                             "grid-21x21.puz", "grid-25x25.puz"}) {
        const std::string name = std::filesystem::path(file).stem().string();
        all.push_back({name,
                       file,
                       {{[](const Game& game) {
                             return "x <shot:start>" + type_every_square(game) + " <shot:typed>" +
                                    erase_some(game) + " <shot:erased> / <shot:solution> x";
                         },
                         {"start", "typed", "erased", "solution"}}}});
    }
    // A file's board saved, continued and renewed: its letters drawn from
    // the save, and cleared again square by square.
    all.push_back({"grid-15x15-resumed",
                   "grid-15x15.puz",
                   {{[](const Game& game) {
                         return "x" + type_every_square(game) + erase_some(game) + " <Esc> y";
                     },
                     {}},
                    {keys("x <shot:continue-prompt> c <shot:continued> <Esc> n"),
                     {"continue-prompt", "continued"}},
                    {keys("x r <shot:renewed>"), {"renewed"}}}});
    return all;
}

// The screen as the replay driver writes it: the framebuffer in graphics
// mode, the rendered text screen in text mode.
struct Shot {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

// Where two pictures differ, in words; "" when they do not.
std::string difference(const Shot& drawn, const PngPicture& golden) {
    if (!golden.ok) return "no picture to compare with";
    if (int(golden.width) != drawn.width || int(golden.height) != drawn.height)
        return "the picture is " + std::to_string(golden.width) + " x " +
               std::to_string(golden.height) + ", the screen " + std::to_string(drawn.width) +
               " x " + std::to_string(drawn.height);
    if (golden.palette != std::vector<Rgb>(vga_palette.begin(), vga_palette.end()))
        return "the picture's palette is not the 16 colours";
    int count = 0, x1 = drawn.width, y1 = drawn.height, x2 = -1, y2 = -1;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (drawn.pixels[size_t(y * drawn.width + x)] == golden.at(x, y)) continue;
            ++count;
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
        }
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, within (" + std::to_string(x1) + "," +
           std::to_string(y1) + ")-(" + std::to_string(x2) + "," + std::to_string(y2) + ")";
}

class GoldenScreens : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenScreens, MatchTheirPictures) {
    const Case& c = GetParam();
    puzzle::PuzzleFile file;
    if (!c.puzzle.empty()) {
        file = puzzle::read_puzzle_file(testing::system_files(), fixture_dir + c.puzzle);
        ASSERT_TRUE(file.ok()) << c.puzzle << ": " << file.error;
    }
    const puzzle::Puzzle& played = c.puzzle.empty() ? puzzle::builtin_puzzle() : file.puzzle;
    // The screens that differ from their pictures are written here, to be looked at.
    const std::filesystem::path drawn_dir =
        std::filesystem::path(::testing::TempDir()) / "tavik-golden";
    ScopedTempDir dir;
    for (const GameRun& run : c.runs) {
        GameHarness h{played};
        std::map<std::string, Shot> shots;
        h.platform.on_shot = [&](const std::string& name, const Screen& screen) {
            std::vector<uint8_t> scratch;
            const IndexedPicture picture = picture_of(screen, scratch);
            Shot& shot = shots[name];
            shot.pixels.assign(picture.pixels, picture.pixels + picture.width * picture.height);
            shot.width = picture.width;
            shot.height = picture.height;
        };
        h.keys(run.script(h.game));
        h.run();
        for (const std::string& name : run.shots) {
            const std::string file_name = c.name + "-" + name + ".png";
            SCOPED_TRACE(file_name);
            ASSERT_EQ(shots.count(name), 1u) << "the run took no shot " << name;
            const Shot& shot = shots.at(name);
            const IndexedPicture picture{shot.pixels.data(), shot.width, shot.height};
            if (renewing()) {
                EXPECT_TRUE(write_png(picture, golden_dir + file_name));
                continue;
            }
            const std::string why = difference(shot, read_png(golden_dir + file_name));
            if (why.empty()) continue;
            std::filesystem::create_directories(drawn_dir);
            const std::string drawn = (drawn_dir / file_name).string();
            ADD_FAILURE() << why << "; the screen as drawn: "
                          << (write_png(picture, drawn) ? drawn : "(could not be written)");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreens, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& c) {
                             std::string name = c.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// A puzzle's save is found again only under the name it was written with:
// every fixture's name, as its first saves were made.
TEST(GoldenSaveNames, EveryFixtureKeepsItsSaveName) {
    const struct {
        const char* file;
        const char* save;
    } fixtures[] = {
        {"cat-3x3.ipuz", "tavik-96605f64.sav"},
        {"cat-3x3.puz", "tavik-96605f64.sav"},
        {"checksums-3x3.puz", "tavik-a8d70c59.sav"},
        {"forms-5x5.ipuz", "tavik-ece1caf6.sav"},
        {"grid-13x13.puz", "tavik-8b03bb33.sav"},
        {"grid-15x15.ipuz", "tavik-e3c3349a.sav"},
        {"grid-15x15.puz", "tavik-e3c3349a.sav"},
        {"grid-21x21.puz", "tavik-e91a5aa8.sav"},
        {"grid-25x25.puz", "tavik-555dea61.sav"},
        {"heart-5x5.ipuz", "tavik-c982a826.sav"},
        {"heart-5x5.puz", "tavik-c982a826.sav"},
        {"locked-5x5.puz", "tavik-f645bc52.sav"},
        {"rect-11x7.ipuz", "tavik-85a877af.sav"},
        {"rect-7x11.puz", "tavik-13a9846d.sav"},
        // The same puzzles in the other formats have the same saves.
        {"cat-3x3.jpz", "tavik-96605f64.sav"},
        {"cat-3x3.zipped.jpz", "tavik-96605f64.sav"},
        {"cat-3x3.xd", "tavik-96605f64.sav"},
        {"cat-3x3.txt", "tavik-96605f64.sav"},
        {"heart-5x5.jpz", "tavik-c982a826.sav"},
        {"heart-5x5.zipped.jpz", "tavik-c982a826.sav"},
        {"heart-5x5.xd", "tavik-c982a826.sav"},
        {"heart-5x5.txt", "tavik-c982a826.sav"},
        {"grid-13x13.ipuz", "tavik-8b03bb33.sav"},
        {"grid-13x13.jpz", "tavik-8b03bb33.sav"},
        {"grid-13x13.zipped.jpz", "tavik-8b03bb33.sav"},
        {"grid-13x13.xd", "tavik-8b03bb33.sav"},
        {"grid-13x13.txt", "tavik-8b03bb33.sav"},
        {"grid-15x15.jpz", "tavik-e3c3349a.sav"},
        {"grid-15x15.zipped.jpz", "tavik-e3c3349a.sav"},
        {"grid-15x15.xd", "tavik-e3c3349a.sav"},
        {"grid-15x15.txt", "tavik-e3c3349a.sav"},
        {"grid-21x21.ipuz", "tavik-e91a5aa8.sav"},
        {"grid-21x21.jpz", "tavik-e91a5aa8.sav"},
        {"grid-21x21.zipped.jpz", "tavik-e91a5aa8.sav"},
        {"grid-21x21.xd", "tavik-e91a5aa8.sav"},
        {"grid-21x21.txt", "tavik-e91a5aa8.sav"},
        {"grid-25x25.ipuz", "tavik-555dea61.sav"},
        {"grid-25x25.jpz", "tavik-555dea61.sav"},
        {"grid-25x25.zipped.jpz", "tavik-555dea61.sav"},
        {"grid-25x25.xd", "tavik-555dea61.sav"},
        {"grid-25x25.txt", "tavik-555dea61.sav"},
        {"rect-7x11.ipuz", "tavik-13a9846d.sav"},
        {"rect-7x11.jpz", "tavik-13a9846d.sav"},
        {"rect-7x11.zipped.jpz", "tavik-13a9846d.sav"},
        {"rect-7x11.xd", "tavik-13a9846d.sav"},
        {"rect-7x11.txt", "tavik-13a9846d.sav"},
    };
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture_dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, std::size(fixtures)) << "a fixture without a pinned save name";
    for (const auto& f : fixtures) {
        const puzzle::PuzzleFile file =
            puzzle::read_puzzle_file(testing::system_files(), fixture_dir + f.file);
        ASSERT_TRUE(file.ok()) << f.file << ": " << file.error;
        // The name the game writes, and the one --describe says.
        EXPECT_EQ(saves::short_name(saves::identity_hash(file.puzzle)), f.save) << f.file;
        EXPECT_EQ(puzzle::save_name(file.puzzle), f.save) << f.file;
    }
    EXPECT_EQ(puzzle::save_name(puzzle::builtin_puzzle()), "tavik9.sav");
}

}  // namespace
}  // namespace tavik::testing
