#include "game/game.h"
// Placeholder bodies until this part of the game lands.
namespace tavik {
void Game::fill_clues() {}
void Game::across_index_of() {}
void Game::down_index_of() {}
void Game::across_number_of() {}
void Game::down_number_of() {}
void Game::show_across_clue() {}
void Game::show_down_clue() {}
void Game::update_clue_panels() {}
}  // namespace tavik
