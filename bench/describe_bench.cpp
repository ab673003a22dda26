// tavik-replay --describe on the Sunday size: reading a 21 x 21 file from
// disk, checking it and printing it as JSON (the target is 5 ms); and the
// parts alone, from bytes already in memory, for both formats.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/replay.h"
#include "platform/posix/posix_file_system.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"

namespace tavik {
namespace {

std::string fixture(const char* name) {
    return std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/" + name;
}

// The whole of --describe, as the program runs it.
void BM_Describe21x21(benchmark::State& state) {
    const std::vector<std::string> args = {"--describe", fixture("grid-21x21.puz")};
    for (auto _ : state) {
        std::ostringstream out, err;
        if (replay::main(args, out, err) != 0) state.SkipWithError("describe failed");
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_Describe21x21)->Unit(benchmark::kMicrosecond);

void BM_ReadPuzzle(benchmark::State& state, const char* name) {
    // The file's bytes, read once outside the loop.
    const std::string path = fixture(name);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string data;
    char buffer[4096];
    for (size_t got; f && (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        data.append(buffer, got);
    if (f) std::fclose(f);
    if (!puzzle::read_puzzle(data).ok()) state.SkipWithError("the fixture does not read");
    for (auto _ : state) {
        const puzzle::PuzzleFile read = puzzle::read_puzzle(data);
        benchmark::DoNotOptimize(read.puzzle.squares.data());
    }
}
BENCHMARK_CAPTURE(BM_ReadPuzzle, puz_21x21, "grid-21x21.puz")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadPuzzle, puz_25x25, "grid-25x25.puz")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadPuzzle, ipuz_15x15, "grid-15x15.ipuz")->Unit(benchmark::kMicrosecond);

void BM_DescribeJson21x21(benchmark::State& state) {
    const puzzle::PuzzleFile file =
        puzzle::read_puzzle_file(posix_file_system(), fixture("grid-21x21.puz"));
    for (auto _ : state) benchmark::DoNotOptimize(puzzle::describe_json(file.puzzle).size());
}
BENCHMARK(BM_DescribeJson21x21)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavik
