#include "game/game.h"
// Placeholder bodies until the title and closing screens land.
namespace tavik {
std::string Game::show_title_screen() { return keyboard.wait_key(); }
void Game::show_closing_screen() { end_program(); }
void Game::end_program() { throw ProgramEnd{exit_status}; }
}  // namespace tavik
