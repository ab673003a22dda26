#pragma once
// A crossword as the game plays it, whatever it came from: the built-in
// puzzle or a puzzle file of any format read. Every reader makes one of these and
// the game draws and plays only from it. Texts are UTF-8 and plain (markup
// removed); the game turns them into code page 437 where it prints them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::puzzle {

// The sides a grid may have, in squares.
inline constexpr int min_side = 3;
inline constexpr int max_side = 25;

struct GridSquare {
    bool block = false;
    // The answer in upper case: one letter, or several for a rebus square;
    // "" for a block, and for every square of a scrambled puzzle. The
    // readers fold accents away (UTF-8 "É" becomes "E"), so a white square's
    // answer always begins with a letter 'A'..'Z', the key that fills it.
    std::string answer;
    bool circled = false;
    // Filled in by the file itself: shown from the start, never typed over.
    bool given = false;
    // The letter the file's own play state holds ('A'..'Z'), 0 for none.
    char state = 0;
    // The number the file prints in this square, 0 for none (only formats
    // that carry their own numbering set it).
    int label = 0;
};

// One word of the grid and its clue.
struct Entry {
    int number = 0;           // the clue number shown for it
    int row = 0, column = 0;  // its first square, counted from 1
    int length = 0;           // squares
    std::string clue;
};

struct Puzzle {
    int width = 0, height = 0;
    std::vector<GridSquare> squares;  // row by row, width * height of them
    std::vector<Entry> across, down;  // each in ascending order of number
    std::string title, author, copyright, notes;
    // A locked .puz file: the answers are not known; whether the board is
    // solved is told by the file's checksum of the unlocked solution (see
    // unlocked_checksum in puzzle/puz.h).
    bool scrambled = false;
    uint16_t solution_checksum = 0;
    // The file's own checksums disagree with what it holds; it plays anyway.
    bool checksums_disagree = false;
    // The puzzle the program was born with, which keeps tavik9.sav.
    bool builtin = false;

    const GridSquare& at(int row, int column) const {
        return squares[size_t((row - 1) * width + (column - 1))];
    }
};

// Sets `across` and `down` to the grid's words, maximal runs of two or more
// white squares, each in ascending order of number: first square, length and
// number. A word's number is its first square's `label` where the file gave
// one, else the running number of the usual rule: in reading order, a white
// square takes the next number when it begins an across or a down word.
// Clue texts are left empty.
void number_grid(Puzzle& puzzle);

// The squares that carry a number, in reading order: each word's first
// square once, with the number its words have.
struct NumberedSquare {
    int row = 0, column = 0, number = 0;
};
std::vector<NumberedSquare> numbered_squares(const Puzzle& puzzle);

// What makes two files the same puzzle, whatever their format, as one text
// that names no answer (a locked file and its unlocked twin have one save):
//
//     tavik puzzle 1 LF
//     W SP H LF
//     H lines of W characters, '#' a block and '.' a square, each and LF
//     "title" TAB title LF
//     "A" SP number SP row SP column SP length TAB clue LF, for each across
//     "D" ... the same, for each down
//
// numbers, rows and columns in decimal, texts in UTF-8 with each run of
// white space (space, tab, CR, LF) made one space and none at either end,
// so that no text holds a line end.
std::string identity(const Puzzle& puzzle);

// "tavik9.sav" for the built-in puzzle, else "tavik-XXXXXXXX.sav": the first
// eight hexadecimal digits (lower case) of the SHA-256 of `identity`.
std::string save_name(const Puzzle& puzzle);

// The puzzle as `tavik-replay --describe` prints it: one JSON object on one
// line (no line end), keys in this order:
//     width, height, grid (rows of '#' and '.'), numbers ([row, column,
//     number] in reading order), across and down ({number, row, column,
//     length, clue}), solution (rows, a rebus square by its first letter,
//     '#' for a block; null when scrambled), circled ([row, column] in
//     reading order), title, author, copyright, notes, save.
// Rows and columns count from 1.
std::string describe_json(const Puzzle& puzzle);

// A puzzle file as read: the puzzle, or why there is none.
struct PuzzleFile {
    Puzzle puzzle;
    // What is wrong with the file, "" when it was read; it names neither the
    // program nor the file, which the caller puts in front.
    std::string error;
    // Lines worth telling the player about a file that was read (checksums
    // that disagree with what it holds).
    std::vector<std::string> notices;
    bool ok() const { return error.empty(); }
};

// The largest file any crossword needs: larger files are refused unread.
inline constexpr size_t max_file_size = size_t(1) << 20;

// A puzzle file from its bytes, in any format read (puzzle/reading.h); the
// format is known by the content. A file is read from the file system by
// read_puzzle_file (puzzle/files/).
PuzzleFile read_puzzle(std::string_view bytes);

}  // namespace tavik::puzzle
