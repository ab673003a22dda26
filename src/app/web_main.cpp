// The game in a web page. The page starts it; it ends on the closing screen,
// which stays on the canvas.
#include <emscripten/emscripten.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "game/game.h"
#include "game/save_codec.h"
#include "game/save_place.h"
#include "input/keyboard.h"
#include "platform/web/browser.h"
#include "platform/web/local_storage.h"
#include "platform/web/web_platform.h"
#include "puzzle/builtin.h"
#include "puzzle/cells.h"
#include "puzzle/grid.h"
#include "puzzle/puzzle.h"
#include "screen/screen.h"

namespace {

using namespace tavik;

// The page's message line: one line, starting with a capital.
void say(std::string line) {
    if (!line.empty()) line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
    tavik_web_report(line.c_str());
}

// The browser's storage, with a save that worked said on the message line,
// so that what the line last said (a damaged copy read at the start, a file
// loaded) does not stand under the closing screen of a good save.
class SaidStorage final : public FileSystem {
  public:
    explicit SaidStorage(FileSystem& storage) : storage_(storage) {}
    ReadOutcome read_file(const std::string& name, size_t limit) override {
        return storage_.read_file(name, limit);
    }
    ReplaceOutcome replace_file(const std::string& name, std::string_view contents) override {
        ReplaceOutcome outcome = storage_.replace_file(name, contents);
        if (outcome.error == 0)
            say("saved " + name + " in this browser: the next start finds the board");
        return outcome;
    }
    std::string describe(int error) const override { return storage_.describe(error); }

  private:
    FileSystem& storage_;
};

// The puzzle the program plays: the page's file when it hands one over and
// it reads, else the built-in one. It outlives the game, and its white
// squares (one character of a save each) are counted once.
puzzle::PuzzleFile opened;
const puzzle::Puzzle* playing = &puzzle::builtin_puzzle();
int playing_cells = puzzle::cell_count;

}  // namespace

// The most bytes a save file of the puzzle played takes: the page refuses a
// larger file from its size alone, before reading any of it.
extern "C" EMSCRIPTEN_KEEPALIVE int tavik_web_save_limit() {
    return int(save_codec::largest(saves::owner_of(*playing, size_t(playing_cells))));
}

// 1 when the bytes are a save file of the puzzle played exactly as this game
// writes it. The page checks a file loaded from disk so, before it takes the
// place of the stored save.
extern "C" EMSCRIPTEN_KEEPALIVE int tavik_web_check_save(const char* bytes, int size) {
    if (size <= 0 || size > tavik_web_save_limit()) return 0;
    const std::string_view file(bytes, size_t(size));
    return save_codec::exact(file, saves::owner_of(*playing, size_t(playing_cells))) ? 1 : 0;
}

// The largest puzzle file the page hands over: a larger one is refused from
// its size alone.
extern "C" EMSCRIPTEN_KEEPALIVE int tavik_web_puzzle_limit() {
    return int(puzzle::max_file_size);
}

// What is wrong with a puzzle file, in the reader's words; "" when it reads.
// The page asks before it stops the game in progress for it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavik_web_check_puzzle(const char* bytes, int size) {
    static std::string error;
    error = size < 0 ? "the file cannot be read"
                     : puzzle::read_puzzle(std::string_view(bytes, size_t(size))).error;
    return error.c_str();
}

namespace {

// The name the save of `puzzle` goes under in the browser's storage: its
// short name, or its long one where the short name holds another puzzle's
// save (or its own save already lies under the long one), as the game's
// start will find it.
std::string save_name_of(const puzzle::Puzzle& puzzle) {
    const size_t cells = size_t(puzzle::make_cell_table(puzzle).count);
    return saves::find_in(local_storage_file_system(), {}, saves::owner_of(puzzle, cells)).name;
}

}  // namespace

// The name of the save of the puzzle a program handed these bytes plays
// (size -1: none, the built-in puzzle): the page keeps the game's journal by
// it, and chooses that journal before the program starts.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavik_web_save_name(const char* bytes, int size) {
    static std::string name;
    if (size < 0) {
        name = save_name_of(puzzle::builtin_puzzle());
    } else {
        const puzzle::PuzzleFile file = puzzle::read_puzzle(std::string_view(bytes, size_t(size)));
        name = save_name_of(file.ok() ? file.puzzle : puzzle::builtin_puzzle());
    }
    return name.c_str();
}

int main() {
    tavik_web_running(1);
    // The puzzle the page opens, if any: one that does not read is said,
    // and the built-in one is played instead.
    char* file = nullptr;
    const int size = tavik_web_puzzle_file(&file);
    std::string error;
    if (size >= 0) {
        opened = puzzle::read_puzzle(std::string_view(file ? file : "", size_t(size)));
        if (opened.ok())
            playing = &opened.puzzle;
        else
            error = opened.error;
    }
    std::free(file);
    playing_cells = puzzle::make_cell_table(*playing).count;
    // The page's Download and Load and its journal go by the save the game
    // will read and write.
    const std::string save_name = save_name_of(*playing);
    tavik_web_puzzle_opened(save_name.c_str(), error.c_str());
    if (playing != &puzzle::builtin_puzzle())
        for (const std::string& notice : opened.notices) say(notice);

    WebPlatform platform;
    ErrorTrap errors;
    Keyboard keyboard;
    // The screen's pixels (300 KB) are the heap's, not the stack's: the
    // stack is sized to the game's calls.
    const auto screen = std::make_unique<Screen>(errors);
    SaidStorage files{local_storage_file_system()};
    Game game{*screen, keyboard, errors, platform, files, *playing};
    // The page has no standard error anyone reads: the game's notices (a save
    // that cannot be read) and a failed save are said beside the canvas.
    game.notify = say;
    // A game of this puzzle left in progress by a reload or a closed tab goes on.
    platform.resume(save_name);

    const int status = game.run_to_end(Game::Words::own, {}, save_name);
    tavik_web_running(0);
    return status;
}
