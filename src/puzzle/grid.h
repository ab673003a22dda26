#pragma once
// The built-in puzzle's size, and where a square lies in any grid.

#include <cstdint>

namespace tavik::puzzle {

// The built-in grid: 13 squares each way, 125 of them white.
inline constexpr int grid_size = 13;
inline constexpr int cell_count = 125;

struct Square {
    int8_t row = 0;     // from 1 at the top
    int8_t column = 0;  // from 1 at the left
    bool operator==(const Square&) const = default;
};

}  // namespace tavik::puzzle
