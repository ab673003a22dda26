// The .puz and .ipuz readers: the fixture files of tests/data/puzzles/
// (written by a peer's .puz writer and as .ipuz JSON), the same puzzle in
// both formats, and hostile files, each of which must give one line saying
// what is wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "harness.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puz.h"
#include "puzzle/puzzle.h"
#include "puzzle/text.h"
#include "system_files.h"

namespace tavik::puzzle {
namespace {

std::string fixture_path(const std::string& name) {
    return std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/" + name;
}

std::string fixture(const std::string& name) {
    const std::optional<std::string> bytes = testing::read_file(fixture_path(name));
    if (!bytes) ADD_FAILURE() << "no fixture " << name;
    return bytes.value_or("");
}

PuzzleFile read_fixture(const std::string& name) {
    PuzzleFile file = read_puzzle(fixture(name));
    EXPECT_TRUE(file.ok()) << name << ": " << file.error;
    return file;
}

// An error fit for "PROGRAM: PATH: ERROR" on one line.
void expect_one_line_error(const PuzzleFile& file, const std::string& what) {
    EXPECT_FALSE(file.ok()) << what;
    EXPECT_FALSE(file.error.empty()) << what;
    for (const char c : file.error)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << what << ": " << file.error;
    EXPECT_TRUE(valid_utf8(file.error)) << what << ": " << file.error;
}

void put_u16(std::string& bytes, size_t at, unsigned value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

// A whole .puz file with right checksums, from solution rows ('#' a block)
// and clues in the file's order.
std::string make_puz(const std::vector<std::string>& rows, const std::vector<std::string>& clues,
                     const std::string& version = "1.3") {
    const size_t width = rows[0].size(), height = rows.size();
    std::string header(0x34, '\0');
    header.replace(2, 12, std::string("ACROSS&DOWN\0", 12));
    header.replace(0x18, version.size(), version);
    header[0x2C] = char(width);
    header[0x2D] = char(height);
    put_u16(header, 0x2E, unsigned(clues.size()));
    put_u16(header, 0x30, 1);
    std::string solution, state;
    for (const std::string& row : rows)
        for (const char c : row) {
            solution += c == '#' ? '.' : c;
            state += c == '#' ? '.' : '-';
        }
    std::string strings = "Title" + std::string(1, '\0') + "Author" + '\0' + "Copyright" + '\0';
    for (const std::string& clue : clues) strings += clue + '\0';
    strings += '\0';  // no notes
    const uint16_t cib = puz_checksum(std::string_view(header).substr(0x2C, 8));
    uint16_t text = puz_checksum(std::string("Title\0", 6));
    text = puz_checksum(std::string("Author\0", 7), text);
    text = puz_checksum(std::string("Copyright\0", 10), text);
    for (const std::string& clue : clues) text = puz_checksum(clue, text);
    uint16_t whole = puz_checksum(state, puz_checksum(solution, cib));
    whole = puz_checksum(std::string("Title\0", 6), whole);
    whole = puz_checksum(std::string("Author\0", 7), whole);
    whole = puz_checksum(std::string("Copyright\0", 10), whole);
    for (const std::string& clue : clues) whole = puz_checksum(clue, whole);
    put_u16(header, 0x0E, cib);
    put_u16(header, 0, whole);
    const uint16_t sums[] = {cib, puz_checksum(solution), puz_checksum(state), text};
    for (size_t i = 0; i < 4; ++i) {
        header[0x10 + i] = char("ICHE"[i] ^ (sums[i] & 0xFF));
        header[0x14 + i] = char("ATED"[i] ^ (sums[i] >> 8));
    }
    return header + solution + state + strings;
}

std::vector<std::string> clue_list(size_t n) {
    std::vector<std::string> clues;
    for (size_t i = 0; i < n; ++i) clues.push_back("Clue " + std::to_string(i + 1));
    return clues;
}

TEST(PuzzleFixtures, OnePuzzleAsPuzAndAsIpuzDescribesTheSameAndSharesItsSave) {
    for (const std::string& name : std::vector<std::string>{"cat-3x3", "heart-5x5", "grid-15x15"}) {
        const PuzzleFile puz = read_fixture(name + ".puz");
        const PuzzleFile ipuz = read_fixture(name + ".ipuz");
        EXPECT_EQ(describe_json(puz.puzzle), describe_json(ipuz.puzzle)) << name;
        EXPECT_EQ(save_name(puz.puzzle), save_name(ipuz.puzzle)) << name;
        EXPECT_TRUE(puz.notices.empty()) << name << ": " << puz.notices[0];
        EXPECT_FALSE(puz.puzzle.checksums_disagree) << name;
    }
    // Different puzzles have different saves.
    EXPECT_NE(save_name(read_fixture("cat-3x3.puz").puzzle),
              save_name(read_fixture("checksums-3x3.puz").puzzle));
}

TEST(PuzzleFixtures, SizesAndShapes) {
    struct Case {
        const char* name;
        int width, height;
    } const cases[] = {{"cat-3x3.puz", 3, 3},      {"heart-5x5.puz", 5, 5},
                       {"grid-13x13.puz", 13, 13}, {"grid-15x15.puz", 15, 15},
                       {"grid-21x21.puz", 21, 21}, {"grid-25x25.puz", 25, 25},
                       {"rect-11x7.ipuz", 11, 7},  {"locked-5x5.puz", 5, 5}};
    for (const Case& c : cases) {
        const Puzzle p = read_fixture(c.name).puzzle;
        EXPECT_EQ(p.width, c.width) << c.name;
        EXPECT_EQ(p.height, c.height) << c.name;
        ASSERT_EQ(p.squares.size(), size_t(c.width * c.height)) << c.name;
        for (const GridSquare& s : p.squares) {
            if (s.block) {
                EXPECT_EQ(s.answer, "") << c.name;
            } else if (!p.scrambled) {
                EXPECT_TRUE(typable(s.answer)) << c.name << ": " << s.answer;
            }
        }
        // Every word has its clue.
        for (const auto* list : {&p.across, &p.down})
            for (const Entry& e : *list) EXPECT_FALSE(e.clue.empty()) << c.name << " " << e.number;
    }
}

TEST(PuzzleFixtures, PuzTextIsDecodedFromLatin1AndFromUtf8) {
    const Puzzle latin1 = read_fixture("heart-5x5.puz").puzzle;
    EXPECT_EQ(latin1.across[0].clue, "Café owner's ticker?");
    EXPECT_EQ(latin1.across[4].clue, "Fashion, à la mode");
    EXPECT_EQ(latin1.author, "Zoé Exemple");
    EXPECT_EQ(latin1.copyright, "© 2026 Example Press");
    EXPECT_EQ(latin1.notes,
              "Every word reads the same across and down.\nFünf Buchstaben, ½ the fun.");
    const Puzzle utf8 = read_fixture("grid-13x13.puz").puzzle;
    EXPECT_EQ(utf8.title, "Thirteen — in UTF-8");
    EXPECT_EQ(utf8.across[0].clue, "Zoë’s café — €5 a cup");
    EXPECT_EQ(utf8.down[1].clue, "Ελληνικά, or Greek");
    EXPECT_EQ(utf8.notes, "Strings in UTF-8: “quotes”, ½, €.");
}

TEST(PuzzleFixtures, RebusCircledAndGivenSquaresAndThePlayersState) {
    for (const char* name : {"grid-15x15.puz", "grid-15x15.ipuz"}) {
        const Puzzle p = read_fixture(name).puzzle;
        std::vector<std::string> rebus;
        int circled = 0, given = 0, filled = 0;
        for (const GridSquare& s : p.squares) {
            if (s.answer.size() > 1) rebus.push_back(s.answer);
            circled += s.circled;
            if (s.given) {
                ++given;
                EXPECT_EQ(s.state, s.answer[0]) << name;  // shown from the start
            }
            filled += s.state != 0;
        }
        EXPECT_EQ(rebus, (std::vector<std::string>{"STAR", "HEART", "STAR"})) << name;
        EXPECT_EQ(circled, 4) << name;
        EXPECT_EQ(given, 2) << name;
        // The .puz file's player filled every seventh square in as well.
        if (std::string(name).ends_with(".puz")) {
            EXPECT_GT(filled, given) << name;
        } else {
            EXPECT_EQ(filled, given) << name;
        }
    }
}

TEST(PuzzleFixtures, IpuzOwnNumbersMarkupStylesAndSavedLetters) {
    const Puzzle p = read_fixture("rect-11x7.ipuz").puzzle;
    // The file numbers by tens; its clues follow its numbers.
    for (const auto* list : {&p.across, &p.down}) {
        for (const Entry& e : *list) {
            EXPECT_EQ(e.number % 10, 0) << e.number;
            EXPECT_NE(e.clue.find(std::to_string(e.number)), std::string::npos) << e.clue;
        }
    }
    EXPECT_EQ(p.across[0].number, 10);
    EXPECT_EQ(p.across[0].clue, "Invented \u201centry\u201d 10");
    EXPECT_EQ(p.across[1].clue, "Made-up word " + std::to_string(p.across[1].number) + " & more");
    EXPECT_EQ(p.down[0].clue, "Letters at random 10 down");
    EXPECT_EQ(p.title, "Eleven by seven");
    EXPECT_EQ(p.author, "Ann & Bo Example");
    EXPECT_EQ(p.notes, "Numbers count by tens.");
    int circled = 0, given = 0;
    for (const GridSquare& s : p.squares) {
        circled += s.circled;
        given += s.given;
    }
    EXPECT_EQ(circled, 2);
    EXPECT_EQ(given, 1);
    // The saved letters, lower case in the file, as typed letters.
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(p.at(1, column).state, p.at(1, column).answer[0]) << column;
}

TEST(PuzzleFixtures, RarerIpuzForms) {
    // Wrapped as ipuz(...), its own block and empty values, a null square,
    // a named style, answers as objects, directions with labels, bare clue
    // texts, an intro for notes.
    const Puzzle p = read_fixture("forms-5x5.ipuz").puzzle;
    const nlohmann::json d = nlohmann::json::parse(describe_json(p));
    EXPECT_EQ(d["grid"], nlohmann::json({"#...#", ".....", ".....", ".....", "#...#"}));
    EXPECT_EQ(d["solution"], nlohmann::json({"#EAR#", "EMBER", "ABUSE", "RESIN", "#REN#"}));
    EXPECT_TRUE(p.at(3, 3).circled);
    EXPECT_EQ(p.across[1].clue, "Across word at 4");
    EXPECT_EQ(p.down[4].clue, "Down word at 5");
    EXPECT_EQ(p.at(5, 4).answer, "N");
    EXPECT_EQ(p.notes, "An intro and no notes.");
}

TEST(PuzzleFixtures, ALockedPuzzleKeepsTheChecksumOfItsSolution) {
    const Puzzle p = read_fixture("locked-5x5.puz").puzzle;
    EXPECT_TRUE(p.scrambled);
    for (const GridSquare& s : p.squares) EXPECT_EQ(s.answer, "");
    EXPECT_NE(describe_json(p).find("\"solution\": null"), std::string::npos);
    std::string letters = "HEARTEMBERABUSERESINTREND";
    EXPECT_EQ(unlocked_checksum(p, letters), p.solution_checksum);
    letters[7] = 'X';
    EXPECT_NE(unlocked_checksum(p, letters), p.solution_checksum);
    // Column by column: two letters swapped within a row change the sum.
    letters = "EHARTEMBERABUSERESINTREND";
    EXPECT_NE(unlocked_checksum(p, letters), p.solution_checksum);
    // The locked file and the unlocked one are one puzzle with one save,
    // when their clues and titles agree.
    Puzzle unlocked = p;
    unlocked.scrambled = false;
    EXPECT_EQ(save_name(unlocked), save_name(p));
}

TEST(PuzzleFixtures, ChecksumsThatDisagreeGiveANoticeAndThePuzzlePlays) {
    const PuzzleFile file = read_fixture("checksums-3x3.puz");
    EXPECT_TRUE(file.puzzle.checksums_disagree);
    ASSERT_EQ(file.notices.size(), 1u);
    EXPECT_NE(file.notices[0].find("checksums disagree"), std::string::npos) << file.notices[0];
    // Each checksum on its own: a flipped byte in the header, an extra
    // section's sum.
    std::string bytes = fixture("cat-3x3.puz");
    bytes[0x0E] ^= 1;
    PuzzleFile cib = read_puzzle(bytes);
    ASSERT_TRUE(cib.ok()) << cib.error;
    ASSERT_EQ(cib.notices.size(), 1u);
    EXPECT_NE(cib.notices[0].find("CIB"), std::string::npos) << cib.notices[0];
    bytes = fixture("grid-15x15.puz");
    const size_t gext = bytes.find("GEXT");
    ASSERT_NE(gext, std::string::npos);
    bytes[gext + 6] ^= 1;
    const PuzzleFile section = read_puzzle(bytes);
    ASSERT_TRUE(section.ok()) << section.error;
    ASSERT_EQ(section.notices.size(), 1u);
    EXPECT_NE(section.notices[0].find("GEXT"), std::string::npos) << section.notices[0];
}

// A .puz file begins with its checksum, whose bytes may be those an .ipuz
// file begins with: '{' alone, or after a blank. The magic decides.
TEST(PuzzleFixtures, APuzWhoseChecksumLooksLikeJsonIsReadAsAPuz) {
    // The first bytes wanted, and -1 where any byte will do.
    const std::vector<std::pair<int, int>> starts = {
        {'{', -1}, {' ', '{'}, {'\t', '{'}, {'\n', '{'}, {'\r', '{'}};
    for (const auto& [first, second] : starts) {
        std::string bytes;
        std::vector<std::string> rows;
        // Fills of a 5 x 5 grid in turn, until one's checksum begins so.
        for (unsigned n = 0; n < 1u << 20 && bytes.empty(); ++n) {
            rows.assign(5, "ABCDE");
            for (unsigned k = 0, v = n; k < 5; ++k, v /= 26) rows[k][k] = char('A' + v % 26);
            const std::string made = make_puz(rows, clue_list(10));
            if (made[0] == char(first) && (second < 0 || made[1] == char(second))) bytes = made;
        }
        ASSERT_FALSE(bytes.empty()) << "no fill found for " << first << ", " << second;
        const PuzzleFile file = read_puzzle(bytes);
        ASSERT_TRUE(file.ok()) << first << ", " << second << ": " << file.error;
        EXPECT_TRUE(file.notices.empty()) << file.notices[0];
        for (int row = 1; row <= 5; ++row)
            for (int column = 1; column <= 5; ++column)
                EXPECT_EQ(file.puzzle.at(row, column).answer,
                          std::string(1, rows[size_t(row - 1)][size_t(column - 1)]));
    }
}

TEST(PuzzleFixtures, BytesBeforeTheHeaderAndPaddingAfterTheSectionsAreAllowed) {
    const std::string bytes = fixture("grid-15x15.puz");
    const PuzzleFile framed = read_puzzle("puzzle.puz\r\n" + bytes + std::string(3, '\0'));
    ASSERT_TRUE(framed.ok()) << framed.error;
    EXPECT_EQ(describe_json(framed.puzzle), describe_json(read_fixture("grid-15x15.puz").puzzle));
}

TEST(HostileFiles, EveryTruncationOfAPuzFileIsAnError) {
    // heart-5x5.puz has no extra sections: every shorter file lacks its notes.
    const std::string whole = fixture("heart-5x5.puz");
    for (size_t size = 0; size < whole.size(); ++size)
        expect_one_line_error(read_puzzle(whole.substr(0, size)), std::to_string(size) + " bytes");
    // With sections, the only shorter files that read end where a section
    // ends, and they read as the same grid without the later sections.
    const std::string extras = fixture("grid-15x15.puz");
    std::vector<size_t> ends;
    for (const char* name : {"GRBS", "RTBL", "LTIM", "GEXT", "RUSR"}) {
        const size_t at = extras.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        if (ends.empty()) ends.push_back(at);  // after the notes
        ends.push_back(at + 8 + (uint8_t(extras[at + 4]) | uint8_t(extras[at + 5]) << 8) + 1);
    }
    ASSERT_EQ(ends.back(), extras.size());
    for (size_t size = 0; size < extras.size(); ++size) {
        const PuzzleFile file = read_puzzle(extras.substr(0, size));
        if (std::find(ends.begin(), ends.end(), size) != ends.end()) {
            // A file cut between its rebus grid and table names a missing key.
            if (size == ends[1]) {
                expect_one_line_error(file, "after GRBS");
                continue;
            }
            EXPECT_TRUE(file.ok()) << size << ": " << file.error;
            EXPECT_EQ(file.puzzle.width, 15);
        } else {
            expect_one_line_error(file, std::to_string(size) + " bytes");
        }
    }
}

TEST(HostileFiles, EveryTruncationOfAnIpuzFileIsAnError) {
    const std::string whole = fixture("heart-5x5.ipuz");
    const size_t end = whole.find_last_not_of(" \r\n\t") + 1;
    for (size_t size = 0; size < end; ++size)
        expect_one_line_error(read_puzzle(whole.substr(0, size)), std::to_string(size) + " bytes");
    EXPECT_TRUE(read_puzzle(whole.substr(0, end)).ok());
}

struct Hostile {
    std::string what;
    std::string bytes;
    std::string error;  // a part of the error's words
};

void expect_errors(const std::vector<Hostile>& cases) {
    for (const Hostile& c : cases) {
        const PuzzleFile file = read_puzzle(c.bytes);
        expect_one_line_error(file, c.what);
        EXPECT_NE(file.error.find(c.error), std::string::npos)
            << c.what << ": \"" << file.error << "\" lacks \"" << c.error << "\"";
    }
}

TEST(HostileFiles, PuzFilesThatAreNotWhole) {
    const std::string good = fixture("cat-3x3.puz");
    const std::string extras = fixture("grid-15x15.puz");
    std::vector<Hostile> cases;
    const auto changed = [](std::string bytes, size_t at, std::string with) {
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    std::string clues = good;
    put_u16(clues, 0x2E, 65535);
    cases.push_back({"absurd clue count", clues, "65535 clues but its grid has 6 words"});
    put_u16(clues, 0x2E, 5);
    cases.push_back({"one clue short", clues, "5 clues but its grid has 6 words"});
    cases.push_back(
        {"a digit in an answer", changed(good, 0x34 + 4, "5"), "\"5\", cannot be typed"});
    cases.push_back({"a space in an answer", changed(good, 0x34, " "), "cannot be typed"});
    cases.push_back({"header claims 26 wide", changed(good, 0x2C, "\x1a"), "26 x 3"});
    cases.push_back({"header claims 2 high", changed(good, 0x2D, "\x02"), "smallest"});
    cases.push_back({"header claims 0 x 0", changed(good, 0x2C, std::string(2, '\0')), "0 x 0"});
    cases.push_back(
        {"header claims 25 x 25", changed(good, 0x2C, "\x19\x19"), "truncated: the grids"});
    // A whole 26 x 26 file, checksums and all.
    const std::vector<std::string> big(26, std::string(26, 'A'));
    cases.push_back({"26 x 26", make_puz(big, clue_list(52)), "26 x 26; the largest"});
    cases.push_back({"a header and no more", good.substr(0, 0x34), "truncated: the grids"});
    cases.push_back(
        {"diagramless", changed(good, 0x30, std::string("\x01\x04", 2)), "diagramless"});
    cases.push_back({"magic only", good.substr(0, 14), "truncated: the .puz header"});
    // Extra sections of the wrong size, or that lie.
    const size_t gext = extras.find("GEXT");
    cases.push_back({"GEXT longer than the grid", changed(extras, gext + 4, "\xff\x00"),
                     "GEXT holds 255 bytes, the grid has 225"});
    cases.push_back({"GEXT longer than the file", changed(extras, gext + 4, "\xff\xff"),
                     "truncated: the extra section \"GEXT\" needs 65544 bytes"});
    std::string short_gext = extras;
    short_gext.erase(gext + 8, 1);
    put_u16(short_gext, gext + 4, 224);
    cases.push_back({"GEXT one byte short", short_gext, "GEXT holds 224 bytes, the grid has 225"});
    const size_t rtbl = extras.find("RTBL");
    cases.push_back({"rebus table unreadable", changed(extras, rtbl + 8, "xx"), "rebus table"});
    cases.push_back(
        {"rebus key missing", changed(extras, rtbl + 8, " 7"), "which the rebus table lacks"});
    cases.push_back({"junk after the sections", extras + "GEX", "too few for an extra section"});
    // Version 2.0 strings must be UTF-8.
    std::string utf8 = make_puz({"CAT", "ARE", "TEN"}, clue_list(6), "2.0");
    utf8.replace(utf8.find("Clue 3"), 6, "Clu\xe9 3");
    cases.push_back({"bad UTF-8 in a 2.0 clue", utf8, "the clue of 2 down is not valid UTF-8"});
    expect_errors(cases);

    // The same bytes in a version 1.3 file are ISO-8859-1 (with the
    // Windows code page's quotes), and read.
    std::string latin1 = make_puz({"CAT", "ARE", "TEN"}, clue_list(6));
    latin1.replace(latin1.find("Clue 3"), 6,
                   "Clu\xe9 \x93"
                   "3\x94");
    const PuzzleFile file = read_puzzle(latin1);
    ASSERT_TRUE(file.ok()) << file.error;
    EXPECT_EQ(file.puzzle.down[1].clue, "Clu\u00e9 \u201c3\u201d");
    EXPECT_EQ(file.notices.size(), 1u);  // its checksums are of the old clue
}

TEST(HostileFiles, IpuzFilesThatAreNoPlayableCrossword) {
    const auto ipuz = [](const std::string& fields) {
        return "{\"version\": \"http://ipuz.org/v2\", \"kind\": "
               "[\"http://ipuz.org/crossword#1\"], " +
               fields + "}";
    };
    const std::string grid3 =
        "\"dimensions\": {\"width\": 3, \"height\": 3}, "
        "\"puzzle\": [[1, 2, 3], [4, 0, 0], [5, 0, 0]], ";
    const std::string solution3 =
        "\"solution\": [[\"C\", \"A\", \"T\"], [\"A\", \"R\", \"E\"], [\"T\", \"E\", \"N\"]], ";
    const std::string clues3 =
        "\"clues\": {\"Across\": [[1, \"a\"], [4, \"b\"], [5, \"c\"]], "
        "\"Down\": [[1, \"d\"], [2, \"e\"], [3, \"f\"]]}";
    ASSERT_TRUE(read_puzzle(ipuz(grid3 + solution3 + clues3)).ok());
    // One kind alone, not in a list, is read too.
    std::string one_kind = ipuz(grid3 + solution3 + clues3);
    one_kind.replace(one_kind.find("[\"http://ipuz.org/crossword#1\"]"), 31,
                     "\"http://ipuz.org/crossword#1\"");
    EXPECT_TRUE(read_puzzle(one_kind).ok()) << one_kind;
    std::string row26 = "[";
    for (int i = 0; i < 26; ++i) row26 += i ? ", \"A\"" : "\"A\"";
    row26 += "]";
    std::string rows26 = "[";
    for (int i = 0; i < 26; ++i) rows26 += (i ? ", " : "") + row26;
    rows26 += "]";

    const std::vector<Hostile> cases = {
        {"deep JSON", std::string(100000, '[') + std::string(100000, ']'), "not a crossword"},
        {"deep JSON in an object",
         "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nests deeper than 32"},
        {"not JSON", "{\"kind\": ", "not valid JSON"},
        // The parser's words quote the bytes it stopped at, here half of "н".
        {"a syntax error inside a character", "{\"kind\": \xd0\xbd}", "not valid JSON"},
        {"a control character in a string", "{\"kind\": \"a\x01\"}", "not valid JSON"},
        {"bad UTF-8", ipuz("\"title\": \"caf\xe9\", " + grid3 + solution3 + clues3), "UTF-8"},
        {"overlong UTF-8", ipuz("\"title\": \"\xc0\xaf\", " + grid3 + solution3 + clues3), "UTF-8"},
        {"no object", "[1, 2]", "not a crossword"},
        {"a sudoku", "{\"kind\": [\"http://ipuz.org/sudoku#1\"]}", "of another kind"},
        {"a sudoku alone", "{\"kind\": \"http://ipuz.org/sudoku#1\"}", "of another kind"},
        {"no kind", "{\"dimensions\": {}}", "of another kind"},
        {"26 x 26",
         ipuz("\"dimensions\": {\"width\": 26, \"height\": 26}, \"puzzle\": " + rows26 +
              ", \"solution\": " + rows26 + ", " + clues3),
         "26 x 26; the largest"},
        {"huge dimensions", ipuz("\"dimensions\": {\"width\": 1e12, \"height\": 3}"), "largest"},
        {"2 x 3", ipuz("\"dimensions\": {\"width\": 2, \"height\": 3}"), "smallest"},
        {"dimensions not numbers", ipuz("\"dimensions\": {\"width\": \"x\", \"height\": 3}"),
         "not two whole numbers"},
        {"rows short", ipuz("\"dimensions\": {\"width\": 3, \"height\": 4}, \"puzzle\": [[1,2,3]]"),
         "is not 4 rows"},
        {"no solution", ipuz(grid3 + clues3), "no \"solution\""},
        {"a digit in an answer",
         ipuz(grid3 +
              "\"solution\": [[\"C\", \"A\", \"T\"], [\"A\", \"7\", \"E\"], [\"T\", \"E\", "
              "\"N\"]], " +
              clues3),
         "row 2, column 2, \"7\", cannot be typed"},
        {"an answer missing",
         ipuz(grid3 +
              "\"solution\": [[\"C\", \"A\", \"T\"], [\"A\", null, \"E\"], [\"T\", \"E\", "
              "\"N\"]], " +
              clues3),
         "row 2, column 2 has no answer"},
        {"a clue too many",
         ipuz(grid3 + solution3 +
              "\"clues\": {\"Across\": [[1, \"a\"], [4, \"b\"], [5, \"c\"], [6, \"x\"]], \"Down\": "
              "[[1, \"d\"], [2, \"e\"], [3, \"f\"]]}"),
         "4 across clues but 3 across words"},
        {"a clue with no word",
         ipuz(grid3 + solution3 +
              "\"clues\": {\"Across\": [[1, \"a\"], [4, \"b\"], [5, \"c\"]], \"Down\": [[1, "
              "\"d\"], [2, \"e\"], [7, \"f\"]]}"),
         "3 down has no clue"},
        {"two clues of one number",
         ipuz(grid3 + solution3 +
              "\"clues\": {\"Across\": [[1, \"a\"], [1, \"b\"], [5, \"c\"]], \"Down\": [[1, "
              "\"d\"], [2, \"e\"], [3, \"f\"]]}"),
         "two across clues are numbered 1"},
        {"no clues", ipuz(grid3 + solution3 + "\"clues\": {}"), "0 across clues but 3"},
        {"a clue of no known form",
         ipuz(grid3 + solution3 + "\"clues\": {\"Across\": [true], \"Down\": []}"), "neither"},
        {"absurd clue count",
         ipuz(grid3 + solution3 + "\"clues\": {\"Across\": [" +
              [] {
                  std::string many;
                  for (int i = 0; i < 20000; ++i) many += (i ? ", " : "") + std::string("\"x\"");
                  return many;
              }() +
              "], \"Down\": []}"),
         "20000 across clues but 3"},
    };
    expect_errors(cases);
}

// Files a reader once took without a word, each now refused in one line
// or read as its format means it.
TEST(HostileFiles, FilesOnceTakenWithoutAWord) {
    const auto ipuz = [](const std::string& kind, const std::string& puzzle,
                         const std::string& more = "") {
        return "{\"version\": \"http://ipuz.org/v2\", \"kind\": [\"" + kind +
               "\"], \"dimensions\": {\"width\": 3, \"height\": 3}, \"puzzle\": " + puzzle +
               ", \"solution\": [[\"C\", \"A\", \"T\"], [\"A\", \"R\", \"E\"], [\"T\", \"E\", "
               "\"N\"]], \"clues\": {\"Across\": [[1, \"a\"], [4, \"b\"], [5, \"c\"]], "
               "\"Down\": [[1, \"d\"], [2, \"e\"], [3, \"f\"]]}" +
               more + "}";
    };
    const std::string crossword = "http://ipuz.org/crossword#1";
    const std::string numbered = "[[1, 2, 3], [4, 0, 0], [5, 0, 0]]";
    const std::vector<Hostile> refused = {
        {"three across words numbered 1", ipuz(crossword, "[[1, 2, 3], [1, 0, 0], [1, 0, 0]]"),
         "numbers two across words 1"},
        {"a number the panels cannot show",
         ipuz(crossword, "[[1, 2, 3], [4, 0, 0], [40000, 0, 0]]"),
         "the number 40000 at row 3, column 1 is larger than the board shows"},
        {"a number just past three places", ipuz(crossword, "[[1, 2, 3], [4, 0, 0], [1000, 0, 0]]"),
         "larger than the board shows (999)"},
        {"a kind that only begins as a crossword's", ipuz("http://ipuz.org/crosswordXYZ", numbered),
         "of another kind"},
        {"a title that is a list", ipuz(crossword, numbered, ", \"title\": [\"A\", \"B\"]"),
         "\"title\" is not a text"},
        {"an author that is an object", ipuz(crossword, numbered, ", \"author\": {}"),
         "\"author\" is not a text"},
        {"blocks only",
         "{\"kind\": [\"http://ipuz.org/crossword#1\"], \"dimensions\": {\"width\": 3, "
         "\"height\": 3}, \"puzzle\": [[\"#\", \"#\", \"#\"], [\"#\", \"#\", \"#\"], [\"#\", "
         "\"#\", "
         "\"#\"]], \"solution\": [[\"#\", \"#\", \"#\"], [\"#\", \"#\", \"#\"], [\"#\", \"#\", "
         "\"#\"]], \"clues\": {\"Across\": [], \"Down\": []}}",
         "no word to solve"},
        {"blocks only, as a .puz", make_puz({"###", "###", "###"}, {}), "no word to solve"},
    };
    expect_errors(refused);

    // Read as the format means them.
    std::string at_most = ipuz(crossword, "[[1, 2, 3], [4, 0, 0], [999, 0, 0]]");
    at_most.replace(at_most.find("[5, "), 4, "[999, ");
    const PuzzleFile largest = read_puzzle(at_most);
    ASSERT_TRUE(largest.ok()) << largest.error;
    EXPECT_EQ(largest.puzzle.across[2].number, 999);
    const PuzzleFile cryptic =
        read_puzzle(ipuz("http://ipuz.org/crossword/crypticcrossword#1", numbered));
    EXPECT_TRUE(cryptic.ok()) << cryptic.error;
    const PuzzleFile year = read_puzzle(ipuz(crossword, numbered, ", \"title\": 2026"));
    ASSERT_TRUE(year.ok()) << year.error;
    EXPECT_EQ(year.puzzle.title, "2026");

    // Markup in a .puz clue is read as in an .ipuz one: one text, one save.
    const PuzzleFile puz =
        read_puzzle(make_puz({"CAT", "ARE", "TEN"}, {"<i>Pet</i>", "Feline", "Rare &amp; odd",
                                                     "Ten", "Exist", "<b>Ten</b>"}));
    const PuzzleFile twin = read_puzzle(
        "{\"kind\": [\"http://ipuz.org/crossword#1\"], \"title\": \"Title\", \"author\": "
        "\"Author\", \"copyright\": \"Copyright\", \"dimensions\": {\"width\": 3, \"height\": 3}, "
        "\"puzzle\": " +
        numbered +
        ", \"solution\": [[\"C\", \"A\", \"T\"], [\"A\", \"R\", \"E\"], [\"T\", \"E\", \"N\"]], "
        "\"clues\": {\"Across\": [[1, \"<i>Pet</i>\"], [4, \"Exist\"], [5, \"Ten\"]], \"Down\": "
        "[[1, \"Feline\"], [2, \"Rare &amp; odd\"], [3, \"<b>Ten</b>\"]]}}");
    ASSERT_TRUE(puz.ok()) << puz.error;
    ASSERT_TRUE(twin.ok()) << twin.error;
    EXPECT_EQ(puz.puzzle.across[0].clue, "Pet");
    EXPECT_EQ(puz.puzzle.down[1].clue, "Rare & odd");
    EXPECT_EQ(describe_json(puz.puzzle), describe_json(twin.puzzle));
}

TEST(HostileFiles, FilesTooLargeUnreadableOrOfNoFormat) {
    testing::ScopedTempDir dir;
    // 100 MB, most of it a hole: refused from its size, not read through.
    {
        std::ofstream big("big.puz", std::ios::binary);
        big << fixture("cat-3x3.puz");
    }
    std::filesystem::resize_file("big.puz", 100u << 20);
    const PuzzleFile big = read_puzzle_file(testing::system_files(), "big.puz");
    expect_one_line_error(big, "100 MB");
    EXPECT_NE(big.error.find("larger than any crossword"), std::string::npos) << big.error;

    std::filesystem::create_directory("folder.puz");
    const std::vector<std::pair<std::string, std::string>> cases = {
        // In the file system's own words (Windows' on Windows).
        {"missing.puz", "cannot open it: " + testing::system_files().describe(ENOENT)},
        {"folder.puz", "cannot open it: " + testing::system_files().describe(EISDIR)},
    };
    for (const auto& [path, error] : cases) {
        const PuzzleFile file = read_puzzle_file(testing::system_files(), path);
        EXPECT_EQ(file.error, error) << path;
    }
    for (const std::string& bytes : {std::string(), std::string("hello"), std::string(20, '\0'),
                                     std::string("ACROSS&DOWN") + '\0'}) {
        expect_one_line_error(read_puzzle(bytes), "\"" + bytes + "\"");
    }
    // A file exactly at the limit is read (and here found to be no crossword).
    std::string at_limit(max_file_size, ' ');
    EXPECT_EQ(read_puzzle(at_limit).error.find("larger"), std::string::npos);
    at_limit += ' ';
    EXPECT_NE(read_puzzle(at_limit).error.find("larger"), std::string::npos);
    // Read from a file, the fixtures read as from their bytes.
    EXPECT_EQ(describe_json(
                  read_puzzle_file(testing::system_files(), fixture_path("grid-21x21.puz")).puzzle),
              describe_json(read_fixture("grid-21x21.puz").puzzle));
}

TEST(Text, PlainTextFromHtml) {
    const std::pair<const char*, const char*> cases[] = {
        {"<i>Hamlet</i> setting", "Hamlet setting"},
        {"Fish &amp; chips", "Fish & chips"},
        {"Caf&eacute; &#233;t&#xE9; &#xe9;", "Café été é"},
        {"&ldquo;Quote&rdquo; &mdash; &hellip;", "\u201cQuote\u201d \u2014 \u2026"},
        {"one<br/>two<BR>three", "one two three"},
        {"<span class=\"x\">styled</span>", "styled"},
        {"a < b and c > d", "a < b and c > d"},
        {"AT&T &unknown; &#0; &#xD800; &", "AT&T &unknown; &#0; &#xD800; &"},
        {"<!-- note -->kept", "kept"},
        {"unclosed <b tag", "unclosed <b tag"},
        {"&lt;i&gt; stays text", "<i> stays text"},
        {"&nbsp;", "\u00a0"},
    };
    for (const auto& [html, text] : cases) EXPECT_EQ(plain_text(html), text) << html;
}

TEST(Text, AnswersFoldToTheLettersTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "ABC"}, {"Élan", "ELAN"}, {"straße", "STRASSE"}, {"Æther", "AETHER"},
        {"Øre", "ORE"}, {"Ÿ", "Y"},       {"œuvre", "OEUVRE"},   {"Łódź", "LODZ"},
        {"3D", "3D"},   {"Ω", "Ω"},       {"a×b", "A×B"},        {"", ""},
    };
    for (const auto& [answer, folded] : cases) EXPECT_EQ(fold_answer(answer), folded) << answer;
    EXPECT_TRUE(typable("ELAN"));
    EXPECT_FALSE(typable("3D"));
    EXPECT_FALSE(typable("Ω"));
    EXPECT_FALSE(typable(""));
}

TEST(Text, Utf8IsCheckedAndLatin1Converted) {
    const std::pair<std::string, size_t> bad[] = {
        {"ab\xff", 2},           {"\xc0\xaf", 0}, {"\xe0\x80\xaf", 0}, {"\xed\xa0\x80", 0},
        {"\xf4\x90\x80\x80", 0}, {"ok\xc3", 2},   {"\xe2\x82", 0},     {"x\x80", 1},
    };
    for (const auto& [text, at] : bad) {
        size_t where = 99;
        EXPECT_FALSE(valid_utf8(text, &where)) << text;
        EXPECT_EQ(where, at) << text;
    }
    for (const char* good : {"", "plain", "é", "€", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(valid_utf8(good)) << good;
    EXPECT_EQ(latin1_to_utf8("caf\xe9 \xa9\xff"), "café ©ÿ");
    // The bytes publishers write from the Windows code page; its unused
    // places stay control characters.
    EXPECT_EQ(latin1_to_utf8("\x93Quoted\x94 \x97 it\x92s \x80"
                             "5\x85"),
              "\u201cQuoted\u201d \u2014 it\u2019s \u20ac5\u2026");
    EXPECT_EQ(latin1_to_utf8("\x81\x9d"), "\u0081\u009d");
}

}  // namespace
}  // namespace tavik::puzzle
