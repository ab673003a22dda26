// The headless hot paths against the cheapest thing that touches the whole
// screen: a memset of its 307,200 pixels is the unit the others are read in
// (start-up drawing, a key during play, a PNG shot).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/posix/posix_file_system.h"
#include "screen/png/png.h"
#include "screen/text.h"

namespace tavik {
namespace {

using bench::script;
using bench::TempDir;

// A game run on the headless platform up to the key loop's first read after
// the script: the title, the board and any keys given.
struct PlayingGame {
    ErrorTrap errors;
    HeadlessPlatform platform;
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, posix_file_system()};
    explicit PlayingGame(const std::vector<ScriptStep>& steps) : platform(steps) {
        try {
            game.run();
        } catch (const HeadlessPlatform::ScriptEnded&) {
        } catch (const ProgramEnd&) {
            std::abort();
        }
    }
};

void BM_MemsetScreen(benchmark::State& state) {
    auto pixels = std::make_unique<std::array<uint8_t, screen_width * screen_height>>();
    int value = 0;
    for (auto _ : state) {
        std::memset(pixels->data(), value, pixels->size());
        value ^= 7;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetScreen);

// Everything drawn from the start to the first key of play: the title with
// one blink of its prompt, then the whole board.
void BM_StartUpDrawing(benchmark::State& state) {
    TempDir dir;
    const auto steps = script("x");
    for (auto _ : state) {
        PlayingGame playing{steps};
        benchmark::DoNotOptimize(playing.screen.generation());
    }
}
BENCHMARK(BM_StartUpDrawing);

// An arrow key: the underline moves and both clue panels are printed again.
void BM_ArrowKeyDuringPlay(benchmark::State& state) {
    TempDir dir;
    PlayingGame playing{script("x")};
    const std::string right = text::join(text::chr(0), text::chr(scan_code::right));
    for (auto _ : state) {
        playing.game.dispatch(right);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ArrowKeyDuringPlay);

// A letter typed over another: the cell is flooded clear, the underline and
// the new letter drawn.
void BM_LetterOverLetterDuringPlay(benchmark::State& state) {
    TempDir dir;
    PlayingGame playing{script("x a")};
    const std::string letters[] = {"B", "W"};
    size_t next = 0;
    for (auto _ : state) {
        playing.game.dispatch(letters[next]);
        next ^= 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LetterOverLetterDuringPlay);

// One shot of the board as the replay driver writes it.
void BM_PngShotOfTheBoard(benchmark::State& state) {
    TempDir dir;
    PlayingGame playing{script("x q <Right> w")};
    for (auto _ : state) {
        if (!write_png(playing.screen, "board.png")) std::abort();
    }
    state.counters["bytes"] = double(std::filesystem::file_size("board.png"));
}
BENCHMARK(BM_PngShotOfTheBoard)->Unit(benchmark::kMillisecond);

// The closing screen's shot: the text screen rendered, then written.
void BM_PngShotOfTheTextScreen(benchmark::State& state) {
    TempDir dir;
    ErrorTrap errors;
    HeadlessPlatform platform{script("x <Esc> n")};
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, posix_file_system()};
    try {
        game.run();
    } catch (const ProgramEnd&) {
    }
    for (auto _ : state) {
        if (!write_png(screen, "closing.png")) std::abort();
    }
    state.counters["bytes"] = double(std::filesystem::file_size("closing.png"));
}
BENCHMARK(BM_PngShotOfTheTextScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
