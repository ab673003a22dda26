// Whose a save is: two puzzles whose names share eight hex digits save and
// continue without touching each other; a save of another puzzle is never
// offered or replaced; the names themselves.
#include "game/save_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "file_helpers.h"
#include "harness.h"
#include "play_helpers.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle_fixtures.h"
#include "system_files.h"

namespace tavik::testing {
namespace {

// Two real puzzles with one save name, found by search as anyone could:
// titles numbered until two identity hashes share their first eight digits.
// `same_size` asks for two 3 x 3 puzzles, else a 3 x 3 and a 5 x 5 one.
std::pair<puzzle::Puzzle, puzzle::Puzzle> colliding_pair(bool same_size) {
    puzzle::Puzzle small = sized_puzzle(3, 3), large = sized_puzzle(5, 5);
    const auto named = [](puzzle::Puzzle p, const std::string& title) {
        p.title = title;
        return p;
    };
    const auto prefix = [](const puzzle::Puzzle& p) {
        return saves::identity_hash(p).substr(0, 8);
    };
    std::unordered_map<std::string, int> seen;
    constexpr int small_ones = 1 << 17;
    for (int i = 0; i < (same_size ? 1 << 22 : small_ones); ++i) {
        const puzzle::Puzzle p = named(small, "Small " + std::to_string(i));
        const auto [at, fresh] = seen.emplace(prefix(p), i);
        if (!fresh && same_size) return {named(small, "Small " + std::to_string(at->second)), p};
    }
    for (int j = 0; !same_size && j < 1 << 22; ++j) {
        const puzzle::Puzzle p = named(large, "Large " + std::to_string(j));
        if (const auto at = seen.find(prefix(p)); at != seen.end())
            return {named(small, "Small " + std::to_string(at->second)), p};
    }
    ADD_FAILURE() << "no colliding pair found";
    return {small, large};
}

const std::pair<puzzle::Puzzle, puzzle::Puzzle>& pair_of(bool same_size) {
    static const auto of_sizes = colliding_pair(false);
    static const auto same = colliding_pair(true);
    return same_size ? same : of_sizes;
}

// One run of a puzzle: `script` after the title's key; the notices said.
struct Played {
    std::vector<std::string> notices;
    bool prompted = false;  // the continue-or-renew prompt took its key
    std::vector<std::string> letters;
};

Played play(const puzzle::Puzzle& p, const std::string& script, bool answer_prompt = false) {
    GameHarness h{p};
    h.keys("x " + std::string(answer_prompt ? "c " : "") + script);
    h.run();
    Played run{h.notices, false, {}};
    run.prompted = answer_prompt && h.game.resumed == 1;
    for (int cell = 1; cell <= h.game.cells.count; ++cell)
        run.letters.push_back(h.game.board().entry(cell));
    return run;
}

TEST(SaveNames, TheShortNameIsTheDescribedOneAndPinned) {
    const puzzle::PuzzleFile file = puzzle::read_puzzle_file(
        testing::system_files(),
        std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/grid-15x15.ipuz");
    ASSERT_TRUE(file.ok()) << file.error;
    const std::string hash = saves::identity_hash(file.puzzle);
    EXPECT_EQ(saves::short_name(hash), puzzle::save_name(file.puzzle));
    EXPECT_EQ(saves::short_name(hash), "tavik-" + hash.substr(0, 8) + ".sav");
    EXPECT_EQ(saves::long_name(hash), "tavik-" + hash + ".sav");
    EXPECT_EQ(puzzle::save_name(file.puzzle), "tavik-e3c3349a.sav");
    EXPECT_EQ(saves::identity_hash(puzzle::builtin_puzzle()), "");
}

// The first puzzle saves under the shared name; the second is not offered
// that save, says so in one line, and saves beside it under its long name;
// each then continues its own board, and neither save touches the other.
TEST(SharedName, TwoPuzzlesSaveAndContinueWithoutTouchingEachOther) {
    for (const bool same_size : {false, true}) {
        SCOPED_TRACE(same_size ? "two 3 x 3 puzzles" : "a 3 x 3 and a 5 x 5 puzzle");
        ScopedTempDir dir;
        const auto& [first, second] = pair_of(same_size);
        const std::string shared = puzzle::save_name(first);
        ASSERT_EQ(shared, puzzle::save_name(second));
        const std::string own = saves::long_name(saves::identity_hash(second));

        EXPECT_EQ(play(first, "K <Esc> y").notices, std::vector<std::string>{});
        const std::optional<std::string> first_save = read_file(shared);
        ASSERT_TRUE(first_save);

        // No "Continue?" for another's board: the prompt's key would be typed.
        const Played second_run = play(second, "Q <Esc> y");
        EXPECT_EQ(second_run.letters.at(0), "Q");
        EXPECT_EQ(second_run.notices,
                  std::vector<std::string>{shared +
                                           ": it is the save of another puzzle; it stays as it "
                                           "is, and this puzzle is saved in " +
                                           own});
        EXPECT_EQ(read_file(shared), first_save) << "the first puzzle's save was replaced";
        ASSERT_TRUE(read_file(own));

        // Each comes back as it was left, the other's save unchanged.
        const std::optional<std::string> second_save = read_file(own);
        const Played first_again = play(first, "<Esc> n", true);
        EXPECT_TRUE(first_again.prompted);
        EXPECT_EQ(first_again.letters.at(0), "K");
        EXPECT_EQ(first_again.notices, std::vector<std::string>{});
        const Played second_again = play(second, "<Right> Z <Esc> y", true);
        EXPECT_TRUE(second_again.prompted);
        EXPECT_EQ(second_again.letters.at(0), "Q");
        EXPECT_EQ(second_again.letters.at(1), "Z");
        EXPECT_EQ(second_again.notices, std::vector<std::string>{});
        EXPECT_EQ(read_file(shared), first_save);
        EXPECT_NE(read_file(own), second_save);
        EXPECT_EQ(directory_entries().size(), 2u);
    }
}

// A two-line save of an earlier version under the shared name: the squares
// of another puzzle are refused the same way; its own size opens, and the
// next save says whose it is.
TEST(SharedName, ATwoLineSaveOpensOnlyForItsOwnSize) {
    ScopedTempDir dir;
    const auto& [small, large] = pair_of(false);
    const std::string shared = puzzle::save_name(small);
    const std::string old_small = "AB" + std::string(6, '\xFF') + "\r\n 2 \r\n";
    write_file(shared, old_small);

    const Played refused = play(large, "<Esc> n");
    ASSERT_EQ(refused.notices.size(), 1u);
    EXPECT_EQ(
        refused.notices[0].rfind(shared + ": it holds 8 squares where this puzzle has 21;", 0), 0u)
        << refused.notices[0];
    EXPECT_EQ(read_file(shared), old_small);

    const Played opened = play(small, "<Esc> y", true);
    EXPECT_TRUE(opened.prompted);
    EXPECT_EQ(opened.letters.at(1), "B");
    EXPECT_EQ(opened.notices, std::vector<std::string>{});
    const std::optional<std::string> saved = read_file(shared);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->substr(0, old_small.size()), old_small);
    EXPECT_NE(saved->find("\r\npuzzle " + saves::identity_hash(small) + "\r\n"), std::string::npos);
}

// A damaged file under a puzzle's own long name is its own: said before
// play, not offered, and replaced by the next save.
TEST(SharedName, ADamagedSaveUnderTheLongNameIsSaidAndReplaced) {
    ScopedTempDir dir;
    const puzzle::Puzzle p = sized_puzzle(3, 3);
    const std::string own = saves::long_name(saves::identity_hash(p));
    write_file(own, "garbage");
    const Played run = play(p, "M <Esc> y");
    EXPECT_EQ(run.notices, std::vector<std::string>{
                               own + ": it is damaged (line 1); the next save replaces it"});
    EXPECT_EQ(run.letters.at(0), "M");
    const Played again = play(p, "<Esc> n", true);
    EXPECT_TRUE(again.prompted);
    EXPECT_EQ(again.letters.at(0), "M");
    EXPECT_FALSE(std::filesystem::exists(puzzle::save_name(p)));
}

// What an entry point names before the game starts (the page's buttons and
// journal) is the file the start then reads and the next save writes, in
// each state the files can be in, the shared name taken by the other
// puzzle among them.
TEST(SharedName, TheSaveNamedBeforeTheStartIsTheOneTheGameWrites) {
    const auto& [first, second] = pair_of(false);
    const std::string shared = puzzle::save_name(second);
    const std::string own = saves::long_name(saves::identity_hash(second));
    const auto save_of = [](const puzzle::Puzzle& p, const std::string& script) {
        ScopedTempDir dir;
        play(p, script);
        return read_file(puzzle::save_name(p)).value_or("");
    };
    const std::string firsts = save_of(first, "K <Esc> y");
    const std::string seconds = save_of(second, "Q <Esc> y");
    ASSERT_FALSE(firsts.empty());
    ASSERT_FALSE(seconds.empty());
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string name;
    };
    for (const Case& c : std::vector<Case>{
             {"no save yet", {}, shared},
             {"its own save under the shared name", {{shared, seconds}}, shared},
             {"the other puzzle's save there", {{shared, firsts}}, own},
             {"and its own beside it", {{shared, firsts}, {own, seconds}}, own},
             {"a damaged file there", {{shared, "garbage"}}, own},
             {"an empty file there", {{shared, ""}}, shared},
             {"its own save under the long name alone", {{own, seconds}}, own},
         }) {
        SCOPED_TRACE(c.what);
        ScopedTempDir dir;
        for (const auto& [name, bytes] : c.files) write_file(name, bytes);
        const saves::Place named =
            saves::find_in(system_files(), {},
                           saves::owner_of(second, size_t(puzzle::make_cell_table(second).count)));
        EXPECT_EQ(named.write_to, c.name);
        EXPECT_EQ(named.name, c.name);
        for (const auto& [name, bytes] : c.files) EXPECT_EQ(read_file(name), bytes) << name;
        GameHarness h{second};
        h.keys("x Z <Esc> y");
        h.run();
        EXPECT_EQ(h.game.save_file, c.name);
        EXPECT_TRUE(read_file(c.name)) << "the game saved elsewhere";
    }
}

}  // namespace
}  // namespace tavik::testing
