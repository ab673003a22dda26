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

namespace {

using namespace tavik;

// Files in memory; reads come in small pieces so the reader's loop is used.
class MemoryFiles final : public FileSystem {
  public:
    std::map<std::string, std::string> files;

    int open_read(const std::string& name, int& fd) override {
        if (!files.count(name)) return ENOENT;
        fd = open(name);
        return 0;
    }
    int read(int fd, char* buffer, size_t size, size_t& got) override {
        Open& f = open_[size_t(fd)];
        const std::string& data = files[f.name];
        got = std::min({size, data.size() - f.offset, size_t(1000)});
        data.copy(buffer, got, f.offset);
        f.offset += got;
        return 0;
    }
    int create_exclusive(const std::string& name, int& fd) override {
        if (files.count(name)) return EEXIST;
        files[name];
        fd = open(name);
        return 0;
    }
    int write(int fd, const char* data, size_t size) override {
        files[open_[size_t(fd)].name].append(data, size);
        return 0;
    }
    int flush(int) override { return 0; }
    int close(int) override { return 0; }
    int rename(const std::string& from, const std::string& to) override {
        files[to] = std::move(files[from]);
        files.erase(from);
        return 0;
    }
    int remove(const std::string& name) override { return files.erase(name) ? 0 : ENOENT; }
    int sync_directory(const std::string&) override { return 0; }

  private:
    struct Open {
        std::string name;
        size_t offset = 0;
    };
    int open(const std::string& name) {
        open_.push_back({name, 0});
        return int(open_.size() - 1);
    }
    std::vector<Open> open_;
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
    MemoryFiles files;
    files.files[save_file_name] = bytes;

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
        game.build_glyphs();
        game.draw_board();
        game.draw_clue_labels();
        game.draw_advert_panel();
        return screen;
    }();
    errors.install();
    HeadlessPlatform platform(std::move(steps));
    Keyboard keyboard;
    Screen screen(board);
    Game game(screen, keyboard, errors, platform, files);
    game.fill_clues();
    game.build_glyphs();
    game.cursor_x = 69;
    game.cursor_y = 35;
    game.current_cell = 1;
    try {
        game.restore_progress();
    } catch (const HeadlessPlatform::ScriptEnded&) {
        std::abort();  // the prompt asked for more than one key
    }

    check(game.current_cell >= 1 && game.current_cell <= 125);
    bool any = false;
    for (int i = 1; i <= 125; ++i) {
        check(game.letters[size_t(i)].size() <= 1);
        any |= !game.letters[size_t(i)].empty();
    }
    if (game.has_progress == 0) check(!any);
    // The prompt took its key exactly when the file held progress.
    check((platform.remaining() == 0) == (game.has_progress == 1));

    game.write_save_file();
    check(game.exit_status() == 0);
    const std::string& saved = files.files[save_file_name];
    check(files.files.size() == 1);
    check(saved.size() >= 132 && saved.size() <= 134);
    const std::string number = " " + std::to_string(game.current_cell) + " \r\n";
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
