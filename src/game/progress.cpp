// Saved progress: the save prompt and the writer on the way out, the reader
// and the continue-or-renew prompt at start. The file's bytes are the
// codec's; the file itself is read and replaced whole through `files`.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "game/board_layout.h"
#include "game/file_errors.h"
#include "game/game.h"
#include "game/save_codec.h"
#include "screen/text.h"

namespace tavik {

namespace {

// The reader looks at no more of the built-in puzzle's file than this: its
// two lines are at most 134 bytes, so anything beyond is not ours to read. A
// puzzle file's save is read to one byte more than its largest.
constexpr size_t read_limit = 4096;

using namespace layout;

// The closing screen's line about a failed save.
constexpr int failure_colour = 14;

// Waits for a key, upper-cased, until it is one of `choices`; every other
// key is ignored without an echo.
std::string wait_for_choice(Game& game, std::string_view choices) {
    for (;;) {
        const std::string answer = text::upper(game.wait_key());
        if (answer.size() == 1 && text::position(choices, answer) > 0) return answer;
    }
}

}  // namespace

[[noreturn]] void Game::ask_to_save() {
    // The advert panel's red frame holds the green fill inside it.
    screen.paint(panel_seed, panel_colour, panel_line_colour);
    screen.locate(11, prompt_column);
    screen.print_text("         ");
    screen.set_colour(prompt_colour);
    screen.locate(12, prompt_column);
    screen.print_text(" Want To ");
    screen.locate(13, prompt_column);
    screen.print_text("  Save?  ");
    screen.locate(14, prompt_column);
    screen.print_text("         ");
    screen.locate(15, prompt_column);
    screen.print_text("   Y/N   ");
    screen.locate(16, prompt_column);
    screen.print_text("         ");

    say_screen(ScreenSummary::Kind::save_prompt, "Want to save? Y or N");
    if (wait_for_choice(*this, "YN") == "Y") write_save_file();
    show_closing_screen();
}

namespace {

// The save read from where earlier versions kept it is now written in its
// own folder: the earlier file goes, unless it has changed since the start
// read it (or is, by another name, the file just written).
void move_earlier_save(Game& game) {
    saves::Place& place = game.save_place;
    if (place.move_from.empty()) return;
    const ReadOutcome earlier = game.files.read_file(place.move_from, place.moved.size() + 1);
    if (earlier.open_error == 0 && earlier.read_error == 0 && earlier.at_end &&
        earlier.bytes == place.moved)
        game.files.remove_file(place.move_from);
    place.move_from.clear();
}

}  // namespace

// The file is replaced as a whole or not at all; a failure leaves the
// previous save as it was and is recorded for the exit.
void Game::write_save_file() {
    save_codec::Save save;
    for (int i = 1; i <= cells.count; ++i) {
        const std::string& entry = board_.entry(i);
        save.cells += entry.empty() ? save_codec::empty_cell : entry[0];
    }
    save.has_cursor = true;
    save.cursor = current_cell();
    save.puzzle = saves::identity_hash(puzzle);
    ReplaceOutcome outcome;
    if (const int error = save_place.folder.empty() ? 0 : files.make_folder(save_place.folder))
        outcome = {error, "create"};
    else
        outcome = files.replace_file(save_file, save_codec::encode(save));
    if (outcome.error == 0) {
        move_earlier_save(*this);
        return;
    }
    // The entry point says why (run_to_end) and ends with status 1; the
    // closing screen shows it too (show_save_failure).
    save_failure = outcome;
    errors.raise(error_code_for(outcome.error));
}

std::string Game::save_failure_line(Words words, std::string_view shown_name) const {
    if (save_failure.error == 0) return "";
    // A read-only file is no step's failure: the same words either way.
    const std::string why =
        words == Words::own || save_failure.error == read_only_file
            ? files.describe(save_failure.error)
            : std::string(save_failure.step) + ": " + std::strerror(save_failure.error);
    return "could not save " + std::string(shown_name.empty() ? save_file : shown_name) + ": " +
           why;
}

int Game::report_save(Words words, std::string_view shown_name) {
    if (save_failure.error != 0) notify(save_failure_line(words, shown_name));
    return exit_status();
}

// Row 25, which the closing screen otherwise leaves blank, so that a player
// who never sees standard error learns that the board was not saved.
void Game::show_save_failure() {
    if (save_failure.error == 0 && !solved) return;
    // A failed save's line is the more urgent news.
    // The file by its name alone: its folder would not leave the reason room.
    std::string line = save_failure.error == 0 ? std::string("Solved")
                                               : save_failure_line(Words::own, save_place.name);
    line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
    // Row 25 lies below the rows a locate reaches; ending row 24's line
    // moves the text cursor there, and the screen does not scroll.
    screen.locate(24, 1);
    screen.print_text("", true);
    screen.set_colour(failure_colour, 0);
    screen.print_text(line.substr(0, 80));
}

namespace {

// What one file holds for `owner`, read whole within the bound and closed
// again at once. Each failure goes to the trap in the order the reads meet
// it; a file that is there but cannot be read is named before play starts,
// since a save at the end would replace it (a missing one is no news).
saves::Look look_at(Game& game, const std::string& name, const save_codec::Owner& owner) {
    const size_t limit = owner.puzzle.empty() ? read_limit : save_codec::largest(owner) + 1;
    const ReadOutcome read = game.files.read_file(name, limit);
    saves::Look look;
    const auto unreadable = [&](int error) {
        game.notify("could not read " + name + ": " + game.files.describe(error));
        look.kind = saves::Look::Kind::unreadable;
    };
    if (read.open_error != 0) {
        if (read.open_error != ENOENT) unreadable(read.open_error);
        game.errors.raise(error_code_for(read.open_error));
        return look;
    }
    if (read.read_error != 0) {
        unreadable(read.read_error);
        game.errors.raise(error_code_for(read.read_error));
    } else if (read.bytes.empty()) {
        look.kind = saves::Look::Kind::empty;
        game.errors.raise(error_code::input_past_end);
    } else {
        look.kind = saves::Look::Kind::read;
    }
    if (read.close_error != 0) game.errors.raise(error_code_for(read.close_error));
    if (look.kind != saves::Look::Kind::read) return look;

    look.bytes = read.bytes;
    look.verdict = save_codec::validate(read.bytes, read.at_end, owner);
    if (look.verdict.ok() && !look.verdict.save.has_cursor)
        game.errors.raise(error_code::input_past_end);
    return look;
}

}  // namespace

// The file's letters into their squares, then drawn (a given square keeps
// the puzzle's letter); `has_progress` tells whether the line held anything
// but empty cells.
void Game::restore_letters(const std::string& line) {
    for (int i = 1; i <= cells.count; ++i) {
        if (board_.given(i)) continue;
        // A short line restores its missing cells empty, yet counts as progress.
        const std::string cell = text::part(line, i, 1);
        if (cell == text::chr(255)) continue;
        has_progress = 1;
        // Any other byte is kept as it is, so saving again gives it back;
        // draw_letter draws nothing for it.
        if (!cell.empty()) take(board::Edit::set(i, cell));
    }
    for (int i = 1; i <= cells.count; ++i) view.draw_entry(i, board_.entry(i));
}

// The cursor put on a square for play to go on from; the clue panels show
// its clues.
void Game::start_play_on(int cell) {
    take(board::Edit::cursor_to(cell, board_.cursor().direction));
    follow_clues = 1;
    place_cursor();
}

void Game::restore_progress() {
    const save_codec::Owner owner = saves::owner_of(puzzle, size_t(cells.count));
    save_place = saves::find(save_folders, owner,
                             [&](const std::string& name) { return look_at(*this, name, owner); });
    save_file = save_place.write_to;
    for (const std::string& line : save_place.said) notify(line);
    bool continued = false;
    if (save_place.save) {
        const save_codec::Save& save = *save_place.save;
        if (save.has_cursor) saved_cell = save.cursor;
        // A cell the file cannot name is no place for the cursor.
        if (!cells.is_cell(saved_cell)) saved_cell = 1;
        restore_letters(save.cells);
        if (has_progress == 1) {
            start_play_on(saved_cell);
            view.draw_cursor();
            continued = ask_continue_or_renew();
            draw_advert_panel();  // over the prompt
        }
    } else {
        start_from_puzzle();
    }
    // A missing file, one without progress, and a renewed board all start
    // play on cell 1, as a fresh start does.
    resumed = continued ? 1 : 0;
    if (resumed == 0) {
        start_play_on(1);
        view.draw_cursor();
    }
    note_progress();
}

// With no save of it yet, a puzzle starts as its file left it: the squares it
// gives, and the letters its own play state holds.
void Game::start_from_puzzle() {
    for (int i = 1; i <= cells.count; ++i) {
        const puzzle::Square square = cells.squares[size_t(i)];
        const char state = puzzle.at(square.row, square.column).state;
        if (!board_.given(i) && state >= 'A' && state <= 'Z')
            take(board::Edit::set(i, std::string(1, state)));
        if (!board_.entry(i).empty()) view.draw_entry(i, board_.entry(i));
    }
}

bool Game::ask_continue_or_renew() {
    screen.paint(panel_seed, panel_colour, panel_line_colour);

    const auto row = [&](int number) { screen.locate(number, prompt_column); };
    const auto piece = [&](int colour, std::string_view words) {
        screen.set_colour(colour);
        screen.print_text(words);
    };
    row(11);
    screen.print_text("           ");
    row(12);
    piece(prompt_colour, "  Want To  ");
    row(13);
    piece(choice_colour, "  C");
    piece(prompt_colour, "ontinue ");
    row(14);
    piece(prompt_colour, "     OR    ");
    row(15);
    piece(choice_colour, "    R");
    piece(prompt_colour, "enew  ");
    row(16);
    screen.print_text("           ");
    row(17);
    piece(choice_colour, "    C");
    piece(prompt_colour, "/");
    piece(choice_colour, "R    ");
    row(18);
    piece(prompt_colour, "           ");

    say_screen(ScreenSummary::Kind::continue_prompt, "Want to continue or renew? C or R");
    const bool renew = wait_for_choice(*this, "CR") == "R";
    if (renew) {
        // Clears the board only; the file keeps the old board until the
        // user saves again.
        for (int i = 1; i <= cells.count; ++i) {
            if (board_.given(i)) continue;
            take(board::Edit::erase(i));
            // The black grid lines bound the fill; the clue number, which a
            // letter may have covered in part, is drawn again.
            const Point start = view.glyph_start(i);
            screen.plot(Point::at(int(start.x) - 1, int(start.y)), board_colour);
            screen.paint(Point::relative(0, 0), board_colour, grid_colour);
            view.redraw_circle(i);
            view.redraw_cell_label(i);
        }
        place_cursor();
        view.erase_cursor();  // restore_progress then starts play on cell 1
    } else {
        place_cursor();
        view.draw_cursor();
    }
    return !renew;
}

}  // namespace tavik
