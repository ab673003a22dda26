#pragma once
// A whole game on the headless platform, driven by replay-script tokens.
//
//     ScopedTempDir dir;          // the save file lands in a fresh directory
//     GameHarness h;
//     h.keys("x <shot:board> <Esc> n");
//     EXPECT_EQ(h.run(), GameHarness::Ended::program);
//     h.shots.at("board")          // 640 x 480 palette indices
//
// Shots are taken when the game next reads the keyboard, so each one shows
// the screen after every earlier key was handled completely. "final" is the
// screen when the script ran out or the program ended.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/file_system.h"
#include "platform/headless/headless.h"
#include "system_files.h"

namespace tavik::testing {

struct GameHarness {
    explicit GameHarness(FileSystem& files = system_files(),
                         const puzzle::Puzzle& puzzle = puzzle::builtin_puzzle());
    explicit GameHarness(const puzzle::Puzzle& puzzle) : GameHarness(system_files(), puzzle) {}

    ErrorTrap errors;
    HeadlessPlatform platform;
    Keyboard keyboard;
    Screen screen;
    Game game;

    // Appends replay tokens; a malformed script fails the current test.
    void keys(std::string_view script);

    enum class Ended { program, script };
    // game.run() until ProgramEnd or the script is used up. The lock states
    // the run starts with are platform.locks.
    Ended run();
    int exit_status = 0;  // ProgramEnd's status, when the program ended

    // Pixels (graphics) of each <shot:NAME> and of "final".
    std::map<std::string, std::vector<uint8_t>> shots;
    // The 25 x 80 text cells of each shot taken in text mode.
    std::map<std::string, std::vector<TextCell>> text_shots;
    // The mode the screen was in at each shot, and its generation (which
    // every visible change bumps, even one that redraws the same pixels).
    std::map<std::string, Mode> shot_modes;
    std::map<std::string, uint64_t> shot_generations;
    // The lines the game showed outside the screen (game.notify), in order.
    std::vector<std::string> notices;
};

// Runs tests in a fresh temporary current directory (for the save file) and
// restores the previous one afterwards.
struct ScopedTempDir {
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    std::string path;

    // The folder the user's data of the game is kept in, within `path`.
    std::string data() const { return path + "/data/tavik"; }

  private:
    std::string previous_;
    std::optional<std::string> previous_data_;
};

}  // namespace tavik::testing
