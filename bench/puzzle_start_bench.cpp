// What opening a puzzle file adds to the start: the start-up drawing of the
// built-in puzzle against reading the largest fixture (25 x 25) and drawing
// its board, and the two parts of that apart.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/posix/posix_file_system.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"

namespace tavik {
namespace {

const std::string largest = std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/grid-25x25.puz";

// The title and the whole board of `puzzle`, up to the first read of play.
void start(const puzzle::Puzzle& puzzle, const std::vector<ScriptStep>& steps) {
    ErrorTrap errors;
    HeadlessPlatform platform{steps};
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, posix_file_system(), puzzle};
    try {
        game.run();
    } catch (const HeadlessPlatform::ScriptEnded&) {
    } catch (const ProgramEnd&) {
        std::abort();
    }
    benchmark::DoNotOptimize(screen.generation());
}

void BM_StartBuiltinPuzzle(benchmark::State& state) {
    bench::TempDir dir;
    const auto steps = bench::script("x");
    for (auto _ : state) start(puzzle::builtin_puzzle(), steps);
}
BENCHMARK(BM_StartBuiltinPuzzle)->Unit(benchmark::kMillisecond);

// The file read as `tavik FILE` reads it, then the same start.
void BM_StartPuzzleFile25x25(benchmark::State& state) {
    bench::TempDir dir;
    const auto steps = bench::script("x");
    for (auto _ : state) {
        const puzzle::PuzzleFile file = puzzle::read_puzzle_file(posix_file_system(), largest);
        if (!file.ok()) {
            state.SkipWithError(file.error.c_str());
            return;
        }
        start(file.puzzle, steps);
    }
}
BENCHMARK(BM_StartPuzzleFile25x25)->Unit(benchmark::kMillisecond);

// The game's own share of that: its cell table and board layout.
void BM_CellsAndLayout25x25(benchmark::State& state) {
    const puzzle::PuzzleFile file = puzzle::read_puzzle_file(posix_file_system(), largest);
    for (auto _ : state) {
        const puzzle::CellTable cells = puzzle::make_cell_table(file.puzzle);
        benchmark::DoNotOptimize(geometry_for(cells).labels.data());
    }
}
BENCHMARK(BM_CellsAndLayout25x25)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavik
