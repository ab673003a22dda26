// The board model: edits as words and back, what an edit does to the board
// and what it may not do, and a game's edits played again on a board of
// their own giving the same board.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/edit.h"
#include "harness.h"
#include "play_helpers.h"
#include "puzzle/builtin.h"
#include "puzzle_fixtures.h"

namespace tavik::testing {
namespace {

using board::Direction;
using board::Edit;
using board::Mark;

TEST(EditWords, EveryKindOfEditAndBack) {
    const struct {
        Edit edit;
        const char* word;
    } cases[] = {
        {Edit::set(17, "K"), "s17=K"},
        {Edit::set(4, "QU", true), "p4=QU"},
        {Edit::set(1, "A", false, 3), "3.s1=A"},
        {Edit::set(625, "%"), "s625=%25"},
        // Any byte a save may hold comes back: blanks, controls, code page 437.
        {Edit::set(2, std::string("\0 \xFF", 3)), "s2=%00%20%FF"},
        {Edit::set(8, "1/2"), "s8=1/2"},
        {Edit::erase(9), "e9"},
        {Edit::marked(12, Mark::wrong), "w12"},
        {Edit::marked(12, Mark::revealed, 63), "63.r12"},
        {Edit::marked(12, Mark::none), "n12"},
        {Edit::cursor_to(40, Direction::across), "a40"},
        {Edit::cursor_to(40, Direction::down, 2), "2.d40"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(board::text_of(c.edit), c.word);
        const std::optional<Edit> read = board::parse_edit(c.word);
        ASSERT_TRUE(read.has_value()) << c.word;
        EXPECT_EQ(*read, c.edit) << c.word;
    }
}

TEST(EditWords, WordsThatAreNoEdit) {
    for (const char* word : {
             "",
             "s",
             "s17",
             "s17=",
             "e9=K",
             "x9",
             "a",
             "a0x",
             "s-1=A",
             "s017=A",
             "s10000=A",
             "0.a4",   // player 0 is written without a number
             "64.a4",  // beyond the players
             ".a4",
             "1..a4",   // no player number, or two dots
             "s3=A B",  // a blank is escaped
             "s3=%41",  // and only what needs it
             "s3=%4",
             "s3=%GG",
             "s3=%",
             "s3=ABCDEFGHIJKLMNOPQ",  // longer than an entry
         }) {
        EXPECT_FALSE(board::parse_edit(word).has_value()) << '"' << word << '"';
    }
}

// A 3 x 3 with a rebus square, a digit, a given square and a block.
puzzle::Puzzle small_puzzle() {
    puzzle::Puzzle p = puzzle_of_rows({"CAT", "A#E", "B2D"});
    p.squares[0].answer = "CH";  // square 1, a rebus
    p.squares[2].given = true;   // square 3, "T"
    puzzle::number_grid(p);
    return p;
}

TEST(BoardModel, StartsEmptyButForGivenSquaresWithTheCursorOnTheFirst) {
    const puzzle::Puzzle p = small_puzzle();
    const board::Board b(p);
    ASSERT_EQ(b.cells().count, 8);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(b.entry(s), s == 3 ? "T" : "") << s;
    EXPECT_TRUE(b.given(3));
    EXPECT_EQ(b.cursor(), (board::Cursor{1, Direction::across}));
    EXPECT_EQ(b.cursor(5), (board::Cursor{1, Direction::across}));
    EXPECT_EQ(b.entry(0), "");
    EXPECT_EQ(b.entry(9), "");
    EXPECT_FALSE(b.solved());
}

TEST(BoardModel, EditsChangeOneSquareOrOneCursor) {
    const puzzle::Puzzle p = small_puzzle();
    board::Board b(p);
    board::Board::Outcome o = b.apply(Edit::set(2, "Q", true));
    EXPECT_TRUE(o.applied);
    EXPECT_EQ(o.before, board::Square{});
    EXPECT_EQ(b.square(2), (board::Square{"Q", true, Mark::none, false}));

    // A wrong mark goes with the entry it marked; a revealed one stays.
    b.apply(Edit::marked(2, Mark::wrong));
    EXPECT_EQ(b.square(2).mark, Mark::wrong);
    o = b.apply(Edit::set(2, "A"));
    EXPECT_EQ(o.before.mark, Mark::wrong);
    EXPECT_EQ(b.square(2), (board::Square{"A", false, Mark::none, false}));
    b.apply(Edit::marked(4, Mark::revealed));
    b.apply(Edit::set(4, "A"));
    b.apply(Edit::erase(4));
    EXPECT_EQ(b.square(4), (board::Square{"", false, Mark::revealed, false}));

    // Each player's cursor is their own.
    EXPECT_TRUE(b.apply(Edit::cursor_to(6, Direction::down, 2)).applied);
    EXPECT_EQ(b.cursor(2), (board::Cursor{6, Direction::down}));
    EXPECT_EQ(b.cursor(), (board::Cursor{1, Direction::across}));
    o = b.apply(Edit::cursor_to(7, Direction::across, 2));
    EXPECT_EQ(o.cursor_before, (board::Cursor{6, Direction::down}));
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(b.entry(s), s == 2 ? "A" : s == 3 ? "T" : "") << s;
}

TEST(BoardModel, RefusedEditsChangeNothing) {
    const puzzle::Puzzle p = small_puzzle();
    board::Board b(p);
    b.apply(Edit::set(2, "A"));
    const std::vector<std::string> before = b.entries();
    for (const Edit& e : {Edit::set(0, "A"), Edit::set(9, "A"), Edit::erase(-1), Edit::set(3, "X"),
                          Edit::erase(3), Edit::cursor_to(9, Direction::down),
                          Edit::cursor_to(2, Direction::down, board::max_players),
                          Edit::marked(2, Mark::wrong, -1)}) {
        EXPECT_FALSE(b.apply(e).applied) << board::text_of(e);
    }
    EXPECT_EQ(b.entries(), before);
    EXPECT_EQ(b.cursor(), (board::Cursor{1, Direction::across}));
    EXPECT_EQ(b.square(2).mark, Mark::none);
}

TEST(BoardModel, CheckSaysWhyAnEditFromElsewhereCannotCome) {
    const puzzle::Puzzle p = small_puzzle();
    const board::Board b(p);
    const struct {
        Edit edit;
        const char* why;  // part of the reason, "" for none
    } cases[] = {
        {Edit::set(1, "CH"), ""},
        {Edit::set(7, "2"), ""},  // an answer holds the digit
        {Edit::set(7, "3"), "takes that character"},
        {Edit::set(1, "a"), "takes that character"},
        {Edit::set(1, ""), "1 to 16 characters"},
        {Edit::set(1, std::string(17, 'A')), "1 to 16 characters"},
        {Edit::set(3, "T"), "gives that square"},
        {Edit::erase(3), "gives that square"},
        {Edit::marked(3, Mark::revealed), ""},
        {Edit::erase(9), "no such square"},
        {Edit::cursor_to(0, Direction::across), "no such square"},
        {Edit::cursor_to(8, Direction::down, 63), ""},
        {Edit::cursor_to(8, Direction::down, 64), "no such player"},
    };
    for (const auto& c : cases) {
        const std::string why = b.check(c.edit);
        if (std::string(c.why).empty()) {
            EXPECT_EQ(why, "") << board::text_of(c.edit);
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << board::text_of(c.edit) << ": " << why;
            EXPECT_EQ(why.find(board::text_of(c.edit)), 0u) << why;
        }
    }
}

TEST(BoardModel, SolvedWhenEverySquareHoldsItsAnswer) {
    const puzzle::Puzzle p = small_puzzle();
    for (const char* rebus : {"CH", "C"}) {
        board::Board b(p);
        const std::vector<std::string> fill = {"", rebus, "A", "T", "A", "E", "B", "2", "D"};
        for (int s = 1; s <= 8; ++s) b.apply(Edit::set(s, fill[size_t(s)]));
        EXPECT_TRUE(b.solved()) << rebus;
        b.apply(Edit::set(1, "CX"));
        EXPECT_FALSE(b.solved()) << "a rebus entry is the whole answer or its first letter";
        b.apply(Edit::set(1, rebus));
        b.apply(Edit::erase(8));
        EXPECT_FALSE(b.solved());
    }
    const puzzle::Puzzle blocks = puzzle_of_rows({"###", "###", "###"});
    EXPECT_FALSE(board::Board(blocks).solved()) << "a board of blocks alone";
}

// Every change a whole game makes comes through the edits: the words it
// journals, read back and applied to a board of their own, give the board
// the game ends with, and each passes the check an edit from elsewhere
// must pass.
TEST(BoardModel, AGamesJournalPlaysBackToTheSameBoard) {
    ScopedTempDir dir;
    const puzzle::Puzzle p = sized_puzzle(15, 15);
    std::vector<std::string> journal;
    {
        GameHarness h{p};
        h.game.on_edit = [&](const Edit& e) { journal.push_back(board::text_of(e)); };
        h.keys("x" + type_solution(h.game, 7) + " <Left> <Space> <Up> <Up> q <Esc> y");
        ASSERT_EQ(h.run(), GameHarness::Ended::program);
    }
    // The next run restores the save and goes on.
    GameHarness h{p};
    std::vector<std::string> second;
    h.game.on_edit = [&](const Edit& e) { second.push_back(board::text_of(e)); };
    h.keys("x c <Right> z <Down> <Space>");
    ASSERT_EQ(h.run(), GameHarness::Ended::script);

    board::Board played(p), restored(p);
    for (const std::string& word : journal) {
        const std::optional<Edit> edit = board::parse_edit(word);
        ASSERT_TRUE(edit.has_value()) << word;
        EXPECT_EQ(played.check(*edit), "");
        EXPECT_TRUE(played.apply(*edit).applied) << word;
    }
    for (const std::string& word : second) {
        const std::optional<Edit> edit = board::parse_edit(word);
        ASSERT_TRUE(edit.has_value()) << word;
        EXPECT_TRUE(restored.apply(*edit).applied) << word;
    }
    EXPECT_EQ(restored.entries(), h.game.board().entries());
    EXPECT_EQ(restored.cursor(), h.game.board().cursor());
    // The save held what the first game left, less what the second changed.
    int differ = 0;
    for (int s = 1; s <= played.cells().count; ++s) differ += played.entry(s) != restored.entry(s);
    EXPECT_EQ(differ, 2);
    EXPECT_GT(journal.size(), size_t(2 * played.cells().count));
}

}  // namespace
}  // namespace tavik::testing
