#pragma once
// What every read of a puzzle file must give, whatever the bytes: either
// one line of error, or a puzzle the game can play, the same on every read.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "puzzle/puzzle.h"
#include "puzzle/text.h"

namespace tavik::fuzzing {

inline void check_at(bool ok, const char* what, int line) {
    if (ok) return;
    std::fprintf(stderr, "puzzle check on line %d failed: %s\n", line, what);
    std::abort();
}
#define puzzle_check(ok) ::tavik::fuzzing::check_at((ok), #ok, __LINE__)

inline bool white(const puzzle::Puzzle& p, int row, int column) {
    return row >= 1 && row <= p.height && column >= 1 && column <= p.width &&
           !p.at(row, column).block;
}

inline void check_entries(const puzzle::Puzzle& p, bool across) {
    const auto& list = across ? p.across : p.down;
    const int dr = across ? 0 : 1, dc = across ? 1 : 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const puzzle::Entry& e = list[i];
        if (i > 0) puzzle_check(list[i - 1].number <= e.number);
        puzzle_check(e.number > 0);
        puzzle_check(e.length >= 2);
        // A maximal run of white squares.
        puzzle_check(!white(p, e.row - dr, e.column - dc));
        for (int k = 0; k < e.length; ++k)
            puzzle_check(white(p, e.row + k * dr, e.column + k * dc));
        puzzle_check(!white(p, e.row + e.length * dr, e.column + e.length * dc));
        puzzle_check(puzzle::valid_utf8(e.clue));
    }
}

// Reads `bytes` twice and checks both reads.
inline void check_read(std::string_view bytes) {
    const puzzle::PuzzleFile file = puzzle::read_puzzle(bytes);
    if (!file.ok()) {
        for (const char c : file.error) puzzle_check(static_cast<unsigned char>(c) >= 0x20);
        puzzle_check(puzzle::valid_utf8(file.error));
        puzzle_check(file.notices.empty());
        return;
    }
    const puzzle::Puzzle& p = file.puzzle;
    puzzle_check(p.width >= puzzle::min_side && p.width <= puzzle::max_side);
    puzzle_check(p.height >= puzzle::min_side && p.height <= puzzle::max_side);
    puzzle_check(p.squares.size() == size_t(p.width * p.height));
    for (const puzzle::GridSquare& s : p.squares) {
        if (s.block) {
            puzzle_check(s.answer.empty() && s.state == 0 && !s.circled && !s.given);
            continue;
        }
        if (p.scrambled) {
            puzzle_check(s.answer.empty());
        } else {
            puzzle_check(puzzle::typable(s.answer));
            puzzle_check(puzzle::valid_utf8(s.answer));
        }
        puzzle_check(s.state == 0 || (s.state >= 'A' && s.state <= 'Z'));
    }
    check_entries(p, true);
    check_entries(p, false);
    for (const std::string* text : {&p.title, &p.author, &p.copyright, &p.notes})
        puzzle_check(puzzle::valid_utf8(*text));
    for (const std::string& notice : file.notices)
        for (const char c : notice) puzzle_check(static_cast<unsigned char>(c) >= 0x20);

    const std::string name = puzzle::save_name(p);
    puzzle_check(name.size() == 18 && name.rfind("tavik-", 0) == 0);
    const std::string described = puzzle::describe_json(p);
    puzzle_check(described.find('\n') == std::string::npos);
    // Reading is a function of the bytes alone.
    const puzzle::PuzzleFile again = puzzle::read_puzzle(bytes);
    puzzle_check(again.ok() && puzzle::describe_json(again.puzzle) == described);
}

// The fuzz input laid over a whole file: its first two bytes choose where,
// the rest overwrite the file from there, so that even inputs made of
// random bytes reach the reader's later parts.
inline std::string overlaid(std::string_view base, std::string_view input) {
    std::string bytes(base);
    if (input.size() < 2) return bytes;
    const size_t at =
        (static_cast<unsigned char>(input[0]) | static_cast<unsigned char>(input[1]) << 8) %
        (bytes.size() + 1);
    const std::string_view rest = input.substr(2);
    if (at + rest.size() > bytes.size()) bytes.resize(at + rest.size());
    bytes.replace(at, rest.size(), rest);
    return bytes;
}

// The fuzz input read as it is and laid over `base`, a whole file that
// reads (else the inputs reach no further than its first error); the
// overlaid bytes are returned for further reads.
inline std::string check_input_and_overlay(std::string_view base, const uint8_t* data,
                                           size_t size) {
    static const bool base_reads = puzzle::read_puzzle(base).ok();
    puzzle_check(base_reads);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_read(input);
    std::string laid = overlaid(base, input);
    check_read(laid);
    return laid;
}

}  // namespace tavik::fuzzing
