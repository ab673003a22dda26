#pragma once
// How a puzzle file is read, in three stages: each format's `claims` tells
// from the bytes whether the file is of that format, its `parse` turns the
// bytes into a Draft, and `build_puzzle` makes the Draft the puzzle the game
// plays, with the checks every format shares, so that a file is refused for
// the same faults in the same words whatever its format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/puzzle.h"

namespace tavik::puzzle {

// A clue as a file gives it: with the number of its word, or (in formats
// that list clues in the order of their words) without.
struct DraftClue {
    std::optional<int64_t> number;
    std::string text;  // plain text, UTF-8
};

// A puzzle as one format's parser read it: `puzzle` holds the grid (blocks,
// answers as the file writes them, circles, given squares, play state, the
// file's own numbers as labels), the texts and the lock; its words are
// made by build_puzzle, which gives them the clues.
struct Draft {
    Puzzle puzzle;
    std::vector<DraftClue> across, down;
    std::vector<std::string> notices;
};

struct Format {
    const char* name;  // ".puz"
    bool (*claims)(std::string_view bytes);
    // "" when the bytes were read into the draft, else what is wrong.
    std::string (*parse)(std::string_view bytes, Draft& draft);
};

// Every format read, in the order their `claims` are asked.
const std::vector<Format>& formats();

// The draft as the puzzle the game plays: the grid's words numbered and
// given their clues, every answer checked; "" when it plays, else what is
// wrong.
std::string build_puzzle(Draft& draft, PuzzleFile& file);

// The largest number a square may carry: the clue panels show three places.
inline constexpr int max_label = 999;

// "" when a grid of these sides plays, else what is wrong with them.
std::string check_sides(int width, int height);

// "row R, column C", counted from 1.
std::string square_name(int row, int column);

// A text quoted in an error: at most 20 characters, control characters as '?'.
std::string quoted(std::string_view text);

// `bytes` less a UTF-8 byte order mark.
std::string_view without_bom(std::string_view bytes);

// A text file's bytes as UTF-8: as they are when they are UTF-8 (less a
// byte order mark), else read as ISO-8859-1 (see latin1_to_utf8).
std::string decoded_text(std::string_view bytes);

// The lines of a text, without their line ends (LF, CR LF or CR).
std::vector<std::string_view> lines_of(std::string_view text);

// The characters of UTF-8 text, each as its bytes (a byte that begins no
// well-formed character as one of its own).
std::vector<std::string_view> characters_of(std::string_view text);

// The text formats' rebus keys and their answers, in the order given.
using RebusKeys = std::vector<std::pair<std::string, std::string>>;

// The answer of a rebus key, or null.
const std::string* rebus_answer(const RebusKeys& keys, std::string_view key);

// `text` without the blanks (spaces, tabs) at either end.
std::string_view trimmed(std::string_view text);

// Each format's stages.
bool claims_puz(std::string_view bytes);
std::string parse_puz(std::string_view bytes, Draft& draft);
bool claims_ipuz(std::string_view bytes);
std::string parse_ipuz(std::string_view bytes, Draft& draft);
bool claims_jpz(std::string_view bytes);
std::string parse_jpz(std::string_view bytes, Draft& draft);
bool claims_zipped_jpz(std::string_view bytes);
std::string parse_zipped_jpz(std::string_view bytes, Draft& draft);
bool claims_xd(std::string_view bytes);
std::string parse_xd(std::string_view bytes, Draft& draft);
bool claims_across_text(std::string_view bytes);
std::string parse_across_text(std::string_view bytes, Draft& draft);

}  // namespace tavik::puzzle
