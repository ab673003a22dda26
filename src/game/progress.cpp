#include "game/game.h"
// Placeholder bodies until this part of the game lands.
namespace tavik {
void Game::write_save_file() {}
void Game::restore_progress() {}
void Game::ask_continue_or_renew() {}
}  // namespace tavik
namespace tavik { void Game::ask_to_save() { show_closing_screen(); } }
