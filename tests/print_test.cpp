// The printed page, read back as a reader of the PDF sees it: its pages
// rendered by pdftoppm, its words and where they stand by pdftotext. The
// grid is checked against the puzzle itself (blocks, squares, circles,
// numbers, letters), never against a stored picture.
#include "print/print.h"

#include <gtest/gtest.h>
#include <png.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/replay/replay.h"
#include "file_helpers.h"
#include "harness.h"
#include "print/typesetter.h"
#include "puzzle/files/puzzle_files.h"
#include "puzzle/puzzle.h"
#include "puzzle_fixtures.h"
#include "system_files.h"

namespace tavik {
namespace {

using print::Fill;
using print::Paper;

constexpr int dpi = 150;
constexpr double px_per_pt = dpi / 72.0;

std::string fixture(const std::string& name) {
    return std::string(TAVIK_SOURCE_DIR) + "/tests/data/puzzles/" + name;
}

puzzle::Puzzle read_fixture(const std::string& name) {
    puzzle::PuzzleFile file = puzzle::read_puzzle_file(testing::system_files(), fixture(name));
    EXPECT_TRUE(file.ok()) << name << ": " << file.error;
    return file.puzzle;
}

// Runs a poppler tool; false when it failed.
bool run(const std::string& command) {
    const int status = std::system((command + " 2>tool-errors.txt").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A rendered page in grey, 0 black to 255 white.
struct Gray {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // The darkest pixel within `r` of (x, y).
    int darkest(double x, double y, int r) const {
        int least = 255;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                least = std::min(least, at(int(std::lround(x)) + dx, int(std::lround(y)) + dy));
        return least;
    }
    // The mean of the pixels within `r` of (x, y).
    double mean(double x, double y, int r) const {
        double sum = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                sum += at(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
        return sum / ((2 * r + 1) * (2 * r + 1));
    }
};

Gray render(const std::string& pdf, int page) {
    Gray gray;
    const std::string base = "page" + std::to_string(page);
    if (!run("pdftoppm -r " + std::to_string(dpi) + " -gray -png -f " + std::to_string(page) +
             " -l " + std::to_string(page) + " -singlefile " + pdf + " " + base)) {
        ADD_FAILURE() << "pdftoppm could not render page " << page << " of " << pdf;
        return gray;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string png = base + ".png";
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        ADD_FAILURE() << "cannot read " << png;
        return gray;
    }
    image.format = PNG_FORMAT_GRAY;
    gray.width = int(image.width);
    gray.height = int(image.height);
    gray.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, gray.pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot read " << png;
        gray = {};
    }
    return gray;
}

// A word as pdftotext finds it, its box in points from the page's top left.
struct Word {
    double x1, y1, x2, y2;
    std::string text;
};

std::string unescaped(std::string text) {
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
            text.replace(at, entity.size(), c), at += c.size();
    }
    return text;
}

std::vector<Word> words_of(const std::string& pdf, int page) {
    std::vector<Word> words;
    const std::string out = "words" + std::to_string(page) + ".html";
    if (!run("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
             pdf + " " + out)) {
        ADD_FAILURE() << "pdftotext -bbox failed on " << pdf;
        return words;
    }
    const std::string html = testing::read_file(out).value_or("");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back(
            {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), unescaped(m[5])});
    }
    return words;
}

// The document's text in the order it was drawn, each run of white space
// one space.
std::string text_of(const std::string& pdf) {
    if (!run("pdftotext -raw -enc UTF-8 " + pdf + " text.txt")) {
        ADD_FAILURE() << "pdftotext failed on " << pdf;
        return "";
    }
    std::string text;
    for (const char c : testing::read_file("text.txt").value_or("")) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (space && (text.empty() || text.back() == ' ')) continue;
        text += space ? ' ' : c;
    }
    return text;
}

int page_count(const std::string& pdf) {
    if (!run("pdfinfo " + pdf + " >info.txt")) return 0;
    std::smatch m;
    const std::string info = testing::read_file("info.txt").value_or("");
    return std::regex_search(info, m, std::regex(R"(Pages:\s+([0-9]+))")) ? std::stoi(m[1]) : 0;
}

// The grid's outer frame as it stands on the page, found as the lines of
// the page that are long and dark (text makes no such lines), in points
// at the middle of the frame's lines.
struct Frame {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool found = false;
};

Frame find_frame(const Gray& gray) {
    const int long_run = int(96 * px_per_pt);
    const auto longest = [&](bool across, int k, int& from) {
        int best = 0, run = 0;
        const int n = across ? gray.width : gray.height;
        for (int i = 0; i < n; ++i) {
            const bool dark = (across ? gray.at(i, k) : gray.at(k, i)) < 100;
            run = dark ? run + 1 : 0;
            if (run > best) best = run, from = i - run + 1;
        }
        return best;
    };
    // The first and last rows (or columns) with a long dark line, each
    // taken at the middle of the line's thickness.
    const auto edges = [&](bool across, double& first, double& last) {
        std::vector<int> lines;
        int from = 0;
        for (int k = 0; k < (across ? gray.height : gray.width); ++k)
            if (longest(across, k, from) >= long_run) lines.push_back(k);
        if (lines.empty()) return false;
        size_t a = 0, b = lines.size() - 1;
        while (a + 1 < lines.size() && lines[a + 1] == lines[a] + 1) ++a;
        while (b > 0 && lines[b - 1] == lines[b] - 1) --b;
        first = (lines.front() + lines[a]) / 2.0 + 0.5;
        last = (lines[b] + lines.back()) / 2.0 + 0.5;
        return true;
    };
    Frame frame;
    frame.found = edges(true, frame.top, frame.bottom) && edges(false, frame.left, frame.right);
    frame.left /= px_per_pt, frame.right /= px_per_pt;
    frame.top /= px_per_pt, frame.bottom /= px_per_pt;
    return frame;
}

struct Square {
    int row, column;
    auto operator<=>(const Square&) const = default;
};

// Checks page 1 of a print of `p` against the puzzle: the frame's shape,
// every square's shade, the circles (a blank print only: letters could
// cross where the test looks), the numbers where the grid numbers its
// words, and the letters in their squares: `letters` (row, column) ->
// text, nothing elsewhere.
void expect_grid(const std::string& pdf, const puzzle::Puzzle& p,
                 const std::map<Square, std::string>& letters, bool blank) {
    SCOPED_TRACE(pdf);
    const Gray gray = render(pdf, 1);
    ASSERT_GT(gray.width, 0);
    const Frame frame = find_frame(gray);
    ASSERT_TRUE(frame.found) << "no grid on the page";
    const double cell = (frame.right - frame.left) / p.width;
    ASSERT_NEAR((frame.bottom - frame.top) / p.height, cell, 0.5) << "the squares are not square";

    const int r = std::max(1, int(cell * px_per_pt * 0.05));
    for (int row = 1; row <= p.height; ++row) {
        for (int column = 1; column <= p.width; ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            const puzzle::GridSquare& square = p.at(row, column);
            const double cx = (frame.left + cell * (column - 0.5)) * px_per_pt;
            const double cy = (frame.top + cell * (row - 0.5)) * px_per_pt;
            // Right of where the numbers end, between them and the letter.
            const double inside =
                gray.mean(cx + cell * px_per_pt * 0.35, cy - cell * px_per_pt * 0.14, r);
            if (square.block) {
                EXPECT_LT(inside, 40) << "a block is not dark";
                continue;
            }
            // A given square is a light grey, any other white.
            EXPECT_GT(inside, 200) << "a square is not light";
            if (square.given) {
                EXPECT_LT(inside, 235) << "a given square is not grey";
            } else {
                EXPECT_GT(inside, 245) << "a square is not white";
            }
            if (!blank) continue;
            const double d = cell * px_per_pt * 0.325;  // where the circle crosses the diagonals
            const int ink =
                std::min(gray.darkest(cx - d, cy + d, 2), gray.darkest(cx + d, cy + d, 2));
            // Against the square's own shade (a given square is grey).
            if (square.circled) {
                EXPECT_LT(ink, inside - 50) << "no circle";
            } else {
                EXPECT_GE(ink, inside - 15) << "a circle where there is none";
            }
        }
    }

    std::set<std::tuple<int, int, int>> numbers, expected_numbers;
    for (const puzzle::NumberedSquare& n : puzzle::numbered_squares(p))
        expected_numbers.insert({n.row, n.column, n.number});
    std::map<Square, std::string> seen;
    for (const Word& word : words_of(pdf, 1)) {
        const double mx = (word.x1 + word.x2) / 2, my = (word.y1 + word.y2) / 2;
        if (mx < frame.left || mx > frame.right || my < frame.top || my > frame.bottom) continue;
        const int column = int((mx - frame.left) / cell) + 1,
                  row = int((my - frame.top) / cell) + 1;
        const double left = frame.left + cell * (column - 1), top = frame.top + cell * (row - 1);
        if (std::all_of(word.text.begin(), word.text.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
            EXPECT_LT(word.x1 - left, cell * 0.25) << word.text << " is not at its square's left";
            EXPECT_LT(word.y2 - top, cell * 0.5) << word.text << " is not at its square's top";
            numbers.insert({row, column, std::stoi(word.text)});
        } else {
            EXPECT_TRUE(seen.emplace(Square{row, column}, word.text).second)
                << "two words in row " << row << " column " << column;
        }
    }
    EXPECT_EQ(numbers, expected_numbers);
    EXPECT_EQ(seen, letters);
}

// The squares a print shows whatever the fill: those the puzzle gives.
std::map<Square, std::string> given_letters(const puzzle::Puzzle& p) {
    std::map<Square, std::string> given;
    for (int row = 1; row <= p.height; ++row)
        for (int column = 1; column <= p.width; ++column)
            if (p.at(row, column).given) given[{row, column}] = p.at(row, column).answer;
    return given;
}

// Every clue is in the text, with its number, Across before Down, each in
// the order of its numbers, after the title, author and copyright.
void expect_clues(const std::string& pdf, const puzzle::Puzzle& p) {
    SCOPED_TRACE(pdf);
    const std::string text = text_of(pdf);
    const auto printed = [](const std::string& s) { return print::printed_text(s); };
    size_t at = 0;
    for (const std::string* part : {&p.title, &p.author, &p.copyright}) {
        if (part->empty()) continue;
        at = text.find(printed(*part), at);
        ASSERT_NE(at, std::string::npos) << "no " << *part << " in: " << text;
    }
    for (const auto* entries : {&p.across, &p.down}) {
        at = text.find(entries == &p.across ? "Across " : "Down ", at);
        ASSERT_NE(at, std::string::npos) << "no heading in: " << text;
        for (const puzzle::Entry& entry : *entries) {
            const std::string clue = std::to_string(entry.number) + " " + printed(entry.clue);
            const size_t found = text.find(clue, at);
            ASSERT_NE(found, std::string::npos)
                << "no \"" << clue << "\" after " << text.substr(at, 80);
            at = found + clue.size();
        }
    }
}

// Nothing is printed outside the margins.
void expect_within_margins(const std::string& pdf, int pages, Paper paper) {
    const print::PageSize size = print::page_size(paper);
    for (int page = 1; page <= pages; ++page) {
        for (const Word& word : words_of(pdf, page)) {
            EXPECT_GE(word.x1, 35) << word.text;
            EXPECT_GE(word.y1, 35) << word.text;
            EXPECT_LE(word.x2, size.width - 35) << word.text << " on page " << page;
            EXPECT_LE(word.y2, size.height - 35) << word.text << " on page " << page;
        }
    }
}

std::string write_print(const puzzle::Puzzle& p, const Fill& fill, const std::string& name,
                        Paper paper = Paper::a4) {
    const print::PrintedPuzzle printed = print::print_puzzle(p, fill, {paper});
    EXPECT_TRUE(printed.ok()) << printed.error;
    EXPECT_EQ(printed.pdf.rfind("%PDF-", 0), 0u);
    testing::write_file(name, printed.pdf);
    EXPECT_EQ(page_count(name), printed.pages);
    return name;
}

// A fill of each square's answer (a rebus whole), "X" where it is not known.
Fill answers_of(const puzzle::Puzzle& p, std::map<Square, std::string>& shown) {
    Fill fill(p.squares.size());
    for (int row = 1; row <= p.height; ++row) {
        for (int column = 1; column <= p.width; ++column) {
            const puzzle::GridSquare& square = p.at(row, column);
            if (square.block) continue;
            std::string& text = fill[size_t((row - 1) * p.width + column - 1)];
            text = square.answer.empty() ? "X" : square.answer;
            shown[{row, column}] = square.given ? square.answer : text;
        }
    }
    return fill;
}

TEST(PrintedPuzzle, ShowsEachFixtureAsItsDescriptionSays) {
    testing::ScopedTempDir dir;
    struct Case {
        const char* file;
        Paper paper;
    } const cases[] = {
        {"cat-3x3.puz", Paper::a4},    {"heart-5x5.ipuz", Paper::letter},
        {"forms-5x5.ipuz", Paper::a4}, {"locked-5x5.puz", Paper::a4},
        {"rect-7x11.puz", Paper::a4},  {"rect-11x7.ipuz", Paper::letter},
        {"grid-15x15.puz", Paper::a4}, {"grid-15x15.ipuz", Paper::letter},
        {"grid-21x21.puz", Paper::a4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const puzzle::Puzzle p = read_fixture(c.file);
        const std::string blank = write_print(p, {}, "blank.pdf", c.paper);
        expect_grid(blank, p, given_letters(p), true);
        expect_clues(blank, p);
        // A small puzzle's clues all go on its one page.
        if (p.width <= 15) {
            EXPECT_EQ(page_count(blank), 1);
        }
        expect_within_margins(blank, page_count(blank), c.paper);

        std::map<Square, std::string> shown;
        const std::string filled = write_print(p, answers_of(p, shown), "filled.pdf", c.paper);
        expect_grid(filled, p, shown, false);
    }
}

TEST(PrintedPuzzle, SizesAndPapersAsAsked) {
    testing::ScopedTempDir dir;
    const puzzle::Puzzle p = read_fixture("cat-3x3.puz");
    for (const auto& [paper, width, height] :
         {std::tuple{Paper::a4, 595.276, 841.89}, std::tuple{Paper::letter, 612.0, 792.0}}) {
        write_print(p, {}, "paper.pdf", paper);
        ASSERT_TRUE(run("pdfinfo paper.pdf >info.txt"));
        std::smatch m;
        const std::string info = testing::read_file("info.txt").value_or("");
        ASSERT_TRUE(
            std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+))")));
        EXPECT_NEAR(std::stod(m[1]), width, 0.01);
        EXPECT_NEAR(std::stod(m[2]), height, 0.01);
    }
    EXPECT_EQ(print::paper_named("A4"), Paper::a4);
    EXPECT_EQ(print::paper_named("Letter"), Paper::letter);
    EXPECT_EQ(print::paper_named("legal"), std::nullopt);
}

TEST(PrintedPuzzle, LongCluesOfTheLargestGridGoOnASecondPage) {
    testing::ScopedTempDir dir;
    puzzle::Puzzle p = read_fixture("grid-25x25.puz");
    int k = 0;
    for (auto* entries : {&p.across, &p.down})
        for (puzzle::Entry& entry : *entries)
            if (k++ % 3 == 0)
                entry.clue +=
                    ", which the setter wrote out at length so that it runs over "
                    "several lines of its column";
    for (const Paper paper : {Paper::a4, Paper::letter}) {
        const std::string pdf = write_print(p, {}, "large.pdf", paper);
        EXPECT_EQ(page_count(pdf), 2);
        expect_grid(pdf, p, given_letters(p), true);
        expect_clues(pdf, p);
        expect_within_margins(pdf, 2, paper);
        // The second page carries clues, and no grid.
        EXPECT_FALSE(find_frame(render(pdf, 2)).found);
        EXPECT_FALSE(words_of(pdf, 2).empty());
    }
}

TEST(PrintedPuzzle, CluesTwoPagesCannotHoldGoOnFurtherPages) {
    testing::ScopedTempDir dir;
    // Every third clue of five lines and more, 266 clues in all.
    const puzzle::Puzzle p = testing::sized_puzzle(25, 25);
    const std::string pdf = write_print(p, {}, "longest.pdf");
    const int pages = page_count(pdf);
    EXPECT_GT(pages, 2);
    expect_clues(pdf, p);
    expect_within_margins(pdf, pages, Paper::a4);
}

TEST(PrintedPuzzle, TextTheFontLacksAndWordsLongerThanAColumn) {
    testing::ScopedTempDir dir;
    puzzle::Puzzle p = read_fixture("cat-3x3.puz");
    // U+0378 is no character at all, so no font has it; the others are in
    // the main font.
    p.title = "Caf\xc3\xa9 \xce\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d";
    p.across[0].clue = "Tab\there, line\nend, none \xcd\xb8 and a bad byte \xff.";
    const std::string word(90, 'W');
    p.down[0].clue = "Long " + word + " word";
    const std::string pdf = write_print(p, {}, "text.pdf");
    const std::string text = text_of(pdf);
    EXPECT_NE(text.find("Caf\xc3\xa9 \xce\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d"), std::string::npos)
        << text;
    EXPECT_NE(text.find("1 Tab here, line end, none ? and a bad byte ?."), std::string::npos)
        << text;
    // The long word is broken over lines, every letter kept, none past the
    // column's edge (nor the page's).
    std::string letters;
    for (const Word& w : words_of(pdf, 1)) {
        if (w.text.find_first_not_of('W') != std::string::npos) continue;
        letters += w.text;
        EXPECT_LE(w.x2 - w.x1, 130) << "a piece wider than a column";
    }
    EXPECT_EQ(letters, word);
    expect_within_margins(pdf, 1, Paper::a4);
}

TEST(PrintedPuzzle, RefusesAFillThatDoesNotMatchTheGrid) {
    const puzzle::Puzzle p = read_fixture("cat-3x3.puz");
    const print::PrintedPuzzle printed = print::print_puzzle(p, Fill(8, "A"));
    EXPECT_FALSE(printed.ok());
    EXPECT_TRUE(printed.pdf.empty());
    EXPECT_EQ(printed.error, "the fill has 8 texts for 9 squares");
}

TEST(PrintedText, BadBytesAreQuestionMarksAndWhiteSpaceOneSpace) {
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"\x80x", "?x"},               // a continuation byte alone
        {"x\xc3", "x?"},               // cut short at the end
        {"\xe2\x82x", "??x"},          // cut short before a letter
        {"\xc0\xaf", "??"},            // an overlong form
        {"\xed\xa0\x80", "???"},       // a surrogate
        {"\xf4\x90\x80\x80", "????"},  // beyond U+10FFFF
        {"\xff\xfe", "??"},
        {"  a\t\tb\r\n c \x7f", "a b c"},  // white space and controls
        {"a\xc2\x85"
         "b\xe2\x80\xa8",
         "a b"},  // the line ends beyond ASCII
    };
    for (const Case& c : cases) EXPECT_EQ(print::printed_text(c.in), c.out) << c.in;
}

// ---- tavik-replay --print ----------------------------------------------------

struct Replay {
    std::ostringstream out, err;
    int run(std::vector<std::string> args) { return replay::main(args, out, err); }
};

TEST(ReplayPrint, PrintsTheLettersTheScriptLeaves) {
    testing::ScopedTempDir dir;
    const puzzle::Puzzle p = read_fixture("cat-3x3.puz");
    {
        Replay r;
        ASSERT_EQ(r.run({"--print", "typed.pdf", "--puzzle", fixture("cat-3x3.puz"), "--out",
                         "shots", "x", "c", "<Right>", "a", "<Down>", "r"}),
                  0)
            << r.err.str();
        EXPECT_NE(r.out.str().find("ended: script"), std::string::npos);
        expect_grid("typed.pdf", p, {{{1, 1}, "C"}, {{1, 2}, "A"}, {{2, 2}, "R"}}, false);
        expect_clues("typed.pdf", p);
    }
    {
        Replay r;
        ASSERT_EQ(r.run({"--print", "blank.pdf", "--blank", "--paper", "letter", "--puzzle",
                         fixture("cat-3x3.puz"), "--out", "shots", "x", "c"}),
                  0)
            << r.err.str();
        expect_grid("blank.pdf", p, {}, true);
        expect_within_margins("blank.pdf", 1, Paper::letter);
    }
    {
        // With nothing to type, nothing runs: no shot, no lines, the grid empty.
        Replay r;
        ASSERT_EQ(r.run({"--print", "empty.pdf", "--out", "none"}), 0) << r.err.str();
        EXPECT_EQ(r.out.str(), "");
        EXPECT_FALSE(std::filesystem::exists("none"));
        const puzzle::Puzzle& builtin = puzzle::builtin_puzzle();
        expect_grid("empty.pdf", builtin, {}, true);
        expect_clues("empty.pdf", builtin);
    }
}

TEST(ReplayPrint, RefusesWhatItCannotDo) {
    testing::ScopedTempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } const cases[] = {
        {{"--blank", "x"}, 2, "tavik-replay: --blank goes with --print\n"},
        {{"--paper", "a4", "x"}, 2, "tavik-replay: --paper goes with --print\n"},
        {{"--print", "a.pdf", "--paper", "legal", "x"},
         2,
         "tavik-replay: --paper takes a4 or letter, not \"legal\"\n"},
        {{"--print", "", "x"}, 2, "tavik-replay: --print needs a file\n"},
        {{"--blank=yes", "--print", "a.pdf"}, 2, "tavik-replay: --blank takes no value\n"},
        {{"--print", "a.pdf", "--describe", fixture("cat-3x3.puz")},
         2,
         "tavik-replay: --describe prints no page\n"},
        {{"--print", "missing/a.pdf"}, 1, nullptr},
        {{"--print", "missing/a.pdf", "x"}, 1, nullptr},
    };
    for (const Case& c : cases) {
        Replay r;
        EXPECT_EQ(r.run(c.args), c.status) << c.args[0] << " " << c.args[1];
        if (c.says != nullptr) {
            EXPECT_EQ(r.err.str(), c.says);
        } else {
            const std::string said = r.err.str();
            EXPECT_EQ(said.rfind("tavik-replay: could not write missing/a.pdf: ", 0), 0u) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
        EXPECT_FALSE(std::filesystem::exists("a.pdf"));
    }
}

}  // namespace
}  // namespace tavik
