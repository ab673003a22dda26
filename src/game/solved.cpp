// The solved notice: whether every square holds its answer, told to the
// platform whenever that changes.
#include <cstdint>
#include <string>

#include "game/game.h"

namespace tavik {

namespace {

// The checksum a locked puzzle file keeps of its solution: the letters read
// down the columns, left to right, black squares left out.
uint16_t column_checksum(const std::vector<std::string>& letters, const puzzle::CellTable& cells) {
    uint16_t sum = 0;
    for (int column = 1; column <= cells.width; ++column) {
        for (int row = 1; row <= cells.height; ++row) {
            const int16_t cell = cells.cell_at(row, column);
            if (cell == 0) continue;
            sum = uint16_t((sum & 1) ? (sum >> 1) | 0x8000 : sum >> 1);
            sum = uint16_t(sum + uint8_t(letters[size_t(cell)][0]));
        }
    }
    return sum;
}

}  // namespace

bool Game::board_solved() const {
    for (int cell = 1; cell <= cells.count; ++cell) {
        const std::string& letter = letters[size_t(cell)];
        if (letter.empty()) return false;
        if (puzzle.scrambled) continue;
        const puzzle::Square square = cells.squares[size_t(cell)];
        const std::string& answer = puzzle.at(square.row, square.column).answer;
        // A rebus square takes its answer's first letter.
        if (answer.empty() || letter[0] != answer[0]) return false;
    }
    return !puzzle.scrambled || column_checksum(letters, cells) == puzzle.solution_checksum;
}

void Game::note_progress() {
    const bool now = board_solved();
    if (now == solved) return;
    solved = now;
    platform.set_status(solved ? "Solved" : "");
}

}  // namespace tavik
