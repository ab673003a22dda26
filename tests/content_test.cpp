// Structural checks of the puzzle's content (src/puzzle/content.*), derived
// independently of the rest of the puzzle model from the picture of the
// black squares and the word lengths of the published grid.
#include "puzzle/content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "grid_pattern.h"

namespace {

using tavik::puzzle::across_clue_texts;
using tavik::puzzle::down_clue_texts;
using tavik::puzzle::solution_grid;
using tavik::testing::is_white;

constexpr int kSize = 13;

char letter(int r, int c) {
    return solution_grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
}

struct Word {
    int number;
    std::string answer;
};

struct Words {
    std::vector<Word> across;
    std::vector<Word> down;
};

// Numbers the grid in reading order and reads every word off the solution.
Words read_words() {
    Words w;
    int number = 0;
    for (int r = 1; r <= kSize; ++r) {
        for (int c = 1; c <= kSize; ++c) {
            if (!is_white(r, c)) continue;
            const bool across = !is_white(r, c - 1) && is_white(r, c + 1);
            const bool down = !is_white(r - 1, c) && is_white(r + 1, c);
            if (across || down) ++number;
            if (across) {
                std::string s;
                for (int k = c; is_white(r, k); ++k) s += letter(r, k);
                w.across.push_back({number, s});
            }
            if (down) {
                std::string s;
                for (int k = r; is_white(k, c); ++k) s += letter(k, c);
                w.down.push_back({number, s});
            }
        }
    }
    return w;
}

bool allowed_clue_char(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == ' ' || ch == '\'' ||
           ch == '-' || ch == '.' || ch == '(' || ch == ')' || ch == '"';
}

TEST(Content, GridAgreesWithBlackSquares) {
    int black = 0;
    int white = 0;
    for (int r = 1; r <= kSize; ++r) {
        ASSERT_EQ(solution_grid[static_cast<std::size_t>(r - 1)].size(), 13u) << "row " << r;
        for (int c = 1; c <= kSize; ++c) {
            const char ch = letter(r, c);
            if (!is_white(r, c)) {
                EXPECT_EQ(ch, '#') << "square (" << r << ", " << c << ")";
                ++black;
            } else {
                EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << "square (" << r << ", " << c << ")";
                ++white;
            }
        }
    }
    EXPECT_EQ(black, 44);
    EXPECT_EQ(white, 125);
}

TEST(Content, NumberingAndWordLengthsMatchTheGrid) {
    const Words w = read_words();
    const std::vector<int> across_numbers{1,  5,  9,  10, 12, 13, 15, 16, 18, 19,
                                          20, 21, 23, 25, 26, 27, 30, 31, 35, 36,
                                          37, 38, 42, 43, 45, 47, 48, 49, 50};
    const std::vector<std::size_t> across_lengths{4, 4, 5, 5, 6, 6, 3, 5, 3, 3, 3, 4, 3, 4, 7,
                                                  4, 3, 4, 3, 3, 3, 5, 3, 6, 6, 5, 5, 4, 4};
    const std::vector<int> down_numbers{1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 14, 17, 22, 23,
                                        24, 25, 27, 28, 29, 32, 33, 34, 38, 39, 40, 41, 44, 46};
    const std::vector<std::size_t> down_lengths{6, 3, 4, 4, 4, 4, 3, 6, 5, 5, 4, 4, 7, 3, 3,
                                                3, 3, 4, 5, 6, 6, 5, 4, 4, 4, 4, 4, 3, 3};
    ASSERT_EQ(w.across.size(), 29u);
    ASSERT_EQ(w.down.size(), 29u);
    for (std::size_t i = 0; i < 29; ++i) {
        EXPECT_EQ(w.across[i].number, across_numbers[i]) << "across index " << i + 1;
        EXPECT_EQ(w.across[i].answer.size(), across_lengths[i]) << "across index " << i + 1;
        EXPECT_EQ(w.down[i].number, down_numbers[i]) << "down index " << i + 1;
        EXPECT_EQ(w.down[i].answer.size(), down_lengths[i]) << "down index " << i + 1;
    }
}

// The word itself and what is left when a plural, past or doer ending is cut
// off (USED -> USE, USER -> USE), at least three letters.
std::set<std::string> roots_of(const std::string& answer) {
    std::set<std::string> roots{answer};
    for (const std::string_view ending : {"S", "ES", "D", "ED", "R", "ER", "RS", "ERS"}) {
        if (answer.size() >= ending.size() + 3 && answer.ends_with(ending)) {
            roots.insert(answer.substr(0, answer.size() - ending.size()));
        }
    }
    return roots;
}

bool share_a_root(const std::string& a, const std::string& b) {
    const std::set<std::string> ra = roots_of(a);
    const std::set<std::string> rb = roots_of(b);
    return std::any_of(ra.begin(), ra.end(),
                       [&](const std::string& r) { return rb.count(r) != 0; });
}

TEST(Content, SharedRootsAreTheFormsTheFillerBlocks) {
    EXPECT_TRUE(share_a_root("USED", "USER"));
    EXPECT_TRUE(share_a_root("ISLE", "ISLES"));
    EXPECT_TRUE(share_a_root("HEAT", "HEATERS"));
    EXPECT_TRUE(share_a_root("TENT", "TENT"));
    EXPECT_FALSE(share_a_root("LED", "LEAD"));
    EXPECT_FALSE(share_a_root("EAT", "HEATERS"));
}

TEST(Content, NoAnswerRepeatedNorAnotherFormOfOne) {
    const Words w = read_words();
    std::vector<std::string> answers;
    for (const auto* list : {&w.across, &w.down}) {
        for (const Word& word : *list) answers.push_back(word.answer);
    }
    ASSERT_EQ(answers.size(), 58u);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        for (std::size_t j = i + 1; j < answers.size(); ++j) {
            EXPECT_FALSE(share_a_root(answers[i], answers[j]))
                << answers[i] << " and " << answers[j] << " share a root";
        }
    }
}

TEST(Content, ClueLengthsAndCharacters) {
    for (std::size_t i = 0; i < 29; ++i) {
        const std::string_view a = across_clue_texts[i];
        EXPECT_GE(a.size(), 4u) << "across clue index " << i + 1;
        EXPECT_LE(a.size(), 29u) << "across clue index " << i + 1;
        for (char ch : a) {
            EXPECT_TRUE(allowed_clue_char(ch)) << "across clue " << a;
        }
        const std::string_view d = down_clue_texts[i];
        EXPECT_GE(d.size(), 4u) << "down clue index " << i + 1;
        EXPECT_LE(d.size(), 20u) << "down clue index " << i + 1;
        for (char ch : d) {
            EXPECT_TRUE(allowed_clue_char(ch)) << "down clue " << d;
        }
    }
}

TEST(Content, FixedClues) {
    EXPECT_EQ(across_clue_texts[0], "Smut");
    EXPECT_EQ(down_clue_texts[0], "Evening social");
}

TEST(Content, AcrossClueSevenIsTheLongestWithAQuotedThreeLetterWord) {
    const std::string_view c = across_clue_texts[6];
    EXPECT_EQ(c.size(), 29u);
    for (std::size_t i = 0; i < 29; ++i) {
        if (i != 6) {
            EXPECT_LT(across_clue_texts[i].size(), 29u) << "across clue index " << i + 1;
        }
        EXPECT_LT(down_clue_texts[i].size(), 29u) << "down clue index " << i + 1;
    }
    ASSERT_EQ(std::count(c.begin(), c.end(), '"'), 2);
    const std::size_t open = c.find('"');
    const std::size_t close = c.find('"', open + 1);
    ASSERT_EQ(close - open - 1, 3u);
    for (std::size_t i = open + 1; i < close; ++i) {
        const char ch = c[i];
        EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) << c;
    }
}

}  // namespace
