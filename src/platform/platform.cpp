#include "platform/platform.h"

#include "core/errors.h"

namespace tavik {

Input Platform::poll_input(Keyboard& keyboard, const Screen& screen) {
    pump(keyboard, screen);
    return keyboard.take_polled();
}

std::string Platform::poll_key(Keyboard& keyboard, const Screen& screen) {
    return poll_input(keyboard, screen).key;
}

std::string Platform::wait_key(Keyboard& keyboard, const Screen& screen) {
    for (;;) {
        while (!keyboard.has_pending()) wait_for_key(keyboard, screen);
        Input input = keyboard.take_waited();
        if (!input.click) return std::move(input.key);
    }
}

void Platform::honour_close(Keyboard& keyboard) {
    if (close_action_ == CloseAction::end_program) {
        ending_play_ = false;
        if (close_requested_) throw ProgramEnd{0};
        return;
    }
    if (close_requested_) {
        close_requested_ = false;
        ending_play_ = true;
    }
    if (ending_play_ && !keyboard.has_pending()) keyboard.press({KeyPress::Kind::control, 27});
}

}  // namespace tavik
