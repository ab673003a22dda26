// Arbitrary bytes as an .ipuz file, read as they are and laid over a whole
// small file: every read gives one line of error or a puzzle the game can
// play (see puzzle_checks.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle_checks.h"

namespace {

// A 4 x 4 puzzle with two blocks, a rebus, a circle, HTML in its clues.
constexpr std::string_view base =
    R"({"version": "http://ipuz.org/v2", "kind": ["http://ipuz.org/crossword#1"],)"
    R"( "title": "Small &amp; <i>odd</i>", "author": "Ann Example", "notes": "N",)"
    R"( "dimensions": {"width": 4, "height": 4}, "block": "#", "empty": 0,)"
    R"( "styles": {"ring": {"shapebg": "circle"}},)"
    R"( "puzzle": [[1, 2, 3, "#"], [4, {"cell": 0, "style": "ring"}, 0, "#"],)"
    R"( [5, 0, 0, 6], [7, "#", 8, 0]],)"
    R"( "solution": [["C", "AB", "T", "#"], ["A", "R", "E", "#"], ["T", "E", "N", "S"],)"
    R"( [{"value": "S"}, null, "E", "S"]],)"
    R"( "clues": {"Across": [[1, "Pet"], [4, "Exist"], {"number": 5, "clue": "Ten"},)"
    R"( [8, "Esses"]], "Down": [[1, "Feline"], [2, "<b>Rare</b>"], [3, "Ten"],)"
    R"( [6, "S &#x53;"]]}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    tavik::fuzzing::check_read(input);
    tavik::fuzzing::check_read(tavik::fuzzing::overlaid(base, input));
    return 0;
}
