#pragma once
// The save file's bytes, and the one check of them that every reader makes
// (the game at its start, the page before it stores a file it is handed).
// Pure: no files, no screen.
//
// Every save begins with two lines ended by CR LF: one character per white
// square in reading order (a letter, or 0xFF for an empty square) and the
// cursor's cell in the standard number form (" 57 "). That is the whole of
// `tavik9.sav`, the built-in puzzle's save. A puzzle file's save goes on:
//
//     tavik save 2
//     puzzle HASH             the SHA-256 of the puzzle's identity, 64 hex digits
//     direction across        or down
//     clock MS                play time in milliseconds
//     pencil CELL...          squares whose letter was typed in pencil
//     wrong CELL...           squares a check marked wrong
//     revealed CELL...        squares a reveal filled
//     rebus CELL TEXT         one line for each square holding several characters
//     end
//
// each line ended by CR LF, every line there though its list be empty, cells
// ascending. A two-line save of an earlier version still opens: it has no
// marks and a clock at zero, and says nothing of whose it is. The built-in
// puzzle's marks, when there are any, go in a file of their own beside
// `tavik9.sav`: the same lines, with "beside HASH" (the SHA-256 of the
// `tavik9.sav` they go with) in place of the puzzle line.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/grid.h"

namespace tavik::save_codec {

inline constexpr char empty_cell = char(0xFF);

// The longest rebus entry a save keeps.
inline constexpr size_t max_rebus = 32;

// The two lines for a store (element 0 unused, one element per white square)
// and the cursor's cell: 132 to 134 bytes for the built-in puzzle's 125
// cells. A cell's text contributes its first byte, so a foreign byte read
// from a file comes back as it was.
std::string encode(std::span<const std::string> letters, int16_t cell);

enum class Direction { across, down };

// What solver keys keep of a board beside its letters and cursor. Cells are
// counted from 1, each list ascending without repeats; a marked square holds
// a character. A rebus entry is 2 to `max_rebus` printable characters, the
// first of them the one its square holds in the first line.
struct Marks {
    Direction direction = Direction::across;
    uint64_t clock_ms = 0;  // at most 15 digits
    std::vector<int> pencil, wrong, revealed;
    std::vector<std::pair<int, std::string>> rebus;
    bool operator==(const Marks&) const = default;
};

struct Save {
    std::string cells;  // one byte per white square
    bool has_cursor = false;
    int16_t cursor = 0;  // the cursor's cell
    std::string puzzle;  // whose save it is (64 hex digits); "" in a two-line save
    Marks marks;
    bool operator==(const Save&) const = default;
};

// A puzzle file's save: the two lines, then the lines of its marks and hash.
std::string encode(const Save& save);

// The save a file must be. The built-in puzzle's (no `puzzle` hash) is read
// as it always was: a first line cut or padded to the cells, a second line
// without a number read as none, nothing after them looked at. Any other's
// must be whole and name no other puzzle.
struct Owner {
    size_t cells = puzzle::cell_count;
    std::string puzzle;  // the identity hash, "" for the built-in puzzle
};

enum class Refusal {
    none,
    another_puzzle,  // its hash names another puzzle
    another_size,    // a two-line save whose squares are not this puzzle's count
    damaged,         // no save this game writes
};

struct Verdict {
    Refusal refusal = Refusal::none;
    std::string why;  // a refusal in a few words ("it is the save of another puzzle")
    Save save;        // what it holds, when it is not refused
    bool ok() const { return refusal == Refusal::none; }
};

// What the bytes of a save file hold for `owner`. `whole_file` says they run
// to the file's end; when they do not (the reader's bound cut them), a
// number that reaches their end counts as none, and a puzzle file's save is
// damaged.
Verdict validate(std::string_view bytes, bool whole_file, const Owner& owner);

// Whether the bytes are a save exactly as this game writes it for `owner`:
// every square a letter (or another printable character but a lower-case
// letter) or empty, the cursor on a cell, and nothing in any other form.
bool exact(std::string_view bytes, const Owner& owner);

// The most bytes a save of `owner` takes: the reader's bound is one more.
size_t largest(const Owner& owner);

// The file beside `tavik9.sav` for its marks, tied to those bytes of it, and
// what such a file holds: refused as `another_puzzle` when it goes with
// other bytes (a save made since without marks).
std::string encode_beside(const Marks& marks, std::string_view main_file);
Verdict validate_beside(std::string_view bytes, bool whole_file, std::string_view main_file,
                        size_t cells = puzzle::cell_count);

}  // namespace tavik::save_codec
