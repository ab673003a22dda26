// Cell editing on the real board: the underline cursor, typing over a
// letter, erasing, and keys that must change nothing.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "grid_pattern.h"
#include "harness.h"
#include "pixels.h"
#include "screen/text.h"

namespace tavik::testing {
namespace {

using Pixels = std::array<uint8_t, screen_width * screen_height>;

// A game whose board is drawn and whose key loop is about to start, with no
// save file: the cursor stands on cell 1, which carries clue number 1.
struct Board {
    ScopedTempDir dir;
    GameHarness h;
    Board() {
        h.keys("x");  // leaves the title screen
        h.game.start_up();
    }
    Game& game() { return h.game; }
    const Pixels& pixels() const { return h.screen.pixels(); }
};

TEST(Editing, OverTypingLeavesOnlyTheNewLetterAndKeepsLinesAndLabel) {
    Board fresh, over, direct;
    over.game().type_letter("O");
    const Pixels with_o = over.pixels();
    over.game().type_letter("Q");
    direct.game().type_letter("Q");

    EXPECT_EQ(over.game().board().entry(1), "Q");
    EXPECT_NE(differing(with_o, over.pixels()), 0) << "O and Q look the same";
    // Nothing of the O is left: the cell looks as if Q had been typed at once.
    EXPECT_EQ(differing(over.pixels(), direct.pixels()), 0);

    // Only the inside of cell 1 changed, the letter is there, and every black
    // pixel inside it (the clue number) and around it (the grid lines) stayed.
    const PixelBox inside = cell_interior(1), outline = cell_outline(1);
    int black_before = 0;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const bool in_cell =
                x >= inside.x1 && x <= inside.x2 && y >= inside.y1 && y <= inside.y2;
            const uint8_t before = fresh.h.screen.pixel(x, y), after = over.h.screen.pixel(x, y);
            if (!in_cell) {
                ASSERT_EQ(before, after) << x << "," << y;
            }
            if (in_cell && before == 0) {
                ++black_before;
                EXPECT_EQ(after, 0) << "label pixel lost at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(black_before, 0) << "cell 1 shows no clue number";
    EXPECT_GT(count_colour(fresh.h.screen, inside, 7), 0) << "no board drawn";
    EXPECT_GT(count_colour(over.h.screen, inside, 1), 0);
    for (int y = outline.y1; y <= outline.y2; ++y) {
        EXPECT_EQ(over.h.screen.pixel(outline.x1, y), 0) << y;
        EXPECT_EQ(over.h.screen.pixel(outline.x2, y), 0) << y;
    }
    for (int x = outline.x1; x <= outline.x2; ++x) {
        EXPECT_EQ(over.h.screen.pixel(x, outline.y1), 0) << x;
        EXPECT_EQ(over.h.screen.pixel(x, outline.y2), 0) << x;
    }
}

TEST(Editing, SpaceRepaintsTheCellAndTheCursor) {
    Board fresh, board;
    Game& game = board.game();
    ASSERT_TRUE(cursor_shown(board.h.screen, game.view.cursor_x, game.view.cursor_y));

    // On an empty cell whose cursor has gone, Space brings the cursor back.
    game.view.erase_cursor();
    EXPECT_FALSE(cursor_shown(board.h.screen, game.view.cursor_x, game.view.cursor_y));
    game.erase_letter();
    EXPECT_TRUE(cursor_shown(board.h.screen, game.view.cursor_x, game.view.cursor_y));
    EXPECT_EQ(game.board().entry(1), "");
    EXPECT_EQ(differing(fresh.pixels(), board.pixels()), 0);

    // On a letter it leaves the cell as it was before the letter.
    game.type_letter("W");
    game.erase_letter();
    EXPECT_EQ(game.board().entry(1), "");
    EXPECT_EQ(differing(fresh.pixels(), board.pixels()), 0);
    EXPECT_EQ(game.current_cell(), 1);
}

// The cursor taken to `cell` as an arrow key takes it.
void go_to(Game& game, int cell) {
    game.apply(board::Edit::cursor_to(cell, board::Direction::across));
}

// The pixels of a cell and its grid lines.
std::vector<uint8_t> cell_pixels(const Screen& screen, int cell) {
    const PixelBox box = cell_outline(cell);
    std::vector<uint8_t> out;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x) out.push_back(screen.pixel(x, y));
    return out;
}

// A G's left stroke lies on a pixel or two of the clue number in some cells
// (numbers 24, 28, 34, 35, 40, 43 and 44; no other letter touches a number),
// and clearing the cell paints over the stroke. The number is drawn again, so
// for every numbered cell and every letter typed and cleared, by Space or by
// over-typing, the cell looks as it did on the fresh board, and nothing else
// of the board changes.
TEST(Editing, ClearingACellLeavesItsClueNumberWhole) {
    const std::vector<int> numbered = pattern_numbered_cells();
    Board board;
    Game& game = board.game();
    for (int number = 1; number <= 50; ++number) {
        SCOPED_TRACE("clue number " + std::to_string(number));
        const int cell = numbered[size_t(number)];
        go_to(game, cell);
        const std::vector<uint8_t> fresh = cell_pixels(board.h.screen, cell);
        game.type_letter("A");  // touches no number
        const std::vector<uint8_t> a_alone = cell_pixels(board.h.screen, cell);
        game.erase_letter();

        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            game.type_letter(std::string(1, letter));
            ASSERT_NE(cell_pixels(board.h.screen, cell), fresh) << letter;
            game.erase_letter();  // Space
            EXPECT_EQ(cell_pixels(board.h.screen, cell), fresh) << letter;
        }
        game.type_letter("G");
        game.type_letter("A");  // over-typed: the cell is cleared, then the A drawn
        EXPECT_EQ(cell_pixels(board.h.screen, cell), a_alone);
        game.erase_letter();
    }
    Board untouched;
    go_to(untouched.game(), game.current_cell());
    EXPECT_EQ(differing(board.pixels(), untouched.pixels()), 0);
}

// Whole runs through the key loop: what the keys leave in the store and on
// the screen. Caps Lock is on during play, so the token "A" (Shift with the
// letter key) delivers a lower-case "a".
TEST(Editing, KeysThroughTheKeyLoop) {
    const auto board_after = [](const std::string& script) {
        auto dir = std::make_unique<ScopedTempDir>();
        auto h = std::make_unique<GameHarness>();
        h->keys("x " + script);
        EXPECT_EQ(h->run(), GameHarness::Ended::script);
        return std::make_pair(std::move(dir), std::move(h));
    };

    auto [d1, lower] = board_after("A");
    auto [d2, upper] = board_after("a");
    EXPECT_EQ(lower->game.board().entry(1), "A");
    EXPECT_EQ(differing(lower->screen.pixels(), upper->screen.pixels()), 0);

    // Letters never move the cursor: each one replaces the last.
    auto [d3, typed] = board_after("a b c");
    EXPECT_EQ(typed->game.current_cell(), 1);
    EXPECT_EQ(typed->game.board().entry(1), "C");
    for (int i = 2; i <= 125; ++i) EXPECT_EQ(typed->game.board().entry(i), "") << i;
    auto [d4, only_c] = board_after("c");
    EXPECT_EQ(differing(typed->screen.pixels(), only_c->screen.pixels()), 0);

    // Keys that are neither letters nor the keys the loop knows change nothing.
    auto [d5, fresh] = board_after("");
    auto [d6, ignored] =
        board_after("1 - = <Enter> <Tab> <Backspace> <F1> <Home> <PgDn> <KP5> [ @");
    EXPECT_EQ(differing(fresh->screen.pixels(), ignored->screen.pixels()), 0);
    for (int i = 1; i <= 125; ++i) EXPECT_EQ(ignored->game.board().entry(i), "") << i;
}

// Only a damaged save file can put other bytes into the store; they must
// draw nothing and index nothing outside the glyph table.
TEST(Editing, NoGlyphOutsideTheLetters) {
    Board fresh, board;
    Game& game = board.game();
    for (int code : {0, 1, 64, 91, 96, 97, 122, 128, 200, 255}) {
        game.view.letter_colour = 1;
        game.view.glyph_letter = text::chr(code);
        board.h.screen.plot(Point::at(game.view.cursor_x + 1, game.view.cursor_y - 2), 7);
        game.view.draw_letter();
        EXPECT_EQ(differing(fresh.pixels(), board.pixels()), 0) << code;
    }
    // A square outside the board takes no edit and draws nothing.
    for (int cell : {0, 126, -1}) {
        EXPECT_FALSE(game.apply(board::Edit::set(cell, "E"))) << cell;
        EXPECT_FALSE(game.apply(board::Edit::erase(cell))) << cell;
    }
    for (int i = 0; i <= 125; ++i) EXPECT_EQ(game.board().entry(i), "") << i;
    EXPECT_EQ(differing(fresh.pixels(), board.pixels()), 0);
}

}  // namespace
}  // namespace tavik::testing
