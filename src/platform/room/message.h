#pragma once
// The room's messages, as plain data, and their one codec.
//
// A room holds its board in the server's stream, one message a square (the
// latest one written to it), with the clock, and the puzzle's file in a
// stream of its own that takes one and no other; the players' cursors go
// by without being kept. Subjects:
//
//     room.sq.ROW.COLUMN   a square: its text, pencil and marks  (kept)
//     room.clock           the room's clock                      (kept)
//     puzzle               the puzzle's file, as it was read     (kept, the first)
//     live.PLAYER          a player's cursor, or their leaving
//
// A message is one JSON object of at most max_message_size bytes (the
// puzzle's file aside: its bytes as they are). `decode` checks every value
// against the room's puzzle before anything uses it; what fails is refused
// with a reason, which never repeats the message's text.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "puzzle/puzzle.h"

namespace tavik::room {

inline constexpr size_t max_message_size = 1024;
// The largest puzzle file a room takes.
inline constexpr size_t max_puzzle_size = 192 * 1024;
// The most characters one square holds (a rebus entry).
inline constexpr size_t max_text = 12;
// The longest player's name, in bytes of UTF-8.
inline constexpr size_t max_name = 32;

enum class Kind { square, clock, cursor, leave };
enum class Direction { across, down };

struct Message {
    Kind kind = Kind::square;
    // The puzzle's identity (puzzle_identity) and the player's: a random
    // 16-digit hexadecimal number each program chooses when it starts.
    std::string puzzle, player;
    std::string name;
    // square: the square; cursor: the cursor's square. From 1.
    int row = 0, column = 0;
    // square: its letters ("" for an empty square), drawn in pencil or not,
    // marked wrong by a check or revealed.
    std::string text;
    bool pencil = false, wrong = false, revealed = false;
    // cursor: the direction it types in.
    Direction direction = Direction::across;
    // clock: the play time at that moment and whether it runs on from there.
    int64_t clock_ms = 0;
    bool running = false;
    bool operator==(const Message&) const = default;
};

// What a room's messages are checked against: the puzzle's grid, the
// characters its squares may hold, and its identity.
struct Rules {
    int width = 0, height = 0;
    std::vector<bool> white;  // row by row
    std::string characters;   // every character a square may hold
    std::string puzzle;       // its identity
    bool white_at(int row, int column) const {
        return row >= 1 && row <= height && column >= 1 && column <= width &&
               white[size_t((row - 1) * width + (column - 1))];
    }
};

// The first 16 hexadecimal digits of the SHA-256 of puzzle::identity: the
// same for every file of the same puzzle.
std::string puzzle_identity(const puzzle::Puzzle& puzzle);
// The letters A to Z, and every other character the answers use (digits and
// the symbols of a rebus; A to Z and 0 to 9 where the answers are locked).
Rules rules_for(const puzzle::Puzzle& puzzle);

std::string subject_of(const Message& message);
std::string encode(const Message& message);

struct Decoded {
    std::optional<Message> message;
    // Why it was refused, "" when it was not; `player` is the sender's id
    // when the message said one that is well formed.
    std::string error;
    std::string player;
};
// The message that came on `subject`, checked: its form, its kind against
// its subject, every value, and its puzzle against the room's.
Decoded decode(std::string_view subject, std::string_view payload, const Rules& rules);

// Which messages a room takes in each second of the server's clock: no more
// than `per_player` from one player and `all` from all of them, so that a
// player flooding the room slows no one. Every player's program counts the
// same messages in the same order by the same clock, so all of them take
// the same ones.
class FloodGuard {
  public:
    FloodGuard(int per_player, int all) : per_player_(per_player), all_(all) {}
    enum class Verdict { take, refuse_first, refuse };
    // `refuse_first` is the first refusal of a player (or of the room) in a
    // second, to be told once. A second earlier than the last one counted
    // counts as that one.
    Verdict count(const std::string& player, int64_t second);

  private:
    int per_player_, all_;
    int64_t second_ = std::numeric_limits<int64_t>::min();
    int all_taken_ = 0;
    std::unordered_map<std::string, int> taken_;
};

}  // namespace tavik::room
