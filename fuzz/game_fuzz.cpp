// A whole game from a fuzzed puzzle: the bytes are read as a puzzle file of
// any format, and one that reads is played from its title screen with
// fuzzed keys on the headless platform, saved at the save prompt into files
// in memory, then started again from that save and continued. Whatever the
// puzzle and the keys:
//
// - the game's save is the board as it stood, whole, this puzzle's, and in
//   the exact form the page takes a loaded file in;
// - the continued board is the saved one, square for square and with its
//   cursor, and saving it again writes the same bytes;
// - no file but the save is written, and no black square of the board has
//   a pixel drawn on it while play, the solution or a prompt is shown.
//
// The input: a byte of choices (bit 0 Num Lock and bit 1 Caps Lock on at the
// start, bit 2 the saves in a folder of their own), a byte N, N bytes of
// keys, and the puzzle file. Each key byte picks one entry of the replay
// tokens (every single character and every named key the reader knows), a
// click (its place in the next two bytes) or a close request; keys added to
// the tokens are fuzzed as they come.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board_geometry.h"
#include "game/game.h"
#include "game/save_codec.h"
#include "game/save_place.h"
#include "input/replay_tokens.h"
#include "memory_files.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "puzzle/puzzle.h"
#include "screen/screen.h"

namespace {

using namespace tavik;
using fuzzing::MemoryFiles;

void check_at(bool ok, const char* what, int line) {
    if (ok) return;
    std::fprintf(stderr, "game_fuzz: check on line %d failed: %s\n", line, what);
    std::abort();
}
#define check(ok) check_at((ok), #ok, __LINE__)

constexpr int board_top = 59;  // the board viewport's first pixel row
constexpr std::string_view saves_folder = "saves";

// The key bytes' entries: a click and a close request first, then every
// token the replay reader takes, single characters before named keys, so
// that a key byte of the corpus keeps its meaning when named keys are added
// at the table's end.
enum : size_t { click_entry, close_entry, first_token };
const std::vector<std::string>& tokens() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> made(first_token);
        for (int c = 0; c < 256; ++c) {
            const std::string typed(1, char(c));
            if (read_replay_token(typed)) made.push_back(typed);
        }
        for (const std::string& named : named_key_tokens()) made.push_back(named);
        return made;
    }();
    return all;
}

// The steps `keys` stand for, with a shot before each so that every screen
// of play is looked at as the game waits for the next key.
std::vector<ScriptStep> steps_of(std::string_view keys) {
    std::vector<ScriptStep> steps;
    ScriptStep look;
    look.kind = ScriptStep::Kind::shot;
    look.shot_name = "look";
    const size_t count = tokens().size();
    for (size_t i = 0; i < keys.size(); ++i) {
        steps.push_back(look);
        const size_t entry = static_cast<unsigned char>(keys[i]) % count;
        if (entry == close_entry) {
            ScriptStep close;
            close.kind = ScriptStep::Kind::close;
            steps.push_back(close);
            continue;
        }
        std::string token = tokens()[entry];
        if (entry == click_entry) {
            // Anywhere on the screen, most of it in reach of a byte.
            const auto byte = [&](size_t at) {
                return at < keys.size() ? int(static_cast<unsigned char>(keys[at])) : 0;
            };
            const int x = byte(i + 1) * 5 / 2, y = byte(i + 2) * 15 / 8;
            i += 2;
            token = replay_token_of(Click{x, y});
        }
        std::string error;
        check(parse_script(token, steps, error));
    }
    steps.push_back(look);
    return steps;
}

std::vector<ScriptStep> script(std::string_view text) {
    std::vector<ScriptStep> steps;
    std::string error;
    check(parse_script(text, steps, error));
    return steps;
}

// Every pixel of the board's black squares, as runs along the rows.
struct Span {
    size_t at, length;
};
std::vector<Span> black_squares(const Game& game) {
    const BoardGeometry& g = game.geometry;
    std::vector<Span> runs;
    for (int row = 1; row <= g.rows; ++row) {
        const int top = board_top + board_pixel_y(g.inside_top(row)) + 1;
        const int bottom = board_top + board_pixel_y(g.inside_bottom(row)) - 1;
        for (int column = 1; column <= g.columns; ++column) {
            if (!game.puzzle.at(row, column).block) continue;
            const int left = g.inside_left(column) + 1, right = g.inside_right(column) - 1;
            for (int y = top; y <= bottom && right >= left; ++y)
                runs.push_back({size_t(y) * screen_width + size_t(left), size_t(right - left + 1)});
        }
    }
    return runs;
}

// Looks at the screen at each shot: while the board is up, its black squares
// are black.
void watch_black_squares(HeadlessPlatform& platform, const Game& game) {
    platform.on_shot = [&platform, runs = black_squares(game)](const std::string&,
                                                               const Screen& shown) {
        if (platform.summaries.empty()) return;
        const ScreenSummary::Kind kind = platform.summaries.back().kind;
        if (kind == ScreenSummary::Kind::title || kind == ScreenSummary::Kind::closing) return;
        const uint8_t* pixels = shown.pixels().data();
        for (const Span& run : runs)
            for (size_t i = 0; i < run.length; ++i) check(pixels[run.at + i] == 0);
    };
}

// One run of the game on `files`, its screens watched.
struct Playing {
    Playing(std::vector<ScriptStep> steps, FileSystem& files, const puzzle::Puzzle& puzzle,
            const saves::Folders& folders, LockState locks = {})
        : platform(std::move(steps)), game(screen, keyboard, errors, platform, files, puzzle) {
        platform.locks = locks;
        game.save_folders = folders;
        watch_black_squares(platform, game);
    }
    Playing(const Playing&) = delete;
    Playing& operator=(const Playing&) = delete;

    // From the title screen until the program ends (true) or the script is
    // used up.
    bool play() {
        try {
            check(game.run_to_end(Game::Words::own) == 0);
            return true;
        } catch (const HeadlessPlatform::ScriptEnded&) {
            return false;
        }
    }

    ErrorTrap errors;
    HeadlessPlatform platform;
    Keyboard keyboard;
    Screen screen{errors};
    Game game;
};

bool holds_letter(const board::Board& board) {
    for (int i = 1; i <= board.cells().count; ++i)
        if (!board.given(i) && !board.entry(i).empty()) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const uint8_t choices = data[0];
    const std::string_view keys = input.substr(2, data[1]);
    const puzzle::PuzzleFile file = puzzle::read_puzzle(input.substr(2 + keys.size()));
    if (!file.ok()) return 0;
    const puzzle::Puzzle& puzzle = file.puzzle;

    MemoryFiles files;
    const saves::Folders folders =
        saves::folders_for(choices & 4 ? std::string(saves_folder) : "", "");

    // The first game: the title's key, the fuzzed keys, and the way out of
    // wherever they left it: Esc ends play or the solution, a second Esc
    // the play the solution went back to, and Y saves at the prompt.
    std::vector<ScriptStep> first = script("<Space>");
    for (ScriptStep& step : steps_of(keys)) first.push_back(std::move(step));
    for (ScriptStep& step : script("<Esc> <Esc> Y")) first.push_back(std::move(step));
    std::optional<board::Board> board;
    std::string saved;
    std::string save_file;
    {
        Playing run(std::move(first), files, puzzle, folders,
                    {(choices & 1) != 0, (choices & 2) != 0});
        const HeadlessPlatform& platform = run.platform;
        Game& game = run.game;
        // The way out ends the program from every screen of play.
        check(run.play());
        const bool reached_play =
            std::any_of(platform.summaries.begin(), platform.summaries.end(),
                        [](const ScreenSummary& s) { return s.kind == ScreenSummary::Kind::play; });
        if (!reached_play) {
            check(files.files.empty());
            return 0;
        }
        save_file = game.save_file;
        check(files.files.size() <= 1);
        // Saved by the game (its Y), or, when the keys ended it without a
        // save, by the same call at the end of the keys.
        if (files.files.empty()) {
            game.write_save_file();
            check(game.exit_status() == 0);
        }
        check(files.files.size() == 1 && files.files.count(save_file) == 1);
        saved = files.files.at(save_file);
        board.emplace(game.board());
    }
    const board::Board& played = *board;

    const save_codec::Owner owner = saves::owner_of(puzzle, size_t(played.cells().count));
    check(save_file == saves::in_folder(folders.puzzles, saves::short_name(owner.puzzle)));
    const save_codec::Verdict verdict = save_codec::validate(saved, true, owner);
    check(verdict.ok() && verdict.save.puzzle == owner.puzzle);
    check(save_codec::exact(saved, owner));
    check(verdict.save.cursor == played.cursor().square);
    check(verdict.save.cells.size() == size_t(played.cells().count));
    for (int i = 1; i <= played.cells().count; ++i) {
        const std::string& entry = played.entry(i);
        check(verdict.save.cells[size_t(i - 1)] ==
              (entry.empty() ? save_codec::empty_cell : entry[0]));
    }

    // The second game continues it (when there is a letter to continue, the
    // prompt comes) and saves again.
    const bool continues = holds_letter(played);
    {
        Playing run(script(continues ? "<Space> <shot:look> c <shot:look> <Esc> Y"
                                     : "<Space> <shot:look> <Esc> Y"),
                    files, puzzle, folders);
        const Game& game = run.game;
        check(run.play());
        check(game.save_file == save_file);
        check(game.resumed == (continues ? 1 : 0));
        for (int i = 1; i <= played.cells().count; ++i)
            check(game.board().square(i) == played.square(i));
        check(game.board().solved() == played.solved());
        check(files.files.size() == 1);
        if (continues) {
            check(game.current_cell() == played.cursor().square);
            check(files.files.at(save_file) == saved);
        }
    }
    return 0;
}
