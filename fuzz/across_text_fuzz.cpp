// Arbitrary bytes as an <ACROSS PUZZLE> text file, read as they are and
// laid over a whole small file: every read gives one line of error or a
// puzzle the game can play (see puzzle_checks.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "puzzle_checks.h"

namespace {

// A 4 x 4 puzzle with two blocks, a rebus, circles and markup.
constexpr std::string_view base =
    "<ACROSS PUZZLE V2>\r\n<TITLE>\r\n\tSmall\r\n<AUTHOR>\r\n\tAnn Example\r\n<COPYRIGHT>\r\n"
    "\t2026\r\n<SIZE>\r\n\t4x4\r\n<GRID>\r\n\tC1T.\r\n\tARe.\r\n\tTENS\r\n\tS.ES\r\n"
    "<REBUS>\r\n\tMARK;\r\n\t1:AB:A\r\n<ACROSS>\r\n\tPet\r\n\tExist\r\n\t<i>Ten</i>\r\n"
    "\tEsses\r\n<DOWN>\r\n\tFeline\r\n\tRare &amp; odd\r\n\tTen\r\n\tS\r\n<NOTEPAD>\r\nNotes\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavik::fuzzing::check_input_and_overlay(base, data, size);
    return 0;
}
