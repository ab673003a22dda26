// The rules the seam keeps for every backend: close requests at each read,
// presenting before a sleep, and the idle poll.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"
#include "input/keyboard.h"
#include "screen/screen.h"

namespace tavik {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// A backend that records what the seam asks of it; what arrives during each
// sleep is the test's to say.
struct Recorder final : Platform {
    Calls calls;
    std::deque<std::function<void(Keyboard&, Platform&)>> arrivals;
    LockState initial_locks() const override { return {}; }
    void finish(Screen&) override {}

  protected:
    void present(Screen&) override { calls.push_back("present"); }
    void take_events(Keyboard&, Screen&) override { calls.push_back("take"); }
    void sleep(Keyboard& keyboard, Screen&,
               std::optional<std::chrono::milliseconds> limit) override {
        calls.push_back(limit ? "sleep " + std::to_string(limit->count()) : "sleep");
        if (arrivals.empty()) throw std::logic_error("nothing ever comes");
        const auto arrive = std::move(arrivals.front());
        arrivals.pop_front();
        arrive(keyboard, *this);
    }
};

const auto key_a = [](Keyboard& keyboard, Platform&) {
    keyboard.press({KeyPress::Kind::letter, 'a'});
};
const auto click = [](Keyboard& keyboard, Platform&) { keyboard.click({5, 6}); };
const auto close_request = [](Keyboard&, Platform& platform) { platform.request_close(); };
const auto nothing = [](Keyboard&, Platform&) {};

struct PlatformTest : ::testing::Test {
    ErrorTrap errors;
    Screen screen{errors};
    Keyboard keyboard;
    Recorder platform;
    Calls take_calls() { return std::exchange(platform.calls, {}); }
};

// The first empty poll returns at once; the second in a row presents and
// sleeps until input comes; one that finds input starts the count again.
TEST_F(PlatformTest, TheSecondEmptyPollInARowPresentsAndSleeps) {
    EXPECT_EQ(platform.poll_input(keyboard, screen).key, "");
    EXPECT_EQ(take_calls(), (Calls{"take"}));

    platform.arrivals = {nothing, key_a};  // a wake with nothing for the game sleeps again
    EXPECT_EQ(platform.poll_input(keyboard, screen).key, "a");
    EXPECT_EQ(take_calls(), (Calls{"take", "present", "sleep", "present", "sleep"}));

    keyboard.press({KeyPress::Kind::letter, 'b'});
    EXPECT_EQ(platform.poll_input(keyboard, screen).key, "b");
    EXPECT_EQ(platform.poll_input(keyboard, screen).key, "");
    EXPECT_EQ(take_calls(), (Calls{"take", "take"}));

    // A pause or a wait between two empty polls starts the count again.
    platform.arrivals = {nothing};
    platform.pause(10ms, keyboard, screen);
    EXPECT_EQ(platform.poll_input(keyboard, screen).key, "");
    EXPECT_EQ(take_calls(), (Calls{"present", "sleep 10", "take"}));
}

// A wait presents before it sleeps, passes over clicks, and returns at once
// with a key already there.
TEST_F(PlatformTest, WaitPresentsSleepsAndPassesOverClicks) {
    platform.arrivals = {click, key_a};
    EXPECT_EQ(platform.wait_input(keyboard, screen).key, "a");
    EXPECT_EQ(take_calls(), (Calls{"take", "present", "sleep", "present", "sleep"}));

    keyboard.press({KeyPress::Kind::extended, scan_code::up});
    EXPECT_EQ(platform.wait_input(keyboard, screen).key, std::string(1, '\0'));
    EXPECT_EQ(take_calls(), (Calls{"take"}));
}

// Each close request is one input, taken before any key, at every kind of
// read; none merge, however many came at once.
TEST_F(PlatformTest, EachCloseRequestIsOneInputBeforeTheKeys) {
    keyboard.press({KeyPress::Kind::letter, 'a'});
    platform.request_close();
    platform.request_close();
    platform.request_close();
    const Input first = platform.poll_input(keyboard, screen);
    EXPECT_TRUE(first.close);
    EXPECT_EQ(first.key, "");
    EXPECT_FALSE(first.click);
    EXPECT_TRUE(platform.wait_input(keyboard, screen).close);
    EXPECT_TRUE(platform.poll_input(keyboard, screen).close);
    EXPECT_FALSE(platform.close_pending());
    const Input key = platform.poll_input(keyboard, screen);
    EXPECT_FALSE(key.close);
    EXPECT_EQ(key.key, "a");

    // One that comes during a sleep ends it.
    platform.arrivals = {close_request};
    EXPECT_TRUE(platform.wait_input(keyboard, screen).close);
    EXPECT_EQ(platform.poll_input(keyboard, screen).key, "");
    platform.arrivals = {close_request};
    EXPECT_TRUE(platform.poll_input(keyboard, screen).close);
}

// A pause shows the screen and sleeps for its time, unless a key or a close
// request is already pending; a click is neither.
TEST_F(PlatformTest, APauseSleepsUnlessAKeyOrACloseIsPending) {
    struct Case {
        const char* what;
        std::function<void(Keyboard&, Platform&)> before;
        Calls calls;
    };
    const Case cases[] = {
        {"nothing pending", nothing, {"present", "sleep 250"}},
        {"a click pending", click, {"present", "sleep 250"}},
        {"a key pending", key_a, {"present"}},
        {"a close pending", close_request, {"present"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keyboard fresh;
        Recorder recorder;
        c.before(fresh, recorder);
        recorder.arrivals = {nothing};
        recorder.pause(250ms, fresh, screen);
        EXPECT_EQ(recorder.calls, c.calls);
    }
}

}  // namespace
}  // namespace tavik
