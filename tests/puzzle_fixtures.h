#pragma once
// Puzzles of any size made by hand for the tests: a block pattern that a
// half-turn leaves unchanged, answers from a fixed sequence, the numbering
// of the grid and clues of every length.
#include <string>
#include <vector>

#include "puzzle/puzzle.h"

namespace tavik::testing {

// A puzzle from its solution rows: '#' a block, a letter a square's answer;
// no entries yet.
inline puzzle::Puzzle puzzle_of_rows(const std::vector<std::string>& rows) {
    puzzle::Puzzle puzzle;
    puzzle.height = int(rows.size());
    puzzle.width = int(rows[0].size());
    for (const std::string& row : rows) {
        for (const char c : row) {
            puzzle::GridSquare square;
            square.block = c == '#';
            if (!square.block) square.answer = std::string(1, c);
            puzzle.squares.push_back(square);
        }
    }
    return puzzle;
}

inline puzzle::Puzzle sized_puzzle(int width, int height) {
    puzzle::Puzzle p;
    p.width = width;
    p.height = height;
    const auto blocked = [&](int row, int column) {
        // Sparse blocks away from the corners, none in grids below 5 x 5.
        if (width < 5 || height < 5) return row == 2 && column == 2 && width == 3 && height == 3;
        return (row * 5 + column * 3) % 7 == 0 && row != 1 && column != 1;
    };
    unsigned seed = unsigned(width * 31 + height);
    for (int row = 1; row <= height; ++row) {
        for (int column = 1; column <= width; ++column) {
            puzzle::GridSquare square;
            square.block = blocked(row, column) || blocked(height + 1 - row, width + 1 - column);
            seed = seed * 1103515245u + 12345u;
            if (!square.block) square.answer = std::string(1, char('A' + (seed >> 16) % 26));
            p.squares.push_back(square);
        }
    }
    puzzle::number_grid(p);
    int k = 0;
    for (auto* entries : {&p.across, &p.down}) {
        for (puzzle::Entry& entry : *entries) {
            entry.clue = "Clue " + std::to_string(entry.number);
            // Every third clue runs on for lines.
            for (int words = 0; words < (k % 3 == 0 ? 14 : 2); ++words) entry.clue += " and more";
            ++k;
        }
    }
    p.title = "Test grid " + std::to_string(width) + " x " + std::to_string(height);
    p.author = "A. Setter";
    p.copyright = "(c) Example Puzzles";
    p.notes =
        "Notes on this puzzle that run over several lines of the side panel, to be read "
        "before the first key.";
    return p;
}

}  // namespace tavik::testing
