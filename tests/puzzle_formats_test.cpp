// The .jpz (plain and zipped), .xd and <ACROSS PUZZLE> text readers: one
// small puzzle in each (a rebus square, a circle, markup), and hostile
// files of each format, every one of which must give one line saying what
// is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "puzzle/json_number.h"
#include "puzzle/puzzle.h"
#include "puzzle/text.h"

namespace tavik::puzzle {
namespace {

const std::string xd =
    "Title: Cat\nAuthor: Ann Example\nCopyright: 2026 Example Press\nSpecial: circle\n"
    "Rebus: 1=AB\n\n\nC1T\nARe\nTEN\n\n\nA1. Pet ~ CABT\nA4. {/Exist/} ~ ARE\nA5. Ten ~ TEN\n\n"
    "D1. Feline ~ CAT\nD2. Rare ~ ABRE\nD3. Ten ~ TEN\n\n\nSome notes\n";

const std::string text =
    "<ACROSS PUZZLE V2>\n<TITLE>\n Cat\n<AUTHOR>\n Ann Example\n<COPYRIGHT>\n 2026 Example "
    "Press\n<SIZE>\n 3x3\n<GRID>\n C1T\n ARe\n TEN\n<REBUS>\n MARK;\n 1:AB:A\n<ACROSS>\n Pet\n "
    "<i>Exist</i>\n Ten\n<DOWN>\n Feline\n Rare\n Ten\n<NOTEPAD>\nSome notes\n";

const std::string jpz =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<crossword-compiler xmlns=\"http://crossword.info/xml/crossword-compiler\">"
    "<rectangular-puzzle xmlns=\"http://crossword.info/xml/rectangular-puzzle\">"
    "<metadata><title>Cat</title><creator>Ann Example</creator><copyright>2026 Example "
    "Press</copyright><description>Some notes</description></metadata>"
    "<crossword><grid width=\"3\" height=\"3\">"
    "<cell x=\"1\" y=\"1\" solution=\"C\" number=\"1\"/><cell x=\"2\" y=\"1\" solution=\"AB\" "
    "number=\"2\"/><cell x=\"3\" y=\"1\" solution=\"T\" number=\"3\"/>"
    "<cell x=\"1\" y=\"2\" solution=\"A\" number=\"4\"/><cell x=\"2\" y=\"2\" solution=\"R\"/>"
    "<cell x=\"3\" y=\"2\" solution=\"E\" background-shape=\"circle\"/>"
    "<cell x=\"1\" y=\"3\" solution=\"T\" number=\"5\"/><cell x=\"2\" y=\"3\" solution=\"E\"/>"
    "<cell x=\"3\" y=\"3\" solution=\"N\"/></grid>"
    "<clues><title><b>Across</b></title><clue number=\"1\">Pet</clue><clue "
    "number=\"4\"><i>Exist</i></clue><clue number=\"5\">Ten</clue></clues>"
    "<clues><title><b>Down</b></title><clue number=\"1\">Feline</clue><clue "
    "number=\"2\">Rare</clue><clue number=\"3\">Ten</clue></clues>"
    "</crossword></rectangular-puzzle></crossword-compiler>\n";

std::string hostile_file(const std::string& name) {
    const std::optional<std::string> bytes =
        testing::read_file(std::string(TAVIK_SOURCE_DIR) + "/tests/data/hostile/" + name);
    if (!bytes) ADD_FAILURE() << "no file " << name;
    return bytes.value_or("");
}

std::string changed(std::string bytes, const std::string& from, const std::string& to) {
    const size_t at = bytes.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "no " << from;
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

void expect_one_line_error(const PuzzleFile& file, const std::string& what,
                           const std::string& words) {
    EXPECT_FALSE(file.ok()) << what;
    for (const char c : file.error)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << what << ": " << file.error;
    EXPECT_TRUE(valid_utf8(file.error)) << what;
    EXPECT_NE(file.error.find(words), std::string::npos)
        << what << ": \"" << file.error << "\" lacks \"" << words << "\"";
}

TEST(PuzzleFormats, OnePuzzleInEachFormatDescribesTheSame) {
    const PuzzleFile first = read_puzzle(xd);
    ASSERT_TRUE(first.ok()) << first.error;
    const Puzzle& p = first.puzzle;
    EXPECT_EQ(p.at(1, 2).answer, "AB");
    EXPECT_TRUE(p.at(2, 3).circled);
    EXPECT_EQ(p.across[1].clue, "Exist");
    EXPECT_EQ(p.notes, "Some notes");
    // The same in Windows' Western code page: "Café" in the title.
    std::string latin1 = changed(text, "Cat\n", "Caf\xe9\n");
    std::string utf8 = changed(xd, "Cat\n", "Caf\xc3\xa9\n");
    for (const auto& [what, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"text", text},
             {"jpz", jpz},
             {"jpz with CR LF",
              [] {
                  std::string crlf;
                  for (const char c : jpz) crlf += c == '\n' ? "\r\n" : std::string(1, c);
                  return crlf;
              }()},
             {"xd with a BOM", "\xEF\xBB\xBF" + xd}}) {
        const PuzzleFile file = read_puzzle(bytes);
        ASSERT_TRUE(file.ok()) << what << ": " << file.error;
        EXPECT_EQ(describe_json(file.puzzle), describe_json(p)) << what;
    }
    // Bytes that are no UTF-8 in a .jpz said to be UTF-8 are read as '?'.
    const PuzzleFile bad_bytes = read_puzzle(changed(jpz, "<title>Cat", "<title>C\xff\xfet"));
    ASSERT_TRUE(bad_bytes.ok()) << bad_bytes.error;
    EXPECT_EQ(bad_bytes.puzzle.title, "C??t");
    const PuzzleFile cafe_latin1 = read_puzzle(latin1), cafe_utf8 = read_puzzle(utf8);
    ASSERT_TRUE(cafe_latin1.ok()) << cafe_latin1.error;
    ASSERT_TRUE(cafe_utf8.ok()) << cafe_utf8.error;
    EXPECT_EQ(cafe_latin1.puzzle.title, "Caf\xc3\xa9");
    EXPECT_EQ(save_name(cafe_latin1.puzzle), save_name(cafe_utf8.puzzle));
}

// The fixtures of tests/data/puzzles/ written in every format (by
// tests/puzzles/fixtures.mjs): NAME.puz, NAME.ipuz, NAME.jpz,
// NAME.zipped.jpz, NAME.xd and NAME.txt are one puzzle, described alike,
// with one save.
TEST(PuzzleFormats, EveryFixtureInEveryFormatDescribesTheSameAndSharesItsSave) {
    const std::string dir = std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/";
    const std::vector<std::string> formats = {".puz", ".ipuz",       ".jpz",
                                              ".xd",  ".zipped.jpz", ".txt"};
    for (const char* name : {"cat-3x3", "heart-5x5", "grid-13x13", "grid-15x15", "grid-21x21",
                             "grid-25x25", "rect-7x11"}) {
        std::string first;
        for (const std::string& format : formats) {
            SCOPED_TRACE(name + format);
            const std::optional<std::string> bytes = testing::read_file(dir + name + format);
            ASSERT_TRUE(bytes);
            const PuzzleFile file = read_puzzle(*bytes);
            ASSERT_TRUE(file.ok()) << file.error;
            const std::string described = describe_json(file.puzzle);
            if (first.empty()) first = described;
            EXPECT_EQ(described, first);
        }
    }
}

// The page's cJSON converts numbers with the readers' own routine: whole
// numbers exact (the readers take only those), others near the C library's.
TEST(PuzzleFormats, JsonNumbersAreWholeWhereTheyAreWhole) {
    const struct {
        const char* text;
        size_t length;  // what the number takes
        bool whole;
    } cases[] = {
        {"0", 1, true},
        {"-0", 2, true},
        {"25", 2, true},
        {"999999999", 9, true},
        {"123456789012345", 15, true},
        {"3.0", 3, true},
        {"3.000000", 8, true},
        {"1e2", 3, true},
        {"2.5E+1", 6, true},
        {"-7", 2, true},
        {"2.5", 3, false},
        {"0.1", 3, false},
        {"1e-2", 4, false},
        {"1e400", 5, false},
        {"12345678901234567890123", 23, true},
        {"1e999999999", 11, false},
        {"5e-999999", 9, true},  // 0
        {"7,", 1, true},
        {"8 ]", 1, true},
        {"-", 0, false},
        {"e5", 0, false},
    };
    for (const auto& c : cases) {
        char* end = nullptr;
        const double ours = tavik_json_number(c.text, &end);
        EXPECT_EQ(size_t(end - c.text), c.length) << c.text;
        if (c.length == 0) continue;
        const double theirs = std::strtod(std::string(c.text, c.length).c_str(), nullptr);
        EXPECT_EQ(std::isfinite(ours) && ours == std::trunc(ours), c.whole) << c.text;
        if (c.whole && std::fabs(theirs) < 1e15) {
            EXPECT_EQ(ours, theirs) << c.text;
        } else if (std::isfinite(theirs) && theirs != 0) {
            EXPECT_NEAR(ours / theirs, 1.0, 1e-12) << c.text;
        }
    }
}

TEST(PuzzleFormats, HostileFilesOfEachFormatGiveOneLine) {
    // 100,000 elements deep, and entities that would expand a billion times.
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "<i>";
    const std::string deep =
        changed(jpz, "<clue number=\"1\">Pet</clue>", "<clue number=\"1\">" + nested + "</clue>");
    std::string laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE crossword-compiler [\n"
        "<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + [&] {
            std::string ten;
            for (int k = 0; k < 10; ++k)
                ten += "&lol" + (i > 1 ? std::to_string(i - 1) : std::string()) + ";";
            return ten;
        }() + "\">\n";
    laughs += "]>\n" + changed(jpz.substr(jpz.find('\n') + 1), "<title>Cat</title>",
                               "<title>&lol9;</title>");
    const struct {
        std::string what, bytes, error;
    } cases[] = {
        {"jpz cut short", jpz.substr(0, jpz.size() / 2), "not valid XML"},
        {"jpz nested 100,000 deep, unclosed", deep, "not valid XML"},
        {"jpz with a billion laughs", laughs, ""},
        {"jpz 26 wide", changed(jpz, "width=\"3\"", "width=\"26\""), "26 x 3; the largest"},
        {"jpz with a square left out", changed(jpz, "<cell x=\"3\" y=\"3\" solution=\"N\"/>", ""),
         "lacks the square at row 3, column 3"},
        {"jpz with a cell outside", changed(jpz, "x=\"3\" y=\"3\"", "x=\"4\" y=\"3\""),
         "outside the 3 x 3 grid"},
        {"jpz with a square twice", changed(jpz, "x=\"3\" y=\"3\"", "x=\"2\" y=\"3\""),
         "row 3, column 2 twice"},
        {"jpz of another kind",
         changed(changed(jpz, "<crossword>", "<acrostic>"), "</crossword>", "</acrostic>"),
         "of another kind"},
        {"jpz with one list of clues",
         [] {
             const size_t down = jpz.find("<clues><title><b>Down");
             return std::string(jpz).erase(down, jpz.find("</clues>", down) + 8 - down);
         }(),
         "not two lists of clues"},
        {"jpz with a clue too few", changed(jpz, "<clue number=\"3\">Ten</clue>", ""),
         "2 down clues but 3 down words"},
        {"jpz answer not typable", changed(jpz, "solution=\"R\"", "solution=\"7\""),
         "\"7\", cannot be typed"},
        {"other XML", "<?xml version=\"1.0\"?><svg/>", "no crossword-compiler document"},
        {"zip bomb, said", hostile_file("bomb-declared.zip"), "larger than any crossword"},
        {"zip bomb, hidden", hostile_file("bomb-hidden.zip"), "zip archive"},
        {"zip with a wrong CRC", hostile_file("crc.zip"), "is damaged"},
        {"zip, encrypted", hostile_file("encrypted.zip"), "encrypted"},
        {"zip of a folder", hostile_file("folder.zip"), "holds no file"},
        {"zip of a text", hostile_file("text.zip"), "holds no .jpz file"},
        {"zip cut short", hostile_file("crc.zip").substr(0, 300), "zip archive"},
        {"xd ragged", changed(xd, "ARe\n", "ARe#\n"), "row 2 of the .xd grid is not 3 squares"},
        {"xd 26 wide", changed(xd, "C1T\n", "C1T" + std::string(23, 'A') + "\n"), "26 x 3"},
        {"xd rebus unknown", changed(xd, "Rebus: 1=AB", "Rebus: 2=AB"), "\"1\", cannot be typed"},
        {"xd rebus header bad", changed(xd, "Rebus: 1=AB", "Rebus: 1AB"), "not KEY=ANSWER"},
        {"xd without clues", xd.substr(0, xd.find("A1.")), "0 across clues but 3"},
        {"xd without grid", "Title: x\n", "no grid"},
        {"text with a row too many", changed(text, " 3x3", " 3x4"), "holds 3 rows, <SIZE> says 4"},
        {"text ragged", changed(text, " ARe\n", " AR\n"), "row 2 of the <GRID> is not 3"},
        {"text size bad", changed(text, " 3x3", " three"), "WIDTHxHEIGHT"},
        {"text 26 wide", changed(text, " 3x3", " 26x3"), "26 x 3"},
        {"text rebus bad", changed(text, " 1:AB:A", " 1AB"), "not KEY:ANSWER:LETTER"},
        {"text a clue too many", changed(text, " Ten\n<DOWN>", " Ten\n More\n<DOWN>"),
         "4 across clues but 3"},
        {"text section twice", changed(text, "<NOTEPAD>", "<TITLE>"), "<TITLE> is there twice"},
    };
    for (const auto& c : cases) {
        const PuzzleFile file = read_puzzle(c.bytes);
        if (c.error.empty()) {
            // Read or refused, but never expanded: a title of nine "&lol" is
            // what a file's own entities stay.
            if (file.ok()) {
                EXPECT_LT(file.puzzle.title.size(), 100u) << c.what;
            }
            continue;
        }
        expect_one_line_error(file, c.what, c.error);
    }
    // Nested as deep, but whole: walked without recursion.
    std::string closed;
    for (int i = 0; i < 100000; ++i) closed += "</i>";
    const PuzzleFile deep_but_whole =
        read_puzzle(changed(jpz, "<clue number=\"1\">Pet</clue>",
                            "<clue number=\"1\">" + nested + "Pet" + closed + "</clue>"));
    ASSERT_TRUE(deep_but_whole.ok()) << deep_but_whole.error;
    EXPECT_EQ(deep_but_whole.puzzle.across[0].clue, "Pet");

    // Every truncation of the plain .jpz is refused; of the text
    // formats, every one that cuts into the grid or the clues.
    for (size_t size = 0; size < jpz.find("</crossword-compiler>"); size += 7)
        EXPECT_FALSE(read_puzzle(jpz.substr(0, size)).ok()) << size;
    for (const auto& [whole, last_clue] :
         {std::pair{&xd, xd.find("D3.")}, std::pair{&text, text.find(" Ten\n<NOTEPAD>")}}) {
        for (size_t size = 0; size < last_clue; ++size) {
            const PuzzleFile file = read_puzzle(whole->substr(0, size));
            EXPECT_FALSE(file.ok()) << size << " bytes of " << whole->substr(0, 12);
        }
    }
}

}  // namespace
}  // namespace tavik::puzzle
