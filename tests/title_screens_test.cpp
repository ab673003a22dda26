// The title screen's frame and blinking prompt, the closing text screen, and
// the lock keys put back exactly as the run found them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/art.h"
#include "harness.h"
#include "screen/text.h"
#include "screen_reading.h"

namespace tavik::testing {
namespace {

// Lets the blink's pauses be seen: each records its length, whether the
// prompt was showing, whether a key was already pending (a pause the
// platform ends at once) and how many polls came before it; a key can be
// pressed during a chosen pause.
class BlinkPlatform final : public Platform {
  public:
    struct Phase {
        std::chrono::milliseconds length;
        bool prompt_shown;
        bool key_pending;
        int polls_before;
    };
    std::vector<Phase> phases;
    int polls = 0;
    int press_during = -1;  // index of the pause during which `key` is pressed
    int close_during = -1;  // and of the one during which a close is requested
    KeyPress key{KeyPress::Kind::letter, 'x', false};
    struct OutOfKeys {};

    LockState initial_locks() const override { return {}; }
    void finish(Screen&) override {}

  protected:
    // The title presents only as each pause begins; the pause sleeps (for
    // its whole length: no key comes but the test's) unless a key is pending.
    void present(Screen& screen) override {
        phases.push_back({std::chrono::milliseconds(0),
                          read_text(screen, 27, 50, 16, 14) == "Press Any Key...",
                          keyboard_ != nullptr && keyboard_->has_pending(), polls});
        if (phases.size() > 100) throw OutOfKeys{};
    }
    void take_events(Keyboard& keyboard, Screen&) override {
        ++polls;
        keyboard_ = &keyboard;
    }
    void sleep(Keyboard& keyboard, Screen&,
               std::optional<std::chrono::milliseconds> limit) override {
        if (!limit) throw OutOfKeys{};
        phases.back().length = *limit;
        if (int(phases.size()) - 1 == press_during) keyboard.press(key);
        if (int(phases.size()) - 1 == close_during) request_close();
    }

  private:
    const Keyboard* keyboard_ = nullptr;  // the one the game reads
};

struct Title {
    ErrorTrap errors;
    BlinkPlatform platform;
    Keyboard keyboard;
    Screen screen{errors};
    Game game{screen, keyboard, errors, platform, system_files()};
    std::string show() {
        screen.set_mode(Mode::graphics);
        return game.show_title_screen();
    }
};

TEST(TitleScreen, BlinksUntilAKeyAndTheBlinkThatReadsItDoesNotWait) {
    Title title;
    title.platform.press_during = 4;  // the visible phase of the third blink
    EXPECT_EQ(title.show(), "x");

    // Three blinks waited through both phases, the key pressed in the third:
    // its hidden phase starts with the key pending, which ends that pause at
    // once; the fourth blink reads the key and waits for nothing.
    const auto& phases = title.platform.phases;
    ASSERT_EQ(phases.size(), 6u);
    for (size_t i = 0; i < phases.size(); ++i) {
        const bool visible = i % 2 == 0;
        EXPECT_EQ(phases[i].prompt_shown, visible) << i;
        EXPECT_EQ(phases[i].key_pending, i == 5) << i;
        // A pause that begins with the key pending does not sleep at all.
        if (phases[i].key_pending) {
            EXPECT_EQ(phases[i].length.count(), 0) << i;
        } else {
            EXPECT_GT(phases[i].length.count(), 0) << i;
            EXPECT_EQ(phases[i].length, phases[visible ? 0 : 1].length) << i;
        }
        EXPECT_EQ(phases[i].polls_before, int(i / 2) + 1) << i;
    }
    EXPECT_EQ(title.platform.polls, 4);
    // Hidden 6000 against visible 1600 counts: 3.75 times as long.
    EXPECT_EQ(phases[1].length * 4, phases[0].length * 15);
    // The reading blink ends, like every other, with the prompt hidden.
    EXPECT_EQ(read_text(title.screen, 27, 50, 16, 14), std::string(16, ' '));
    EXPECT_EQ(title.screen.state().foreground, 15);
}

// Wherever in a blink the key comes, no pause is entered without it pending
// once it has been pressed, and none at all after the poll that read it.
TEST(TitleScreen, NoPauseWaitsOnceAKeyIsPressed) {
    for (int press_during = 0; press_during < 4; ++press_during) {
        Title title;
        title.platform.press_during = press_during;
        EXPECT_EQ(title.show(), "x") << press_during;
        const auto& phases = title.platform.phases;
        // A key in a visible phase leaves the hidden one to start with it
        // pending; a key in a hidden phase is read by the next poll.
        const size_t expected = size_t(press_during) + (press_during % 2 == 0 ? 2 : 1);
        ASSERT_EQ(phases.size(), expected) << press_during;
        for (size_t i = 0; i < phases.size(); ++i)
            EXPECT_EQ(phases[i].key_pending, int(i) > press_during) << press_during << " " << i;
        EXPECT_EQ(title.platform.polls, phases.back().polls_before + 1) << press_during;
    }
}

// A close request on the title ends the program there, without the closing
// screen: one already pending at the first poll, or one that comes during a
// blink, which no pause after it sleeps through.
TEST(TitleScreen, ACloseRequestEndsTheProgram) {
    for (const int close_during : {-1, 0, 1}) {
        Title title;
        if (close_during < 0) title.platform.request_close();
        title.platform.close_during = close_during;
        try {
            title.show();
            ADD_FAILURE() << "the title returned; close during " << close_during;
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.exit_status, 0);
        }
        const auto& phases = title.platform.phases;
        for (size_t i = 0; i < phases.size(); ++i)
            EXPECT_EQ(phases[i].length.count() > 0, int(i) <= close_during)
                << "close during " << close_during << ", phase " << i;
        EXPECT_EQ(phases.size(), size_t(close_during + 1 + (close_during % 2 == 0 ? 1 : 0)));
        EXPECT_EQ(title.screen.state().mode, Mode::graphics);
        EXPECT_FALSE(title.platform.close_pending());
    }
}

TEST(TitleScreen, KeysWithoutACharacterLeaveItLikeAnyOther) {
    for (int scan : {scan_code::up, scan_code::f1, scan_code::home}) {
        Title title;
        title.platform.press_during = 0;
        title.platform.key = KeyPress{KeyPress::Kind::extended, scan, false};
        EXPECT_EQ(title.show(), text::chr(0) + text::chr(scan));
        EXPECT_EQ(title.platform.phases.size(), 2u);
    }
}

TEST(TitleScreen, FramesBandAndBox) {
    Title title;
    title.platform.press_during = 0;
    title.show();
    const Screen& s = title.screen;
    // Outer frame (0,0)-(639,459) with 8-pixel cut corners, inner one
    // (12,12)-(628,447) with 4-pixel ones, both white.
    EXPECT_EQ(s.pixel(8, 0), 15);
    EXPECT_EQ(s.pixel(631, 0), 15);
    EXPECT_EQ(s.pixel(0, 200), 15);
    EXPECT_EQ(s.pixel(639, 200), 15);
    EXPECT_EQ(s.pixel(320, 459), 15);
    EXPECT_EQ(s.pixel(0, 0), 0);  // cut off by the diagonal
    EXPECT_EQ(s.pixel(12, 200), 15);
    EXPECT_EQ(s.pixel(628, 200), 15);
    EXPECT_EQ(s.pixel(320, 12), 15);
    EXPECT_EQ(s.pixel(320, 447), 15);
    // The blue band between them, all round.
    for (auto [x, y] : {std::pair{6, 200}, {633, 200}, {320, 6}, {320, 453}, {20, 4}})
        EXPECT_EQ(s.pixel(x, y), 1) << x << "," << y;
    // Inside the inner frame, outside the title viewport: black.
    EXPECT_EQ(s.pixel(20, 200), 0);
    EXPECT_EQ(s.pixel(320, 460), 0);
    // The white box framing rows 14 and 15, in the viewport at (30,40).
    for (int x = 200; x <= 506; x += 51) {
        EXPECT_EQ(s.pixel(x, 196), 15) << x;
        EXPECT_EQ(s.pixel(x, 240), 15) << x;
    }
    EXPECT_EQ(read_text(s, 14, 36, 19, 15), "VOXTARILE Crossword");
    EXPECT_EQ(read_text(s, 3, 5, 9, 15), issue_label);
    EXPECT_EQ(read_text(s, 3, 60, 17, 15), "   " + std::string(issue_date));
    // The emblem: filled red letters above the box, in the title viewport.
    int red = 0;
    for (int y = 40; y < 196; ++y)
        for (int x = 30; x <= 622; ++x) red += s.pixel(x, y) == 4;
    EXPECT_GT(red, 5000);
    // Every notice line starts and ends where its width says.
    for (auto [row, column, width] :
         {std::tuple{15, 29, 33}, {18, 37, 16}, {19, 29, 32}, {21, 7, 70}}) {
        const std::string line = read_text(s, row, column, width, 15);
        EXPECT_EQ(line.find('\x01'), std::string::npos) << row << ": " << line;
        EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << row;
        EXPECT_EQ(read_text(s, row, column + width, 1, 15), " ") << row;
    }
}

// The emblem's five letters, where their start points and scales put them.
// The title viewport's corner is (30, 40). T is drawn at scale 20 (5 pixels a
// unit) from (40, 200): its 24-unit bar starts 6 units left of the start
// point, and it stands 24 units tall on that base line. A, V, I and K are at
// scale 12 (3 pixels a unit) on the base line 152; A, V and K are 24 units
// wide from their start point, I is 14 wide and begins 2 units right of it.
TEST(TitleScreen, EmblemLettersAtTheirStartPointsAndScales) {
    Title title;
    title.platform.press_during = 0;
    title.show();
    struct Extent {
        int x1, x2, y1, y2;
    };
    const Extent expected[] = {{70 - 30, 70 - 30 + 120, 240 - 120, 240},
                               {200, 200 + 72, 192 - 72, 192},
                               {284, 284 + 72, 192 - 72, 192},
                               {368 + 6, 368 + 6 + 42, 192 - 72, 192},
                               {434, 434 + 72, 192 - 72, 192}};
    // Red pixels, letter by letter: columns without red separate the letters.
    std::vector<Extent> found;
    bool in_letter = false;
    for (int x = 0; x < screen_width; ++x) {
        int top = screen_height, bottom = -1;
        for (int y = 0; y < screen_height; ++y) {
            if (title.screen.pixel(x, y) != 4) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (bottom < 0) {
            in_letter = false;
            continue;
        }
        if (!in_letter) found.push_back({x, x, top, bottom});
        in_letter = true;
        Extent& letter = found.back();
        letter.x2 = x;
        letter.y1 = std::min(letter.y1, top);
        letter.y2 = std::max(letter.y2, bottom);
    }
    ASSERT_EQ(found.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(found[i].x1, expected[i].x1) << "letter " << i + 1;
        EXPECT_EQ(found[i].x2, expected[i].x2) << "letter " << i + 1;
        EXPECT_EQ(found[i].y1, expected[i].y1) << "letter " << i + 1;
        EXPECT_EQ(found[i].y2, expected[i].y2) << "letter " << i + 1;
    }
}

// ---- whole runs ------------------------------------------------------------

struct Locks {
    bool num, caps;
};

TEST(ClosingScreen, EscOnTheTitleEndsAtOnceWithTheLocksUntouched) {
    for (Locks start :
         {Locks{true, false}, Locks{false, true}, Locks{true, true}, Locks{false, false}}) {
        ScopedTempDir dir;
        GameHarness h;
        h.platform.locks = {start.num, start.caps};
        h.keys("<Esc>");
        EXPECT_EQ(h.run(), GameHarness::Ended::program);
        EXPECT_EQ(h.exit_status, 0);
        EXPECT_EQ(h.shot_modes.at("final"), Mode::text);
        EXPECT_EQ(h.keyboard.num_lock(), start.num);
        EXPECT_EQ(h.keyboard.caps_lock(), start.caps);
        EXPECT_EQ(h.keyboard.num_lock_changed + h.keyboard.caps_lock_changed, 0);
        EXPECT_TRUE(std::filesystem::is_empty(".")) << "nothing is written";
    }
}

TEST(ClosingScreen, LocksAreForcedDuringPlayAndRestoredAtTheEnd) {
    for (Locks start :
         {Locks{true, false}, Locks{false, true}, Locks{true, true}, Locks{false, false}}) {
        ScopedTempDir dir;
        GameHarness playing;
        playing.platform.locks = {start.num, start.caps};
        playing.keys("x");
        EXPECT_EQ(playing.run(), GameHarness::Ended::script);
        EXPECT_FALSE(playing.keyboard.num_lock());
        EXPECT_TRUE(playing.keyboard.caps_lock());

        GameHarness ended;
        ended.platform.locks = {start.num, start.caps};
        ended.keys("x <Esc> n");
        EXPECT_EQ(ended.run(), GameHarness::Ended::program);
        EXPECT_EQ(ended.keyboard.num_lock(), start.num) << start.num << start.caps;
        EXPECT_EQ(ended.keyboard.caps_lock(), start.caps) << start.num << start.caps;
    }
}

TEST(ClosingScreen, PatternBoxNoticeAndBlankLastRow) {
    ScopedTempDir dir;
    GameHarness h;
    h.keys("x <Esc> n");
    ASSERT_EQ(h.run(), GameHarness::Ended::program);
    const std::vector<TextCell>& cells = h.text_shots.at("final");
    const auto at = [&](int row, int column) {
        return cells[size_t(row - 1) * 80 + size_t(column - 1)];
    };
    const auto shown_background = [](TextCell c) { return (c.attribute >> 4) & 7; };
    const auto foreground = [](TextCell c) { return c.attribute & 15; };

    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const TextCell c = at(row, column);
            const bool in_box = row >= 3 && row <= 12 && column >= 21 && column <= 62;
            const bool comments = row == 14 && column >= 17 && column <= 67;
            if (row == 25) {
                EXPECT_EQ(c, (TextCell{' ', 0x07})) << column;
            } else if (!in_box && !comments) {
                EXPECT_EQ(c, (TextCell{178, 0x42})) << row << "," << column;
            }
        }
    }
    // The double-line box in grey on red, a red blank column either side.
    EXPECT_EQ(at(3, 22), (TextCell{201, 0x47}));
    EXPECT_EQ(at(3, 61), (TextCell{187, 0x47}));
    EXPECT_EQ(at(12, 22), (TextCell{200, 0x47}));
    EXPECT_EQ(at(12, 61), (TextCell{188, 0x47}));
    for (int column = 23; column <= 60; ++column) {
        EXPECT_EQ(at(3, column), (TextCell{205, 0x47})) << column;
        EXPECT_EQ(at(12, column), (TextCell{205, 0x47})) << column;
    }
    for (int row = 3; row <= 12; ++row) {
        EXPECT_EQ(at(row, 21), (TextCell{' ', 0x47})) << row;
        EXPECT_EQ(at(row, 62), (TextCell{' ', 0x47})) << row;
    }
    // Light red notice lines on blue between red margins at 23, 24 and 59, 60.
    std::string notice;
    for (int row = 4; row <= 11; ++row) {
        EXPECT_EQ(at(row, 22), (TextCell{186, 0x47})) << row;
        EXPECT_EQ(at(row, 61), (TextCell{186, 0x47})) << row;
        for (int column : {23, 24, 59, 60})
            EXPECT_EQ(at(row, column), (TextCell{' ', 0x47})) << row;
        for (int column = 25; column <= 58; ++column) {
            EXPECT_EQ(foreground(at(row, column)), 12) << row << "," << column;
            EXPECT_EQ(shown_background(at(row, column)), 1) << row << "," << column;
            notice += char(at(row, column).character);
        }
        notice += '\n';
    }
    EXPECT_EQ(notice.substr(0, 35), "      The VOXTARILE Crossword     \n");
    EXPECT_NE(notice.find("e-Mail:"), std::string::npos) << notice;
    EXPECT_NE(notice.find("@example."), std::string::npos) << notice;
    // The comments line, white on blue below the box.
    std::string comments;
    for (int column = 17; column <= 67; ++column) {
        EXPECT_EQ(foreground(at(14, column)), 15);
        EXPECT_EQ(shown_background(at(14, column)), 1);
        comments += char(at(14, column).character);
    }
    EXPECT_EQ(comments, "            Your Comments Are Welcome              ");
    EXPECT_EQ(h.screen.state().text_row, 24);
    EXPECT_EQ(h.screen.state().text_column, 1);
}

}  // namespace
}  // namespace tavik::testing
