#pragma once
// The game: one straight flow of procedures over program-wide state, drawn
// on the one screen. Member functions carry the names the game uses for its
// procedures; they take no arguments unless the procedure has one.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "game/board_geometry.h"
#include "game/save_place.h"
#include "input/keyboard.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "puzzle/builtin.h"
#include "puzzle/cells.h"
#include "puzzle/puzzle.h"
#include "screen/screen.h"

namespace tavik {

inline constexpr const char* save_file_name = "tavik9.sav";

class Game {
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
    void dispatch(const std::string& key);  // one pass of the key loop for `key`
    void begin_play();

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
    void place_cursor();
    // A click in play: the cell under a screen pixel (0 for none), and the
    // cursor moved there.
    int16_t cell_under(Click at) const;
    void click_cell(Click at);

    // ---- glyphs and labels (labels.cpp) ------------------------------------
    void build_glyphs();
    void draw_clue_labels();
    void redraw_cell_label();
    // The circle of the current cell, drawn again after a clear (circled
    // squares only); draw_circles draws them all on the board.
    void redraw_circle();
    void draw_circles();
    std::string label_macro(int number) const;

    // ---- board screen (board.cpp) ------------------------------------------
    void draw_header();
    void draw_board();
    void draw_side_caption();
    void draw_help_panel();

    // ---- advert and solution panels (side_panels.cpp) ----------------------
    void draw_advert_panel();
    void show_solution();
    // Any puzzle but the built-in one: the side panel holds the puzzle's
    // title, author, copyright and notes until play begins, then the whole
    // text of both current clues; show_panel_text prints what it holds.
    void show_panel_text();
    bool panel_shows_clues = false;
    // The solution shown on the board itself until a key is pressed (a
    // locked puzzle's panel says that it is locked).
    void show_solution_on_board();

    // ---- cell editing (editing.cpp) ----------------------------------------
    void draw_cursor();
    void erase_cursor();
    // The current cell's inside back to the board's grey, its circle and
    // number drawn again; the cursor is left to the caller.
    void empty_cell();
    void clear_cell();
    void draw_letter();
    void type_letter(const std::string& key);
    // Plots the current cell's glyph start point and draws `letter` in the
    // letter colour from there (typing, and the restore of a saved board).
    void draw_cell_letter(const std::string& letter);
    void erase_letter();
    // Where the current cell's letter is drawn from.
    Point glyph_start() const;
    // Whether the puzzle fills `cell` in itself (never typed over).
    bool is_given(int cell) const;

    // ---- the solved notice (solved.cpp) ------------------------------------
    // Whether every square holds its answer (for a locked puzzle: whether
    // the letters match the file's checksum of its solution).
    bool board_solved() const;
    // After any change to the store: tells the platform when the board
    // becomes solved ("Solved") and when it stops being so ("").
    void note_progress();
    bool solved = false;

    // ---- saved progress (progress.cpp) -------------------------------------
    [[noreturn]] void ask_to_save();
    void write_save_file();
    // The closing screen's bottom row after a save that failed: what failed
    // and why, in one line; nothing after a save that worked or none at all.
    void show_save_failure();
    void restore_progress();
    // The letter a given square shows.
    std::string given_letter(int cell) const;
    void start_from_puzzle();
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
    int16_t current_cell = 0;
    int16_t cursor_x = 0;
    int16_t cursor_y = 0;
    int16_t follow_clues = 0;
    int16_t across_index = 0;
    int16_t down_index = 0;
    int16_t across_number = 0;
    int16_t down_number = 0;
    int16_t letter_colour = 0;
    std::string glyph_letter;
    int16_t saved_cell = 0;
    int16_t has_progress = 0;
    int16_t resumed = 0;
    std::string key;
    std::string esc_key;
    int16_t quit_requested = 0;
    std::string up_key, down_key, right_key, left_key;

    // Tables indexed from 1; element 0 is unused. The letter store has one
    // element per white square, the clue tables one per word.
    std::array<std::string, 27> glyphs;
    std::vector<std::string> letters;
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

    // The puzzle played, its cells and where they lie on the board.
    const puzzle::Puzzle& puzzle;
    const puzzle::CellTable cells;
    const BoardGeometry board;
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
