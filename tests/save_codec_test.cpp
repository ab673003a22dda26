// The save file's bytes: what a store and a cell encode to, and what a
// file's bytes decode to.
#include "game/save_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tavik::testing {
namespace {

using save_codec::Contents;

const std::string ff = "\xFF";

std::string repeat(size_t n, const std::string& piece) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(SaveCodec, EncodesTheLineAndTheCellInStandardForm) {
    struct Case {
        std::initializer_list<std::pair<int, std::string>> letters;
        int16_t cell;
        std::string bytes;
    };
    const Case cases[] = {
        {{}, 1, repeat(125, ff) + "\r\n 1 \r\n"},
        {{{1, "A"}, {125, "B"}}, 57, 'A' + repeat(123, ff) + "B\r\n 57 \r\n"},
        {{{2, "Z"}}, 7, ff + "Z" + repeat(123, ff) + "\r\n 7 \r\n"},
        {{{125, "Q"}}, 125, repeat(124, ff) + "Q\r\n 125 \r\n"},
        // A foreign byte read from a file goes back out as it came in.
        {{{1, std::string(1, '\0')}, {3, "?"}},
         3,
         std::string(1, '\0') + ff + "?" + repeat(122, ff) + "\r\n 3 \r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> letters(126);
        for (const auto& [cell, letter] : c.letters) letters[size_t(cell)] = letter;
        const std::string bytes = save_codec::encode(letters, c.cell);
        EXPECT_EQ(bytes, c.bytes) << "cell " << c.cell;
        EXPECT_GE(bytes.size(), 132u);
        EXPECT_LE(bytes.size(), 134u);
    }
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    bool whole_file;
    std::string line;
    bool has_number;
    int16_t number;
};

TEST(SaveCodec, DecodesTheFirstLineAndTheNumberAfterIt) {
    const std::string line = "AB" + repeat(123, ff);
    const DecodeCase cases[] = {
        {"saved file", line + "\r\n 57 \r\n", true, line, true, 57},
        {"LF line ends", line + "\n 9 \n", true, line, true, 9},
        {"CR line ends", line + "\r 9 \r", true, line, true, 9},
        {"no blanks", line + "\r\n12\r\n", true, line, true, 12},
        {"tab before", line + "\r\n\t8\r\n", true, line, true, 8},
        {"comma after", line + "\r\n 8,9\r\n", true, line, true, 8},
        {"plus sign", line + "\r\n+8 \r\n", true, line, true, 8},
        {"minus sign", line + "\r\n-5 \r\n", true, line, true, -5},
        {"16-bit edge", line + "\r\n 32767 \r\n", true, line, true, 32767},
        {"negative edge", line + "\r\n-32768\r\n", true, line, true, -32768},
        {"beyond 16 bits", line + "\r\n 32768 \r\n", true, line, false, 0},
        {"far beyond", line + "\r\n 99999999999 \r\n", true, line, false, 0},
        {"not a number", line + "\r\n abc \r\n", true, line, false, 0},
        {"junk after digits", line + "\r\n 12x \r\n", true, line, false, 0},
        {"sign alone", line + "\r\n - \r\n", true, line, false, 0},
        {"empty second line", line + "\r\n\r\n", true, line, false, 0},
        {"no second line", line + "\r\n", true, line, false, 0},
        {"no line end", line, true, line, false, 0},
        {"number at the file's end", line + "\r\n 57", true, line, true, 57},
        // Bytes cut by the reader's bound may have cut the number short.
        {"number at a cut", line + "\r\n 57", false, line, false, 0},
        {"number ended before a cut", line + "\r\n 57 ", false, line, true, 57},
        {"short line", "AB\r\n 3 \r\n", true, "AB", true, 3},
        {"empty line", "\r\n 3 \r\n", true, "", true, 3},
        {"long line", std::string(200, 'C') + "\r\n 5 \r\n", true, std::string(125, 'C'), true, 5},
        {"nothing", "", true, "", false, 0},
    };
    for (const DecodeCase& c : cases) {
        const Contents got = save_codec::decode(c.bytes, c.whole_file);
        EXPECT_EQ(got.line, c.line) << c.name;
        EXPECT_EQ(got.has_number, c.has_number) << c.name;
        if (c.has_number) {
            EXPECT_EQ(got.number, c.number) << c.name;
        }
    }
}

// Whatever a store holds of letters and empty cells, decoding its file
// gives back the line of its cells and its cell.
TEST(SaveCodec, DecodesWhatItEncodes) {
    for (const int16_t cell : {int16_t(1), int16_t(9), int16_t(64), int16_t(125)}) {
        std::vector<std::string> letters(126);
        std::string line;
        for (int i = 1; i <= 125; ++i) {
            if ((i * cell) % 3 == 0) letters[size_t(i)] = std::string(1, char('A' + i % 26));
            line += letters[size_t(i)].empty() ? ff : letters[size_t(i)];
        }
        const Contents got = save_codec::decode(save_codec::encode(letters, cell), true);
        EXPECT_EQ(got.line, line) << cell;
        EXPECT_TRUE(got.has_number) << cell;
        EXPECT_EQ(got.number, cell);
    }
}

}  // namespace
}  // namespace tavik::testing
