#pragma once
// A crossword as the game plays it, whatever it came from: the built-in
// puzzle, a .puz file or an .ipuz file. Every reader makes one of these and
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
    // "" for a block, and for every square of a scrambled puzzle.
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
    // solved is told by the file's checksum of the unlocked solution.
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

}  // namespace tavik::puzzle
