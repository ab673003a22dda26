// UTF-8 text turned into code page 437 for the screen.
#include <gtest/gtest.h>

#include <string>

#include "screen/cp437.h"

namespace tavik {
namespace {

TEST(Utf8ToCp437, EachCharacterItsCodeOrNearestForm) {
    struct Case {
        const char* utf8;
        std::string cp437;
    };
    const Case cases[] = {
        {"Plain ASCII, 42!", "Plain ASCII, 42!"},
        // Accents the code page has are kept.
        {"caf\xC3\xA9 na\xC3\xAFve \xC3\x89t\xC3\xA9", "caf\x82 na\x8Bve \x90t\x82"},
        {"\xC3\xBC\xC3\xB1\xC3\x85\xC3\x9F", "\x81\xA4\x8F\xE1"},
        // Those it lacks lose their accent; ligatures are spelled out.
        {"\xC3\x80 \xC3\xB5 \xC5\x81\xC3\xB3"
         "d\xC5\xBA \xC5\x93uvre",
         "A o L\xA2"
         "dz oeuvre"},
        // Typographic punctuation becomes its plain form.
        {"\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x94 it\xE2\x80\x99s\xE2\x80\xA6", "\"Hi\" - it's..."},
        // Controls and line ends become spaces; what has no form, "?".
        {"a\tb\nc\r", "a b c "},
        {"\xE2\x98\x83 \xF0\x9F\x98\x80", "? ?"},
        // Broken UTF-8: a lone continuation byte, a cut sequence, an overlong
        // form and a surrogate each become "?" without swallowing what follows.
        {"\x80x", "?x"},
        {"ab\xC3", "ab?"},
        {"\xC0\xAFz", "??z"},
        {"\xED\xA0\x80!",
         "?"
         "?"
         "?!"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_cp437(c.utf8), c.cp437) << c.utf8;
}

TEST(Utf8ToCp437, EveryPrintableCodeComesBackFromItsOwnForm) {
    // The code page's graphic forms from code 32 up: each is turned back
    // into its own code (127 is the house sign, U+2302).
    for (int code = 32; code < 256; ++code) {
        const std::string one(1, char(code));
        EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(one)), one) << code;
    }
}

}  // namespace
}  // namespace tavik
