// Flood fills over the whole board and over hostile pictures, lines and text.
#include <benchmark/benchmark.h>

#include "screen/screen.h"

namespace tavik {
namespace {

struct Bench {
    ErrorTrap errors;
    Screen screen{errors};
    Bench() {
        errors.install();
        screen.set_mode(Mode::graphics);
    }
};

// The board viewport painted from one seed, alternating colours so that every
// run really repaints.
void BM_FillBoardViewport(benchmark::State& state) {
    Bench b;
    b.screen.set_viewport(0, 59, 639, 479, 7);
    int colour = 14;
    for (auto _ : state) {
        b.screen.paint(Point::at(320, 200), colour, 0);
        colour = colour == 7 ? 14 : 7;
    }
    state.SetItemsProcessed(state.iterations() * 640 * 421);
}
BENCHMARK(BM_FillBoardViewport);

// Pictures built once; each run repaints them in the other colour, so every
// run has the whole region to do.
void repaint(benchmark::State& state, Bench& b, int x, int y) {
    int colour = 14;
    for (auto _ : state) {
        b.screen.paint(Point::at(x, y), colour, 4);
        colour = colour == 7 ? 14 : 7;
    }
}

// A comb: one-pixel corridors joined along the bottom row, and a top row in a
// colour of its own that every corridor touches.
void BM_FillComb(benchmark::State& state) {
    Bench b;
    b.screen.draw_line(Point::at(0, 0), Point::at(639, 479), 7, LineKind::filled_box);
    b.screen.draw_line(Point::at(0, 0), Point::at(639, 0), 2);
    for (int x = 1; x < 640; x += 2) b.screen.draw_line(Point::at(x, 1), Point::at(x, 478), 4);
    repaint(state, b, 0, 200);
}
BENCHMARK(BM_FillComb);

// A serpentine of one-pixel corridors, open alternately at the top and the
// bottom: the fill walks some 150,000 one-pixel spans.
void BM_FillSerpentine(benchmark::State& state) {
    Bench b;
    b.screen.draw_line(Point::at(0, 0), Point::at(639, 479), 7, LineKind::filled_box);
    for (int x = 1; x < 640; x += 2) {
        const bool open_top = (x / 2) % 2 == 1;
        b.screen.draw_line(Point::at(x, open_top ? 1 : 0), Point::at(x, open_top ? 479 : 478), 4);
    }
    repaint(state, b, 0, 0);
}
BENCHMARK(BM_FillSerpentine);

void BM_DiagonalLines(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i)
            b.screen.draw_line(Point::at(0, i), Point::at(639, 479 - i), i % 16);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_DiagonalLines);

void BM_PrintTextRow(benchmark::State& state) {
    Bench b;
    const std::string row(80, 'W');
    for (auto _ : state) {
        b.screen.locate(10, 1);
        b.screen.print_text(row);
    }
    state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_PrintTextRow);

}  // namespace
}  // namespace tavik
