#include "input/keyboard.h"

namespace tavik {

namespace {

// The keypad with Num Lock off: the cursor-block key each position stands
// for; 5 has none and gives nothing.
int keypad_scan_code(int key) {
    switch (key) {
        case '8':
            return scan_code::up;
        case '2':
            return scan_code::down;
        case '4':
            return scan_code::left;
        case '6':
            return scan_code::right;
        case '7':
            return scan_code::home;
        case '1':
            return scan_code::end;
        case '9':
            return scan_code::page_up;
        case '3':
            return scan_code::page_down;
        case '0':
            return scan_code::insert;
        case '.':
            return scan_code::del;
        default:
            return 0;
    }
}

}  // namespace

void Keyboard::set_initial_locks(LockState locks) {
    uint8_t flags = flags_ & uint8_t(~(lock_bit::num_lock | lock_bit::caps_lock));
    if (locks.num_lock) flags |= lock_bit::num_lock;
    if (locks.caps_lock) flags |= lock_bit::caps_lock;
    flags_ = flags;
}

void Keyboard::press(const KeyPress& key) {
    switch (key.kind) {
        case KeyPress::Kind::letter: {
            if (key.code < 'a' || key.code > 'z') return;
            // Caps Lock and Shift cancel each other out.
            const bool upper = caps_lock() != key.shift;
            queue_.push_back({upper ? key.code - 'a' + 'A' : key.code, 0, {}});
            return;
        }
        case KeyPress::Kind::character:
        case KeyPress::Kind::control:
            if (key.code < 1 || key.code > 255) return;
            queue_.push_back({key.code, 0, {}});
            return;
        case KeyPress::Kind::keypad:
            if (num_lock()) {
                if ((key.code >= '0' && key.code <= '9') || key.code == '.')
                    queue_.push_back({key.code, 0, {}});
            } else if (int scan = keypad_scan_code(key.code)) {
                queue_.push_back({0, scan, {}});
            }
            return;
        case KeyPress::Kind::extended:
            if (key.code < 1 || key.code > 255) return;
            queue_.push_back({0, key.code, {}});
            return;
        case KeyPress::Kind::num_lock:
            flags_ ^= lock_bit::num_lock;
            return;
        case KeyPress::Kind::caps_lock:
            flags_ ^= lock_bit::caps_lock;
            return;
    }
}

void Keyboard::click(Click at) {
    queue_.push_back({0, 0, at});
}

bool Keyboard::has_pending_key() const {
    for (const Pending& pending : queue_)
        if (!pending.click) return true;
    return false;
}

Input Keyboard::take_polled() {
    if (queue_.empty()) return {};
    const Pending key = queue_.front();
    queue_.pop_front();
    if (key.click) return {{}, key.click};
    if (key.character != 0) return {std::string(1, char(key.character)), {}};
    return {std::string{char(0), char(key.scan)}, {}};
}

Input Keyboard::take_waited() {
    if (queue_.empty()) return {};
    const Pending key = queue_.front();
    queue_.pop_front();
    if (key.click) return {{}, key.click};
    return {std::string(1, char(key.character)), {}};
}

void Keyboard::set_lock_keys() {
    uint8_t flags = read_keyboard_flags();
    if (flags & lock_bit::num_lock) {
        num_lock_changed = 1;
        write_keyboard_flags(flags & uint8_t(~lock_bit::num_lock));
    }
    flags = read_keyboard_flags();
    if (!(flags & lock_bit::caps_lock)) {
        caps_lock_changed = 1;
        write_keyboard_flags(flags | lock_bit::caps_lock);
    }
}

void Keyboard::restore_lock_keys() {
    if (num_lock_changed == 1) write_keyboard_flags(read_keyboard_flags() ^ lock_bit::num_lock);
    if (caps_lock_changed == 1) write_keyboard_flags(read_keyboard_flags() ^ lock_bit::caps_lock);
}

}  // namespace tavik
