#include "game/game.h"
// Placeholder bodies until the program flow lands.
namespace tavik {
Game::Game(Screen& screen_, Keyboard& keyboard_, ErrorTrap& errors_, Platform& platform_,
           FileSystem& files_)
    : screen(screen_), keyboard(keyboard_), errors(errors_), platform(platform_), files(files_) {}
void Game::run() { end_program(); }
void Game::start_up() {}
void Game::key_loop() {}
void Game::dispatch(const std::string&) {}
}  // namespace tavik
