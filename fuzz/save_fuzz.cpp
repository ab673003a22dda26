// Arbitrary bytes as the save file: restore_progress on a fresh board, the
// continue-or-renew prompt answered with "c", then a save of what came back.
// Whatever the file holds, the cursor must end on a cell of the board, the
// store must hold at most one byte per cell, and saving again must give back
// the cells of the file's first line exactly.
//
// The same bytes, and a puzzle file's save with them spliced in, as a
// puzzle's save and as the marks beside tavik9.sav: what the codec takes
// must be written back as it came and read again as the same; a 3 x 3
// puzzle that finds them under its name continues them only when they are
// its own, and otherwise saves beside them, leaving them as they are.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/save_codec.h"
#include "game/save_place.h"
#include "memory_files.h"
#include "platform/file_system.h"
#include "platform/headless/headless.h"
#include "platform/posix/posix_file_system.h"

namespace {

using namespace tavik;

using fuzzing::MemoryFiles;

void check_at(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "save_fuzz: check on line %d failed\n", line);
    std::abort();
}
#define check(ok) check_at((ok), __LINE__)

// The one key the continue-or-renew prompt is answered with.
std::vector<ScriptStep> continue_key() {
    std::vector<ScriptStep> steps;
    std::string error;
    parse_script("c", steps, error);
    return steps;
}

// A 3 x 3 puzzle without blocks: nine squares.
const puzzle::Puzzle& small_puzzle() {
    static const puzzle::Puzzle p = [] {
        puzzle::Puzzle made;
        made.width = made.height = 3;
        for (const char c : std::string("CATAREBEE")) {
            puzzle::GridSquare square;
            square.answer = std::string(1, c);
            made.squares.push_back(square);
        }
        puzzle::number_grid(made);
        for (auto* entries : {&made.across, &made.down})
            for (puzzle::Entry& entry : *entries) entry.clue = "Clue";
        made.title = "Fuzzed";
        return made;
    }();
    return p;
}

// What the codec makes of `bytes` as a save of the small puzzle and as the
// marks beside `main_file`.
void check_codec(const std::string& bytes, const std::string& main_file) {
    const save_codec::Owner owner = saves::owner_of(small_puzzle(), 9);
    const save_codec::Verdict verdict = save_codec::validate(bytes, true, owner);
    check(verdict.ok() == verdict.why.empty());
    if (verdict.ok()) {
        const save_codec::Save& save = verdict.save;
        check(save.cells.size() == 9 && save.has_cursor && save.cursor >= 1 && save.cursor <= 9);
        const std::string again = save_codec::encode(save);
        if (!save.puzzle.empty()) check(again == bytes);
        if (save.puzzle.empty()) check(save.marks == save_codec::Marks{});
        check(again.size() <= save_codec::largest(owner));
        const save_codec::Verdict reread = save_codec::validate(again, true, owner);
        check(reread.ok() && reread.save == save);
        check(save_codec::exact(again, owner));
    }
    check(!save_codec::exact(bytes, owner) || verdict.ok());
    const save_codec::Verdict beside = save_codec::validate_beside(bytes, true, main_file);
    if (beside.ok()) check(save_codec::encode_beside(beside.save.marks, main_file) == bytes);
}

// The small puzzle's start on `bytes` under its short name, continued if
// asked, then saved.
void check_small_game(const std::string& bytes) {
    const puzzle::Puzzle& p = small_puzzle();
    const save_codec::Owner owner = saves::owner_of(p, 9);
    const std::string shared = saves::short_name(owner.puzzle);
    const std::string own = saves::long_name(owner.puzzle);
    MemoryFiles files;
    files.files[shared] = bytes;
    static ErrorTrap errors;
    errors.install();
    HeadlessPlatform platform(continue_key());
    Keyboard keyboard;
    Screen screen(errors);
    Game game(screen, keyboard, errors, platform, files, p);
    screen.set_mode(Mode::graphics);
    game.fill_clues();
    game.view.build_glyphs();
    game.view.draw_board();
    try {
        game.restore_progress();
    } catch (const HeadlessPlatform::ScriptEnded&) {
        std::abort();
    }
    const save_codec::Verdict verdict = save_codec::validate(bytes, true, owner);
    const bool own_save = verdict.ok();
    // Offered exactly when it is this puzzle's and holds a letter.
    const bool holds_letter = own_save && verdict.save.cells != std::string(9, '\xFF');
    check((platform.remaining() == 0) == holds_letter);
    check(game.save_file == (own_save || bytes.empty() ? shared : own));
    game.write_save_file();
    check(game.exit_status() == 0);
    if (!own_save && !bytes.empty()) check(files.files.at(shared) == bytes);
    const save_codec::Verdict saved =
        save_codec::validate(files.files.at(game.save_file), true, owner);
    check(saved.ok() && saved.save.puzzle == owner.puzzle);
    if (holds_letter) check(saved.save.cells == verdict.save.cells);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const std::string save_name = puzzle::save_name(puzzle::builtin_puzzle());
    MemoryFiles files;
    files.files[save_name] = bytes;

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
    HeadlessPlatform platform(continue_key());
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

    // A puzzle's save with the bytes put in at a place the first two choose,
    // over as many bytes as the third says: every line of the form is reached.
    const std::string main_file = saved;
    save_codec::Save sample;
    sample.cells =
        "CAT\xFF"
        "REBEE";
    sample.has_cursor = true;
    sample.cursor = 5;
    sample.puzzle = saves::identity_hash(small_puzzle());
    sample.marks.pencil = {1, 3};
    sample.marks.rebus = {{2, "AXE"}};
    const std::string base = save_codec::encode(sample);
    std::string spliced = base;
    if (size >= 3) {
        const size_t at = (size_t(data[0]) << 8 | data[1]) % (base.size() + 1);
        const size_t over = std::min<size_t>(data[2] % 8, base.size() - at);
        spliced.replace(at, over, bytes.substr(3));
    }
    check_codec(bytes, main_file);
    check_codec(spliced, main_file);
    check_codec(save_codec::encode_beside(sample.marks, main_file), main_file);
    check_small_game(spliced);
    return 0;
}
