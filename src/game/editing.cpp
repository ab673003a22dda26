#include "game/game.h"
// Placeholder bodies until this part of the game lands.
namespace tavik {
void Game::draw_cursor() {}
void Game::erase_cursor() {}
void Game::clear_cell() {}
void Game::draw_letter() {}
void Game::erase_letter() {}
}  // namespace tavik
namespace tavik { void Game::type_letter(const std::string&) {} }
