#include "game/game.h"
// Placeholder bodies until this part of the game lands.
namespace tavik {
void Game::draw_advert_panel() {}
void Game::show_solution() {}
}  // namespace tavik
