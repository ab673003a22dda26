#pragma once
// An edit of the board: one change addressed by square, as a value. Every
// way the board changes (a key, a click, a save read back, a check, a
// reveal, another player's letter) is one of these, so that an edit can be
// kept in a journal, played again, sent to another player and checked
// before it touches the board.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::board {

// The way a cursor faces: the word it types along.
enum class Direction : uint8_t { across, down };

// What a square is marked with, apart from its entry.
enum class Mark : uint8_t {
    none,
    wrong,     // checked and found wrong, until the entry changes
    revealed,  // holds its answer because it was revealed, and stays marked
};

// The players on one board: 0 is the one at this keyboard.
inline constexpr int max_players = 64;
// The longest entry a square takes (a rebus square holds several characters).
inline constexpr size_t max_entry = 16;

struct Edit {
    enum class Kind : uint8_t {
        set,     // the square holds `text`, in pencil when `pencil`
        erase,   // the square is empty again
        mark,    // the square's mark becomes `mark`
        cursor,  // `player`'s cursor goes to the square, facing `direction`
    };
    Kind kind = Kind::set;
    // The white square, by its index in reading order (1 is the first).
    int square = 0;
    std::string text;
    bool pencil = false;
    Mark mark = Mark::none;
    Direction direction = Direction::across;
    int player = 0;

    static Edit set(int square, std::string text, bool pencil = false, int player = 0);
    static Edit erase(int square, int player = 0);
    static Edit marked(int square, Mark mark, int player = 0);
    static Edit cursor_to(int square, Direction direction, int player = 0);

    bool operator==(const Edit&) const = default;
};

// The edit in one word of printable ASCII with no blank, for a journal or a
// message:
//
//     [PLAYER "."] OP SQUARE ["=" TEXT]
//
// OP "s" set (with "=" and the entry), "p" set in pencil (the same), "e"
// erase, "w" mark wrong, "r" mark revealed, "n" mark none, "a" cursor
// facing across, "d" cursor facing down; PLAYER (omitted for player 0) and
// SQUARE in decimal. In TEXT every byte outside "!".."~", and "%" itself,
// is "%" and two upper-case hexadecimal digits, so that any entry comes back
// as it was: "s17=K", "p4=QU", "e9", "w12", "3.a40".
std::string text_of(const Edit& edit);

// An edit read back from its word; nothing for a word that is not one.
// It checks only the form (numbers in range of the form, a text no longer
// than max_entry): whether the edit fits a board is Board::check's.
std::optional<Edit> parse_edit(std::string_view word);

}  // namespace tavik::board
