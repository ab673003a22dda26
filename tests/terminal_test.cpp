// The closing screen as it is left on the terminal.
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace tavik::testing {
namespace {

TEST(Terminal, ClosingScreenAsAnsiText) {
    ScopedTempDir dir;
    GameHarness h;
    h.keys("<Esc>");
    ASSERT_EQ(h.run(), GameHarness::Ended::program);
    ASSERT_EQ(h.screen.state().mode, Mode::text);

    std::vector<std::string> lines;
    std::istringstream in(ansi_text_screen(h.screen));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Row 25 is blank and left out; every row gives the terminal its colours back.
    ASSERT_EQ(lines.size(), 24u);
    for (const std::string& line : lines) EXPECT_EQ(line.substr(line.size() - 4), "\x1b[0m");

    // Green (ANSI 32) code 178 (U+2593) on red (ANSI 41).
    EXPECT_EQ(lines[0].substr(0, 11), "\x1b[32;41m\xe2\x96\x93");
    // Row 4: light red on background 9, shown as blue (bright red 91 on 44).
    EXPECT_NE(lines[3].find("\x1b[91;44m      The VOXTARILE Crossword"), std::string::npos);
    // The box corner, grey on red: a blank, then U+2554.
    EXPECT_NE(lines[2].find("\x1b[37;41m \xe2\x95\x94"), std::string::npos);
}

}  // namespace
}  // namespace tavik::testing
