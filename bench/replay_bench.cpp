// Whole runs on the headless platform: what a scripted test or a screenshot
// costs, from the title screen to the closing screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/posix/posix_file_system.h"

namespace tavik {
namespace {

using bench::script;
using bench::TempDir;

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
