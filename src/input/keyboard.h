#pragma once
// The keyboard as the game sees it: one queue of key texts and the keyboard
// flag byte with the Num Lock (0x20) and Caps Lock (0x40) bits.
//
// A program cannot set the real keyboard's locks here, so this layer keeps
// the lock state itself: it starts from the state the platform reports, the
// lock keys toggle it, and it decides what each physical press delivers.
// Every backend feeds the same physical presses in; the reads that wait for
// them (poll_input, wait_input) belong to the platform seam.

#include <cstdint>
#include <optional>
#include <string>

#include "core/fifo.h"

namespace tavik {

// A physical key press, before the locks are applied.
struct KeyPress {
    enum class Kind {
        letter,     // code: 'a'..'z'; shift: Shift held
        character,  // code: any other character the layout produced (digits, punctuation, space)
        control,    // code: 27 Esc, 13 Enter, 9 Tab, 8 Backspace
        keypad,     // code: '0'..'9' or '.', the keypad key
        extended,   // code: PC scan code of a key without a character (72 Up, 80 Down, ...)
        num_lock,   // toggles Num Lock, delivers nothing
        caps_lock,  // toggles Caps Lock, delivers nothing
    };
    Kind kind = Kind::character;
    int code = 0;
    bool shift = false;
};

namespace scan_code {
inline constexpr int up = 72, down = 80, left = 75, right = 77;
inline constexpr int home = 71, end = 79, page_up = 73, page_down = 81, insert = 82, del = 83;
inline constexpr int f1 = 59;  // F1..F10 are 59..68
inline constexpr int f11 = 133, f12 = 134;
}  // namespace scan_code

namespace lock_bit {
inline constexpr uint8_t num_lock = 0x20;
inline constexpr uint8_t caps_lock = 0x40;
}  // namespace lock_bit

// A press of the pointer's primary button (or a tap), at a pixel of the
// screen: x 0..639, y 0..479.
struct Click {
    int x = 0;
    int y = 0;
    bool operator==(const Click&) const = default;
};

// What a read takes: a key text, or a click (and no key), or a close
// request (the platform's, with neither).
struct Input {
    std::string key;
    std::optional<Click> click;
    bool close = false;
};

// The lock keys' state, as a backend finds it when the program starts.
struct LockState {
    bool num_lock = true;
    bool caps_lock = false;
};

class Keyboard {
  public:
    // The lock states the keyboard had when the program started.
    void set_initial_locks(LockState locks);
    // A physical press from the platform: applies the locks and queues the key, if any.
    void press(const KeyPress& key);
    // A pointer press from the platform, queued in turn with the keys.
    void click(Click at);

    // Whether anything (a key or a click) is pending.
    bool has_pending() const { return !queue_.empty(); }
    // Whether a key is pending; clicks do not count.
    bool has_pending_key() const;
    // Takes the oldest pending input. A key comes as a polling read delivers
    // it: a character, or char 0 + scan code. Nothing pending: "" and no click.
    Input take_polled();
    // The same as a waiting read delivers a key: one without a character
    // code gives char 0 alone, its scan code is gone.
    Input take_waited();

    uint8_t read_keyboard_flags() const { return flags_; }
    void write_keyboard_flags(uint8_t flags) { flags_ = flags; }
    bool num_lock() const { return flags_ & lock_bit::num_lock; }
    bool caps_lock() const { return flags_ & lock_bit::caps_lock; }

    // Switches Num Lock off and Caps Lock on, remembering each change made.
    void set_lock_keys();
    // Undoes exactly the changes set_lock_keys made.
    void restore_lock_keys();
    int16_t num_lock_changed = 0;
    int16_t caps_lock_changed = 0;

  private:
    struct Pending {
        int character;  // 0 for a key without a character code
        int scan;
        std::optional<Click> click;  // a click rather than a key
    };
    Fifo<Pending> queue_;
    uint8_t flags_ = 0;
};

}  // namespace tavik
