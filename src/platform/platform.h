#pragma once
// What stands in for the PC: a backend presents the screen, delivers physical
// key presses into the keyboard layer, reports the lock keys' real state at
// start, and lets real time pass. Each backend (the window, the headless
// replay, the web page) implements the five virtual functions below and
// nothing else; the game never learns which one runs.

#include <chrono>
#include <string>
#include <string_view>

#include "input/keyboard.h"

namespace tavik {

class Screen;

// How a close request (window close button, SIGINT/SIGTERM) is honoured at
// the point where the game reads the keyboard.
enum class CloseAction {
    press_esc,    // during play and while the solution is shown: acts as Esc
    end_program,  // at a prompt or on the closing screen: ends without writing
};

// What the screen in front of the player is, and so what it takes, with
// what it shows in words: for a backend that has a place for them (the
// page's on-screen keys and its text for screen readers).
struct ScreenSummary {
    enum class Kind { title, play, solution, save_prompt, continue_prompt, closing };
    Kind kind = Kind::title;
    // In play: the current cell's row and column (from 1), its letter ("" for
    // an empty cell), and the clue of each word through it with its number
    // ("", the cell in no such word).
    int row = 0, column = 0;
    std::string letter;
    int across_number = 0, down_number = 0;
    std::string across, down;
    // Elsewhere: the screen's words (the title's, the prompt's question, the
    // closing screen's).
    std::string text;
    bool operator==(const ScreenSummary&) const = default;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // The lock keys' state when the program started.
    virtual LockState initial_locks() const = 0;
    // Moves every pending physical key press into the keyboard without
    // waiting. A backend presents the screen (what changed of it) wherever
    // it would otherwise wait: here only if it sleeps for input because the
    // game keeps polling with nothing to do, so that all a key draws goes
    // out in one frame, and the first frame is the complete title screen.
    virtual void pump(Keyboard& keyboard, const Screen& screen) = 0;
    // Presents the screen if it changed, then sleeps until at least one key
    // press has been delivered into the keyboard.
    virtual void wait_for_key(Keyboard& keyboard, const Screen& screen) = 0;
    // Lets real time pass (the title prompt's blink), keeping the display
    // alive; presses arriving meanwhile are queued. Returns at once, however
    // much of the duration is left, as soon as a key press is pending (one
    // already pending when it is called included), so that a key ends the
    // wait within a frame. Headless: no time passes.
    virtual void pause(std::chrono::milliseconds duration, Keyboard& keyboard,
                       const Screen& screen) = 0;
    // The program is about to end with this screen: show it until the user
    // dismisses it (window) or write it out (replay, terminal).
    virtual void finish(const Screen& screen) = 0;
    // What the game says about the board in a word or two ("Solved"), or ""
    // for nothing: the window shows it in its title, the page on its status
    // line. Backends without such a place ignore it.
    virtual void set_status(std::string_view status) { (void)status; }
    // What the screen is and shows, said by the game whenever it may have
    // changed (it may be the same again). Backends without a use for it
    // ignore it.
    virtual void describe_screen(const ScreenSummary& summary) { (void)summary; }

    // The game's keyboard reads, through pump and wait_for_key.
    // poll_input never waits: the oldest pending key text (a character, or
    // char 0 + scan code) or click, or neither. poll_key is the same for a
    // reader that has no use for clicks: a click taken gives "". wait_key
    // waits for one key, passing over clicks; a key without a character
    // code gives char 0 alone.
    Input poll_input(Keyboard& keyboard, const Screen& screen);
    std::string poll_key(Keyboard& keyboard, const Screen& screen);
    std::string wait_key(Keyboard& keyboard, const Screen& screen);

    void set_close_action(CloseAction action) { close_action_ = action; }
    CloseAction close_action() const { return close_action_; }

    // A close request (window close button, SIGINT, SIGTERM), honoured at
    // the next keyboard read.
    void request_close() { close_requested_ = true; }
    bool close_requested() const { return close_requested_; }

  protected:
    // At a keyboard read: during play a close request is an Esc press, again
    // at every read until play has ended (the solution panel takes the
    // first), and the prompt that follows stays up; at a prompt or on the
    // closing screen it ends the program without writing anything. Both
    // backends honour it here, so the window and the replay behave alike.
    void honour_close(Keyboard& keyboard);

    CloseAction close_action_ = CloseAction::end_program;

  private:
    bool close_requested_ = false;
    bool ending_play_ = false;  // a close during play, still pressing Esc
};

}  // namespace tavik
