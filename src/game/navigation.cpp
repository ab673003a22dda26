#include "game/game.h"
// Placeholder bodies until this part of the game lands.
namespace tavik {
void Game::move_up() {}
void Game::move_down() {}
void Game::move_left() {}
void Game::move_right() {}
void Game::place_cursor() {}
}  // namespace tavik
