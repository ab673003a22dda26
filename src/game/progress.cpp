// Saved progress: the save prompt and the writer on the way out, the reader
// and the continue-or-renew prompt at start.
//
// The save file "tavik9.sav" is two lines ended by CR LF: the 125 cell
// characters ("A".."Z", or 0xFF for an empty cell) and the cursor's cell in
// the standard number form (" 57 "). Every file operation opens and closes
// its file within one procedure, and all of them go through `files`.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "game/board_layout.h"
#include "game/game.h"
#include "puzzle/grid.h"
#include "screen/text.h"

namespace tavik {

namespace {

using puzzle::cell_count;
using puzzle::is_cell;

constexpr char empty_cell = char(0xFF);
// The reader looks at no more of the file than this: the two lines of a
// save file are at most 134 bytes, so anything beyond is not ours to read.
constexpr size_t read_limit = 4096;

using namespace layout;

// The game's error code for a host errno. Only 52, 53 and 64 make the reader
// skip the restore; every other failure of the open is handled like a file
// that could not be read (nothing restored either).
int code_for(int error) {
    switch (error) {
        case ENOENT:
            return error_code::file_not_found;
        case ENAMETOOLONG:
        case EINVAL:
            return error_code::bad_file_name;
        case EBADF:
            return error_code::bad_file_number;
        case ENOTDIR:
        case ELOOP:
            return error_code::path_not_found;
        case ENOSPC:
        case EDQUOT:
            return error_code::disk_full;
        case EMFILE:
        case ENFILE:
            return error_code::too_many_files;
        case EIO:
            return error_code::device_io_error;
        default:
            return error_code::access_error;  // EACCES, EPERM, EROFS, EISDIR, EEXIST, ...
    }
}

// What a save file yields: its first line, cut to the 125 cells, and the
// number on its second line if there is one.
struct SaveContents {
    std::string line;
    bool has_number = false;
    int16_t number = 0;
};

// Reads the cursor's cell from the second line: blanks before it are
// skipped, it ends at a blank, a comma, the line end or the end of the file.
// Anything that is not a whole number in the 16-bit range is no number at
// all, nor is one cut off by the read bound (`rest` not reaching the file's end).
bool parse_number(std::string_view rest, bool to_end_of_file, int16_t& number) {
    size_t at = 0;
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t')) ++at;
    bool negative = false;
    if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) negative = rest[at++] == '-';
    long value = 0;
    size_t digits = 0;
    while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9') {
        if (value <= 32768) value = value * 10 + (rest[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || (at == rest.size() && !to_end_of_file)) return false;
    if (at < rest.size() && rest[at] != ' ' && rest[at] != '\t' && rest[at] != ',' &&
        rest[at] != '\r' && rest[at] != '\n') {
        return false;
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return false;
    number = int16_t(value);
    return true;
}

SaveContents decode(std::string_view data, bool whole_file) {
    SaveContents contents;
    const size_t end = data.find_first_of("\r\n");
    contents.line = std::string(data.substr(0, std::min<size_t>(end, cell_count)));
    if (end == std::string_view::npos) return contents;  // no second line within the bound
    size_t next = end + 1;
    if (data[end] == '\r' && next < data.size() && data[next] == '\n') ++next;
    contents.has_number = parse_number(data.substr(next), whole_file, contents.number);
    return contents;
}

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
    platform.set_close_action(CloseAction::end_program);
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

    if (wait_for_choice(*this, "YN") == "Y") write_save_file();
    show_closing_screen();
}

// Saving replaces the file as a whole or not at all: the new contents go to
// a fresh file beside it, which is flushed to disk and only then renamed over
// the old one. Whatever step fails, the previous save stays as it was and no
// temporary file is left behind; the failure is recorded for the exit.
void Game::write_save_file() {
    std::string contents;
    contents.reserve(cell_count + 10);
    for (int i = 1; i <= cell_count; ++i) {
        const std::string& cell = letters[size_t(i)];
        contents += cell.empty() ? empty_cell : cell[0];
    }
    contents += "\r\n";
    const size_t first_line = contents.size();
    contents += text::number_form(current_cell) + "\r\n";

    // The entry point reports the reason (the step and the system's words for
    // the failure) on standard error and ends with status 1.
    const auto fail = [&](const char* step, int error) {
        save_failure = std::string(step) + ": " + std::strerror(error);
        errors.raise(code_for(error));
    };

    std::string temporary;
    int fd = -1;
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = std::string(save_file_name) + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(attempt);
        error = files.create_exclusive(temporary, fd);
        if (error != EEXIST) break;
    }
    if (error != 0) return fail("create", error);

    const auto abandon = [&](const char* step, int failed, bool still_open) {
        if (still_open) files.close(fd);
        files.remove(temporary);
        fail(step, failed);
    };
    if ((error = files.write(fd, contents.data(), first_line)) != 0)
        return abandon("write", error, true);
    if ((error = files.write(fd, contents.data() + first_line, contents.size() - first_line)) !=
        0) {
        return abandon("write", error, true);
    }
    if ((error = files.flush(fd)) != 0) return abandon("flush", error, true);
    if ((error = files.close(fd)) != 0) return abandon("close", error, false);
    if ((error = files.rename(temporary, save_file_name)) != 0)
        return abandon("rename", error, false);
    // The save is in place; syncing the directory only makes the rename
    // survive a power cut, so its failure loses nothing that was asked for.
    files.sync_directory(save_file_name);
}

void Game::restore_progress() {
    // Read the file whole, within the bound, and close it again at once.
    std::string data;
    bool readable = false;
    bool at_end = false;  // the whole file was read, within the bound
    int fd = -1;
    const int open_error = files.open_read(save_file_name, fd);
    if (open_error != 0) {
        errors.raise(code_for(open_error));
    } else {
        data.resize(read_limit);
        size_t total = 0;
        int read_error = 0;
        while (total < read_limit) {
            size_t got = 0;
            read_error = files.read(fd, data.data() + total, read_limit - total, got);
            if (read_error != 0) break;
            if (got == 0) {
                at_end = true;
                break;
            }
            total += got;
        }
        data.resize(total);
        const int close_error = files.close(fd);
        if (read_error != 0) {
            errors.raise(code_for(read_error));
        } else if (total == 0) {
            errors.raise(error_code::input_past_end);
        } else {
            readable = true;
        }
        if (close_error != 0) errors.raise(code_for(close_error));
    }

    // A missing, unreadable or empty file restores nothing: the board stays
    // empty, there is no prompt and play starts on cell 1.
    if (readable) {
        const SaveContents contents = decode(data, at_end);
        if (contents.has_number) {
            saved_cell = contents.number;
        } else {
            errors.raise(error_code::input_past_end);
        }
        // A cell the file cannot name is no place for the cursor.
        if (!is_cell(saved_cell)) saved_cell = 1;

        resumed = 1;
        follow_clues = 0;
        for (int i = 1; i <= cell_count; ++i) {
            // A short line restores its missing cells empty, yet counts as progress.
            std::string cell = text::part(contents.line, i, 1);
            if (cell != text::chr(255)) has_progress = 1;
            if (cell == text::chr(255)) cell.clear();
            current_cell = int16_t(i);
            place_cursor();  // with follow_clues 0 this only sets the anchor
            // Any other byte is kept as it is, so saving again gives it back;
            // draw_letter draws nothing for it.
            letters[size_t(i)] = cell;
            draw_cell_letter(cell);
        }
        if (has_progress == 1) {
            resumed = 1;
            current_cell = saved_cell;
            follow_clues = 1;
            place_cursor();  // the clue panels show the saved cell's clues
            draw_cursor();
            ask_continue_or_renew();
            draw_advert_panel();  // over the prompt
        } else {
            resumed = 0;
        }
    }

    if (resumed == 0) {
        current_cell = 1;
        follow_clues = 1;
        place_cursor();
        draw_cursor();
    }
}

void Game::ask_continue_or_renew() {
    const CloseAction during_play = platform.close_action();
    platform.set_close_action(CloseAction::end_program);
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

    if (wait_for_choice(*this, "CR") == "R") {
        // Clears the board and the store only; the file keeps the old board
        // until the user saves again.
        follow_clues = 0;
        for (int i = 1; i <= cell_count; ++i) {
            letters[size_t(i)].clear();
            current_cell = int16_t(i);
            place_cursor();
            // The black grid lines bound the fill; the clue number, which a
            // letter may have covered in part, is drawn again.
            screen.plot(Point::at(cursor_x, cursor_y - 2), board_colour);
            screen.paint(Point::relative(0, 0), board_colour, grid_colour);
            redraw_cell_label();
        }
        current_cell = saved_cell;
        follow_clues = 1;
        place_cursor();
        erase_cursor();
        resumed = 0;  // restore_progress then starts play on cell 1
    } else {
        current_cell = saved_cell;
        follow_clues = 1;
        place_cursor();
        draw_cursor();
        resumed = 1;
    }
    platform.set_close_action(during_play);
}

}  // namespace tavik
