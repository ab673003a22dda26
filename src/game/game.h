#pragma once
// The game: one straight flow of procedures over program-wide state, drawn
// on the one screen. Member functions carry the names the game uses for its
// procedures; they take no arguments unless the procedure has one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/edit.h"
#include "core/errors.h"
#include "game/board_geometry.h"
#include "game/board_view.h"
#include "game/layouts.h"
#include "game/save_place.h"
#include "input/keyboard.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "puzzle/builtin.h"
#include "puzzle/cells.h"
#include "puzzle/puzzle.h"
#include "screen/screen.h"

namespace tavik {

class Game {
    // The board model: what every square holds, the cursor, whether it is
    // solved. First, since the references below are made from it; changed
    // only through take and apply.
    board::Board board_;

  public:
    // Plays `puzzle`, which must outlive the game.
    Game(Screen& screen, Keyboard& keyboard, ErrorTrap& errors, Platform& platform,
         FileSystem& files, const puzzle::Puzzle& puzzle = puzzle::builtin_puzzle());

    // The whole run, from the title screen to the closing screen. Ends by
    // throwing ProgramEnd (from end_program), never by returning normally.
    [[noreturn]] void run();

    // ---- program flow (flow.cpp) -------------------------------------------
    // The keyboard reads of the title, the prompts and a failure's message,
    // through the platform: a close request there ends the program at once
    // without writing anything. Play and the solution panel read the
    // platform's inputs themselves, where a close acts as Esc.
    std::string poll_key();
    std::string wait_key();
    void start_up();
    void key_loop();
    // One pass of the key loop for `key`: the one place where play's keys
    // become edits (letters, Space, the arrows) or other steps of the flow.
    void dispatch(const std::string& key);
    void begin_play();

    // ---- the one way the board changes (editing.cpp) -----------------------
    // Applies an edit to the board and draws what it changed: a key, a click
    // or any other source of edits comes through here. False when the board
    // refused it (a square not on the board, a given square), which draws
    // nothing.
    bool apply(const board::Edit& edit);
    // The same without drawing, for the start, which draws the board it
    // restores square by square in its own order.
    board::Board::Outcome take(const board::Edit& edit);
    // Every edit the board took, in order, as it took it (play's and the
    // restored save's alike): where a journal or a shared board takes them.
    std::function<void(const board::Edit& edit)> on_edit;
    // The board as it stands.
    const board::Board& board() const { return board_; }
    // The square player 0's cursor is on.
    int16_t current_cell() const { return int16_t(board_.cursor().square); }

    // ---- clues and numbering (clue_panels.cpp) -----------------------------
    void fill_clues();
    void across_index_of();
    void down_index_of();
    void across_number_of();
    void down_number_of();
    void show_across_clue();
    void show_down_clue();
    void update_clue_panels();
    // The places a clue number takes in the clue panels (3 for a puzzle
    // numbered beyond 99).
    int number_places() const;

    // ---- navigation (navigation.cpp) ---------------------------------------
    void move_up();
    void move_down();
    void move_left();
    void move_right();
    // The cursor's anchor put on the current cell, and with follow_clues the
    // clue panels on its words; the cursor is not drawn.
    void place_cursor();
    // A click in play: the cursor moved to the cell under it, if any.
    void click_cell(Click at);

    // ---- board screen (board.cpp) ------------------------------------------
    void draw_header();
    void draw_side_caption();
    void draw_help_panel();

    // ---- advert and solution panels (side_panels.cpp) ----------------------
    // The side panel's frame and what the layout puts inside it.
    void draw_advert_panel();
    // The solution as the layout shows it, until a key is pressed.
    void show_solution();
    // What the solution panel waits with: its prompt, then one key (a close
    // request ends play as Esc does).
    void wait_on_solution();
    // Where the layout says so (a puzzle file's), the side panel holds the
    // puzzle's title, author, copyright and notes until play begins, then
    // the whole text of both current clues; show_panel_text prints what it
    // holds.
    void show_panel_text();
    bool panel_shows_clues = false;

    // ---- cell editing (editing.cpp) ----------------------------------------
    // The key's letter into the current cell, and Space's erasure of it.
    void type_letter(const std::string& key);
    void erase_letter();

    // ---- the solved notice (solved.cpp) ------------------------------------
    // After any change to the board: tells the platform when it becomes
    // solved ("Solved") and when it stops being so ("").
    void note_progress();
    bool solved = false;

    // ---- saved progress (progress.cpp) -------------------------------------
    [[noreturn]] void ask_to_save();
    void write_save_file();
    // The closing screen's bottom row after a save that failed: what failed
    // and why, in one line; nothing after a save that worked or none at all.
    void show_save_failure();
    void restore_progress();
    // The save's first line into the board, then every square drawn.
    void restore_letters(const std::string& line);
    void start_from_puzzle();
    // The cursor put on `cell` for play to go on from, the clue panels on
    // its clues; the cursor is not drawn.
    void start_play_on(int cell);
    // Whether the user continues with the restored board ("C") rather than
    // renewing it ("R"); restore_progress keeps the answer in `resumed`.
    bool ask_continue_or_renew();

    // ---- what the screen is, in words (screen_summary.cpp) -----------------
    // Tells the platform which screen is up; in play, with the current cell
    // and its clues. `text` is what the other screens say.
    void say_screen(ScreenSummary::Kind kind, std::string_view text = "");

    // ---- title and closing screens (title_screens.cpp) ---------------------
    std::string show_title_screen();
    [[noreturn]] void show_closing_screen();
    [[noreturn]] void end_program();

    // ---- program-wide state (each starts as 0 or "") -----------------------
    int16_t follow_clues = 0;
    int16_t across_index = 0;
    int16_t down_index = 0;
    int16_t across_number = 0;
    int16_t down_number = 0;
    int16_t saved_cell = 0;
    int16_t has_progress = 0;
    int16_t resumed = 0;
    std::string key;
    std::string esc_key;
    int16_t quit_requested = 0;
    std::string up_key, down_key, right_key, left_key;

    // Tables indexed from 1; element 0 is unused: one element per word.
    std::vector<std::string> across_clues;
    std::vector<std::string> down_clues;

    // The last save's failure as the file system reported it (the step and
    // the error); error 0 when the save worked or there was none.
    ReplaceOutcome save_failure;
    // Shows a line to the user outside the screen (a save file that cannot
    // be read, a save that failed). Each entry point says where such a line
    // goes (standard error, the page's message line); until then it goes
    // nowhere.
    std::function<void(const std::string& line)> notify = [](const std::string&) {};
    // Exit status the program ends with: non-zero when a save could not be written.
    int exit_status() const { return save_failure.error == 0 ? 0 : 1; }

    // ---- the end of a run (progress.cpp) -----------------------------------
    // How a failure is worded: in the file system's own words (the closing
    // screen, the page), or as the step that failed and the system's words
    // for its error (standard error).
    enum class Words { own, system };
    // The failed save in one line, "could not save NAME: WHY", or "" when
    // none failed. NAME is `shown_name` where the file goes by another name
    // (a directory before it), else save_file.
    std::string save_failure_line(Words words, std::string_view shown_name = {}) const;
    // Says a failed save through notify; returns exit_status().
    int report_save(Words words, std::string_view shown_name = {});
    // The run every entry point makes: the game until the program ends,
    // then `ended` (what the entry point shows of the end: the closing
    // screen on the terminal, the replay's final shot), then a failed save
    // said through notify. Returns the exit status: the program's own, else
    // 1 after a failed save. A run stopped another way (the replay's script
    // used up, which no save precedes) goes on unwinding.
    // Defined here, so that it is compiled into each entry point's own
    // code: the page builds its libraries without exception handling
    // (-fignore-exceptions keeps the wasm small), and only the entry
    // point's code can catch the program's end there.
    int run_to_end(Words words, const std::function<void()>& ended = {},
                   std::string_view shown_name = {}) {
        int status = 0;
        try {
            run();
        } catch (const ProgramEnd& end) {
            status = end.exit_status;
        }
        if (ended) ended();
        const int saved = report_save(words, shown_name);
        return status != 0 ? status : saved;
    }

    // The puzzle played, and its white squares in reading order (the board's).
    const puzzle::Puzzle& puzzle;
    const puzzle::CellTable& cells;
    // How this kind of puzzle's board is laid out, where its squares lie on
    // the screen, and the view that draws them there.
    const std::unique_ptr<const BoardLayout> layout;
    const BoardGeometry& geometry;
    BoardView view;
    // The save file of this puzzle: where restore_progress found that the
    // next save goes (see saves::find), in the folders the entry point chose.
    std::string save_file;
    saves::Folders save_folders;
    saves::Place save_place;

    Screen& screen;
    Keyboard& keyboard;
    ErrorTrap& errors;
    Platform& platform;
    FileSystem& files;
};

}  // namespace tavik
