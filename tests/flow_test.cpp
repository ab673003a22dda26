// The course of a run through the whole game on the headless platform:
// start-up, the key loop's dispatch, the way out, the error trap before it
// is installed and close requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "pixels.h"
#include "screen/text.h"

namespace tavik::testing {
namespace {

using Ended = GameHarness::Ended;

struct FlowTest : ::testing::Test {
    ScopedTempDir dir;  // no save file: every run starts on an empty board
};

// Whether any letter is on the board.
bool board_empty(const Game& game) {
    for (int cell = 1; cell <= 125; ++cell)
        if (!game.board().entry(cell).empty()) return false;
    return true;
}

TEST_F(FlowTest, StartUpLeavesPlayOnCellOneWithLocksSet) {
    GameHarness h;
    h.keys("x");  // the title key; the script ends at the key loop's first poll
    ASSERT_EQ(h.run(), Ended::script);
    const Game& g = h.game;
    EXPECT_EQ(g.current_cell(), 1);
    EXPECT_EQ(g.view.cursor_x, 69);
    EXPECT_EQ(g.view.cursor_y, 35);
    EXPECT_EQ(g.across_index, 1);
    EXPECT_EQ(g.down_index, 1);
    EXPECT_EQ(g.follow_clues, 1);
    EXPECT_EQ(g.up_key, text::chr(0) + text::chr(72));
    EXPECT_EQ(g.down_key, text::chr(0) + text::chr(80));
    EXPECT_EQ(g.right_key, text::chr(0) + text::chr(77));
    EXPECT_EQ(g.left_key, text::chr(0) + text::chr(75));
    EXPECT_EQ(g.esc_key, text::chr(27));
    EXPECT_EQ(g.quit_requested, 0);
    EXPECT_TRUE(h.errors.installed());
    EXPECT_TRUE(board_empty(g));
    EXPECT_FALSE(h.keyboard.num_lock());
    EXPECT_TRUE(h.keyboard.caps_lock());
    // Play has begun: a close request now acts as Esc, and the loop reads
    // nothing more (the script has no key left to give).
    h.platform.request_close();
    h.game.key_loop();
    EXPECT_EQ(g.quit_requested, 1);
    EXPECT_EQ(g.key, g.esc_key);
}

TEST_F(FlowTest, EscOnTheTitleEndsAtOnceLeavingTheLocksAlone) {
    GameHarness h;
    h.keys("<Esc>");
    ASSERT_EQ(h.run(), Ended::program);
    EXPECT_EQ(h.exit_status, 0);
    EXPECT_EQ(h.shot_modes.at("final"), Mode::text);
    EXPECT_TRUE(h.keyboard.num_lock());
    EXPECT_FALSE(h.keyboard.caps_lock());
    EXPECT_FALSE(h.errors.installed());  // no board was built
    EXPECT_TRUE(h.platform.finished());
}

TEST_F(FlowTest, IgnoredKeysChangeNothing) {
    // Digits, punctuation, Enter, Backspace, Tab, function and other
    // non-character keys, including the keypad with Num Lock switched off.
    GameHarness h;
    h.keys(
        "x B <Right> <shot:before> 1 0 ! ? . , ; [ ] = - ' <lt> > * <Enter> <Backspace> "
        "<Tab> <F1> <F10> <F11> <F12> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <KP5> <KP7> "
        "<shot:after>");
    ASSERT_EQ(h.run(), Ended::script);
    EXPECT_EQ(differing(h.shots.at("before"), h.shots.at("after")), 0);
    EXPECT_EQ(h.shot_generations.at("before"), h.shot_generations.at("after"));  // no redraw
    EXPECT_EQ(h.game.current_cell(), 2);
    EXPECT_EQ(h.game.board().entry(1), "B");
    EXPECT_EQ(h.game.board().entry(2), "");
    EXPECT_EQ(h.game.quit_requested, 0);
}

TEST_F(FlowTest, LettersAreWrittenInUpperCaseWhateverTheLocks) {
    // Caps Lock is on during play: "b" arrives as "B", Shift+B as "b" and
    // Caps Lock switched off again gives "b" for "b"; each is written as "B".
    struct Case {
        const char* keys;
    } const cases[] = {{"b"}, {"B"}, {"<CapsLock> b"}, {"<CapsLock> B"}};
    std::vector<uint8_t> first;
    for (const Case& c : cases) {
        GameHarness h;
        h.keys(std::string("x ") + c.keys + " <shot:typed>");
        ASSERT_EQ(h.run(), Ended::script) << c.keys;
        EXPECT_EQ(h.game.board().entry(1), "B") << c.keys;
        EXPECT_EQ(h.game.current_cell(), 1) << c.keys;  // the cursor does not advance
        if (first.empty()) first = h.shots.at("typed");
        EXPECT_EQ(differing(h.shots.at("typed"), first), 0) << c.keys;
    }
}

TEST_F(FlowTest, DispatchRoutesEachKeyKind) {
    GameHarness h;
    h.keys(
        "x <shot:empty> q <shot:typed> <Space> <shot:erased> <Down> <Up> <Right> <Left> "
        "<shot:back>");
    ASSERT_EQ(h.run(), Ended::script);
    // A letter draws, Space erases it again, and the four arrows move the
    // cursor away and back: the board is as it started.
    EXPECT_NE(differing(h.shots.at("typed"), h.shots.at("empty")), 0);
    EXPECT_EQ(differing(h.shots.at("erased"), h.shots.at("empty")), 0);
    EXPECT_EQ(differing(h.shots.at("back"), h.shots.at("empty")), 0);
    EXPECT_EQ(h.game.current_cell(), 1);
    EXPECT_TRUE(board_empty(h.game));

    // The keypad arrows, with Num Lock off during play, move like the cursor block.
    GameHarness k;
    k.keys("x <KP6> <shot:kp> <KP4> <Right> <shot:block>");
    ASSERT_EQ(k.run(), Ended::script);
    EXPECT_EQ(differing(k.shots.at("kp"), k.shots.at("block")), 0);
    EXPECT_NE(k.game.current_cell(), 1);
}

TEST_F(FlowTest, BothSolutionKeysShowTheSameSolutionUntilAKey) {
    // A cursor move between the two showings reprints the clue panels, so
    // both tables come out in the same colour.
    GameHarness h;
    h.keys("x <shot:board> \\ <shot:first> 7 <shot:closed> <Right> <Left> / <shot:second> <F1>");
    ASSERT_EQ(h.run(), Ended::script);
    EXPECT_NE(differing(h.shots.at("first"), h.shots.at("board")), 0);
    EXPECT_EQ(differing(h.shots.at("second"), h.shots.at("first")), 0);
    // The key that closes the panel is used up: "7" reached no one else.
    EXPECT_EQ(differing(h.shots.at("closed"), h.shots.at("board")), 0);
    EXPECT_TRUE(board_empty(h.game));
    EXPECT_EQ(h.game.current_cell(), 1);
}

TEST_F(FlowTest, EscDuringPlayGoesThroughTheSavePrompt) {
    GameHarness h;
    h.keys("x <Esc> <shot:prompt>");
    ASSERT_EQ(h.run(), Ended::script);  // the prompt is waiting for its answer
    EXPECT_EQ(h.game.quit_requested, 1);
    EXPECT_EQ(h.shot_modes.at("prompt"), Mode::graphics);
    // At the prompt a close request ends the program without writing.
    h.platform.request_close();
    try {
        h.game.ask_to_save();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_status, 0);
    }
    EXPECT_FALSE(h.platform.finished());
    EXPECT_FALSE(std::filesystem::exists("tavik9.sav"));

    GameHarness n;
    n.keys("x k <Esc> n");
    ASSERT_EQ(n.run(), Ended::program);
    EXPECT_EQ(n.shot_modes.at("final"), Mode::text);
    EXPECT_FALSE(std::filesystem::exists("tavik9.sav"));
    // The closing screen undid what the start changed.
    EXPECT_TRUE(n.keyboard.num_lock());
    EXPECT_FALSE(n.keyboard.caps_lock());
}

TEST_F(FlowTest, CloseRequestActsAsEscInPlayAndEndsAtAPrompt) {
    ScriptStep close;
    close.kind = ScriptStep::Kind::close;
    // Closing while the solution is shown closes the panel, then the key
    // loop sees Esc. The save prompt that follows stays up and takes its
    // answer; a second close there ends the program without writing.
    for (const char* before : {"x k", "x k \\"}) {
        GameHarness h;
        h.keys(before);
        h.platform.append({close});
        h.keys("y");
        ASSERT_EQ(h.run(), Ended::program) << before;
        EXPECT_EQ(h.exit_status, 0);
        EXPECT_EQ(h.game.quit_requested, 1);
        EXPECT_EQ(h.platform.remaining(), 0u) << before;
        EXPECT_EQ(h.shot_modes.at("final"), Mode::text) << before;  // the closing screen
        EXPECT_TRUE(std::filesystem::exists("tavik9.sav")) << before;
        std::filesystem::remove("tavik9.sav");

        GameHarness twice;
        twice.keys(before);
        twice.platform.append({close, close});
        twice.keys("y");  // never read: the program has ended
        ASSERT_EQ(twice.run(), Ended::program) << before;
        EXPECT_EQ(twice.platform.remaining(), 1u) << before;
        EXPECT_EQ(twice.shot_modes.at("final"), Mode::graphics) << before;  // no closing screen
        EXPECT_FALSE(std::filesystem::exists("tavik9.sav")) << before;
    }
    // On the title it ends at once, the keyboard untouched.
    GameHarness t;
    t.platform.append({close});
    ASSERT_EQ(t.run(), Ended::program);
    EXPECT_EQ(t.game.quit_requested, 0);
    EXPECT_TRUE(t.keyboard.num_lock());
    EXPECT_FALSE(t.keyboard.caps_lock());
}

// Close requests that come together while the game is busy each count:
// one in play brings the save prompt, which stays up for its answer; a
// second ends the program at the prompt, without writing and without the
// closing screen; more change nothing.
TEST_F(FlowTest, CloseRequestsThatComeTogetherEachCount) {
    for (const int closes : {1, 2, 3}) {
        GameHarness h;
        h.keys("x k <shot:busy> y");
        const auto take_shot = h.platform.on_shot;
        h.platform.on_shot = [&](const std::string& name, const Screen& screen) {
            take_shot(name, screen);
            if (name == "busy")
                for (int i = 0; i < closes; ++i) h.platform.request_close();
        };
        ASSERT_EQ(h.run(), Ended::program) << closes;
        EXPECT_EQ(h.exit_status, 0) << closes;
        EXPECT_EQ(h.game.quit_requested, 1) << closes;
        const bool answered = closes == 1;
        EXPECT_EQ(h.platform.remaining(), answered ? 0u : 1u) << closes;
        EXPECT_EQ(h.platform.finished(), answered) << closes;
        EXPECT_EQ(std::filesystem::exists("tavik9.sav"), answered) << closes;
        std::filesystem::remove("tavik9.sav");
    }
}

TEST_F(FlowTest, AFailureBeforeTheTrapShowsItsMessageWaitsAKeyAndEnds) {
    GameHarness h;
    h.screen.set_mode(Mode::graphics);
    h.keys("<shot:message> z q");
    EXPECT_THROW(h.errors.raise(error_code::illegal_function_call), ProgramEnd);
    EXPECT_EQ(h.platform.remaining(), 1u);  // exactly one key was waited for
    EXPECT_EQ(h.errors.last_error(), 5.0f);
    // "Illegal function call" in white on text row 29 (y 448..463), from column 1.
    const std::vector<uint8_t>& shown = h.shots.at("message");
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t p = shown[size_t(y) * 640 + size_t(x)];
            if (p == 0) continue;
            EXPECT_EQ(p, 15);
            (y >= 448 && y < 464 && x < 21 * 8 ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    // Once installed the trap only records the code and the program goes on.
    h.errors.install();
    h.errors.raise(error_code::file_not_found);
    h.errors.raise(error_code::bad_file_name);
    EXPECT_EQ(h.errors.last_error(), 64.0f);
    EXPECT_EQ(h.platform.remaining(), 1u);
}

}  // namespace
}  // namespace tavik::testing
