// Arbitrary bytes as the save file: restore_progress on a fresh board, the
// continue-or-renew prompt answered with "c", then a save of what came back.
// Whatever the file holds, the cursor must end on a cell of the board, the
// store must hold at most one byte per cell, and saving again must give back
// the cells of the file's first line exactly.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/file_system.h"
#include "platform/headless/headless.h"
#include "platform/posix/posix_file_system.h"

namespace {

using namespace tavik;

// Files in memory, behind the same seam as the real ones.
class MemoryFiles final : public FileSystem {
  public:
    std::map<std::string, std::string> files;

    ReadOutcome read_file(const std::string& name, size_t limit) override {
        ReadOutcome read;
        const auto file = files.find(name);
        if (file == files.end()) {
            read.open_error = ENOENT;
            return read;
        }
        read.bytes = file->second.substr(0, limit);
        read.at_end = file->second.size() < limit;
        return read;
    }
    ReplaceOutcome replace_file(const std::string& name, std::string_view contents) override {
        files[name] = std::string(contents);
        return {};
    }
};

void check_at(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "save_fuzz: check on line %d failed\n", line);
    std::abort();
}
#define check(ok) check_at((ok), __LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const std::string save_name = puzzle::save_name(puzzle::builtin_puzzle());
    MemoryFiles files;
    files.files[save_name] = bytes;

    std::vector<ScriptStep> steps;
    std::string error;
    parse_script("c", steps, error);
    // The board as the key loop finds it, drawn once and copied for each run.
    static ErrorTrap errors;
    static const Screen board = [] {
        HeadlessPlatform platform;
        Keyboard keyboard;
        Screen screen(errors);
        Game game(screen, keyboard, errors, platform, posix_file_system());
        screen.set_mode(Mode::graphics);
        game.fill_clues();
        game.view.build_glyphs();
        game.view.draw_board();
        game.view.draw_clue_labels();
        game.draw_advert_panel();
        return screen;
    }();
    errors.install();
    HeadlessPlatform platform(std::move(steps));
    Keyboard keyboard;
    Screen screen(board);
    Game game(screen, keyboard, errors, platform, files);
    game.fill_clues();
    game.view.build_glyphs();
    game.view.place_cursor(1);
    try {
        game.restore_progress();
    } catch (const HeadlessPlatform::ScriptEnded&) {
        std::abort();  // the prompt asked for more than one key
    }

    check(game.current_cell() >= 1 && game.current_cell() <= 125);
    bool any = false;
    for (int i = 1; i <= 125; ++i) {
        check(game.board().entry(i).size() <= 1);
        any |= !game.board().entry(i).empty();
    }
    if (game.has_progress == 0) check(!any);
    // The prompt took its key exactly when the file held progress.
    check((platform.remaining() == 0) == (game.has_progress == 1));

    game.write_save_file();
    check(game.exit_status() == 0);
    const std::string& saved = files.files[save_name];
    check(files.files.size() == 1);
    check(saved.size() >= 132 && saved.size() <= 134);
    const std::string number = ' ' + std::to_string(game.current_cell()) + " \r\n";
    check(saved.substr(125) == "\r\n" + number);
    if (game.has_progress == 1) {
        // The first line, up to its end or the first 125 bytes, comes back.
        const std::string_view read(bytes.data(), std::min<size_t>(bytes.size(), 4096));
        const size_t line = std::min({read.find_first_of("\r\n"), read.size(), size_t(125)});
        for (size_t i = 0; i < 125; ++i) check(saved[i] == (i < line ? bytes[i] : '\xFF'));
    } else {
        check(saved.substr(0, 125) == std::string(125, '\xFF'));
    }
    // Nothing is drawn outside the board viewport.
    for (size_t i = 0; i < size_t(59) * screen_width; ++i) check(screen.pixels()[i] == 0);
    return 0;
}
