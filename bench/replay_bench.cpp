// Whole runs on the headless platform: what a scripted test or a screenshot
// costs, from the title screen to the closing screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace tavik {
namespace {

// Runs in a fresh directory so that no save file from elsewhere is restored.
struct TempDir {
    std::filesystem::path previous = std::filesystem::current_path();
    std::string path;
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavik-bench-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        path = made;
        std::filesystem::current_path(path);
    }
    ~TempDir() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
};

std::vector<ScriptStep> script(const std::string& keys) {
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parse_script(keys, steps, error)) std::abort();
    return steps;
}

void run_once(const std::vector<ScriptStep>& steps) {
    ErrorTrap errors;
    HeadlessPlatform platform{steps};
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, posix_file_system()};
    try {
        game.run();
    } catch (const ProgramEnd&) {
    } catch (const HeadlessPlatform::ScriptEnded&) {
    }
    benchmark::DoNotOptimize(screen.generation());
}

// Title, board, Esc, no save, closing screen.
void BM_ShortestSession(benchmark::State& state) {
    TempDir dir;
    const auto steps = script("x <Esc> n");
    for (auto _ : state) run_once(steps);
}
BENCHMARK(BM_ShortestSession)->Unit(benchmark::kMillisecond);

// A session of typing and moving over the whole grid, with two looks at
// the solution, ending without a save.
void BM_BusySession(benchmark::State& state) {
    TempDir dir;
    std::string keys = "x";
    for (int i = 0; i < 13; ++i) {
        for (int j = 0; j < 13; ++j) keys += " q <Right>";
        keys += " <Down>";
    }
    keys += " \\ k / k <Esc> n";
    const auto steps = script(keys);
    for (auto _ : state) run_once(steps);
    state.SetItemsProcessed(state.iterations() * int64_t(steps.size()));
}
BENCHMARK(BM_BusySession)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
