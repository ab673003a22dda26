// The solved notice: whether every square holds its answer, told to the
// platform whenever that changes.
#include <cstdint>
#include <string>

#include "game/game.h"
#include "puzzle/puz.h"

namespace tavik {

bool Game::board_solved() const {
    if (cells.count == 0) return false;  // a grid of blocks alone is nothing to solve
    for (int cell = 1; cell <= cells.count; ++cell) {
        const std::string& letter = letters[size_t(cell)];
        if (letter.empty()) return false;
        if (puzzle.scrambled) continue;
        const puzzle::Square square = cells.squares[size_t(cell)];
        const std::string& answer = puzzle.at(square.row, square.column).answer;
        // A rebus square takes its answer's first letter.
        if (answer.empty() || letter[0] != answer[0]) return false;
    }
    if (!puzzle.scrambled) return true;
    std::string typed;
    for (int cell = 1; cell <= cells.count; ++cell) typed += letters[size_t(cell)][0];
    return puzzle::unlocked_checksum(puzzle, typed) == puzzle.solution_checksum;
}

void Game::note_progress() {
    const bool now = board_solved();
    if (now == solved) return;
    solved = now;
    platform.set_status(solved ? "Solved" : "");
}

}  // namespace tavik
