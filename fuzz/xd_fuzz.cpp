// Arbitrary bytes as an .xd file, read as they are and laid over a whole
// small file: every read gives one line of error or a puzzle the game can
// play (see puzzle_checks.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "puzzle_checks.h"

namespace {

// A 4 x 4 puzzle with two blocks, a rebus, circles and markup.
constexpr std::string_view base =
    "Title: Small\nAuthor: Ann Example\nSpecial: circle\nRebus: 1=AB x=XE\n\n\n"
    "C1T#\nARx#\nTENS\nS#ES\n\n\n"
    "A1. Pet ~ CABT\nA4. Exist ~ ARXE\nA5. {/Ten/} ~ TENS\nA7. Esses ~ ES\n\n"
    "D1. Feline ~ CATS\nD2. {*Rare*} ~ ABRE\nD3. Ten\\too ~ TXENE\nD6. S ~ SS\n\n\nNotes\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavik::fuzzing::check_input_and_overlay(base, data, size);
    return 0;
}
