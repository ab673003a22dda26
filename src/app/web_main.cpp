// The game in a web page. The page starts it; it ends on the closing screen,
// which stays on the canvas.
#include <emscripten/emscripten.h>

#include <cctype>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "game/game.h"
#include "game/save_codec.h"
#include "input/keyboard.h"
#include "platform/web/browser.h"
#include "platform/web/local_storage.h"
#include "platform/web/web_platform.h"
#include "puzzle/grid.h"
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

// The letters a save file's first line holds for a cell: the game writes a
// capital or the empty cell's mark, nothing else.
bool is_cell_byte(char c) {
    return (c >= 'A' && c <= 'Z') || c == save_codec::empty_cell;
}

}  // namespace

// The most bytes a save file takes: the page refuses a larger file from its
// size alone, before reading any of it.
extern "C" EMSCRIPTEN_KEEPALIVE int tavik_web_save_limit() {
    const save_codec::Letters empty{};
    return int(save_codec::encode(empty, int16_t(puzzle::cell_count)).size());
}

// 1 when the bytes are a save file as this game writes it: the codec reads a
// full first line of letters and empty cells and a cursor on a cell, and
// writes the same bytes back. The page checks a file loaded from disk so,
// before it takes the place of the stored save.
extern "C" EMSCRIPTEN_KEEPALIVE int tavik_web_check_save(const char* bytes, int size) {
    if (size <= 0 || size > tavik_web_save_limit()) return 0;
    const std::string_view file(bytes, size_t(size));
    const save_codec::Contents contents = save_codec::decode(file, true);
    if (!contents.has_number || !puzzle::is_cell(contents.number) ||
        contents.line.size() != size_t(puzzle::cell_count))
        return 0;
    save_codec::Letters letters;
    for (size_t i = 0; i < contents.line.size(); ++i) {
        const char c = contents.line[i];
        if (!is_cell_byte(c)) return 0;
        if (c != save_codec::empty_cell) letters[i + 1] = std::string(1, c);
    }
    return save_codec::encode(letters, contents.number) == file ? 1 : 0;
}

int main() {
    WebPlatform platform;
    ErrorTrap errors;
    Keyboard keyboard;
    Screen screen{errors};
    SaidStorage files{local_storage_file_system()};
    Game game{screen, keyboard, errors, platform, files};
    // The page has no standard error anyone reads: the game's notices (a save
    // that cannot be read) and a failed save are said beside the canvas.
    game.notify = say;
    // A game left in progress by a reload or a closed tab goes on.
    platform.resume(save_file_name);

    int status = 0;
    try {
        game.run();
    } catch (const ProgramEnd& end) {
        status = end.exit_status;
    }
    if (!game.save_failure.empty())
        say(std::string("could not save ") + save_file_name + ": " +
            files.describe(game.save_error));
    return status != 0 ? status : game.exit_status();
}
