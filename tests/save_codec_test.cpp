// The save file's bytes: what a store and a cell encode to, and what a
// file's bytes decode to.
#include "game/save_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tavik::testing {
namespace {

using save_codec::Owner;
using save_codec::Verdict;

const Owner builtin{125, ""};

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

// The built-in puzzle's file, read as it always was.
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
        const Verdict got = save_codec::validate(c.bytes, c.whole_file, builtin);
        EXPECT_TRUE(got.ok()) << c.name << ": the built-in puzzle's file is never refused";
        EXPECT_EQ(got.save.cells, c.line) << c.name;
        EXPECT_EQ(got.save.has_cursor, c.has_number) << c.name;
        if (c.has_number) {
            EXPECT_EQ(got.save.cursor, c.number) << c.name;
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
        const Verdict got = save_codec::validate(save_codec::encode(letters, cell), true, builtin);
        EXPECT_EQ(got.save.cells, line) << cell;
        EXPECT_TRUE(got.save.has_cursor) << cell;
        EXPECT_EQ(got.save.cursor, cell);
    }
}

}  // namespace
}  // namespace tavik::testing

// ---- a puzzle file's save -------------------------------------------------

namespace tavik::testing {
namespace {

using save_codec::Direction;
using save_codec::Marks;
using save_codec::Refusal;
using save_codec::Save;

const std::string hash_a(64, 'a');
const std::string hash_b = std::string(63, 'a') + "b";
const Owner nine{9, hash_a};

// Nine squares "AB.DEFGH." (0xFF where the dots are), the cursor on 4.
Save sample(Marks marks = {}) {
    Save save;
    save.cells = "AB" + ff + "DEFGH" + ff;
    save.has_cursor = true;
    save.cursor = 4;
    save.puzzle = hash_a;
    save.marks = std::move(marks);
    return save;
}

const std::string sample_bytes = "AB" + ff + "DEFGH" + ff +
                                 "\r\n 4 \r\n"
                                 "tavik save 2\r\n"
                                 "puzzle " +
                                 hash_a +
                                 "\r\n"
                                 "direction across\r\n"
                                 "clock 0\r\n"
                                 "pencil\r\n"
                                 "wrong\r\n"
                                 "revealed\r\n"
                                 "end\r\n";

TEST(PuzzleSave, IsTheTwoLinesThenWhoseItIsAndTheMarks) {
    EXPECT_EQ(save_codec::encode(sample()), sample_bytes);
    Marks marks;
    marks.direction = Direction::down;
    marks.clock_ms = 3723004;
    marks.pencil = {1, 2};
    marks.wrong = {4};
    marks.revealed = {7, 8};
    marks.rebus = {{4, "DOG"}, {6, "F1"}};
    EXPECT_EQ(save_codec::encode(sample(marks)),
              "AB" + ff + "DEFGH" + ff + "\r\n 4 \r\ntavik save 2\r\npuzzle " + hash_a +
                  "\r\ndirection down\r\nclock 3723004\r\npencil 1 2\r\nwrong 4\r\n"
                  "revealed 7 8\r\nrebus 4 DOG\r\nrebus 6 F1\r\nend\r\n");
}

TEST(PuzzleSave, WhatIsEncodedIsReadBackExactly) {
    Marks full;
    full.direction = Direction::down;
    full.clock_ms = 999'999'999'999'999;
    full.pencil = {1, 2, 4, 5, 6, 7, 8};
    full.wrong = full.pencil;
    full.revealed = {8};
    full.rebus = {{1, "A" + std::string(31, 'Z')}, {8, "H&?"}};
    Marks some;
    some.clock_ms = 61000;
    some.wrong = {2};
    for (const Marks& marks : {Marks{}, some, full}) {
        const std::string bytes = save_codec::encode(sample(marks));
        const Verdict got = save_codec::validate(bytes, true, nine);
        ASSERT_TRUE(got.ok()) << got.why << "\n" << bytes;
        EXPECT_EQ(got.save, sample(marks));
        EXPECT_TRUE(save_codec::exact(bytes, nine));
        EXPECT_LE(bytes.size(), save_codec::largest(nine));
    }
}

// The largest save of a 25 x 25 grid: every square filled, marked every way
// and holding the longest rebus, the clock at its last digit.
TEST(PuzzleSave, TheLargestSaveIsTheBoundAndReads) {
    const Owner big{625, hash_a};
    Save save;
    save.cells = std::string(625, 'Q');
    save.has_cursor = true;
    save.cursor = 625;
    save.puzzle = hash_a;
    save.marks.clock_ms = 999'999'999'999'999;
    for (int cell = 1; cell <= 625; ++cell) {
        save.marks.pencil.push_back(cell);
        save.marks.wrong.push_back(cell);
        save.marks.revealed.push_back(cell);
        save.marks.rebus.emplace_back(cell, std::string(save_codec::max_rebus, 'Q'));
    }
    const std::string bytes = save_codec::encode(save);
    EXPECT_EQ(bytes.size(), save_codec::largest(big));
    EXPECT_TRUE(save_codec::validate(bytes, true, big).ok());
    EXPECT_FALSE(save_codec::validate(bytes, false, big).ok()) << "a file cut by the bound";
    EXPECT_EQ(save_codec::largest(builtin), 134u);
}

// A save of an earlier version, two lines only, still opens for a puzzle
// of its size: no marks, the clock at zero, and nothing said of whose it is.
TEST(PuzzleSave, ATwoLineSaveOpensWithoutMarks) {
    for (const std::string& ends : {std::string("\r\n"), std::string("\n")}) {
        const Verdict got =
            save_codec::validate("AB" + ff + "DEFGH" + ff + ends + " 4 " + ends, true, nine);
        ASSERT_TRUE(got.ok()) << got.why;
        EXPECT_EQ(got.save.cells, sample().cells);
        EXPECT_EQ(got.save.cursor, 4);
        EXPECT_EQ(got.save.puzzle, "");
        EXPECT_EQ(got.save.marks, Marks{});
    }
}

// Every way a file can fail to be this puzzle's save, each refused for what
// it is: another puzzle's, another size's, or damaged.
TEST(PuzzleSave, HostileFilesAreRefused) {
    const auto replaced = [](std::string_view from, std::string_view to) {
        std::string bytes = sample_bytes;
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.replace(at, from.size(), to);
    };
    const std::string cells = "AB" + ff + "DEFGH" + ff;
    Save three_squares_of_b;
    three_squares_of_b.cells = "ABC";
    three_squares_of_b.cursor = 1;
    three_squares_of_b.puzzle = hash_b;
    struct Case {
        const char* name;
        std::string bytes;
        Refusal refusal;
    };
    const Case cases[] = {
        {"another puzzle's hash", replaced(hash_a, hash_b), Refusal::another_puzzle},
        {"another puzzle of another size", save_codec::encode(three_squares_of_b),
         Refusal::another_puzzle},
        {"a two-line save of 8 squares", cells.substr(0, 8) + "\r\n 4 \r\n", Refusal::another_size},
        {"a two-line save of 10 squares", cells + "A\r\n 4 \r\n", Refusal::another_size},
        {"its own hash on 8 squares", replaced(cells, cells.substr(0, 8)), Refusal::damaged},
        {"nothing after the first line", cells, Refusal::damaged},
        {"no cursor", cells + "\r\n", Refusal::damaged},
        {"cursor 0", cells + "\r\n 0 \r\n", Refusal::damaged},
        {"cursor beyond the squares", cells + "\r\n 10 \r\n", Refusal::damaged},
        {"cursor not a number", cells + "\r\n 4x \r\n", Refusal::damaged},
        {"a signed cursor", cells + "\r\n+4 \r\n", Refusal::damaged},
        {"a lower-case letter", "aB" + sample_bytes.substr(2), Refusal::damaged},
        {"a control character", replaced("DE", std::string("D\0", 2)), Refusal::damaged},
        {"junk after two lines", cells + "\r\n 4 \r\nhello\r\n", Refusal::damaged},
        {"an upper-case hash", replaced(hash_a, std::string(64, 'A')), Refusal::damaged},
        {"a short hash", replaced(hash_a, hash_a.substr(1)), Refusal::damaged},
        {"LF line ends", replaced("tavik save 2\r\n", "tavik save 2\n"), Refusal::damaged},
        {"another form", replaced("tavik save 2", "tavik save 3"), Refusal::damaged},
        {"no end", replaced("end\r\n", ""), Refusal::damaged},
        {"a line after the end", sample_bytes + "end\r\n", Refusal::damaged},
        {"an unknown line", replaced("end\r\n", "colour red\r\nend\r\n"), Refusal::damaged},
        {"a direction of its own", replaced("across", "sideways"), Refusal::damaged},
        {"the clock with a leading zero", replaced("clock 0", "clock 07"), Refusal::damaged},
        {"the clock negative", replaced("clock 0", "clock -7"), Refusal::damaged},
        {"the clock past 15 digits", replaced("clock 0", "clock 1000000000000000"),
         Refusal::damaged},
        {"the lines in another order", replaced("pencil\r\nwrong", "wrong\r\npencil"),
         Refusal::damaged},
        {"pencil on an empty square", replaced("pencil", "pencil 3"), Refusal::damaged},
        {"pencil on square 0", replaced("pencil", "pencil 0"), Refusal::damaged},
        {"pencil beyond the squares", replaced("pencil", "pencil 10"), Refusal::damaged},
        {"pencil descending", replaced("pencil", "pencil 2 1"), Refusal::damaged},
        {"pencil twice on a square", replaced("pencil", "pencil 1 1"), Refusal::damaged},
        {"a blank after the list", replaced("wrong", "wrong "), Refusal::damaged},
        {"two blanks in the list", replaced("wrong", "wrong 1  2"), Refusal::damaged},
        {"revealed past 16 bits", replaced("revealed", "revealed 99999999"), Refusal::damaged},
        {"a rebus of another first letter", replaced("end", "rebus 4 XYZ\r\nend"),
         Refusal::damaged},
        {"a rebus of one character", replaced("end", "rebus 4 D\r\nend"), Refusal::damaged},
        {"a rebus too long", replaced("end", "rebus 4 D" + std::string(32, 'Z') + "\r\nend"),
         Refusal::damaged},
        {"a rebus in lower case", replaced("end", "rebus 4 Dog\r\nend"), Refusal::damaged},
        {"a rebus with a blank", replaced("end", "rebus 4 DO G\r\nend"), Refusal::damaged},
        {"a rebus on an empty square", replaced("end", "rebus 3 AB\r\nend"), Refusal::damaged},
        {"rebus squares descending", replaced("end", "rebus 5 EE\r\nrebus 4 DD\r\nend"),
         Refusal::damaged},
        {"a cursor not in its form", replaced("\r\n 4 \r\n", "\r\n4\r\n"), Refusal::damaged},
        {"a cut file", sample_bytes.substr(0, sample_bytes.size() - 3), Refusal::damaged},
    };
    for (const Case& c : cases) {
        const Verdict got = save_codec::validate(c.bytes, true, nine);
        EXPECT_EQ(got.refusal, c.refusal) << c.name << ": " << got.why;
        EXPECT_FALSE(got.why.empty()) << c.name;
        EXPECT_FALSE(save_codec::exact(c.bytes, nine)) << c.name;
    }
    // A whole save cut off by the reader's bound is none.
    EXPECT_EQ(save_codec::validate(sample_bytes, false, nine).refusal, Refusal::damaged);
}

// The built-in puzzle's marks live beside tavik9.sav and go with the very
// bytes of it they were saved with.
TEST(SaveBeside, KeepsTheMarksOfOneTavik9Sav) {
    const std::string main_file = 'A' + repeat(123, ff) + "B\r\n 57 \r\n";
    Marks marks;
    marks.direction = Direction::down;
    marks.clock_ms = 5000;
    marks.pencil = {125};
    const std::string beside = save_codec::encode_beside(marks, main_file);
    EXPECT_EQ(beside.rfind("tavik save 2\r\nbeside ", 0), 0u) << beside;
    const Verdict got = save_codec::validate_beside(beside, true, main_file);
    ASSERT_TRUE(got.ok()) << got.why;
    EXPECT_EQ(got.save.marks, marks);

    // Saved again since (without marks): the marks are not that board's.
    const std::string resaved = 'A' + repeat(123, ff) + "C\r\n 57 \r\n";
    EXPECT_EQ(save_codec::validate_beside(beside, true, resaved).refusal, Refusal::another_puzzle);
    // Marks on a square the board leaves empty, a cut file, a puzzle's lines.
    Marks on_empty;
    on_empty.wrong = {2};
    EXPECT_EQ(
        save_codec::validate_beside(save_codec::encode_beside(on_empty, main_file), true, main_file)
            .refusal,
        Refusal::damaged);
    EXPECT_EQ(save_codec::validate_beside(beside, false, main_file).refusal, Refusal::damaged);
    EXPECT_EQ(save_codec::validate_beside(sample_bytes, true, main_file).refusal, Refusal::damaged);
}

}  // namespace
}  // namespace tavik::testing
