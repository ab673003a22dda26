// The solved notice: told to the platform whenever the board's state changes.
#include "game/game.h"

namespace tavik {

void Game::note_progress() {
    const bool now = board_.solved();
    if (now == solved) return;
    solved = now;
    platform.set_status(solved ? "Solved" : "");
}

}  // namespace tavik
