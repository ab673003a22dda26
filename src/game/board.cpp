#include "game/game.h"
// Placeholder bodies until this part of the game lands.
namespace tavik {
void Game::draw_header() {}
void Game::draw_board() {}
void Game::draw_side_caption() {}
void Game::draw_help_panel() {}
}  // namespace tavik
