#pragma once
// The numbering of the grid and its words: clue number -> cell, the across
// and down words by clue index, and each cell's clue index in either
// direction (0: the cell belongs to no word that way).

#include <array>
#include <cstdint>

namespace tavik::puzzle {

inline constexpr int clue_number_count = 50;
inline constexpr int across_count = 29;
inline constexpr int down_count = 29;
inline constexpr int longest_word = 7;

// Clue number 1..50 -> the cell that carries it; element 0 is unused.
extern const std::array<int16_t, clue_number_count + 1> numbered_cells;

struct Word {
    int16_t number = 0;  // clue number
    int8_t length = 0;
    std::array<int16_t, longest_word> cells{};  // left to right or top to bottom
};
// Clue index 1..29 -> word, in ascending order of clue number; element 0 is unused.
extern const std::array<Word, across_count + 1> across_words;
extern const std::array<Word, down_count + 1> down_words;

// Cell index 1..125 -> clue index, 0 where the cell has none; element 0 is unused.
extern const std::array<int16_t, 126> across_index_by_cell;
extern const std::array<int16_t, 126> down_index_by_cell;

// Lookups that write their target only for an argument inside the table
// (cell 1..125, clue index 1..29); the result says whether they wrote.
bool across_index_at(int cell, int16_t& across_index);
bool down_index_at(int cell, int16_t& down_index);
bool across_number_at(int across_index, int16_t& across_number);
bool down_number_at(int down_index, int16_t& down_number);

}  // namespace tavik::puzzle
