#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/headless/headless.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace tavik {
namespace {

using K = KeyPress::Kind;

std::string ext(int scan) {
    return text::chr(0) + text::chr(scan);
}

// A platform on which no key is ever pressed: the test presses them directly.
struct IdlePlatform final : Platform {
    int takes = 0;
    LockState initial_locks() const override { return {}; }
    void finish(Screen&) override {}

  protected:
    void present(Screen&) override {}
    void take_events(Keyboard&, Screen&) override { ++takes; }
    void sleep(Keyboard&, Screen&, std::optional<std::chrono::milliseconds>) override {
        throw std::logic_error("would wait");
    }
};

struct KeyboardTest : ::testing::Test {
    IdlePlatform platform;
    Keyboard keyboard;
    ErrorTrap errors;
    Screen screen{errors};
    std::string poll_key() { return platform.poll_input(keyboard, screen).key; }
    std::string wait_key() { return platform.wait_input(keyboard, screen).key; }
    std::string poll_one(KeyPress press) {
        keyboard.press(press);
        return poll_key();
    }
};

TEST_F(KeyboardTest, KeyTextsOfEachKindOfKey) {
    keyboard.set_initial_locks({false, false});
    struct Case {
        KeyPress press;
        std::string text;
    };
    const Case cases[] = {
        {{K::letter, 'q', false}, "q"},
        {{K::letter, 'q', true}, "Q"},
        {{K::character, '7'}, "7"},
        {{K::character, '\\'}, "\\"},
        {{K::character, ' '}, " "},
        {{K::character, 0xE9}, std::string(1, char(0xE9))},
        {{K::control, 27}, text::chr(27)},
        {{K::control, 13}, text::chr(13)},
        {{K::control, 8}, text::chr(8)},
        {{K::control, 9}, text::chr(9)},
        {{K::extended, scan_code::up}, ext(72)},
        {{K::extended, scan_code::down}, ext(80)},
        {{K::extended, scan_code::left}, ext(75)},
        {{K::extended, scan_code::right}, ext(77)},
        {{K::extended, scan_code::f1}, ext(59)},
        {{K::extended, scan_code::f12}, ext(134)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(poll_one(c.press), c.text)
            << "kind " << int(c.press.kind) << " code " << c.press.code;
    }
}

TEST_F(KeyboardTest, CapsLockAndShiftCancelOut) {
    struct Case {
        bool caps, shift;
        const char* text;
    } const cases[] = {
        {false, false, "m"}, {false, true, "M"}, {true, false, "M"}, {true, true, "m"}};
    for (const Case& c : cases) {
        keyboard.set_initial_locks({false, c.caps});
        EXPECT_EQ(poll_one({K::letter, 'm', c.shift}), c.text) << c.caps << c.shift;
    }
    // The lock key itself toggles the state and delivers nothing.
    keyboard.set_initial_locks({false, false});
    keyboard.press({K::caps_lock});
    EXPECT_FALSE(keyboard.has_pending());
    EXPECT_TRUE(keyboard.caps_lock());
    EXPECT_EQ(poll_one({K::letter, 'm', false}), "M");
}

TEST_F(KeyboardTest, KeypadFollowsNumLock) {
    const std::string keys = "0123456789.";
    const std::vector<std::string> off = {ext(82), ext(79), ext(80), ext(81), ext(75), "",
                                          ext(77), ext(71), ext(72), ext(73), ext(83)};
    for (size_t i = 0; i < keys.size(); ++i) {
        keyboard.set_initial_locks({true, false});
        EXPECT_EQ(poll_one({K::keypad, keys[i]}), std::string(1, keys[i]));
        keyboard.set_initial_locks({false, false});
        EXPECT_EQ(poll_one({K::keypad, keys[i]}), off[i]) << "keypad " << keys[i];
    }
    // Num Lock toggled by its key; keypad 8 becomes Up after set_lock_keys.
    keyboard.set_initial_locks({true, false});
    EXPECT_EQ(poll_one({K::keypad, '8'}), "8");
    keyboard.set_lock_keys();
    EXPECT_EQ(poll_one({K::keypad, '8'}), ext(scan_code::up));
    keyboard.press({K::num_lock});
    EXPECT_EQ(poll_one({K::keypad, '8'}), "8");
}

TEST_F(KeyboardTest, PollReturnsAtOnceAndSharesTheQueueWithWait) {
    EXPECT_EQ(poll_key(), "");     // nothing pressed: empty at once
    EXPECT_EQ(platform.takes, 1);  // after letting the platform deliver
    keyboard.press({K::extended, scan_code::right});
    keyboard.press({K::letter, 'a'});
    keyboard.press({K::extended, scan_code::up});
    // wait_key drops the scan code: no "M" (77) turns up afterwards.
    EXPECT_EQ(wait_key(), text::chr(0));
    EXPECT_EQ(poll_key(), "a");
    EXPECT_EQ(poll_key(), ext(72));
    EXPECT_EQ(poll_key(), "");
    EXPECT_THROW(wait_key(), std::logic_error);  // a new key is waited for
}

TEST(KeyboardScript, WaitWaitsForTheNextScriptedKeyAndPollTakesOneAtATime) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parse_script("<Right> <CapsLock> <KP5> x yz", steps, error)) << error;
    HeadlessPlatform platform{steps};
    Keyboard keyboard;
    ErrorTrap errors;
    Screen screen{errors};
    keyboard.set_initial_locks({false, false});
    EXPECT_EQ(platform.wait_input(keyboard, screen).key, text::chr(0));
    // The lock key and a keypad 5 with Num Lock off deliver nothing: the
    // next read goes on to "x" (upper-case now).
    EXPECT_EQ(platform.wait_input(keyboard, screen).key, "X");
    EXPECT_FALSE(keyboard.has_pending());  // one deliverable key at a time
    EXPECT_EQ(platform.poll_input(keyboard, screen).key, "Y");
    EXPECT_EQ(platform.remaining(), 1u);
    EXPECT_EQ(platform.poll_input(keyboard, screen).key, "Z");
    EXPECT_THROW(platform.poll_input(keyboard, screen), HeadlessPlatform::ScriptEnded);
}

TEST(LockKeys, SetLockKeysAndTheRestoreForEachStart) {
    struct Case {
        bool num, caps;
        int16_t num_changed, caps_changed;
    } const cases[] = {
        {true, false, 1, 1}, {true, true, 1, 0}, {false, false, 0, 1}, {false, true, 0, 0}};
    for (const Case& c : cases) {
        Keyboard keyboard;
        keyboard.write_keyboard_flags(0x93);  // other bits belong to the platform
        keyboard.set_initial_locks({c.num, c.caps});
        const uint8_t start = keyboard.read_keyboard_flags();
        keyboard.set_lock_keys();
        EXPECT_FALSE(keyboard.num_lock());
        EXPECT_TRUE(keyboard.caps_lock());
        EXPECT_EQ(keyboard.num_lock_changed, c.num_changed);
        EXPECT_EQ(keyboard.caps_lock_changed, c.caps_changed);
        EXPECT_EQ(keyboard.read_keyboard_flags() & 0x9F & ~0x40, 0x93 & ~0x40);
        keyboard.restore_lock_keys();
        EXPECT_EQ(keyboard.read_keyboard_flags(), start) << c.num << c.caps;
    }
}

TEST(LockKeys, RestoreFlipsOnlyWhatWasChanged) {
    // The user toggled Caps Lock off during the run: flipping the recorded
    // change turns it back on, exactly as the flag byte says.
    Keyboard keyboard;
    keyboard.set_initial_locks({true, true});
    keyboard.set_lock_keys();
    keyboard.press({K::caps_lock});
    keyboard.restore_lock_keys();
    EXPECT_TRUE(keyboard.num_lock());
    EXPECT_FALSE(keyboard.caps_lock());
}

TEST(ErrorTrapTest, InstalledTrapRecordsTheLastCode) {
    ErrorTrap errors;
    errors.install();
    EXPECT_EQ(errors.last_error(), 0.0f);
    errors.raise(error_code::file_not_found);
    EXPECT_EQ(errors.last_error(), 53.0f);
    errors.raise(error_code::illegal_function_call);
    EXPECT_EQ(errors.last_error(), 5.0f);
}

TEST(ErrorTrapTest, BeforeInstallTheHandlerRunsAndTheProgramEnds) {
    ErrorTrap errors;
    std::string shown;
    errors.set_pre_trap_handler([&](int code, std::string_view message) {
        shown = std::to_string(code) + " " + std::string(message);
    });
    EXPECT_THROW(errors.raise(error_code::type_mismatch), ProgramEnd);
    EXPECT_EQ(shown, "13 Type mismatch");
}

}  // namespace
}  // namespace tavik
