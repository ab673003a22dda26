#include "platform/platform.h"

#include "input/errors.h"
#include "input/keyboard.h"

namespace tavik {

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
