// Drawing macros: a letter as the game draws it, the title frame, and
// hostile macros (huge steps at the largest scale, an odd angle, repeated
// whole-viewport fills) that must stay bounded.
#include <benchmark/benchmark.h>

#include <string>

#include "screen/screen.h"

namespace tavik {
namespace {

struct Bench {
    ErrorTrap errors;
    Screen screen{errors};
    Bench() {
        errors.install();
        screen.set_mode(Mode::graphics);
        screen.set_viewport(0, 59, 639, 479);
    }
};

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

void run_from_centre(benchmark::State& state, const std::string& macro) {
    Bench b;
    for (auto _ : state) {
        b.screen.move_pen(320, 269, 128, 128);
        b.screen.run_macro(macro);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(macro.size()));
}

void BM_LetterWithColourReference(benchmark::State& state) {
    Bench b;
    int16_t letter_colour = 1;
    const std::string macro =
        "c=" + b.screen.reference_to(letter_colour) + "br3nh1r4e2u8h2l4g2d8f1e2r3f3";
    for (auto _ : state) {
        b.screen.move_pen(100, 200, 128, 128);
        b.screen.run_macro(macro);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LetterWithColourReference);

void BM_TitleFrame(benchmark::State& state) {
    run_from_centre(state, "c15 r623 f8 d443 g8 l623 h8 u443 e8");
}
BENCHMARK(BM_TitleFrame);

// 4 KB of the longest steps at the largest scale: the pen runs to the edge
// of its range and back, every line is cut to the viewport first.
void BM_HugeStraightSteps(benchmark::State& state) {
    run_from_centre(state, "s255" + repeated("r9999l9999u9999d9999e9999g9999", 136));
}
BENCHMARK(BM_HugeStraightSteps);

// The same at an odd angle: lines of any slope, up to 65536 pixels each.
void BM_HugeRotatedSteps(benchmark::State& state) {
    run_from_centre(state, "ta33s255" + repeated("r9999l9999u9999d9999", 204));
}
BENCHMARK(BM_HugeRotatedSteps);

// The worst line: at a slight angle the pen swings from one edge of its
// range to the other, and every swing crosses the viewport.
void BM_RotatedStepsAcrossTheViewport(benchmark::State& state) {
    run_from_centre(state, "ta1s255" + repeated("r9999l9999", 409));
}
BENCHMARK(BM_RotatedStepsAcrossTheViewport)->Unit(benchmark::kMillisecond);

// 4 KB of fills, alternating colours so each one repaints the whole viewport.
void BM_RepeatedWholeViewportFills(benchmark::State& state) {
    run_from_centre(state, repeated("p1,15p2,15", 410));
}
BENCHMARK(BM_RepeatedWholeViewportFills)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
