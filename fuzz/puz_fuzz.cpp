// Arbitrary bytes as a .puz file, read as they are and laid over a whole
// small file (with a rebus, circled and given squares): every read gives
// one line of error or a puzzle the game can play (see puzzle_checks.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle/puz.h"
#include "puzzle_checks.h"

namespace {

void put_u16(std::string& bytes, size_t at, unsigned value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

std::string section(std::string_view name, std::string_view data) {
    std::string s(name);
    s += std::string(4, '\0');
    put_u16(s, 4, unsigned(data.size()));
    put_u16(s, 6, tavik::puzzle::puz_checksum(data));
    return s + std::string(data) + '\0';
}

// A 4 x 4 puzzle with two blocks, its checksums right.
std::string base_file() {
    using tavik::puzzle::puz_checksum;
    const std::string solution = "CAT.ARE.TENSS.ES";
    const std::string state = "C--.---.----S.--";
    const std::string strings[] = {"Small", "Ann Example", "2026 Example Press"};
    const std::string clues[] = {"Pet", "Feline",   "Exist", "Rare",
                                 "Ten", "Letter S", "Esses", "Ends"};
    std::string header(0x34, '\0');
    header.replace(2, 12, std::string("ACROSS&DOWN\0", 12));
    header.replace(0x18, 4, std::string("1.3\0", 4));
    header[0x2C] = 4;
    header[0x2D] = 4;
    put_u16(header, 0x2E, 8);
    put_u16(header, 0x30, 1);
    std::string text;
    uint16_t text_sum = 0;
    for (const std::string& s : strings) {
        text += s + '\0';
        text_sum = puz_checksum(s + '\0', text_sum);
    }
    for (const std::string& c : clues) {
        text += c + '\0';
        text_sum = puz_checksum(c, text_sum);
    }
    text += std::string("Notes") + '\0';
    text_sum = puz_checksum(std::string("Notes") + '\0', text_sum);
    const uint16_t cib = puz_checksum(std::string_view(header).substr(0x2C, 8));
    put_u16(header, 0x0E, cib);
    uint16_t whole = puz_checksum(state, puz_checksum(solution, cib));
    // The strings' sum carried on from the grids' is not the strings' own.
    for (const std::string& s : strings) whole = puz_checksum(s + '\0', whole);
    for (const std::string& c : clues) whole = puz_checksum(c, whole);
    whole = puz_checksum(std::string("Notes") + '\0', whole);
    put_u16(header, 0, whole);
    const uint16_t sums[] = {cib, puz_checksum(solution), puz_checksum(state), text_sum};
    for (size_t i = 0; i < 4; ++i) {
        header[0x10 + i] = char("ICHE"[i] ^ (sums[i] & 0xFF));
        header[0x14 + i] = char("ATED"[i] ^ (sums[i] >> 8));
    }
    std::string grbs(16, '\0'), gext(16, '\0');
    grbs[1] = 2;  // "AB" in the second square
    gext[0] = char(0x40);
    gext[5] = char(0x80);
    return header + solution + state + text + section("GRBS", grbs) + section("RTBL", " 1:AB;") +
           section("LTIM", "10,0") + section("GEXT", gext);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string base = base_file();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    tavik::fuzzing::check_read(input);
    tavik::fuzzing::check_read(tavik::fuzzing::overlaid(base, input));
    return 0;
}
