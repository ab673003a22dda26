// Arbitrary bytes as a .jpz file, read as they are, laid over a whole small
// file, and packed as the one file of a zip archive: every read gives one
// line of error or a puzzle the game can play (see puzzle_checks.h).

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle_checks.h"

namespace {

// A 4 x 4 puzzle with two blocks, a rebus, a circle, a given square and
// markup.
constexpr std::string_view base =
    R"(<?xml version="1.0" encoding="UTF-8"?><crossword-compiler-applet>)"
    R"(<rectangular-puzzle><metadata><title>Small &amp; <i>odd</i></title>)"
    R"(<creator>Ann Example</creator></metadata><instructions>N</instructions>)"
    R"(<crossword><grid width="4" height="4">)"
    R"(<cell x="1" y="1" solution="C" number="1" hint="true"/><cell x="2" y="1" solution="AB")"
    R"( number="2"/><cell x="3" y="1" solution="T" number="3"/><cell x="4" y="1" type="block"/>)"
    R"(<cell x="1" y="2" solution="A" number="4"/><cell x="2" y="2" solution="R")"
    R"( background-shape="circle"/><cell x="3" y="2" solution="E"/><cell x="4" y="2")"
    R"( type="block"/><cell x="1" y="3" solution="T" number="5"/><cell x="2" y="3" solution="E"/>)"
    R"(<cell x="3" y="3" solution="N"/><cell x="4" y="3" solution="S" number="6"/>)"
    R"(<cell x="1" y="4" solution="S" number="7"/><cell x="2" y="4" type="void"/>)"
    R"(<cell x="3" y="4" solution="E" number="8"/><cell x="4" y="4" solution="S"/></grid>)"
    R"(<clues><title>Across</title><clue number="1">Pet</clue><clue number="4">Exist</clue>)"
    R"(<clue number="5">Ten</clue><clue number="8">Esses</clue></clues><clues><title>Down</title>)"
    R"(<clue number="1">Feline</clue><clue number="2"><b>Rare</b></clue><clue number="3">Ten</clue>)"
    R"(<clue number="6">S &#x53;</clue></clues></crossword></rectangular-puzzle>)"
    R"(</crossword-compiler-applet>)";

void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// `file` as the one file of a zip archive, stored as it is.
std::string stored_zip(std::string_view file) {
    const uint32_t crc =
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(file.data()), uInt(file.size())));
    const std::string name = "a.jpz";
    const auto common = [&](std::string& out) {
        put(out, 20, 2);  // version needed
        put(out, 0, 2);   // flags
        put(out, 0, 2);   // stored
        put(out, 0, 4);   // time and date
        put(out, crc, 4);
        put(out, uint32_t(file.size()), 4);
        put(out, uint32_t(file.size()), 4);
        put(out, uint32_t(name.size()), 2);
        put(out, 0, 2);  // extra field
    };
    std::string zip = "PK\x03\x04";
    common(zip);
    zip += name;
    zip += file;
    const size_t central = zip.size();
    zip += "PK\x01\x02";
    put(zip, 20, 2);  // version made by
    common(zip);
    put(zip, 0, 2);  // comment
    put(zip, 0, 2);  // disk
    put(zip, 0, 2);  // internal attributes
    put(zip, 0, 4);  // external attributes
    put(zip, 0, 4);  // local header's offset
    zip += name;
    const size_t end = zip.size();
    zip += "PK\x05\x06";
    put(zip, 0, 4);  // disks
    put(zip, 1, 2);
    put(zip, 1, 2);
    put(zip, uint32_t(end - central), 4);
    put(zip, uint32_t(central), 4);
    put(zip, 0, 2);
    return zip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavik::fuzzing::check_read(
        stored_zip(tavik::fuzzing::check_input_and_overlay(base, data, size)));
    return 0;
}
