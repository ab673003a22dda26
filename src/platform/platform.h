#pragma once
// What stands in for the PC: a backend presents the screen, delivers physical
// key presses into the keyboard layer, reports the lock keys' real state at
// start, and lets real time pass. The game reads the keyboard only through
// the non-virtual reads below, which keep the rules every backend shares
// (close requests, presenting before a wait, sleeping when the game polls
// with nothing to do); a backend (the window, the headless replay, the web
// page) implements only the protected virtual functions, initial_locks and
// finish, and the game never learns which one runs.

#include <chrono>
#include <optional>
#include <string_view>

#include "input/keyboard.h"

namespace tavik {

class Screen;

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
    // The program is about to end with this screen: show it until the user
    // dismisses it or a close request comes (window), or write it out
    // (replay). A close request already pending ends it at once.
    virtual void finish(Screen& screen) = 0;
    // What the game says about the board in a word or two ("Solved"), or ""
    // for nothing: the window shows it in its title, the page on its status
    // line. Backends without such a place ignore it.
    virtual void set_status(std::string_view status) { (void)status; }
    // What the screen is and shows, said by the game whenever it may have
    // changed (it may be the same again). Backends without a use for it
    // ignore it.
    virtual void describe_screen(const ScreenSummary& summary) { (void)summary; }

    // ---- the game's reads ---------------------------------------------------
    // Each read first honours a close request: a pending one is taken before
    // any key, one per read, as an Input with `close` set, for the game to
    // handle where it reads (in play it acts as Esc, at a prompt it ends the
    // program). Requests never merge: two that came while the game was busy
    // are two inputs.
    //
    // poll_input never waits for long: the oldest pending close, key text (a
    // character, or char 0 + scan code) or click, or nothing. When the game
    // polls twice in a row and finds nothing, it is idle in its key loop:
    // the second such poll presents the screen and sleeps until input comes
    // instead of returning empty.
    Input poll_input(Keyboard& keyboard, Screen& screen);
    // Presents the screen if it changed and sleeps until a key or a close
    // request comes, passing over clicks; a key without a character code
    // gives char 0 alone.
    Input wait_input(Keyboard& keyboard, Screen& screen);
    // Lets real time pass (the title prompt's blink) with the screen shown.
    // Returns at once, however much of the duration is left, as soon as a
    // key press or a close request is pending (one already pending when it
    // is called included); a click does not end it. Headless: no time passes.
    void pause(std::chrono::milliseconds duration, Keyboard& keyboard, Screen& screen);

    // A close request (window close button, SIGINT, SIGTERM, SIGHUP); each
    // one counts.
    void request_close() { ++close_requests_; }
    bool close_pending() const { return close_requests_ > 0; }

  protected:
    // ---- what a backend implements --------------------------------------
    // Shows what changed of the screen since the last present (all of it the
    // first time); nothing when nothing changed.
    virtual void present(Screen& screen) = 0;
    // Moves every press that has arrived into the keyboard, and every close
    // request into request_close, without waiting.
    virtual void take_events(Keyboard& keyboard, Screen& screen) = 0;
    // Sleeps until a close request is pending or the keyboard holds input
    // (with `limit`: a key, not a click), taking what arrives as take_events
    // does; with `limit`, no longer than that. Keeps the display alive
    // meanwhile (what the window system lost is drawn again). Headless, no
    // time passes: with a limit it returns at once, without one it takes
    // the next scripted key.
    virtual void sleep(Keyboard& keyboard, Screen& screen,
                       std::optional<std::chrono::milliseconds> limit) = 0;

  private:
    // Presents, then sleeps until a close request or input is pending.
    void await_input(Keyboard& keyboard, Screen& screen);
    // Takes the oldest pending close request, if there is one.
    bool take_close();

    int close_requests_ = 0;
    // Empty polls in a row with nothing else read between them.
    int idle_polls_ = 0;
};

}  // namespace tavik
