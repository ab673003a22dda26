#include "screen/text.h"

#include <gtest/gtest.h>

namespace tavik::text {
namespace {

TEST(Text, UnsignedComparisonLetsExactlyTheCapitalsThrough) {
    // The key loop's letter test: "A" <= key <= "Z" over unsigned bytes.
    auto passes = [](const std::string& key) {
        return compare(key, "A") >= 0 && compare(key, "Z") <= 0;
    };
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(passes(chr(c)), c >= 'A' && c <= 'Z') << c;
    }
    EXPECT_FALSE(passes(chr(0) + chr(72)));   // an arrow key text
    EXPECT_FALSE(passes(chr(0) + chr(200)));  // char 0 sorts below everything
    EXPECT_FALSE(passes(""));
    EXPECT_FALSE(passes("ZA"));            // a longer text after "Z"
    EXPECT_GT(compare(chr(255), "A"), 0);  // high codes are not negative
}

TEST(Text, PartPositionRepeatUpper) {
    EXPECT_EQ(part("ABCDE", 2, 3), "BCD");
    EXPECT_EQ(part("ABCDE", 4, 10), "DE");
    EXPECT_EQ(part("ABCDE", 6, 1), "");
    EXPECT_EQ(part("", 1, 1), "");
    EXPECT_EQ(position("YN", "N"), 2);
    EXPECT_EQ(position("YN", "Q"), 0);
    EXPECT_EQ(position("YN", ""), 1);
    EXPECT_EQ(repeat(3, 178), std::string(3, char(178)));
    EXPECT_EQ(repeat(0, 'x'), "");
    EXPECT_EQ(upper(std::string("az{") + char(0xE4) + "@"), std::string("AZ{") + char(0xE4) + "@");
    EXPECT_EQ(code_of(chr(255)), 255);
    EXPECT_EQ(join("ab", "c"), "abc");
}

}  // namespace
}  // namespace tavik::text
