#include "platform/platform.h"

namespace tavik {

namespace {

Input close_input() {
    Input input;
    input.close = true;
    return input;
}

}  // namespace

bool Platform::take_close() {
    if (close_requests_ == 0) return false;
    --close_requests_;
    return true;
}

void Platform::await_input(Keyboard& keyboard, Screen& screen) {
    while (!close_pending() && !keyboard.has_pending()) {
        present(screen);
        sleep(keyboard, screen, std::nullopt);
    }
}

Input Platform::poll_input(Keyboard& keyboard, Screen& screen) {
    take_events(keyboard, screen);
    if (close_pending() || keyboard.has_pending()) {
        idle_polls_ = 0;
    } else {
        // The key loop polls without end and has nothing else to do: rather
        // than spin, the second empty poll in a row sleeps until input comes.
        if (++idle_polls_ < 2) return {};
        await_input(keyboard, screen);
    }
    if (take_close()) return close_input();
    return keyboard.take_polled();
}

Input Platform::wait_input(Keyboard& keyboard, Screen& screen) {
    idle_polls_ = 0;
    take_events(keyboard, screen);
    for (;;) {
        await_input(keyboard, screen);
        if (take_close()) return close_input();
        Input input = keyboard.take_waited();
        if (!input.click) return input;
    }
}

void Platform::pause(std::chrono::milliseconds duration, Keyboard& keyboard, Screen& screen) {
    idle_polls_ = 0;
    present(screen);
    // The next read honours the close request and takes the key.
    if (close_pending() || keyboard.has_pending_key()) return;
    sleep(keyboard, screen, duration);
}

}  // namespace tavik
