#include "platform/posix/process.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace tavik {

namespace {

constexpr int watched[] = {SIGINT, SIGTERM, SIGHUP};

// Counted, not flagged: two signals that come while the game is busy are
// two requests. A lock-free atomic is safe in a signal handler.
std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction previous[3];

extern "C" void count_signal(int) {
    arrived.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

CloseSignals::CloseSignals() {
    arrived.store(0);
    struct sigaction action {};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait the signal interrupts returns, so that the
    // request is seen at once.
    action.sa_flags = 0;
    for (int i = 0; i < 3; ++i) sigaction(watched[i], &action, &previous[i]);
}

CloseSignals::~CloseSignals() {
    for (int i = 0; i < 3; ++i) sigaction(watched[i], &previous[i], nullptr);
}

int CloseSignals::take() {
    return arrived.exchange(0, std::memory_order_relaxed);
}

bool standard_output_is_terminal() {
    return isatty(STDOUT_FILENO) == 1;
}

void ignore_file_size_signal() {
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tavik
