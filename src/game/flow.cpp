#include "game/game.h"
#include "screen/text.h"

namespace tavik {

Game::Game(Screen& screen_, Keyboard& keyboard_, ErrorTrap& errors_, Platform& platform_,
           FileSystem& files_, const puzzle::Puzzle& puzzle_)
    : board_(puzzle_),
      puzzle(puzzle_),
      cells(board_.cells()),
      layout(layout_for(puzzle_, cells)),
      geometry(layout->geometry()),
      view(screen_, board_, *layout),
      save_file(puzzle::save_name(puzzle_)),
      screen(screen_),
      keyboard(keyboard_),
      errors(errors_),
      platform(platform_),
      files(files_) {
    across_clues.assign(cells.across.size(), "");
    down_clues.assign(cells.down_words.size(), "");
    // Before the trap is installed a failure shows its message on the bottom
    // text row, waits for one key and ends the program (the raise then unwinds).
    errors.set_pre_trap_handler([this, showing = false](int, std::string_view message) mutable {
        if (showing) return;  // the message itself failed to print: just end
        showing = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{showing};
        // The bottom row that text may be placed on, in white so that it shows
        // whatever colour the drawing had left.
        const int row = (screen.state().mode == Mode::text ? text_rows : graphics_text_rows) - 1;
        screen.locate(row, 1);
        screen.set_colour(15);
        screen.print_text(message);
        wait_key();
    });
}

// At these reads (the title, the prompts, a failure's message) a close
// request ends the program there, without writing anything.
std::string Game::poll_key() {
    const Input input = platform.poll_input(keyboard, screen);
    if (input.close) throw ProgramEnd{0};
    return input.key;
}

std::string Game::wait_key() {
    const Input input = platform.wait_input(keyboard, screen);
    if (input.close) throw ProgramEnd{0};
    return input.key;
}

void Game::run() {
    start_up();
    key_loop();
    // Esc ended play: the save prompt, which ends in the closing screen.
    quit_requested = 1;
    ask_to_save();
}

void Game::start_up() {
    // The keyboard starts from the lock states the real one had.
    keyboard.set_initial_locks(platform.initial_locks());
    screen.set_mode(Mode::graphics);
    // Esc on the title screen goes to the closing screen and never comes back.
    key = show_title_screen();
    // The title screen's inner viewport is still current.
    screen.clear_screen();
    keyboard.set_lock_keys();
    // No window has been set so far: the whole screen.
    screen.set_viewport();
    screen.clear_screen();
    // The four tables exist from the start, every element "".
    fill_clues();
    screen.set_colour(14);
    view.build_glyphs();
    // Leaves the foreground colour at 0.
    draw_header();
    // The board viewport and its window stay in force from here on.
    view.draw_board();
    // Leaves the foreground colour at 7 for good.
    view.draw_clue_labels();
    draw_side_caption();
    draw_advert_panel();
    // The cursor anchor of cell 1, where the board's cursor starts.
    view.place_cursor(1);
    up_key = text::join(text::chr(0), text::chr(scan_code::up));
    down_key = text::join(text::chr(0), text::chr(scan_code::down));
    right_key = text::join(text::chr(0), text::chr(scan_code::right));
    left_key = text::join(text::chr(0), text::chr(scan_code::left));
    draw_help_panel();
    // Both clue panels show their first clue.
    across_index = 1;
    down_index = 1;
    down_number_of();
    show_down_clue();
    across_number_of();
    show_across_clue();
    esc_key = text::chr(27);
    // From here on every failure is only recorded.
    errors.install();
    // Returns with the cursor drawn where play begins.
    restore_progress();
}

void Game::key_loop() {
    while (quit_requested == 0) {
        say_screen(ScreenSummary::Kind::play);
        const Input input = platform.poll_input(keyboard, screen);
        // A click is play's second way to move the cursor; at every other
        // read (prompts, the solution panel, the title) it is passed over.
        if (input.click) {
            click_cell(*input.click);
            begin_play();
            continue;
        }
        // A close request during play acts as Esc: the save prompt follows.
        key = input.close ? esc_key : text::upper(input.key);
        dispatch(key);
        // A poll that found no key (the window and the page poll while the
        // player thinks) is no key of play.
        if (!key.empty()) begin_play();
    }
}

// The first key or click of play turns a file's side panel from what the
// puzzle says about itself to the current clues.
void Game::begin_play() {
    if (!layout->notes_until_play() || panel_shows_clues || quit_requested != 0) return;
    panel_shows_clues = true;
    show_panel_text();
}

void Game::dispatch(const std::string& pressed) {
    if (pressed == "\\" || pressed == "/") {
        show_solution();
    } else if (pressed == up_key) {
        move_up();
    } else if (pressed == down_key) {
        move_down();
    } else if (pressed == right_key) {
        move_right();
    } else if (pressed == left_key) {
        move_left();
    } else if (pressed == esc_key) {
        quit_requested = 1;
    } else if (pressed == " ") {
        erase_letter();
    } else if (text::compare(pressed, "A") >= 0 && text::compare(pressed, "Z") <= 0) {
        type_letter(pressed);
    }
    // Anything else, "" included, is ignored without a sound or a redraw.
}

}  // namespace tavik
